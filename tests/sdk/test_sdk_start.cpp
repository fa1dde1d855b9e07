// The SDK's start: the start scene with the starter and the intro, the splash scene after four
// seconds, the service managers, and a whole run on the content's settings file whose ad
// impressions reach analytics.jsonl.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics_adjust.h"
#include "engine/services/analytics_facebook.h"
#include "engine/services/analytics_gameanalytics.h"
#include "sdk/facebook_manager.h"
#include "sdk/game_analytics_manager.h"
#include "engine/ui/image.h"
#include "sdk/sdk_starter.h"
#include "sdk/settings_file.h"
#include "tests/sdk/sdk_fixture.h"

namespace Qorvel::test {
namespace {

// Builds the start scene through the real scene manager and keeps the handles of what was built,
// so tests can follow objects across the scene change.
class SdkStartTest : public SdkTest {
  protected:
    /// Scene 0 holds the SDK's start objects; scene 1 is a splash with one marker object.
    void RegisterScenes(QorvelSDKOptions options = {}) {
        auto& scenes = world->GetSystem<snip::SceneManager>();
        // The builder runs at LoadScene, after RegisterScenes has returned, so it holds its own
        // copy of the options. It also captures the fixture to store the new handles in start.
        scenes.Register(0, "Start", [this, options](snip::World& w, snip::Scene& s) {
            start = BuildQorvelSDK(w, s, options);
        });
        scenes.Register(1, "Splash",
                        [](snip::World& w, snip::Scene&) { w.CreateGameObject("SplashScreen"); });
        // Registered without a builder, so loading it would create no objects.
        scenes.Register(2, "Barber", nullptr);
    }
    int ActiveBuildIndex() { return world->ActiveScene().BuildIndex(); }

    // Filled by the start scene's builder, so it holds nothing useful before LoadScene(0). Its
    // handles test false once their object is destroyed, which is how the intro's end is checked.
    QorvelSDKObjects start;
};

// Looks at the world on both sides of the four-second mark: 3.9 s with the intro finished but the
// SDK object inactive, then 4.1 s with the splash scene active and the SDK running.
TEST_F(SdkStartTest, IntroPlaysFourSecondsThenTheSdkComesUpAndTheSplashAppears) {
    // Settings are changed before the scene is built, so the intro finds the studio logo when it
    // starts.
    settings->StudioLogo = true;
    settings->studioLogoSprite = "StudioLogoSprite";
    RegisterScenes();
    world->GetSystem<snip::SceneManager>().LoadScene(0);
    ASSERT_TRUE(start.starter);
    EXPECT_TRUE(start.starter->enabled()) << "no consent manager: the starter is enabled at once";

    AdvanceSeconds(3.9);
    EXPECT_EQ(ActiveBuildIndex(), 0);
    EXPECT_TRUE(start.intro->activeSelf());
    EXPECT_FALSE(start.qorvelSDK->activeSelf());
    EXPECT_EQ(IntroAnimationController::targetFrameRate, 120);
    const IntroAnimationController& intro = *start.introController;
    for (size_t i = 0; i < intro.cards.size(); ++i) {
        // By 3.9 s the cards have come to rest 40 units apart going down: card 0 at 0, card 1 at
        // -40, card 2 at -80. The tolerance allows for float error in the movement.
        const snip::Vector3 p = intro.cards[i]->transform()->localPosition();
        EXPECT_NEAR(p.y, -40.0f * static_cast<float>(i), 1e-3f) << "card " << i;
    }
    EXPECT_NEAR(intro.logo->transform()->localPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(intro.logo->color.a, 1.0f, 1e-3f);
    EXPECT_EQ(intro.studioLogo->sprite.name, "StudioLogoSprite");
    EXPECT_NEAR(intro.studioLogo->color.a, 1.0f, 1e-3f);
    // The advertisement manager must not exist while the SDK object is inactive; the same handle
    // is checked to be set after the change.
    EXPECT_FALSE(AdvertisementManager::advertisementManager);

    AdvanceSeconds(0.2);
    EXPECT_EQ(ActiveBuildIndex(), 1);
    EXPECT_NE(world->Find("SplashScreen"), nullptr);
    ASSERT_TRUE(start.qorvelSDK) << "the SDK object survives the scene change";
    EXPECT_TRUE(start.qorvelSDK->activeSelf());
    // Loading the splash destroys what belongs to the start scene, so the SDK object has to sit in
    // the persistent scene to outlive it.
    EXPECT_EQ(start.qorvelSDK->scene(), &world->PersistentScene());
    EXPECT_FALSE(start.intro) << "the intro went with the start scene";
    EXPECT_TRUE(AdvertisementManager::advertisementManager);
    EXPECT_TRUE(log.Contains("Segmentation: App is open"));
    EXPECT_TRUE(log.Contains("Segmentation: Session start"));
}

// Checks that the logo waits for the sum of the card delays, and that the starter's four seconds
// do not depend on the intro's length.
TEST_F(SdkStartTest, CardPhaseLastsTheShrinkingDelaysAndTheStarterKeepsToFourSeconds) {
    QorvelSDKOptions options;
    options.intro.cardMoveDelay = 0.3f;  // 0.30 + 0.26 + 0.22 + 0.18 + 0.14 = 1.1 s for five cards
    RegisterScenes(options);
    world->GetSystem<snip::SceneManager>().LoadScene(0);
    Tick();  // the starter starts and shows the intro
    // Times below count from the frame that showed the intro, not from the scene load.
    const double shown = world->TimeSeconds();
    snip::GameObject* logo = start.introController->logo->gameObject();
    // No frame has run since shown was read, so this advances 1.1 + 0.25 - 0.05 = 1.3 s. The logo
    // is due at 1.35 s, 0.25 s after the card phase, and the next 0.1 s reaches 1.4 s, so the two
    // checks bracket the moment by 0.05 s each way.
    AdvanceSeconds(shown + 1.1 + 0.25 - 0.05 - world->TimeSeconds());
    EXPECT_FALSE(logo->activeSelf());
    AdvanceSeconds(0.1);
    EXPECT_TRUE(logo->activeSelf());

    // A slower intro does not hold the SDK back.
    ResetSdkStatics();
    // A new world restarts the clock at the beginning of an intro; the handles in start are
    // replaced when scene 0 is built again.
    world = std::make_unique<snip::World>();
    options.intro.cardMoveDelay = 2.0f;
    RegisterScenes(options);
    world->GetSystem<snip::SceneManager>().LoadScene(0);
    // The same 4.1 s as with the default intro, although here the first card delay alone takes two
    // of them.
    AdvanceSeconds(4.1);
    EXPECT_EQ(ActiveBuildIndex(), 1);
    EXPECT_TRUE(start.qorvelSDK->activeSelf());
}

TEST(IntroEase, SmoothstepTwice) {
    EXPECT_FLOAT_EQ(IntroAnimationController::CardEase(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(IntroAnimationController::CardEase(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(IntroAnimationController::CardEase(1.0f), 1.0f);
    // 0, 0.5 and 1 map to themselves under one smoothstep as well, so only a point such as 0.25
    // shows that it is applied twice: the first pass gives 0.15625, the second about 0.0656.
    const float once = 0.25f * 0.25f * (3.0f - 2.0f * 0.25f);
    EXPECT_FLOAT_EQ(IntroAnimationController::CardEase(0.25f), once * once * (3.0f - 2.0f * once));
}

// Registers scene 0 alone, so the starter's request for build index 1 fails. The failure is
// logged, and the SDK object must still be activated.
TEST_F(SdkStartTest, MissingSplashSceneStillBringsTheSdkUp) {
    world->GetSystem<snip::SceneManager>().Register(
        0, "Start", [this](snip::World& w, snip::Scene& s) { start = BuildQorvelSDK(w, s); });
    world->GetSystem<snip::SceneManager>().LoadScene(0);
    AdvanceSeconds(4.2);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Error, "LoadSceneAsync: no scene has build index 1"));
    EXPECT_TRUE(start.qorvelSDK->activeSelf());
}

// ---------------------------------------------------------------- the managers

struct SwitchCase {
    const char* name;
    // A pointer to the settings member, so that one test body can turn any manager's switch off
    // and on.
    bool QorvelSDKSettings::*flag;
    std::function<bool(snip::World&)> present;
};

// Runs once for each SwitchCase, on the SDK fixture's world and settings.
class SwitchedOffTest : public SdkTest, public ::testing::WithParamInterface<SwitchCase> {};

// Starts the SDK twice, with the switch off and then on. The second half proves that the
// component's absence in the first came from the switch, and not from the component missing in
// every run.
TEST_P(SwitchedOffTest, ComponentRemovesItself) {
    const SwitchCase& c = GetParam();
    // The other managers are switched on, so a component that reacted to a neighbour's switch
    // would be noticed. Applovin keeps the fixture's setting unless it is the case under test.
    settings->Facebook = settings->GameAnalytics = settings->Firebase = true;
    (*settings).*(c.flag) = false;
    StartSdk();
    // The component is there when the SDK starts and removes itself, so frames have to run before
    // the world is searched.
    Tick(2);
    EXPECT_FALSE(c.present(*world));
    (*settings).*(c.flag) = true;
    // The first start leaves objects and static handles behind; both are dropped so that the
    // second start is a first one again.
    world = std::make_unique<snip::World>();
    ResetSdkStatics();
    StartSdk();
    Tick(2);
    EXPECT_TRUE(c.present(*world)) << "switched on it stays";
}

// Searches the whole world by type, because a component that has removed itself leaves no handle
// to ask. Each instantiation serves as the present function of one case.
template <typename T>
bool Has(snip::World& w) {
    return !w.FindObjectsOfType<T>(true).empty();
}

INSTANTIATE_TEST_SUITE_P(
    Managers, SwitchedOffTest,
    ::testing::Values(SwitchCase{"Facebook", &QorvelSDKSettings::Facebook, Has<FacebookManager>},
                      SwitchCase{"GameAnalytics", &QorvelSDKSettings::GameAnalytics,
                                 Has<GameAnalyticsManager>},
                      SwitchCase{"Firebase", &QorvelSDKSettings::Firebase, Has<FirebaseManager>},
                      SwitchCase{"Applovin", &QorvelSDKSettings::Applovin, Has<AdvertisementManager>}),
    [](const auto& p) { return std::string(p.param.name); });

// Starts the services together and asks each for its own state, since a manager that exists has
// not necessarily initialised its service.
TEST_F(SdkStartTest, ServiceManagersStartTheirSdks) {
    settings->Facebook = settings->GameAnalytics = true;
    // An object left by an earlier start is taken over, not doubled.
    world->CreateGameObject("GA old")->AddComponent<GameAnalyticsComponent>();
    StartSdk();
    // Service start-up takes time, so a second passes before the states are read.
    AdvanceSeconds(1.0);
    EXPECT_TRUE(world->GetSystem<snip::FacebookService>().IsInitialized());
    // The activation event must be sent once for a start, not repeated by later frames.
    EXPECT_EQ(Recorder().Count("facebook", snip::FacebookService::kActivateAppEvent), 1u);
    EXPECT_TRUE(world->GetSystem<snip::GameAnalyticsService>().IsInitialized());
    // One component was planted before the start. Finding a single one, on an object no longer
    // called "GA old", shows that the start neither added a second nor left the old name in place.
    const auto ga = world->FindObjectsOfType<GameAnalyticsComponent>(true);
    ASSERT_EQ(ga.size(), 1u);
    EXPECT_EQ(ga[0]->gameObject()->name, "GameAnalytics");
    EXPECT_TRUE(world->GetSystem<snip::AdjustService>().IsStarted());

    // Hidden by the platform, the game's clock stands still until it is shown again.
    world->GetSystem<snip::FacebookService>().SetGameShown(false);
    EXPECT_EQ(world->TimeScale(), 0.0f);
    world->GetSystem<snip::FacebookService>().SetGameShown(true);
    EXPECT_EQ(world->TimeScale(), 1.0f);
}

TEST_F(SdkStartTest, FacebookInitialisationFailureIsLogged) {
    settings->Facebook = true;
    // Set before StartSdk, because the service reads the outcome during initialisation.
    snip::ServiceSettings::Set("analytics", "facebook_init_fails", true);
    StartSdk();
    AdvanceSeconds(1.0);
    EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
    // The activation event depends on a successful initialisation, so a failure must leave none
    // recorded.
    EXPECT_EQ(Recorder().Count("facebook", snip::FacebookService::kActivateAppEvent), 0u);
}

TEST_F(SdkStartTest, MissingSettingsResourceKeepsEveryServiceOff) {
    // Removes the settings that the fixture registered, so the SDK's lookup finds nothing.
    snip::Resources::Reset();
    StartSdk();
    // Ten seconds leave time for a delayed initialisation to show itself before the checks for
    // absence.
    AdvanceSeconds(10.0);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Error,
                             "QorvelSDK: the settings resource \"QorvelSDK/Settings\" is missing"));
    EXPECT_FALSE(AdvertisementManager::advertisementManager);
    EXPECT_FALSE(world->GetSystem<snip::AdsService>().IsInitialized());
    EXPECT_TRUE(Recorder().Events().empty());
}

// ---------------------------------------------------------------- a whole run

TEST_F(SdkStartTest, WholeRunOnTheContentSettingsReportsScriptedInterstitials) {
    const std::string file = std::string(SNIPWELL_SOURCE_DIR) + "/content/sdk/settings.json";
    // The fixture's settings go first, so what the run loads can only be the content's file.
    snip::Resources::Reset();
    ASSERT_TRUE(RegisterSettingsFromFile(file));
    // Kept for the end of the test, where its keys and unit names are searched for in the log.
    const auto loaded = QorvelSDKSettings::Load();
    // This credential and the device token below are recognisable made-up values, planted so that
    // the log search at the end has known texts to look for.
    snip::ServiceSettings::Set("ads", "network_credentials", {{"Exchange", {{"app_key", "cred-5ecret-77"}}}});
    snip::ServiceSettings::Set("messaging", "token", "device-token-0042");
    RegisterScenes();
    world->GetSystem<snip::SceneManager>().LoadScene(0);
    AdvanceSeconds(4.1);
    ASSERT_EQ(ActiveBuildIndex(), 1);

    // All three segments need a loaded interstitial before the first request; RunUntil advances
    // the world until then and gives up after 25 s.
    ASSERT_TRUE(RunUntil(
        [] {
            for (int i = 0; i < 3; ++i)
                if (!AdvertisementManager::interstitialAdInfos[static_cast<size_t>(i)]) return false;
            return true;
        },
        25.0));
    // The game's scripted requests: two interstitials, paced by the (zero) cooldown.
    for (int shown = 0; shown < 2; ++shown) {
        // Counts the close callback of this request alone, so the second pass cannot succeed on
        // the first one's close.
        int closed = 0;
        AdvertisementManager::ShowInterstitial(
            nullptr, [&] { ++closed; }, nullptr);
        ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 20.0)) << "interstitial " << shown;
        // Waits for a full set again. Showing an ad uses up its unit, and a filled slot alone does
        // not say the unit is ready, so the ads service is asked as well; without this wait the
        // second request could run with a unit still reloading.
        ASSERT_TRUE(RunUntil(
            [] {
                for (const auto& slot : AdvertisementManager::interstitialAdInfos)
                    if (!slot || !snip::AdsService::Current()->IsReady(slot->adUnitIdentifier)) return false;
                return true;
            },
            10.0));
    }
    // Lets reports that trail the last close reach the recorder before its file is read.
    AdvanceSeconds(1.0);

    int impressions = 0, revenues = 0, appEvents = 0;
    // Each line of the file is one JSON document. An interstitial should leave one matching record
    // with each of three services, so the three counters are kept apart.
    for (const std::string& line : ReadLines(snip::AnalyticsRecorder::kFileName)) {
        const auto j = nlohmann::json::parse(line);
        if (j["service"] == "firebase" && j["name"] == "ad_impression" && j["params"]["ad_format"] == "INTER")
            ++impressions;
        if (j["service"] == "adjust" && j["kind"] == "ad_revenue" && j["params"]["ad_type"] == "Interstitial")
            ++revenues;
        if (j["service"] == "facebook" && j["name"] == "INTER") ++appEvents;
    }
    // Two interstitials were shown, so exactly two per service: fewer means a lost report, more
    // means a doubled one.
    EXPECT_EQ(impressions, 2);
    EXPECT_EQ(revenues, 2);
    EXPECT_EQ(appEvents, 2);

    EXPECT_TRUE(log.Contains("MAX SDK Initialized"));
    for (const char* word : {"Default", "Medium", "High"})
        EXPECT_TRUE(log.Contains(std::string("Segmentation: ") + word +
                                 " interstitial unit was loaded, type: Interstitial"))
            << word;
    EXPECT_TRUE(log.Contains("Segmentation: Loading default interstitial"));
    EXPECT_EQ(log.Count("Segmentation: Showing the choice - AD: "), 2);
    EXPECT_TRUE(log.Contains("Waterfall Name: "));
    EXPECT_EQ(world->FindObjectsOfType<GameAnalyticsComponent>(true).size(), 1u);

    // Nothing secret reached the log: no key, token, unit, slot, credential or device token.
    const std::string text = log.Text();
    // Entries listed here must not be empty, because a search for an empty string succeeds at
    // position 0 and would fail the check below.
    std::vector<std::string> secrets = {loaded->facebookAppId,
                                        loaded->facebookClientId,
                                        loaded->gameAnalyticsAndroidGameKey,
                                        loaded->gameAnalyticsAndroidSecretKey,
                                        loaded->adjustToken,
                                        loaded->adjustTestEventToken,
                                        loaded->maxSDKKey,
                                        loaded->amazonAndroidAppId,
                                        loaded->AmazonAndroidInterstitialSlotID,
                                        loaded->AmazonAndroidRewardedVideoSlotID,
                                        loaded->AmazonAndroidBannerSlotID,
                                        "cred-5ecret-77",
                                        "device-token-0042",
                                        snip::AdsService::Current()->UserId()};
    // Ad units differ per segment and may be left blank, as the high segment's banner is, so the
    // blank ones are skipped instead of being searched for.
    for (const auto& seg : loaded->monetizationSegmentation)
        for (const std::string* unit :
             {&seg.applovinInterstitialAndroidAdUnit, &seg.applovinRewardedVideoAndroidAdUnit,
              &seg.applovinBannerAndroidAdUnit})
            if (!unit->empty()) secrets.push_back(*unit);
    for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace Qorvel::test
