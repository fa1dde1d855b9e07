// The game's analytics events as the services record them: every operation's event name and
// parameters, the variant on every Facebook event and on Firebase's "ad_rewarded" only, the
// Firebase gate, placements with blanks, the level events, the design events, and the Facebook
// component's activations.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/analytics_facebook.h"
#include "engine/services/analytics_gameanalytics.h"
#include "monetisation/analytics_texts.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/game_analytics_design_events.h"
#include "monetisation/level_analytics.h"
#include "tests/monetisation/monetisation_fixture.h"

namespace snipwell::test {
namespace {

using FI = FireBaseAnalyticsIntegration;
using FB = FacebookAnalyticsIntegration;
using GA = GameAnalyticsDesignEvents;
using Lines = std::vector<std::string>;

// One row of the tables below: the name shown when the row fails, the call to make, and the
// complete list of lines it should record. As the list is compared whole, an extra event fails a
// row just as a missing one does.
struct Sent {
    const char* operation;
    std::function<void()> send;
    /// What the services recorded, in AnalyticsEventsTest::Since's form.
    Lines recorded;
};

// Runs operations against the services' shared recorder and compares what was added as lines of
// text. A test takes a Mark, sends, then reads Since that mark, so earlier events in the same
// world do not count.
class AnalyticsEventsTest : public MonetisationTest {
  protected:
    // The base SetUp comes first because it puts the remote parameters back to their defaults,
    // which would wipe the variant set here. "B" is the variant the expected lines carry unless a
    // test fetches another.
    void SetUp() override {
        MonetisationTest::SetUp();
        settings->GameAnalytics = true;
        FirebaseRemoteParameters::ab_test_variant = "B";
    }

    /// The SDK up (it starts GameAnalytics, as the game manager will) and the game scene's Facebook
    /// component, which initialises Facebook.
    void StartServices() {
        StartSdk();
        MakeComponent<FacebookAnalyticsIntegration>("FacebookAnalyticsIntegration");
        // Neither service is up at once, and Facebook drops events sent before it is initialised,
        // so a test that sends too early would miss lines. The wait gives up after 5 seconds.
        ASSERT_TRUE(RunUntil(
            [this] {
                return world->GetSystem<snip::FacebookService>().IsInitialized() &&
                       world->GetSystem<snip::GameAnalyticsService>().IsInitialized();
            },
            5.0));
    }

    /// The events recorded from `mark` on, one line each: service, name, then name=value per
    /// parameter and value=... when a number came with it. Activations are left out.
    Lines Since(size_t mark) const {
        Lines out;
        const auto& events = world->FindSystem<snip::AnalyticsRecorder>()->Events();
        // The mark is the number of events at that moment, so it is also the index of the first
        // event recorded afterwards.
        for (size_t i = mark; i < events.size(); ++i) {
            const snip::AnalyticsEvent& e = events[i];
            // These come from the Facebook component's life cycle and not from the operation under
            // test. The last test counts them directly instead.
            if (e.kind == "activate_app") continue;
            std::string line = e.service + " " + e.name;
            // A Level parameter of 3 on Level_Start gives "firebase Level_Start Level=3".
            // Parameters keep the order they were sent in, so that order is checked too.
            for (const auto& p : e.params) line += " " + p.name + "=" + snip::AnalyticsText(p.value);
            // None of the expected lines has a value= part, so an operation that starts sending a
            // number fails its row.
            if (e.value) line += " value=" + std::to_string(*e.value);
            out.push_back(line);
        }
        return out;
    }
    size_t Mark() { return Recorder().Events().size(); }

    // Takes a new mark for each row, so rows share one started world without seeing each other's
    // events. The check does not stop the test, so a single run reports every row that differs.
    void ExpectEach(const std::vector<Sent>& cases) {
        for (const Sent& c : cases) {
            SCOPED_TRACE(c.operation);
            const size_t mark = Mark();
            c.send();
            EXPECT_EQ(Since(mark), c.recorded);
        }
    }
};

// Names are compared to the letter, and they do not follow the operation names:
// Trainning_RV_Firebase sends Training_Item_RV, and ToolUnlock's parameter is `tool` where
// GameCompleteTool_RV's is `Tool`.
TEST_F(AnalyticsEventsTest, FirebaseOperationsSendTheirEventsWithExactlyTheirParameters) {
    StartServices();
    // Opened by hand, as this scene has no FirebaseRemote to do it. With the gate closed, these
    // rows would record nothing.
    FI::IsFirebaseAvailable = true;
    ExpectEach({
        {"RewardVideoEvent_Firebase", [] { FI::RewardVideoEvent_Firebase("ToolUnlockScreen"); },
         {"firebase ad_rewarded placement=ToolUnlockScreen ab_test_variant=B"}},
        {"LevelStart_Firebase", [] { FI::LevelStart_Firebase("3"); }, {"firebase Level_Start Level=3"}},
        {"LevelClear_Firebase", [] { FI::LevelClear_Firebase("Level 3"); }, {"firebase Level_Clear Level=Level 3"}},
        {"LevelFail_Firebase", [] { FI::LevelFail_Firebase("Level 3"); }, {"firebase Level_Fail Level=Level 3"}},
        {"StarEarn_Firebase", [] { FI::StarEarn_Firebase("2"); }, {"firebase Star_Earn Star=2"}},
        {"ToolUnlock_Firebase", [] { FI::ToolUnlock_Firebase("Trimmer"); }, {"firebase ToolUnlock tool=Trimmer"}},
        {"ShopEnterEvent", [] { FI::ShopEnterEvent(); }, {"firebase Shop_Enter ="}},
        {"ShopExitEvent", [] { FI::ShopExitEvent(); }, {"firebase Shop_Exit ="}},
        {"OpenTraining", [] { FI::OpenTraining(); }, {"firebase OpenTraining ="}},
        {"ExitTraining", [] { FI::ExitTraining(); }, {"firebase ExitTraining ="}},
        {"Decoration_Firebase", [] { FI::Decoration_Firebase("Mirror"); }, {"firebase Decoration Item=Mirror"}},
        {"Decoration_RV_Firebase", [] { FI::Decoration_RV_Firebase("Mirror"); },
         {"firebase Decoration_RV Item=Mirror"}},
        {"SkipLevel_RV_Firebase", [] { FI::SkipLevel_RV_Firebase("3"); }, {"firebase SkipLevel_RV Level=3"}},
        {"Trainning_RV_Firebase", [] { FI::Trainning_RV_Firebase("Chair"); },
         {"firebase Training_Item_RV Item=Chair"}},
        {"Training_Purchase_Firebase", [] { FI::Training_Purchase_Firebase("Chair"); },
         {"firebase Training_Item_Purchase Item=Chair"}},
        {"Training_Free_Firebase", [] { FI::Training_Free_Firebase("Chair"); },
         {"firebase Training_Item_Free Item=Chair"}},
        {"Apron_RV_Firebase", [] { FI::Apron_RV_Firebase("4"); }, {"firebase Apron_RV Apron=4"}},
        {"GamecompleteTool_RV_Firebase", [] { FI::GamecompleteTool_RV_Firebase("Trimmer"); },
         {"firebase GameCompleteTool_RV Tool=Trimmer"}},
    });
}

// The Firebase gate stays closed here, since Facebook's events do not depend on it. Several
// parameters repeat the event's name (Level_Start=3) where Firebase sends Level=3, and the variant
// comes last.
TEST_F(AnalyticsEventsTest, FacebookOperationsCarryTheVariantOnEveryEventAndNoValue) {
    StartServices();
    ExpectEach({
        {"RewardVideoEvent_Facebook", [] { FB::RewardVideoEvent_Facebook("StarRating"); },
         {"facebook ad_rewarded placement=StarRating ab_test_variant=B"}},
        {"LevelStart_Facebook", [] { FB::LevelStart_Facebook("3"); },
         {"facebook Level_Start Level_Start=3 ab_test_variant=B"}},
        {"LevelClear_Facebook", [] { FB::LevelClear_Facebook("Level 3"); },
         {"facebook Level_Clear Level_Clear=Level 3 ab_test_variant=B"}},
        {"LevelFail_Facebook", [] { FB::LevelFail_Facebook("Level 3"); },
         {"facebook Level_Fail Level_Fail=Level 3 ab_test_variant=B"}},
        {"StarEarn_Facebook", [] { FB::StarEarn_Facebook("2"); }, {"facebook Star_Earn Star=2 ab_test_variant=B"}},
        {"ToolUnlock_Facebook", [] { FB::ToolUnlock_Facebook("Trimmer"); },
         {"facebook ToolUnlock Tool=Trimmer ab_test_variant=B"}},
        {"ShopEnter_Facebook", [] { FB::ShopEnter_Facebook(); }, {"facebook ShopEnter ab_test_variant=B"}},
        {"ShopExit_Facebook", [] { FB::ShopExit_Facebook(); }, {"facebook ShopExit ab_test_variant=B"}},
        {"OpenTraining_Facebook", [] { FB::OpenTraining_Facebook(); }, {"facebook TrainingEnter ab_test_variant=B"}},
        {"CloseTraining_Facebook", [] { FB::CloseTraining_Facebook(); }, {"facebook TrainingExit ab_test_variant=B"}},
        {"Decoration_Facebook", [] { FB::Decoration_Facebook("Mirror"); },
         {"facebook Decoration Decoration=Mirror ab_test_variant=B"}},
        {"Decoration_RV_Facebook", [] { FB::Decoration_RV_Facebook("Mirror"); },
         {"facebook Decoration_RV Decoration_RV=Mirror ab_test_variant=B"}},
        {"SkipLevel_RV_Facebook", [] { FB::SkipLevel_RV_Facebook("3"); },
         {"facebook SkipLevel_RV Level=3 ab_test_variant=B"}},
        {"Training_RV_Facebook", [] { FB::Training_RV_Facebook("Chair"); },
         {"facebook Training_RV Item=Chair ab_test_variant=B"}},
        {"Apron_RV_Facebook", [] { FB::Apron_RV_Facebook("4"); }, {"facebook Apron_RV Apron_RV=4 ab_test_variant=B"}},
        {"GamecompletTool_RV_Facebook", [] { FB::GamecompletTool_RV_Facebook("Trimmer"); },
         {"facebook GamecompletTool_RV GamecompletTool_RV=Trimmer ab_test_variant=B"}},
    });
}

TEST_F(AnalyticsEventsTest, FirebaseEventsBeforeTheDependencyCheckAreDroppedOthersAreNot) {
    // Set before FirebaseRemote exists, so that its fetch finds the value. "C" differs from the
    // fixture's "B", which makes it visible when the fetched value takes over.
    snip::ServiceSettings::Set("remote_config", "template_values", {{"ab_test_variant", "C"}});
    StartServices();
    // No frame runs between this line and the first events below, so the gate is still closed when
    // they are sent.
    MakeComponent<FirebaseRemote>("FirebaseRemote");

    size_t mark = Mark();
    // LevelClear reports to three services. Only the Firebase line may be missing, which shows
    // that the gate holds back one service and not the whole report.
    LevelAnalytics::LevelClear(0);
    FI::RewardVideoEvent_Firebase("SkipLevel");
    FI::ShopEnterEvent();
    EXPECT_EQ(Since(mark), (Lines{"facebook Level_Clear Level_Clear=Level 1 ab_test_variant=B",
                                  "gameanalytics LevelClear:Level:1"}));
    // Counts over the whole recording and not just from the mark, so nothing sent during the start
    // slipped through either.
    EXPECT_EQ(Recorder().Count("firebase"), 0u);

    // Two separate waits: an open gate does not yet mean that the fetched values have been
    // applied.
    ASSERT_TRUE(RunUntil([] { return FI::IsFirebaseAvailable; }, 5.0));
    ASSERT_TRUE(RunUntil([] { return FirebaseRemoteParameters::ab_test_variant == "C"; }, 5.0))
        << "the fetched values are applied";
    // The variant is read when each event goes out, so the fetched one is on everything after it.
    mark = Mark();
    FI::RewardVideoEvent_Firebase("SkipLevel");
    FB::ShopEnter_Facebook();
    EXPECT_EQ(Since(mark), (Lines{"firebase ad_rewarded placement=SkipLevel ab_test_variant=C",
                                  "facebook ShopEnter ab_test_variant=C"}));
}

TEST_F(AnalyticsEventsTest, PlacementsAreSentWithBlanksAsUnderscores) {
    StartServices();
    FI::IsFirebaseAvailable = true;
    // Blanks are replaced one for one, with no trimming or merging: the four in " two  blanks "
    // become four underscores.
    const std::pair<const char*, const char*> cases[] = {
        {"game complete", "game_complete"},
        {" two  blanks ", "_two__blanks_"},
        {"decoration", "decoration"},
        {"", ""},
    };
    for (const auto& [placement, sent] : cases) {
        SCOPED_TRACE(placement);
        const size_t mark = Mark();
        FI::RewardVideoEvent_Firebase(placement);
        FB::RewardVideoEvent_Facebook(placement);
        // Firebase's line comes first because it was called first. Both services must send the
        // same converted placement.
        EXPECT_EQ(Since(mark), (Lines{std::string("firebase ad_rewarded placement=") + sent + " ab_test_variant=B",
                                      std::string("facebook ad_rewarded placement=") + sent + " ab_test_variant=B"}));
    }
}

TEST_F(AnalyticsEventsTest, LevelEventsNumberTheLevelFromOne) {
    StartServices();
    FI::IsFirebaseAvailable = true;
    // The last index is the largest int32_t. Adding one in 32 bits would overflow, so the expected
    // 2147483648 requires a wider sum.
    const std::pair<int32_t, std::string> cases[] = {{0, "1"}, {46, "47"}, {2147483647, "2147483648"}};
    for (const auto& [client, n] : cases) {
        SCOPED_TRACE(client);
        const size_t mark = Mark();
        LevelAnalytics::LevelStart(client);
        LevelAnalytics::LevelClear(client);
        LevelAnalytics::LevelFail(client);
        // The order is part of the check: a start goes to Firebase first, while a clear or a fail
        // goes to Facebook, then Firebase, then GameAnalytics. A start has no GameAnalytics event.
        // Starts and the GameAnalytics ids carry the bare number, and the other lines carry "Level
        // " before it.
        EXPECT_EQ(Since(mark), (Lines{
                                   "firebase Level_Start Level=" + n,
                                   "facebook Level_Start Level_Start=" + n + " ab_test_variant=B",
                                   "facebook Level_Clear Level_Clear=Level " + n + " ab_test_variant=B",
                                   "firebase Level_Clear Level=Level " + n,
                                   "gameanalytics LevelClear:Level:" + n,
                                   "facebook Level_Fail Level_Fail=Level " + n + " ab_test_variant=B",
                                   "firebase Level_Fail Level=Level " + n,
                                   "gameanalytics LevelFail:Level:" + n,
                               }));
    }
    EXPECT_EQ(AnalyticsTexts::LevelName(0), "Level 1");
    // Checked before the broken index below is sent, as that one logs this very warning. Even the
    // largest index must pass without it.
    EXPECT_FALSE(log.Contains(snip::LogLevel::Warning, "level index"));

    // A broken index still reports, with a warning that names it.
    const size_t mark = Mark();
    LevelAnalytics::LevelStart(-1);
    // -1 is numbered like any other index, giving 0. The Firebase line is at the front because
    // LevelStart sends it first.
    EXPECT_EQ(Since(mark).front(), "firebase Level_Start Level=0");
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "level index -1 is below 0"));
}

// A design event is a single id with its parts joined by colons, and it has no parameters. The two
// video rewards take no argument, so their ids are fixed.
TEST_F(AnalyticsEventsTest, DesignEventsCarryTheirIds) {
    StartServices();
    ExpectEach({
        {"DecorationPurchase", [] { GA::DecorationPurchase("Mirror"); },
         {"gameanalytics Decoration:Purchase:Mirror"}},
        {"DecorationVideoReward", [] { GA::DecorationVideoReward(); },
         {"gameanalytics ad_rewarded:VideoAd:decoration"}},
        {"GameCompleteVideoReward", [] { GA::GameCompleteVideoReward(); },
         {"gameanalytics ad_rewarded:game_complete_screen"}},
        {"LevelClear", [] { GA::LevelClear("5"); }, {"gameanalytics LevelClear:Level:5"}},
        {"LevelFail", [] { GA::LevelFail("5"); }, {"gameanalytics LevelFail:Level:5"}},
    });
}

// Follows the component from creation to destruction without StartServices, because the state
// before Facebook is up is part of what is tested. Since leaves activations out, so they are
// counted over the whole recording, and the totals below are running ones.
TEST_F(AnalyticsEventsTest, FacebookComponentActivatesTheAppThroughoutItsLife) {
    // The SDK's own Facebook manager stays off, so every activation here is the component's.
    auto activations = [this] { return Recorder().Count("facebook", snip::FacebookService::kActivateAppEvent); };
    auto* component = MakeComponent<FacebookAnalyticsIntegration>("FacebookAnalyticsIntegration");
    // The component is awake as soon as it is added, so the static instance is set before any
    // frame runs.
    EXPECT_EQ(FB::instance.Get(), component);
    EXPECT_FALSE(world->GetSystem<snip::FacebookService>().IsInitialized());
    // Sent while Facebook is still down: the event is dropped with a log line and is not kept for
    // later.
    FB::ShopEnter_Facebook();
    EXPECT_TRUE(log.Contains("app event \"ShopEnter\" dropped")) << "the SDK refuses events before it is up";

    // Created and started before the SDK was up: both ask for the initialisation with the activation.
    ASSERT_TRUE(RunUntil([this] { return world->GetSystem<snip::FacebookService>().IsInitialized(); }, 2.0));
    Tick();
    // One activation for the creation and one for the start, both delivered once the
    // initialisation is done.
    EXPECT_EQ(activations(), 2u);
    EXPECT_EQ(log.Count("v17.0"), 2) << "the graph API version, once when created and once when started";

    // Going into the background adds nothing. Only the return from it counts, as the third
    // activation.
    world->SendApplicationPause(true);
    EXPECT_EQ(activations(), 2u);
    world->SendApplicationPause(false);
    EXPECT_EQ(activations(), 3u);

    // The checks wait for a frame, by which the object is gone. Its end brings the fourth
    // activation, and the static instance no longer points to it.
    world->Destroy(component->gameObject());
    Tick();
    EXPECT_EQ(activations(), 4u);
    EXPECT_FALSE(FB::instance);
}

}  // namespace
}  // namespace snipwell::test
