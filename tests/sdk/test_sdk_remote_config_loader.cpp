/*
 * Runs the SDK's remote-config loader against the engine's remote-config service inside a test
 * world, stepping frames by hand. Values travel from the service settings, through a fetch, into
 * the static RemoteConfigValues holder, and then a once-only static event tells subscribers. Start
 * only queues the work, so a test subscribes and sets its template first, starts the loader,
 * ticks, and then checks the log, the service's records, the holder and the event. The cases cover
 * the good path, out-of-range values, repeated keys, failed or pending fetches, worker threads and
 * a loader destroyed early.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/remote_config_service.h"
#include "engine/services/service_settings.h"
#include "sdk/custom_remote_config_model.h"
#include "sdk/remote_config_values.h"
#include "sdk/sdk_remote_config_loader.h"
#include "tests/engine/services/service_fixture.h"

namespace Qorvel::test {
namespace {

using Lines = std::vector<std::string>;

// The value holder and the event outlive any one world, so both are put back before and after each
// test. An event left fired would refuse the next test's subscription. Tests that loop over cases
// need their own Reset between rounds for the same reason.
class SdkRemoteConfigLoaderTest : public snip::test::ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        RemoteConfigValues::ResetToDefaults();
        SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Reset();
    }
    void TearDown() override {
        RemoteConfigValues::ResetToDefaults();
        SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Reset();
        ServiceTest::TearDown();
    }

    // Looked up through the current world on each call, so it stays right after a test replaces
    // `world`.
    snip::RemoteConfigService& Service() const { return world->GetSystem<snip::RemoteConfigService>(); }
    // Call this before the loader's fetch runs. Values are given as text, which leaves the
    // conversion to numbers and booleans to the code under test.
    static void SetTemplate(const nlohmann::json& values) {
        snip::ServiceSettings::Set("remote_config", "template_values", values);
    }
    // to_chars writes the shortest text that reads back as the same double and adds no terminator,
    // so the string is built from the returned end pointer.
    static std::string TimeText(double seconds) {
        char buffer[64];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, seconds);
        return std::string(buffer, r.ptr);
    }
    // Keeps Info lines alone, so exact comparisons of the loader's progress messages are not upset
    // by warnings or errors logged in between.
    Lines InfoLines() const {
        Lines out;
        for (const snip::LogLine& line : log.Lines())
            if (line.level == snip::LogLevel::Info) out.push_back(line.text);
        return out;
    }
    // Reads the service's own record of calls, which shows whether defaults were handed over
    // whatever the loader logged.
    bool Registered() const {
        for (const snip::RemoteConfigEvent& e : Service().Records())
            if (e.what == "set_defaults") return true;
        return false;
    }
};

TEST_F(SdkRemoteConfigLoaderTest, FreshValuesArriveOnceAndLateSubscribersAreNeverCalled) {
    SetTemplate({{"int_grace_time", "30"},
                 {"int_grace_level", "3"},
                 {"int_sessions_grace", "2.5"},
                 {"cooldown_between_INTs", "12.5"},
                 {"cooldown_after_RVs", "oops"},
                 {"show_int_if_fail", "true"},
                 {"int_in_stage", "1"}});
    int early = 0;
    int late = 0;
    snip::ScopedConnection<> earlyListener =
        SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Subscribe([&] {
            ++early;
            // What the subscribers are told about is already in the holder.
            EXPECT_EQ(RemoteConfigValues::int_grace_time, 30.0);
        });

    SdkRemoteConfigLoader loader(*world);
    loader.Start(std::nullopt);
    // A few frames let the queued start, the fetch and its completion run; right after Start none
    // of this has happened.
    Tick(5);

    EXPECT_EQ(InfoLines(), (Lines{"Fetching data...", "Fetch completed successfully!",
                                  "Remote data loaded and ready (last fetch time " +
                                      TimeText(Service().Info().fetchTime) + ")."}));
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 30.0);
    EXPECT_EQ(RemoteConfigValues::int_grace_level, 3);
    EXPECT_EQ(RemoteConfigValues::int_sessions_grace, 2.5);
    EXPECT_EQ(RemoteConfigValues::cooldown_between_INTs, 12.5);
    EXPECT_EQ(RemoteConfigValues::cooldown_after_RVs, 0.0) << "the service reads a non-number as 0";
    // Both "true" and "1" must read as true, hence the different spellings in the template.
    EXPECT_TRUE(RemoteConfigValues::show_int_if_fail);
    EXPECT_TRUE(RemoteConfigValues::int_in_stage);
    EXPECT_EQ(early, 1);
    // Defaults have to be registered before the fetch starts, so this must be the very first
    // record.
    EXPECT_EQ(Service().Records().front().what, "set_defaults");
    // Stays false when no fetch was recorded at all, so a missing fetch fails the check just as a
    // cached one would.
    bool freshFetch = false;
    for (const auto& e : Service().Records())
        if (e.what == "fetch_started") freshFetch = e.detail == "cache expiration 0 s";
    EXPECT_TRUE(freshFetch) << "the SDK always fetches fresh";

    // Another SDK start-up in the same process fetches again but raises nothing.
    const snip::ScopedConnection<> lateListener =
        SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Subscribe([&] { ++late; });
    EXPECT_FALSE(lateListener.Connected()) << "a subscription after the firing is refused";
    SdkRemoteConfigLoader again(*world);
    again.Start(std::nullopt);
    Tick(5);
    // The second loader runs the whole sequence again while the first listener is still connected,
    // so a count of 1 shows that the repeated raise was dropped, with the warning below as its
    // trace.
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(
        log.Contains(snip::LogLevel::Warning, "OnRemoteConfigValuesReceived has already been raised"));
}

TEST_F(SdkRemoteConfigLoaderTest, PacingTimesOutsideADayOrBelowZeroStayAtZero) {
    // One value on each side of the accepted range and one on its edge: -30 is below zero, 1e300
    // is far beyond a day, and 86400 is exactly 24 * 3600 seconds, which is still accepted.
    SetTemplate(
        {{"int_grace_time", "-30"}, {"cooldown_between_INTs", "1e300"}, {"cooldown_after_RVs", "86400"}});
    SdkRemoteConfigLoader loader(*world);
    loader.Start(std::nullopt);
    Tick(5);
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 0.0);
    EXPECT_EQ(RemoteConfigValues::cooldown_between_INTs, 0.0);
    EXPECT_EQ(RemoteConfigValues::cooldown_after_RVs, 86400.0) << "a day is still a time the SDK can count";
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "\"int_grace_time\" is -30"));
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "\"cooldown_between_INTs\" is 1e+300"));
    EXPECT_FALSE(log.Contains(snip::LogLevel::Warning, "cooldown_after_RVs"));
}

TEST_F(SdkRemoteConfigLoaderTest, StartFromAWorkerThreadTouchesNothingUntilTheMainThreadRuns) {
    SdkRemoteConfigLoader loader(*world);
    CustomRemoteConfigModel custom;
    custom.stringValues = {{"shop_layout", "grid"}};
    // The lambda borrows `loader` and `custom` by reference; the join keeps both alive for the
    // whole call and guarantees that Start has returned before the checks.
    std::thread worker([&] { loader.Start(custom); });
    worker.join();
    EXPECT_FALSE(Registered());
    // Even the loader's own copy of the model is assigned on the main thread, so the worker writes
    // no member that a frame could be reading.
    EXPECT_FALSE(loader.customRemoteConfig.has_value());

    Tick();
    EXPECT_TRUE(Registered());
    EXPECT_EQ(Service().GetValue("shop_layout").StringValue(), "grid");
}

TEST_F(SdkRemoteConfigLoaderTest, CustomKeysAreAddedToTheDefaults) {
    CustomRemoteConfigModel custom;
    custom.stringValues = {{"shop_layout", "grid"}};
    custom.booleanValues = {{"new_tools", true}};
    custom.numberValues = {{"tip_rate", 0.25f}};
    SdkRemoteConfigLoader loader(*world);
    // Sets the model directly and calls the registration step by itself, so no Start, frame or
    // fetch is involved and the values read back are pure defaults.
    loader.customRemoteConfig = custom;
    ASSERT_TRUE(loader.SetDefaultRemoteConfigValues());
    EXPECT_EQ(Service().GetValue("shop_layout").StringValue(), "grid");
    EXPECT_TRUE(Service().GetValue("new_tools").BooleanValue());
    // 0.25 has an exact binary form, so widening the float to double loses nothing and plain
    // equality holds.
    EXPECT_EQ(Service().GetValue("tip_rate").DoubleValue(), 0.25);
    EXPECT_EQ(Service().GetValue("test_parameter").StringValue(), "grace");
    EXPECT_TRUE(Service().GetValue("is_baseline").BooleanValue());
    // Three custom keys on top of 13 built-in ones.
    EXPECT_EQ(Service().Keys().size(), 16u);
}

TEST_F(SdkRemoteConfigLoaderTest, RepeatedCustomKeyAbortsBeforeAnythingIsRegistered) {
    // Two ways to repeat a key: the same name in two of the custom lists, even with different
    // types, and a custom name that collides with a built-in default.
    CustomRemoteConfigModel withinCustom;
    withinCustom.stringValues = {{"tip_rate", "high"}};
    withinCustom.numberValues = {{"tip_rate", 0.5f}};
    CustomRemoteConfigModel overBuiltIn;
    overBuiltIn.booleanValues = {{"int_grace_time", true}};

    for (const CustomRemoteConfigModel& custom : {withinCustom, overBuiltIn}) {
        SCOPED_TRACE(log.Text());
        log.Clear();
        SetTemplate({{"int_grace_time", "30"}});
        bool raised = false;
        const snip::ScopedConnection<> listener =
            SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Subscribe([&] { raised = true; });
        SdkRemoteConfigLoader loader(*world);
        loader.Start(custom);
        Tick(5);
        EXPECT_FALSE(Registered());
        EXPECT_EQ(Service().FetchesInFlight(), 0u);
        EXPECT_FALSE(log.Contains("Fetching data..."));
        EXPECT_TRUE(log.Contains(snip::LogLevel::Error, "repeats an earlier key"));
        // The template offers 30, so a value still at 0 shows that the abort stopped the fetch as
        // well as the registration.
        EXPECT_EQ(RemoteConfigValues::int_grace_time, 0.0);
        EXPECT_FALSE(raised);
        SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Reset();
    }
}

TEST_F(SdkRemoteConfigLoaderTest, FailedFetchesLeaveTheValuesAndRaiseNothing) {
    struct Case {
        const char* outcome;
        const char* first;
        const char* second;  // empty: nothing more is logged
    };
    const Case cases[] = {
        {"failure", "Fetch encountered an error.", "Fetch failed for unknown reason"},
        {"throttled", "Fetch encountered an error.", "Fetch throttled until "},
        {"cancelled", "Fetch canceled.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        log.Clear();
        world = std::make_unique<snip::World>();  // a fresh service: no throttle window carried over
        snip::ServiceSettings::Set("remote_config", "fetch_outcome", c.outcome);
        SetTemplate({{"int_grace_time", "30"}});
        bool raised = false;
        const snip::ScopedConnection<> listener =
            SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Subscribe([&] { raised = true; });
        SdkRemoteConfigLoader loader(*world);
        loader.Start(std::nullopt);
        Tick(5);
        Lines expected = {"Fetching data...", c.first};
        // Tests the first character, so the empty text of the cancelled case adds no line. The
        // throttled message ends in a time known only after the run, which is why it is read from
        // the service here.
        if (*c.second)
            expected.push_back(std::string(c.second) + (std::string(c.outcome) == "throttled"
                                                            ? TimeText(Service().Info().throttledEndTime)
                                                            : ""));
        EXPECT_EQ(InfoLines(), expected);
        EXPECT_EQ(RemoteConfigValues::int_grace_time, 0.0);
        EXPECT_FALSE(raised);
        SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Reset();
    }
}

TEST_F(SdkRemoteConfigLoaderTest, PendingFetchRaisesNothing) {
    snip::ServiceSettings::Set("remote_config", "fetch_outcome", "pending");
    SdkRemoteConfigLoader loader(*world);
    loader.Start(std::nullopt);
    Tick(10);
    // The service has not completed the fetch in ten frames, so the completion handler is called
    // by hand. A default TaskResult passes as a success, which makes the handler go on to the
    // service's fetch status and find it still pending.
    loader.FetchComplete(snip::TaskResult{});
    EXPECT_EQ(InfoLines(), (Lines{"Fetching data...", "Fetch completed successfully!",
                                  "Latest Fetch call still pending."}));
    EXPECT_FALSE(SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.HasFired());
}

TEST_F(SdkRemoteConfigLoaderTest, LoaderGoneBeforeItsTurnDoesNothing) {
    {
        // First case: the loader dies before any frame runs, so the queued start must notice that
        // and not touch the destroyed object.
        SdkRemoteConfigLoader loader(*world);
        loader.Start(std::nullopt);
    }
    Tick(5);
    // Has to be checked before the second case, whose loader does get as far as fetching in this
    // same world.
    EXPECT_FALSE(Registered());
    {
        // Second case: with half a second of latency, three frames are enough to begin the fetch
        // but not to finish it, so the loader dies with a completion outstanding.
        snip::ServiceSettings::Set("remote_config", "latency_seconds", 0.5);
        SdkRemoteConfigLoader loader(*world);
        loader.Start(std::nullopt);
        Tick(3);
        ASSERT_TRUE(log.Contains("Fetching data..."));
    }
    // One second passes the 0.5 s latency, so the completion comes due with its loader gone and
    // must neither log nor raise the event.
    AdvanceSeconds(1.0);
    EXPECT_FALSE(log.Contains("Fetch completed successfully!"));
    EXPECT_FALSE(SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.HasFired());
}

}  // namespace
}  // namespace Qorvel::test
