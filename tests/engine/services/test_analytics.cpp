/*
 * Sends events through four analytics services in a simulated world and checks what reaches
 * memory, the JSON lines file and the log. The services share one recorder, which keeps events as
 * AnalyticsEvent objects and appends a line per event to the file, so tests compare the two or
 * count either. Starting differs by service: Firebase records without a start call, GameAnalytics
 * and Adjust once their start call has returned, and Facebook only after simulated time has
 * passed. Replacing world gives new services and an empty event memory, while the file carries on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/analytics_adjust.h"
#include "engine/services/analytics_facebook.h"
#include "engine/services/analytics_firebase.h"
#include "engine/services/analytics_gameanalytics.h"
#include "engine/services/analytics_recorder.h"
#include "tests/engine/services/ads_analytics_fixture.h"

namespace snip::test {
namespace {

class AnalyticsTest : public StandInTest {
protected:
    // These accessors look the system up through world on each call. Tests that replace world can
    // therefore go on using them, whereas a reference kept from before the replacement would
    // dangle.
    AnalyticsRecorder& Recorder() { return world->GetSystem<AnalyticsRecorder>(); }
    FirebaseAnalyticsService& Firebase() { return world->GetSystem<FirebaseAnalyticsService>(); }
    FacebookService& Facebook() { return world->GetSystem<FacebookService>(); }
    GameAnalyticsService& GA() { return world->GetSystem<GameAnalyticsService>(); }
    AdjustService& Adjust() { return world->GetSystem<AdjustService>(); }

    /// Brings every service up the way the SDK does.
    void InitialiseAll() {
        // The credentials are distinctive strings because KeysAndTokensNeverReachTheLogOrTheFile
        // searches the log and the file for these exact values. Change them here and in its list
        // together, or that search proves nothing.
        Facebook().Init({"fb-app-id-SECRET", "fb-client-token-SECRET"});
        GA().Initialize({"ga-game-key-SECRET", "ga-secret-key-SECRET"});
        Adjust().Start({"adjust-app-token-SECRET", "sandbox"});
        // Facebook finishes initialising on a later frame, so time has to move before its state
        // can be checked. A failed ASSERT inside a helper leaves only the helper; the calling test
        // continues with the failure recorded.
        AdvanceSeconds(0.2);
        ASSERT_TRUE(Facebook().IsInitialized());
    }
};

TEST_F(AnalyticsTest, JsonLinesParseAndMatchTheEventsInMemory) {
    InitialiseAll();
    // Together with the 0.2 seconds spent in InitialiseAll this puts the world at 1.0 second, the
    // time stamp expected of all the events below.
    AdvanceSeconds(0.8);
    Firebase().LogEvent("Level_Start", "Level", "1");
    Firebase().LogEvent(FirebaseAnalyticsService::kEventAdImpression,
                        {{FirebaseAnalyticsService::kParameterAdPlatform, "Mediation"},
                         {FirebaseAnalyticsService::kParameterAdUnitName, std::string("unit-1")},
                         {"count", 3},
                         {FirebaseAnalyticsService::kParameterValue, 0.0025}});
    // A user property is recorded like an event and takes index 2, so it counts towards the total
    // of eleven: three each from Firebase, Facebook and GameAnalytics, then two from Adjust.
    Firebase().SetUserProperty("segment", "high");
    Facebook().LogAppEvent("INTER", 0.002f);
    // Passing nullopt means no value to sum, which must leave the "value" key out of the line
    // altogether rather than write a zero.
    Facebook().LogAppEvent("Level_Clear", std::nullopt, {{"Level_Clear", std::string("Level 1")}, {"ab_test_variant", std::string("b")}});
    Facebook().ActivateApp();
    GA().NewDesignEvent("LevelClear:Level:1");
    GA().NewDesignEvent("ad_rewarded:game_complete_screen", 2.5f);
    GA().NewProgressionEvent(GAProgressionStatus::Complete, "level0007", "", "", 120);
    AdjustEvent ev("tok123");
    ev.AddCallbackParameter("status", "complete");
    ev.AddCallbackParameter("level_number_end", "7");
    ev.AddPartnerParameter("partner", "p");
    Adjust().TrackEvent(ev);
    AdjustAdRevenue rev("mediation_source");
    rev.SetRevenue(0.004, "USD");
    rev.adRevenueNetwork = "Network A";
    rev.adRevenueUnit = "unit-1";
    rev.adRevenuePlacement = "game_complete";
    rev.AddCallbackParameter("ad_type", "RewardedVideo");
    Adjust().TrackAdRevenue(rev);

    const auto& events = Recorder().Events();
    const std::vector<std::string> lines = ReadLines(AnalyticsRecorder::kFileName);
    // The send order above fixes the indices used further down: 1 is the ad impression, 9 the
    // Adjust event and 10 the ad revenue. Both size checks are fatal because the loop indexes the
    // two lists in parallel.
    ASSERT_EQ(events.size(), 11u);
    ASSERT_EQ(lines.size(), events.size()) << "one line per event, flushed as written";
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // ordered_json keeps keys in the order they have in the text. The default json type sorts
        // them by name, which would defeat the key order and dump() checks below.
        nlohmann::ordered_json line = nlohmann::ordered_json::parse(lines[i]);
        EXPECT_EQ(line, events[i].ToJson());
        EXPECT_NEAR(line["t"].get<double>(), 1.0, 0.02) << "stamped with the world's time";
        EXPECT_EQ(line.contains("value"), events[i].value.has_value()) << "value only where one was given";
    }

    // Parameters keep the caller's order and their types.
    nlohmann::ordered_json impression = nlohmann::ordered_json::parse(lines[1]);
    std::vector<std::string> keys;
    for (auto& [k, v] : impression["params"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_unit_name", "count", "value"}));
    // The count was passed as the integer 3 and must not come back as 3.0, so the integer type has
    // to survive both the recorder and the file.
    EXPECT_TRUE(impression["params"]["count"].is_number_integer());
    EXPECT_DOUBLE_EQ(impression["params"]["value"].get<double>(), 0.0025);

    const AnalyticsEvent* inter = Recorder().Last("facebook", "INTER");
    ASSERT_NE(inter, nullptr);
    EXPECT_EQ(inter->kind, "app_event");
    // Widening 0.002f to double does not give the double 0.002, so an exact comparison with the
    // plain literal would fail. The cast repeats the widening that the recorded value went
    // through.
    EXPECT_EQ(*inter->value, static_cast<double>(0.002f)) << "the value to sum is the single-precision value sent";
    EXPECT_EQ(Recorder().Last("facebook", FacebookService::kActivateAppEvent)->kind, "activate_app");

    const AnalyticsEvent* progression = Recorder().Last("gameanalytics", "level0007");
    ASSERT_NE(progression, nullptr);
    // The status is held as a separate field, not as part of the name. std::get throws if the
    // field holds another type, so this line checks the type as well as the text.
    EXPECT_EQ(std::get<std::string>(*progression->Field("status")), "Complete");
    EXPECT_EQ(*progression->value, 120.0);

    nlohmann::ordered_json adjustEvent = nlohmann::ordered_json::parse(lines[9]);
    EXPECT_EQ(adjustEvent["name"], "tok123") << "an event token is the event's name";
    // Comparing the dumped text checks three things at once: the order of the keys, the absence of
    // extra ones, and that "7" stays a string.
    EXPECT_EQ(adjustEvent["params"].dump(), R"({"status":"complete","level_number_end":"7"})");
    // Partner parameters go into their own object, so they cannot collide with callback parameters
    // of the same name.
    EXPECT_EQ(adjustEvent["partner_params"]["partner"], "p");
    nlohmann::ordered_json adRevenue = nlohmann::ordered_json::parse(lines[10]);
    EXPECT_EQ(adRevenue["kind"], "ad_revenue");
    EXPECT_EQ(adRevenue["name"], "mediation_source");
    EXPECT_DOUBLE_EQ(adRevenue["value"].get<double>(), 0.004);
    // Details of the revenue itself are written under "fields", while the callback parameter the
    // caller added stays under "params".
    EXPECT_EQ(adRevenue["fields"].dump(),
              R"({"currency":"USD","network":"Network A","unit":"unit-1","placement":"game_complete"})");
    EXPECT_EQ(adRevenue["params"]["ad_type"], "RewardedVideo");
}

TEST_F(AnalyticsTest, RecorderAppendsAcrossWorldsAndCanStayInMemory) {
    Firebase().LogEvent("first");
    // Resetting first destroys the old world before the new one is built. A plain assignment from
    // make_unique, as used in other tests here, constructs the new world while the old one still
    // exists.
    world.reset();
    world = std::make_unique<World>();
    Firebase().LogEvent("second");
    EXPECT_EQ(ReadLines(AnalyticsRecorder::kFileName).size(), 2u) << "a new run appends to the same file";
    EXPECT_EQ(Recorder().Count("firebase"), 1u) << "memory belongs to one world";

    // The setting is changed while the recorder is already in use and has to take effect on the
    // next event: "third" is counted in memory, but the file stays at two lines.
    ServiceSettings::Set("analytics", "write_file", false);
    Firebase().LogEvent("third");
    EXPECT_EQ(ReadLines(AnalyticsRecorder::kFileName).size(), 2u);
    EXPECT_EQ(Recorder().Count("firebase", "third"), 1u);
}

TEST_F(AnalyticsTest, MemoryKeepsTheRecentEventsAndTheFileKeepsThemAll) {
    // Three times the limit is more than the upper bound checked below, so the test can pass only
    // if old events were dropped from memory.
    const size_t events = AnalyticsRecorder::kMemoryLimit * 3 + 5;
    for (size_t i = 0; i < events; ++i) Firebase().LogEvent("e" + std::to_string(i));
    // Memory may hold anything from one to two times the limit, so old events need not be dropped
    // one by one. Code that reads Events() must not count on an exact size once the limit is
    // passed.
    EXPECT_GE(Recorder().Events().size(), AnalyticsRecorder::kMemoryLimit);
    EXPECT_LE(Recorder().Events().size(), 2 * AnalyticsRecorder::kMemoryLimit);
    ASSERT_NE(Recorder().Last("firebase"), nullptr);
    // Names start at e0, so the newest event is numbered one less than the count. Finding it shows
    // that the old end of the list is what gets dropped.
    EXPECT_EQ(Recorder().Last("firebase")->name, "e" + std::to_string(events - 1));
    EXPECT_EQ(ReadLines(AnalyticsRecorder::kFileName).size(), events);
}

TEST_F(AnalyticsTest, ServicesRecordOnlyOnceInitialised) {
    struct Case {
        const char* service;
        std::function<void()> initialise;
        std::function<void()> send;
        const char* dropLine;  // empty: dropped without a word
    };
    // The lambdas call the accessors when they run, not when the table is built. Facebook's start
    // also advances time, because its Init call alone does not make it ready.
    const std::vector<Case> cases = {
        {"firebase", [&] { Firebase().SetAnalyticsCollectionEnabled(true); },
         [&] { Firebase().LogEvent("e"); }, ""},
        {"facebook", [&] { Facebook().Init({"id", "token"}); AdvanceSeconds(0.2); },
         [&] { Facebook().LogAppEvent("e"); }, "Facebook: app event \"e\" dropped"},
        {"gameanalytics", [&] { GA().Initialize({"g", "s"}); },
         [&] { GA().NewDesignEvent("e"); }, "GameAnalytics: design event \"e\" dropped"},
        {"adjust", [&] { Adjust().Start({"app", "production"}); },
         [&] { Adjust().TrackEvent(AdjustEvent("e")); }, "Adjust: event \"e\" dropped"},
    };
    // Firebase collects from the outset, so it has to be switched off to stand in the same
    // not-yet-started state as the others.
    Firebase().SetAnalyticsCollectionEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        // Clearing the log for each service keeps a line from an earlier case from satisfying the
        // check on this one.
        log.Clear();
        c.send();
        EXPECT_EQ(Recorder().Count(c.service), 0u);
        if (*c.dropLine) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, c.dropLine)) << log.Text();
        }
        c.initialise();
        c.send();
        // The same send ran before and after the start. A count of 1 rather than 2 shows that the
        // early event was dropped, not held back and delivered later.
        EXPECT_EQ(Recorder().Count(c.service), 1u);
    }

    // Facebook refuses events while its initialisation is still running.
    world = std::make_unique<World>();
    Facebook().Init({"id", "token"});
    // One frame is too short for the default latency, so Init has been called but not answered
    // when the event is sent.
    Tick();
    Facebook().LogAppEvent("early");
    EXPECT_EQ(Recorder().Count("facebook"), 0u);
}

TEST_F(AnalyticsTest, SwitchedOffServicesRecordNothingAndSaySoOnce) {
    // The setting keys are the same names under which the recorder files each service's events.
    for (const char* key : {"firebase", "facebook", "gameanalytics", "adjust"}) ServiceSettings::Set("analytics", key, false);
    bool completed = false;
    // The second round shows that the notice is not repeated: four services over two rounds give 4
    // lines, not 8, even though each service is called twice per round.
    for (int i = 0; i < 2; ++i) {
        Facebook().Init({"id", "token"}, [&] { completed = true; });
        GA().Initialize({"g", "s"});
        Adjust().Start({"app", "sandbox"});
        // This leaves ample time for a late answer, so the checks below show that none comes
        // rather than that it is still pending.
        AdvanceSeconds(2.0);
        Firebase().LogEvent("e");
        Facebook().LogAppEvent("e");
        GA().NewDesignEvent("e");
        Adjust().TrackEvent(AdjustEvent("e"));
    }
    EXPECT_TRUE(Recorder().Events().empty());
    EXPECT_FALSE(completed) << "an absent SDK never answers";
    EXPECT_FALSE(Adjust().GetAttribution().has_value());
    EXPECT_EQ(log.Count("switched off in the service settings"), 4) << log.Text();
    EXPECT_TRUE(ReadText(AnalyticsRecorder::kFileName).empty());
}

TEST_F(AnalyticsTest, FacebookInitAnswersOnALaterFrameAndMayFail) {
    ServiceSettings::Set("analytics", "facebook_init_latency", 0.5);
    int completions = 0;
    std::vector<bool> shown;
    // The second callback reports whether the game is visible, so the SDK can hide it and bring it
    // back. It is stored by Init and used later by SetGameShown.
    Facebook().Init({"id", "token"}, [&] { ++completions; }, [&](bool s) { shown.push_back(s); });
    // A call made while the first is pending joins it instead of starting the wait again. Checks
    // at 0.45 and 0.55 seconds straddle the 0.5 second latency, and both completions run by the
    // second one.
    Facebook().Init({"id", "token"}, [&] { ++completions; });
    EXPECT_EQ(completions, 0) << "never inside the call";
    AdvanceSeconds(0.45);
    EXPECT_EQ(completions, 0);
    AdvanceSeconds(0.1);
    EXPECT_EQ(completions, 2) << "one initialisation answers both calls";
    EXPECT_TRUE(Facebook().IsInitialized());
    // The callback receives these calls directly, with no frame in between, and in the order they
    // were made.
    Facebook().SetGameShown(false);
    Facebook().SetGameShown(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    // Even when there is nothing left to wait for, the completion is put off to the next frame, so
    // callers can rely on it not running inside Init.
    Facebook().Init({"id", "token"}, [&] { ++completions; });
    Tick();
    EXPECT_EQ(completions, 3) << "already initialised: the completion runs on the next frame";
    EXPECT_EQ(Facebook().GraphApiVersion(), "v17.0");

    struct Failure {
        const char* label;
        FacebookConfig config;
        bool failSetting;
    };
    for (const Failure& f : {Failure{"setting", {"id", "token"}, true}, Failure{"no app id", {"", "token"}, false}}) {
        SCOPED_TRACE(f.label);
        world = std::make_unique<World>();
        // The setting is written on both passes, so the second case turns it off again and fails
        // through the empty app id alone.
        ServiceSettings::Set("analytics", "facebook_init_fails", f.failSetting);
        bool done = false;
        Facebook().Init(f.config, [&] { done = true; });
        AdvanceSeconds(1.0);
        // A completion is no sign of success. Callers have to ask IsInitialized() to learn how it
        // ended, and events sent after a failure are dropped.
        EXPECT_TRUE(done) << "the completion runs also when initialisation fails";
        EXPECT_FALSE(Facebook().IsInitialized());
        Facebook().LogAppEvent("e");
        EXPECT_EQ(Recorder().Count("facebook"), 0u);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Facebook: no app id configured"));
}

TEST_F(AnalyticsTest, GameAnalyticsRefusesWhatTheServiceWould) {
    GA().Initialize({"", "secret"});
    EXPECT_FALSE(GA().IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "game key or secret key missing"));
    // A refused start is not final: calling again with both keys present brings the service up.
    GA().Initialize({"game", "secret"});
    ASSERT_TRUE(GA().IsInitialized());

    // This part is refused for its length alone, since the id built from it has two parts and
    // neither is empty.
    const std::string longPart(65, 'x');
    struct Design {
        std::string id;
        bool accepted;
    };
    // Ids are split at colons. Five parts pass and six do not, and an empty part is refused
    // wherever it stands: "Decoration:Purchase:" ends in an empty third part, and "a::b" has one
    // in the middle. Spaces are accepted.
    for (const Design& d : std::vector<Design>{{"LevelClear:Level:1", true},
                                               {"Decoration:Purchase:Chair 2", true},
                                               {"a:b:c:d:e", true},
                                               {"", false},
                                               {"Decoration:Purchase:", false},
                                               {"a::b", false},
                                               {"a:b:c:d:e:f", false},
                                               {"ok:" + longPart, false}}) {
        SCOPED_TRACE(d.id);
        // Counts build up over the loop, so each row is judged by the difference its own call
        // makes.
        const size_t before = Recorder().Count("gameanalytics");
        GA().NewDesignEvent(d.id);
        EXPECT_EQ(Recorder().Count("gameanalytics") - before, d.accepted ? 1u : 0u);
    }

    struct Progression {
        GAProgressionStatus status;
        std::string p1, p2, p3;
        const char* recordedName;  // null: refused
    };
    // The recorded name joins the given parts with colons, so "w", "l", "p" becomes "w:l:p" and a
    // lone first part gets no trailing colon. Parts must be filled from the left: a second without
    // a first, or a third without a second, is refused, as is the undefined status.
    for (const Progression& p : std::vector<Progression>{{GAProgressionStatus::Start, "level0001", "", "", "level0001"},
                                                         {GAProgressionStatus::Fail, "w", "l", "p", "w:l:p"},
                                                         {GAProgressionStatus::Undefined, "level0001", "", "", nullptr},
                                                         {GAProgressionStatus::Start, "", "x", "", nullptr},
                                                         {GAProgressionStatus::Start, "w", "", "p", nullptr}}) {
        SCOPED_TRACE(p.p1 + "|" + p.p2 + "|" + p.p3);
        const size_t before = Recorder().Count("gameanalytics");
        GA().NewProgressionEvent(p.status, p.p1, p.p2, p.p3);
        // Refused rows leave the loop here, since Last() would return the event of an earlier row
        // and recordedName is null.
        if (!p.recordedName) {
            EXPECT_EQ(Recorder().Count("gameanalytics"), before);
            continue;
        }
        const AnalyticsEvent* e = Recorder().Last("gameanalytics");
        EXPECT_EQ(e->name, p.recordedName);
        EXPECT_EQ(std::get<std::string>(*e->Field("status")), GAProgressionStatusName(p.status));
        EXPECT_FALSE(e->value.has_value()) << "no score given";
    }
}

TEST_F(AnalyticsTest, AdjustStartsWithATokenAndLearnsItsAttributionLater) {
    // Neither refused start may block the valid one further down, which uses the same service
    // object.
    Adjust().Start({"", "sandbox"});
    Adjust().Start({"app", "staging"});
    EXPECT_FALSE(Adjust().IsStarted());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Adjust: no app token configured"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown environment \"staging\""));

    ServiceSettings::Set("analytics", "adjust_attribution_latency", 1.0);
    ServiceSettings::Set("analytics", "adjust_attribution_network", "Paid");
    ServiceSettings::Set("analytics", "adjust_attribution_campaign", "spring");
    std::vector<std::string> heard;
    // The listener is added before the start so that it cannot miss the single announcement.
    Adjust().OnAttributionChanged.Add([&](const AdjustAttribution& a) { heard.push_back(a.campaign); });
    Adjust().Start({"app", "production"});
    ASSERT_TRUE(Adjust().IsStarted());
    AdvanceSeconds(0.9);
    EXPECT_FALSE(Adjust().GetAttribution().has_value()) << "unknown until the service answers";
    // Only 0.1 seconds are needed to pass the latency of 1.0. The rest gives a second announcement
    // time to show up, which the check on heard would catch.
    AdvanceSeconds(5.0);
    ASSERT_TRUE(Adjust().GetAttribution().has_value());
    EXPECT_EQ(Adjust().GetAttribution()->network, "Paid");
    // The tracker name joins four parts with "::". With only network and campaign set, the last
    // two are empty, which leaves the four colons at the end.
    EXPECT_EQ(Adjust().GetAttribution()->trackerName, "Paid::spring::::");
    EXPECT_EQ(heard, (std::vector<std::string>{"spring"})) << "announced once";

    // The SDK keeps one value per key, in the place the key was first set.
    AdjustEvent e("tok");
    e.AddCallbackParameter("a", "1");
    e.AddCallbackParameter("b", "2");
    e.AddCallbackParameter("a", "3");
    e.SetRevenue(1.5, "EUR");
    Adjust().TrackEvent(e);
    // An event without a token is refused with a warning, which is why the count below is still 1.
    Adjust().TrackEvent(AdjustEvent(""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "event without an event token"));
    ASSERT_EQ(Recorder().Count("adjust"), 1u);
    const AnalyticsEvent* rec = Recorder().Last("adjust");
    // Three calls leave two parameters: "a" stays first and now holds "3", and "b" follows with
    // "2".
    ASSERT_EQ(rec->params.size(), 2u);
    EXPECT_EQ(rec->params[0].name, "a");
    EXPECT_EQ(std::get<std::string>(rec->params[0].value), "3");
    EXPECT_EQ(*rec->value, 1.5);
    EXPECT_EQ(std::get<std::string>(*rec->Field("currency")), "EUR");
}

TEST_F(AnalyticsTest, FirebaseRecordsNamesTheServiceWouldRefuseAsSentWithANote) {
    // Each of the three breaks the naming rule in its own way: characters in the event name, an
    // empty parameter name, and a reserved prefix. Each is still recorded and adds one note to the
    // log.
    Firebase().LogEvent("SDK: 1.3.9");
    Firebase().LogEvent("Shop_Enter", "", std::string(""));
    Firebase().LogEvent("firebase_reserved");
    ASSERT_EQ(Recorder().Count("firebase"), 3u);
    EXPECT_EQ(Recorder().Events()[1].params.size(), 1u) << "the empty parameter is kept as the game sent it";
    EXPECT_EQ(log.Count("breaks the service's naming rule"), 3) << log.Text();
    // The notes must stay at Info level, because the events are kept and nothing has failed.
    for (const LogLine& l : log.Lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
}

TEST_F(AnalyticsTest, KeysAndTokensNeverReachTheLogOrTheFile) {
    const std::vector<std::string> secrets = {"fb-app-id-SECRET", "fb-client-token-SECRET", "ga-game-key-SECRET",
                                              "ga-secret-key-SECRET", "adjust-app-token-SECRET"};
    // Every path that logs: refusals before start, repeated starts, bad events, success.
    Facebook().LogAppEvent("before");
    Adjust().TrackEvent(AdjustEvent("before"));
    GA().Initialize({"ga-game-key-SECRET", ""});
    // The token is genuine test data but the environment is unknown, so this exercises the warning
    // for a refused start while a secret is at hand.
    Adjust().Start({"adjust-app-token-SECRET", "nowhere"});
    InitialiseAll();
    GA().Initialize({"ga-game-key-SECRET", "ga-secret-key-SECRET"});
    Adjust().Start({"adjust-app-token-SECRET", "sandbox"});
    Facebook().Init({"fb-app-id-SECRET", "fb-client-token-SECRET"});
    AdvanceSeconds(3.0);
    Firebase().LogEvent("e", "p", std::string("v"));
    Facebook().LogAppEvent("e");
    Facebook().ActivateApp();
    GA().NewDesignEvent("a::b");
    GA().NewDesignEvent("ok");
    Adjust().TrackEvent(AdjustEvent("token-of-event"));
    Adjust().TrackAdRevenue(AdjustAdRevenue("source"));
    // Six events are recorded after the start. This check and the one on the log text keep the
    // search below from passing merely because there was nothing to search.
    ASSERT_GT(Recorder().Events().size(), 4u);

    const std::string logText = log.Text();
    const std::string file = ReadText(AnalyticsRecorder::kFileName);
    ASSERT_FALSE(logText.empty());
    for (const std::string& s : secrets) {
        EXPECT_EQ(logText.find(s), std::string::npos) << s;
        EXPECT_EQ(file.find(s), std::string::npos) << s;
    }
    // This also proves that the file was really read and holds the recorded events.
    EXPECT_NE(file.find("token-of-event"), std::string::npos) << "an event token is an event name and is recorded";
}

}  // namespace
}  // namespace snip::test
