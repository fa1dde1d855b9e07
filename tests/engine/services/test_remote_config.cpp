/*
 * Checks how the remote config service reads text as typed values, and how defaults, fetched
 * templates and activation decide what a key returns. A fetch only sets its values aside;
 * ActivateAsync makes them live, and a key without a remote value falls back to its default, then
 * to an empty static value. Completions arrive on a later frame, so a test starts a call, steps
 * time with Tick, AdvanceSeconds or TickUntil, and then looks at the result. The "remote_config"
 * settings script latency, outcome and template, and have to be set before the call they are meant
 * to affect.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/services/main_thread_dispatcher.h"
#include "engine/services/remote_config_service.h"
#include "tests/engine/services/local_http_server.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

TEST(ConfigValueTest, TextReadsAsNumbersAndFlags) {
    struct Case {
        const char* text;
        // The fraction is cut off toward zero, so "2.9" gives 2 and "-2.9" gives -2. A number too
        // large for the type stops at its limit: twenty nines give INT64_MAX, while the double
        // reads 1e20.
        int64_t asLong;
        double asDouble;
        // True for 1, true, t, yes, y and on, whatever the case. This is not a test for non-zero:
        // "2" and "1e3" read as false.
        bool asFlag;
    };
    // The whole text has to be one finite number, though spaces around it and a leading plus are
    // accepted. Otherwise it reads as zero and not as its leading digits: "12abc" gives 0, not 12,
    // and "4,10" gives 0, not 4. "nan", "inf" and the overflowing "1e400" also give 0.
    const Case cases[] = {
        {"2", 2, 2.0, false},
        {" -7 ", -7, -7.0, false},
        {"+3", 3, 3.0, false},
        {"1", 1, 1.0, true},
        {"0", 0, 0.0, false},
        {"2.9", 2, 2.9, false},
        {"-2.9", -2, -2.9, false},
        {"1e3", 1000, 1000.0, false},
        {"0.0", 0, 0.0, false},
        {"", 0, 0.0, false},
        {"abc", 0, 0.0, false},
        {"12abc", 0, 0.0, false},
        {"4,10", 0, 0.0, false},
        {"nan", 0, 0.0, false},
        {"inf", 0, 0.0, false},
        {"1e400", 0, 0.0, false},
        {"99999999999999999999", INT64_MAX, 1e20, false},
        {"true", 0, 0.0, true},
        {"TRUE", 0, 0.0, true},
        {"yes", 0, 0.0, true},
        {"On", 0, 0.0, true},
        {"t", 0, 0.0, true},
        {"y", 0, 0.0, true},
        {"false", 0, 0.0, false},
        {"no", 0, 0.0, false},
        {"2", 2, 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        ConfigValue v(c.text, ValueSource::RemoteValue);
        // The text comes back exactly as given, so " -7 " keeps its spaces even though the number
        // reads skip them.
        EXPECT_EQ(v.StringValue(), c.text);
        EXPECT_EQ(v.LongValue(), c.asLong);
        EXPECT_DOUBLE_EQ(v.DoubleValue(), c.asDouble);
        EXPECT_EQ(v.BooleanValue(), c.asFlag);
    }
}

TEST(ConfigValueTest, DefaultsAreStoredAsTheServiceStoresThem) {
    EXPECT_EQ(RemoteDefault(2).Text(), "2");
    // This value lies outside the 32-bit range, so it shows that integer defaults are not narrowed
    // on the way to text.
    EXPECT_EQ(RemoteDefault(int64_t{-9000000000}).Text(), "-9000000000");
    EXPECT_EQ(RemoteDefault(0.5).Text(), "0.5");
    // A whole float is written without a decimal point, whereas the text default "0.0" below stays
    // as it was typed.
    EXPECT_EQ(RemoteDefault(1.0f).Text(), "1");
    // Widened to double first, 0.1f would print as 0.10000000149011612, so the float has to be
    // formatted in its own precision.
    EXPECT_EQ(RemoteDefault(0.1f).Text(), "0.1") << "a float default keeps its own shortest form";
    EXPECT_EQ(RemoteDefault(true).Text(), "true");
    EXPECT_EQ(RemoteDefault("0.0").Text(), "0.0");
    EXPECT_EQ(RemoteDefault(std::string("3,5")).Text(), "3,5");
    // Building a std::string from a null pointer is undefined behaviour, so the null case needs
    // its own path, which gives empty text. The cast gives nullptr the type of a C string default.
    EXPECT_EQ(RemoteDefault(static_cast<const char*>(nullptr)).Text(), "");
}

class RemoteConfigTest : public ServiceTest {
  protected:
    RemoteConfigService& Service() { return world->GetSystem<RemoteConfigService>(); }

    // Starts a fetch and records its result when it arrives.
    void Fetch(double cacheExpiration = 0.0) {
        // The earlier result is dropped first, so a value seen later can only come from a callback
        // that ran after this point. The default expiry of zero keeps the cache from answering.
        result.reset();
        Service().FetchAsync(cacheExpiration, [this](const TaskResult& r) { result = r; });
    }

    // Empty until a completion arrives, which lets a test tell a fetch still under way from one
    // that ended badly.
    std::optional<TaskResult> result;
};

TEST_F(RemoteConfigTest, DefaultsAreTheUnionOfEveryRegistration) {
    // Two loaders share the service: the game's map, then the SDK's.
    Service().SetDefaults({{"Level_Earn_Multiplier", 2}, {"ab_test_variant", "default"}, {"shared", "game"}});
    Service().SetDefaults({{"int_grace_time", 0}, {"show_int_if_fail", false}, {"shared", "sdk"}});

    EXPECT_EQ(Service().GetValue("Level_Earn_Multiplier").LongValue(), 2);
    EXPECT_EQ(Service().GetValue("ab_test_variant").StringValue(), "default");
    EXPECT_EQ(Service().GetValue("int_grace_time").DoubleValue(), 0.0);
    // A flag default is kept as text too, so it reads back as the word "false" and not as "0".
    EXPECT_EQ(Service().GetValue("show_int_if_fail").StringValue(), "false");
    EXPECT_EQ(Service().GetValue("shared").StringValue(), "sdk") << "the later registration wins its key";
    EXPECT_EQ(Service().GetValue("shared").Source(), ValueSource::DefaultValue);

    // Asking for an unknown key is not an error. It yields empty text and zero, and only the
    // StaticValue source tells it apart from a key whose value really is empty.
    const ConfigValue missing = Service().GetValue("nobody");
    EXPECT_EQ(missing.Source(), ValueSource::StaticValue);
    EXPECT_EQ(missing.StringValue(), "");
    EXPECT_EQ(missing.LongValue(), 0);

    // Keys come back sorted and not in order of registration. The capital L sorts before the
    // lower-case letters, and "shared" stands before "show_int_if_fail" though it was registered
    // after it.
    EXPECT_EQ(Service().Keys(), (std::vector<std::string>{"Level_Earn_Multiplier", "ab_test_variant",
                                                          "int_grace_time", "shared", "show_int_if_fail"}));
    // The match is at the start of the key, so "show_int_if_fail", which has "int_" in its middle,
    // is left out.
    EXPECT_EQ(Service().GetKeysByPrefix("int_"), (std::vector<std::string>{"int_grace_time"}));
    EXPECT_TRUE(Service().GetKeysByPrefix("config_test_s").empty());
}

TEST_F(RemoteConfigTest, UnconfiguredServiceIsAvailableAndFetchesAnEmptyTemplate) {
    std::optional<DependencyStatus> status;
    bool defaultsDone = false;
    // The callbacks capture locals by reference, so the Tick that runs them has to come before
    // this test returns.
    Service().CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    Service().SetDefaultsAsync({{"Camera_ZoomInOut", 1}}, [&] { defaultsDone = true; });
    EXPECT_FALSE(status.has_value()) << "completions never run inside the call";
    EXPECT_FALSE(defaultsDone);
    EXPECT_EQ(Service().GetValue("Camera_ZoomInOut").LongValue(), 1) << "defaults are readable at once";
    Tick();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, DependencyStatus::Available);
    EXPECT_TRUE(defaultsDone);

    EXPECT_EQ(Service().Info().lastFetchStatus, LastFetchStatus::NoFetchYet);
    Fetch();
    // The status turns to Pending inside the call itself, while the result waits for a frame. A
    // caller can therefore see at once that a fetch is under way.
    EXPECT_EQ(Service().Info().lastFetchStatus, LastFetchStatus::Pending);
    Tick();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->IsCanceled());
    EXPECT_FALSE(result->IsFaulted());
    EXPECT_EQ(Service().Info().lastFetchStatus, LastFetchStatus::Success);

    // An optional keeps "not called yet" apart from "called with false".
    std::optional<bool> activated;
    Service().ActivateAsync([&](bool a) { activated = a; });
    Tick();
    // Even an empty template counts as something new to activate, so the first activation after
    // the fetch reports true.
    EXPECT_EQ(activated, true);
    EXPECT_EQ(Service().GetValue("Camera_ZoomInOut").Source(), ValueSource::DefaultValue)
        << "an empty template leaves every default in place";
}

TEST_F(RemoteConfigTest, FetchedValuesGoLiveOnActivation) {
    ServiceSettings::Set("remote_config", "latency_seconds", 0.5);
    // Template values may be text, numbers or flags. The reads below expect 1.5 back as a double
    // and true as a flag.
    ServiceSettings::Set(
        "remote_config", "template_values",
        {{"InterstitialAds_Level_Position", "4,10"}, {"Cut_Count", 1.5}, {"Deform_OnOff", true}});
    Service().SetDefaults({{"InterstitialAds_Level_Position", "3,5"}, {"Cut_Count", 1}});
    Tick();
    Fetch(0.0);
    // 0.45 s falls short of the 0.5 s latency; the further 0.1 s makes 0.55 s and passes it.
    AdvanceSeconds(0.45);
    EXPECT_FALSE(result.has_value()) << "the fetch takes its latency";
    EXPECT_EQ(Service().Info().lastFetchStatus, LastFetchStatus::Pending);
    AdvanceSeconds(0.1);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->IsCompletedSuccessfully());
    // The fetch began one frame in, so it is due at 1/60 + 0.5 s. It completes on a frame, hence
    // the tolerance of one frame.
    EXPECT_NEAR(Service().Info().fetchTime, 0.5 + 1.0 / 60.0, 1.0 / 60.0);
    EXPECT_EQ(Service().GetValue("InterstitialAds_Level_Position").StringValue(), "3,5")
        << "fetched, not yet active";

    Service().ActivateAsync();  // without waiting: the values are live as soon as it returns
    EXPECT_EQ(Service().GetValue("InterstitialAds_Level_Position").StringValue(), "4,10");
    EXPECT_EQ(Service().GetValue("InterstitialAds_Level_Position").Source(), ValueSource::RemoteValue);
    EXPECT_DOUBLE_EQ(Service().GetValue("Cut_Count").DoubleValue(), 1.5);
    EXPECT_TRUE(Service().GetValue("Deform_OnOff").BooleanValue());
    // The list joins defaults and live remote values and counts a shared key once: two defaults,
    // both also in the template, plus "Deform_OnOff" make three.
    EXPECT_EQ(Service().Keys().size(), 3u);

    std::optional<bool> again;
    Service().ActivateAsync([&](bool a) { again = a; });
    Tick();
    EXPECT_EQ(again, false) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, ConfiguredOutcomesSetTheTaskAndTheLastFetchInfo) {
    struct Case {
        const char* outcome;
        TaskStatus task;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    // The task and the last fetch info differ for a cancelled fetch: the task is Canceled, but the
    // info says Failure, with Cancelled as its reason. The unknown word "surprise" is handled as a
    // failure and logs a warning.
    const Case cases[] = {
        {"success", TaskStatus::Completed, LastFetchStatus::Success, FetchFailureReason::None},
        {"failure", TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
        {"cancelled", TaskStatus::Canceled, LastFetchStatus::Failure, FetchFailureReason::Cancelled},
        {"surprise", TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
        {"throttled", TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled},
    };
    // Throttling comes last: it refuses every later fetch for its window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // The outcome is looked up again for each fetch, so one service can be led through all the
        // rows without a restart.
        ServiceSettings::Set("remote_config", "fetch_outcome", c.outcome);
        Fetch(0.0);
        Tick();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->status, c.task);
        EXPECT_EQ(Service().Info().lastFetchStatus, c.status);
        EXPECT_EQ(Service().Info().lastFetchFailureReason, c.reason);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "remote_config.fetch_outcome 'surprise' is unknown"));
}

TEST_F(RemoteConfigTest, ThrottlingRefusesFetchesUntilItsWindowEnds) {
    ServiceSettings::Set("remote_config", "fetch_outcome", "throttled");
    ServiceSettings::Set("remote_config", "throttle_seconds", 2.0);
    Tick();
    Fetch(0.0);
    Tick();
    ASSERT_TRUE(result && result->IsFaulted());
    const double end = Service().Info().throttledEndTime;
    EXPECT_NEAR(end, world->UnscaledTimeSeconds() + 2.0, 1e-9);

    // The outcome is now success, so a further refusal can only come from the throttle window.
    ServiceSettings::Set("remote_config", "fetch_outcome", "success");
    AdvanceSeconds(1.0);
    Fetch(0.0);
    Tick();
    EXPECT_EQ(Service().Info().lastFetchFailureReason, FetchFailureReason::Throttled)
        << "still inside the window";
    EXPECT_EQ(Service().Info().throttledEndTime, end) << "a refused fetch does not extend the window";

    // The second before, the frame of the refused fetch and this second add up to just over 2 s,
    // which is past the end of the window.
    AdvanceSeconds(1.0);
    Fetch(0.0);
    Tick();
    EXPECT_EQ(Service().Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteConfigTest, APendingFetchNeverCompletes) {
    // This outcome leaves the callback uncalled, so the test waits for a fixed time; looping until
    // a result came would not end.
    ServiceSettings::Set("remote_config", "fetch_outcome", "pending");
    Fetch(0.0);
    AdvanceSeconds(30.0);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(Service().Info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_EQ(Service().FetchesInFlight(), 1u);
}

TEST_F(RemoteConfigTest, TheCacheServesRecentValuesWithoutAskingAgain) {
    ServiceSettings::Set("remote_config", "template_values", {{"k", "first"}});
    Fetch(0.0);
    Tick();
    Service().ActivateAsync();
    // The new template and the failing outcome make a repeated request visible: an answer from the
    // cache succeeds, while a real fetch now faults.
    ServiceSettings::Set("remote_config", "template_values", {{"k", "second"}});
    ServiceSettings::Set("remote_config", "fetch_outcome", "failure");

    Service().FetchAsync([this](const TaskResult& r) { result = r; });  // the 12-hour default expiry
    Tick();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->IsCompletedSuccessfully()) << "served from the cache, so the failure never happens";

    Fetch(0.0);  // an expiry of zero always asks
    Tick();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->IsFaulted());
    EXPECT_EQ(Service().GetValue("k").StringValue(), "first") << "a failed fetch keeps the live values";
}

TEST_F(RemoteConfigTest, TemplatesFromFiles) {
    std::filesystem::create_directories(dataDir);
    // The flat form maps each key straight to its value. The array under "bad" has no text form,
    // so that key is skipped with a warning and the rest of the template still loads.
    std::ofstream(dataDir / "flat.json")
        << R"({"Level_Sequence": "3,1,2", "Fail_Percentage": 40, "bad": [1]})";
    // The published form puts each value under parameters, then the key, then defaultValue and
    // value. The entry "odd" has no default value, and that alone does not fail the fetch.
    std::ofstream(dataDir / "published.json")
        << R"({"parameters": {"Tool_Loop_Controls": {"defaultValue": {"value": "400,700,900"}}, "odd": {}}})";
    std::ofstream(dataDir / "damaged.json") << R"({"Level_Sequence": )";
    std::ofstream(dataDir / "huge.json") << R"({"Level_Earn_Multiplier": 1e400})";
    // The brackets balance, so only the depth is at fault. Code that recursed once per level could
    // run out of stack on 200000 levels, so this has to end as an ordinary failed fetch.
    std::ofstream(dataDir / "deep.json")
        << "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";

    // A bare file name is found in the data directory, where the file was just written. The
    // published template is given by its full path instead, so both ways are covered.
    ServiceSettings::Set("remote_config", "template", "flat.json");
    Fetch(0.0);
    Tick();
    ASSERT_TRUE(result && result->IsCompletedSuccessfully());
    Service().ActivateAsync();
    EXPECT_EQ(Service().GetValue("Level_Sequence").StringValue(), "3,1,2");
    EXPECT_EQ(Service().GetValue("Fail_Percentage").LongValue(), 40);
    EXPECT_EQ(Service().GetValue("bad").Source(), ValueSource::StaticValue);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'bad' is not text, a number or a flag"));

    ServiceSettings::Set("remote_config", "template", (dataDir / "published.json").string());
    Fetch(0.0);
    Tick();
    ASSERT_TRUE(result && result->IsCompletedSuccessfully());
    Service().ActivateAsync();
    EXPECT_EQ(Service().GetValue("Tool_Loop_Controls").StringValue(), "400,700,900");
    EXPECT_EQ(Service().GetValue("Level_Sequence").Source(), ValueSource::StaticValue)
        << "a new template replaces the old";

    // Text cut short, a missing file, a number beyond the double range and extreme nesting all end
    // the same way: the task faults with Error, and the values activated from published.json stay
    // live.
    for (const char* bad : {"damaged.json", "absent.json", "huge.json", "deep.json"}) {
        SCOPED_TRACE(bad);
        ServiceSettings::Set("remote_config", "template", bad);
        Fetch(0.0);
        Tick();
        ASSERT_TRUE(result && result->IsFaulted());
        EXPECT_EQ(Service().Info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_EQ(Service().GetValue("Tool_Loop_Controls").StringValue(), "400,700,900");
    }
}

TEST_F(RemoteConfigTest, TemplatesFromTheWeb) {
    LocalHttpServer server;
    server.Add("/template", {200, R"({"Level_Earn_Multiplier": "3"})"});
    server.Add("/gone", {404, "nothing"});

    ServiceSettings::Set("remote_config", "template", server.Url("/template"));
    Fetch(0.0);
    // The answer comes from a real HTTP exchange that takes an unknown number of frames, so the
    // test keeps ticking until the callback has run instead of counting frames.
    ASSERT_TRUE(TickUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->IsCompletedSuccessfully());
    EXPECT_EQ(server.Hits("/template"), 1);
    Service().ActivateAsync();
    EXPECT_EQ(Service().GetValue("Level_Earn_Multiplier").LongValue(), 3);

    // A number past the double range once ended the game from inside the JSON library.
    server.Add("/huge", {200, R"({"Level_Earn_Multiplier":1e400})"});
    ServiceSettings::Set("remote_config", "template", server.Url("/huge"));
    Fetch(0.0);
    ASSERT_TRUE(TickUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->IsFaulted());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "The remote template answer does not parse (holds a number beyond"));
    EXPECT_EQ(Service().GetValue("Level_Earn_Multiplier").LongValue(), 3) << "the values fetched before stay";

    // A 404 is a complete HTTP answer, so the transfer itself succeeds; the service still has to
    // treat that status as a failed fetch.
    ServiceSettings::Set("remote_config", "template", server.Url("/gone"));
    Fetch(0.0);
    ASSERT_TRUE(TickUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->IsFaulted());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The remote template request failed: HTTP 404"));
    // The log is not cleared between the three requests, so this covers the good answer as well as
    // both failures. An empty path gives the part of the address they share.
    EXPECT_EQ(log.Text().find(server.Url("")), std::string::npos) << "the template address is never logged";
}

TEST_F(RemoteConfigTest, DependencyStatusFollowsTheSettings) {
    struct Case {
        const char* word;
        DependencyStatus status;
        const char* name;
    };
    const Case cases[] = {
        {"available", DependencyStatus::Available, "Available"},
        {"unavailable", DependencyStatus::UnavailableOther, "UnavailableOther"},
        {"missing", DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {"disabled", DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {"update_required", DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    };
    // The wait of 0.25 s lies between the two steps below: after 0.2 s there is no answer yet,
    // after 0.3 s there must be one.
    ServiceSettings::Set("remote_config", "dependency_latency_seconds", 0.25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ServiceSettings::Set("remote_config", "dependency_status", c.word);
        // Declared inside the loop and captured by reference, so each check has to complete before
        // its round ends.
        std::optional<DependencyStatus> status;
        Service().CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
        AdvanceSeconds(0.2);
        EXPECT_FALSE(status.has_value());
        AdvanceSeconds(0.1);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, c.status);
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(DependencyStatusName(*status), c.name);
    }
}

TEST_F(RemoteConfigTest, WhatHappenedIsRecordedInMemoryAndOnDisk) {
    // The callback may be null, and the check is recorded all the same.
    Service().CheckAndFixDependenciesAsync(nullptr);
    Tick();
    Service().SetDefaults({{"a", 1}, {"b", 2}});
    Fetch(0.0);
    Tick();
    Service().ActivateAsync();
    std::vector<std::string> events;
    for (const auto& r : Service().Records()) events.push_back(r.what);
    EXPECT_EQ(events, (std::vector<std::string>{"dependency_check", "set_defaults", "fetch_started",
                                                "fetch_completed", "activate"}));
    const auto lines = ReadJsonLines("remote_config.jsonl");
    // The file gets one line for each record in memory, in the same order, so an index into one
    // fits the other. What memory calls "what" is "event" on disk.
    ASSERT_EQ(lines.size(), events.size());
    EXPECT_EQ(lines[0]["detail"], "Available");
    EXPECT_EQ(lines[1]["event"], "set_defaults");
    // The detail gives how many keys were registered, not their names or values.
    EXPECT_EQ(lines[1]["detail"], "2 keys");
    EXPECT_EQ(lines[3]["detail"], "success");
}

}  // namespace
}  // namespace snip::test
