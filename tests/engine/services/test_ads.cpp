/*
 * Drives the ad and bidding services in a headless world and checks what a game would observe from
 * them: callbacks, their order and timing, the ad information they carry, and the log. The fixture
 * subscribes to the ad callbacks and to the application's focus changes and writes both into one
 * timeline, which the tests compare as a list of short names. Latencies are pinned through the
 * service settings, so a test steps world time just past an expected moment and looks. Settings
 * also change between steps, and the next load or show is expected to follow them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/ads_service.h"
#include "engine/services/bidding_service.h"
#include "tests/engine/services/ads_analytics_fixture.h"

namespace snip::test {
namespace {

// Writes the application's focus changes into the same timeline as the ad callbacks.
class FocusProbe final : public Behaviour {
public:
    // Null until the fixture points it at its timeline; a focus change before that is dropped. The
    // list belongs to the fixture and is only borrowed here.
    std::vector<std::string>* out = nullptr;
    void OnApplicationFocus(bool focused) override {
        if (out) out->push_back(focused ? "focus:true" : "focus:false");
    }
};

// An entry is a format prefix (I:, R: or B:) plus the event, and a failure appends the error
// code's name, as in I:load_failed:NoFill.
class AdsTest : public StandInTest {
protected:
    // The base SetUp resets the service settings, so it must run before the values below are set.
    // Jitter 0 and fill 1 make a load certain and its time exact: start-up takes 0.2 s, a load 0.5
    // s, and a shown ad appears after 0.1 s.
    void SetUp() override {
        StandInTest::SetUp();
        ServiceSettings::Set("ads", "init_latency", 0.2);
        ServiceSettings::Set("ads", "load_latency", 0.5);
        ServiceSettings::Set("ads", "load_latency_jitter", 0.0);
        ServiceSettings::Set("ads", "fill", 1.0);
        ServiceSettings::Set("ads", "display_delay", 0.1);
        ads = &world->GetSystem<AdsService>();
        Listen(ads->interstitial, "I:");
        Listen(ads->rewarded, "R:");
        ads->banner.OnAdLoadedEvent.Add([this](const std::string&, const AdInfo& i) { Note("B:loaded", i); });
        ads->banner.OnAdLoadFailedEvent.Add(
            [this](const std::string&, const AdError& e) { Note(std::string("B:load_failed:") + AdErrorCodeName(e.code), e); });
        ads->banner.OnAdClickedEvent.Add([this](const std::string&, const AdInfo& i) { Note("B:clicked", i); });
        ads->banner.OnAdRevenuePaidEvent.Add([this](const std::string&, const AdInfo& i) { Note("B:revenue", i); });
        // A second listener of the rewarded format, to show every listener hears everything.
        ads->rewarded.OnAdDisplayedEvent.Add([this](const std::string&, const AdInfo&) { second.push_back("R:displayed"); });
        ads->rewarded.OnAdRevenuePaidEvent.Add([this](const std::string&, const AdInfo&) { second.push_back("R:revenue"); });
        ads->rewarded.OnAdReceivedRewardEvent.Add(
            [this](const std::string&, const AdReward&, const AdInfo&) { second.push_back("R:reward"); });
        ads->rewarded.OnAdHiddenEvent.Add([this](const std::string&, const AdInfo&) { second.push_back("R:hidden"); });
        // The probe writes into the same list as the ad callbacks, which lets a test assert that
        // focus is lost before displayed and returns before hidden.
        Make("focus")->AddComponent<FocusProbe>()->out = &entries;
    }

    // The prefix is captured by value because the callbacks outlive this call; a reference to p
    // would dangle by the time an ad fires one.
    void Listen(FullscreenAdCallbacks& cb, const std::string& p) {
        cb.OnAdLoadedEvent.Add([this, p](const std::string& u, const AdInfo& i) { Note(p + "loaded", i, u); });
        cb.OnAdLoadFailedEvent.Add([this, p](const std::string& u, const AdError& e) {
            Note(p + "load_failed:" + AdErrorCodeName(e.code), e, u);
        });
        cb.OnAdDisplayedEvent.Add([this, p](const std::string& u, const AdInfo& i) { Note(p + "displayed", i, u); });
        // Noted through the AdInfo overload, so a display error shows up only as the code name in
        // the entry and is not added to errors.
        cb.OnAdDisplayFailedEvent.Add([this, p](const std::string& u, const AdError& e, const AdInfo& i) {
            Note(p + "display_failed:" + AdErrorCodeName(e.code), i, u);
        });
        cb.OnAdClickedEvent.Add([this, p](const std::string& u, const AdInfo& i) { Note(p + "clicked", i, u); });
        cb.OnAdHiddenEvent.Add([this, p](const std::string& u, const AdInfo& i) { Note(p + "hidden", i, u); });
        cb.OnAdRevenuePaidEvent.Add([this, p](const std::string& u, const AdInfo& i) { Note(p + "revenue", i, u); });
        cb.OnAdReceivedRewardEvent.Add([this, p](const std::string& u, const AdReward& r, const AdInfo& i) {
            reward = r;
            Note(p + "reward", i, u);
        });
    }
    // The entries list keeps every occurrence in order, while the maps are keyed by the entry's
    // text and keep just the latest: after two R:revenue entries, infos["R:revenue"] describes the
    // second. Banner listeners pass no unit, so units holds an empty string for them.
    void Note(const std::string& what, const AdInfo& info, const std::string& unit = "") {
        entries.push_back(what);
        times[what] = Now();
        infos[what] = info;
        units[what] = unit;
    }
    // Errors are kept as a list, so errors.back() is the latest load failure of whichever format.
    void Note(const std::string& what, const AdError& error, const std::string& unit = "") {
        entries.push_back(what);
        times[what] = Now();
        errors.push_back(error);
        units[what] = unit;
    }
    // Lets a test judge one step alone, without the callbacks of its preparation. units and reward
    // are not cleared, so they can still hold values from before the call.
    void ClearTimeline() {
        entries.clear();
        second.clear();
        times.clear();
        infos.clear();
        errors.clear();
    }
    // Steps 0.25 s to pass the 0.2 s start-up. ASSERT_TRUE needs a void function and on failure
    // leaves only this helper, so the calling test carries on.
    void Initialise() {
        ads->Initialize("sdk-key-SECRET");
        AdvanceSeconds(0.25);
        ASSERT_TRUE(ads->IsInitialized());
    }
    // Needs a started SDK and a fill of 1: 0.55 s covers the 0.5 s load but no start-up time on
    // top. The loaded callback lands in entries, so callers that compare the whole list clear it
    // afterwards.
    void LoadReady(const std::string& unit, AdFormat format) {
        ads->Load(unit, format);
        AdvanceSeconds(0.55);
        ASSERT_TRUE(ads->IsReady(unit));
    }
    size_t CountOf(const std::string& what) const { return static_cast<size_t>(std::count(entries.begin(), entries.end(), what)); }

    // Belongs to the world it was taken from in SetUp and is valid only as long as that world.
    AdsService* ads = nullptr;
    std::vector<std::string> entries;
    // Filled by the second rewarded listener, which does not subscribe to loads, clicks or
    // failures, so entries must be filtered before the two are compared.
    std::vector<std::string> second;
    std::map<std::string, double> times;
    std::map<std::string, AdInfo> infos;
    std::map<std::string, std::string> units;
    std::vector<AdError> errors;
    AdReward reward;
};

// Consent, user id and parameters are set before Initialize and read back after it, so a start
// that cleared them would fail here.
TEST_F(AdsTest, InitialisesAfterItsLatencyAndKeepsWhatTheGameSet) {
    std::vector<SdkConfiguration> configs;
    ads->OnSdkInitializedEvent.Add([&](const SdkConfiguration& c) { configs.push_back(c); });
    ServiceSettings::Set("ads", "country_code", "DE");
    ads->SetHasUserConsent(true);
    ads->SetIsAgeRestrictedUser(false);
    ads->SetDoNotSell(true);
    ads->SetUserId("user-0123");
    ads->SetExtraParameter("k", "1");
    // The same key again: the second value replaces the first, so only k = 2 is expected below.
    ads->SetExtraParameter("k", "2");
    ads->SetUnitExtraParameter("inter", "disable_auto_retries", "true");
    ads->SetLocalExtraParameter("inter", "note", "x");

    ads->LoadInterstitial("inter");  // asked before the SDK is up: waits
    // An empty key is refused with an error, and the refusal must not use up the one start: the
    // call with a real key still brings the service up.
    ads->Initialize("");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no SDK key given"));
    ads->Initialize("sdk-key");
    ads->Initialize("sdk-key");
    EXPECT_FALSE(ads->IsInitialized()) << "never inside the call";
    // 0.15 s is short of the 0.2 s latency; the next 0.1 s makes 0.25 s and passes it.
    AdvanceSeconds(0.15);
    EXPECT_TRUE(configs.empty());
    AdvanceSeconds(0.1);
    ASSERT_EQ(configs.size(), 1u) << "one notification for one start";
    EXPECT_TRUE(configs[0].isSuccessfullyInitialized);
    EXPECT_EQ(configs[0].countryCode, "DE");
    EXPECT_EQ(entries, std::vector<std::string>{}) << "the waiting load starts only now";
    AdvanceSeconds(0.55);
    EXPECT_EQ(entries, (std::vector<std::string>{"I:loaded"}));
    // The waiting load begins when start-up ends at 0.2 s and takes 0.5 s, so it is due at 0.7 s.
    // World time can be compared directly because the test advances none before Initialize.
    EXPECT_NEAR(times["I:loaded"], 0.2 + 0.5, 0.02);

    EXPECT_EQ(ads->UserId(), "user-0123");
    EXPECT_EQ(ads->Privacy().hasUserConsent, true);
    EXPECT_EQ(ads->Privacy().isAgeRestrictedUser, false);
    EXPECT_EQ(ads->Privacy().doNotSell, true);
    EXPECT_EQ(ads->ExtraParameters(), (AdParameters{{"k", "2"}}));
    EXPECT_EQ(*ads->UnitExtraParameters("inter"), (AdParameters{{"disable_auto_retries", "true"}}));
    EXPECT_EQ(*ads->LocalExtraParameters("inter"), (AdParameters{{"note", "x"}}));
    // A unit that was given no parameters yields null rather than an empty set, so the result may
    // be dereferenced only for a unit known to have some.
    EXPECT_EQ(ads->UnitExtraParameters("never"), nullptr);
}

// The cases run in one world, one after the other, so each also checks that the service can load
// and show again after the way the previous ad ended.
TEST_F(AdsTest, FullScreenTimelineFollowsThePlayer) {
    struct Case {
        const char* label;
        AdFormat format;
        const char* player;
        double closeAfter;
        double clickAfter;
        std::vector<std::string> expected;
        // Measured from the displayed callback, not from Show, so the 0.1 s display delay is not
        // part of it.
        double hiddenAfterDisplay;  // negative: no hidden
    };
    // A rewarded ad grants its reward 15 s after display and, when watched, hides at 15.5 s.
    // Closing at 3 s therefore gives no reward, while closing at 20 s does, and the hidden time
    // then follows closeAfter. A clickAfter of -1 means no click; with 1 the click falls between
    // revenue and reward. A failed display brings neither a focus change nor a hidden callback.
    const std::vector<Case> cases = {
        {"rewarded watched", AdFormat::Rewarded, "watch", 0, -1,
         {"focus:false", "R:displayed", "R:revenue", "R:reward", "focus:true", "R:hidden"}, 15.5},
        {"rewarded closed early", AdFormat::Rewarded, "close_early", 3, -1,
         {"focus:false", "R:displayed", "R:revenue", "focus:true", "R:hidden"}, 3.0},
        {"rewarded closed after its end", AdFormat::Rewarded, "close_early", 20, -1,
         {"focus:false", "R:displayed", "R:revenue", "R:reward", "focus:true", "R:hidden"}, 20.0},
        {"rewarded clicked", AdFormat::Rewarded, "watch", 0, 1,
         {"focus:false", "R:displayed", "R:revenue", "R:clicked", "R:reward", "focus:true", "R:hidden"}, 15.5},
        {"rewarded fails to display", AdFormat::Rewarded, "fail_display", 0, -1, {"R:display_failed:AdDisplayFailed"}, -1},
        {"interstitial watched", AdFormat::Interstitial, "watch", 0, -1,
         {"focus:false", "I:displayed", "I:revenue", "focus:true", "I:hidden"}, 5.5},
    };
    Initialise();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ServiceSettings::Set("ads", "player", c.player);
        ServiceSettings::Set("ads", "close_after", c.closeAfter);
        ServiceSettings::Set("ads", "click_after", c.clickAfter);
        const std::string unit = c.format == AdFormat::Rewarded ? "rv" : "inter";
        LoadReady(unit, c.format);
        // Drops the loaded entry and the previous case's times; a leftover reward time would make
        // the reward check below run for a case that grants none.
        ClearTimeline();
        const double shownAt = Now();
        ads->Show(unit, "placement");
        EXPECT_FALSE(ads->IsReady(unit)) << "an ad shows once per load";
        EXPECT_TRUE(entries.empty()) << "never inside the call";
        // The longest case hides at 0.1 + 20 = 20.1 s, so 25 s lets every case finish before the
        // next one loads.
        AdvanceSeconds(25.0);
        EXPECT_EQ(entries, c.expected);
        EXPECT_EQ(ads->CurrentAd(), nullptr);
        const std::string p = c.format == AdFormat::Rewarded ? "R:" : "I:";
        if (c.hiddenAfterDisplay >= 0) {
            EXPECT_NEAR(times[p + "displayed"] - shownAt, 0.1, 0.02);
            EXPECT_NEAR(times[p + "hidden"] - times[p + "displayed"], c.hiddenAfterDisplay, 0.02);
            // Asked with count because operator[] would insert a missing entry with time 0.
            if (times.count(p + "reward")) {
                EXPECT_NEAR(times[p + "reward"] - times[p + "displayed"], 15.0, 0.02);
            }
        }
        // The second listener hears neither clicks nor focus changes, so those are left out before
        // comparing. For the failed display both lists are empty.
        if (c.format == AdFormat::Rewarded) {
            std::vector<std::string> own;
            for (const auto& e : entries)
                if (e == "R:displayed" || e == "R:revenue" || e == "R:reward" || e == "R:hidden") own.push_back(e);
            EXPECT_EQ(second, own) << "every listener hears the same callbacks in the same order";
        }
    }
    // ClearTimeline keeps the reward, so this is the one from the last case that granted it. No
    // setting names a reward here, so these are the defaults.
    EXPECT_EQ(reward.label, "reward");
    EXPECT_EQ(reward.amount, 1);
}

// The first ad is closed before its 15 s end and the second long after it, so the same player is
// seen both withholding and granting the reward.
TEST_F(AdsTest, ManualPlayerCountsDownAndWaitsForTheOverlay) {
    Initialise();
    ads->SetPlayer(AdPlayer{AdPlayerBehaviour::Manual});
    EXPECT_FALSE(ads->Close()) << "nothing on screen";
    EXPECT_FALSE(ads->Click());

    LoadReady("rv", AdFormat::Rewarded);
    ClearTimeline();
    ads->Show("rv", "shop");
    // Display comes at 0.1 s, so 5.1 s after Show the ad has run for 5 s and 15 - 5 = 10 s remain.
    AdvanceSeconds(5.1);
    // Read only before the Tick that ends this ad; the second ad is looked up afresh.
    const ShowingAd* on = ads->CurrentAd();
    ASSERT_NE(on, nullptr);
    EXPECT_TRUE(on->displayed);
    EXPECT_EQ(on->placement, "shop");
    EXPECT_NEAR(on->Remaining(), 10.0, 0.05);
    // Both calls are accepted at once but take effect on the next frame, where the click must
    // still be reported before the close.
    EXPECT_TRUE(ads->Click());
    EXPECT_TRUE(ads->Close());
    EXPECT_EQ(CountOf("R:clicked"), 0u) << "the overlay's taps are answered on the next frame";
    Tick();
    EXPECT_EQ(entries, (std::vector<std::string>{"focus:false", "R:displayed", "R:revenue", "R:clicked", "focus:true", "R:hidden"}))
        << "closed before the end: no reward";

    LoadReady("rv", AdFormat::Rewarded);
    ClearTimeline();
    ads->Show("rv", "shop");
    // Far past the 15 s end: the remaining time must stop at 0 instead of going negative, and the
    // reward must come once, not on each further frame.
    AdvanceSeconds(40.0);
    ASSERT_NE(ads->CurrentAd(), nullptr) << "a manual ad stays until the overlay closes it";
    EXPECT_TRUE(ads->CurrentAd()->rewardGranted);
    EXPECT_EQ(ads->CurrentAd()->Remaining(), 0.0);
    EXPECT_EQ(CountOf("R:reward"), 1u);
    ads->Close();
    Tick();
    EXPECT_EQ(entries.back(), "R:hidden");
    EXPECT_EQ(ads->CurrentAd(), nullptr);
}

// The unit that fails is loaded again after the fill is raised, so a failure must leave it free
// for another attempt.
TEST_F(AdsTest, LoadFailureCarriesItsCodeAndWaterfallThenAReloadFills) {
    Initialise();
    ServiceSettings::Set("ads", "fill", 0.0);
    ads->LoadInterstitial("inter");
    // Stops short of the 0.5 s load time; the next step brings the total to 0.55 s.
    AdvanceSeconds(0.45);
    EXPECT_TRUE(entries.empty()) << "a failure also takes the load's time";
    AdvanceSeconds(0.1);
    ASSERT_EQ(entries, (std::vector<std::string>{"I:load_failed:NoFill"}));
    EXPECT_EQ(units["I:load_failed:NoFill"], "inter");
    ASSERT_TRUE(errors.back().waterfallInfo.has_value());
    const WaterfallInfo& w = *errors.back().waterfallInfo;
    // The reported latency is load_latency in milliseconds: with jitter 0, 0.5 s becomes exactly
    // 500.
    EXPECT_EQ(w.latencyMillis, 500);
    ASSERT_EQ(w.networkResponses.size(), 3u);
    for (const NetworkResponse& r : w.networkResponses) {
        EXPECT_EQ(r.adLoadState, AdLoadState::FailedToLoad);
        EXPECT_EQ(r.errorCode, AdErrorCode::NoFill);
    }
    EXPECT_FALSE(ads->IsReady("inter"));

    ServiceSettings::Set("ads", "fill", 1.0);
    ads->LoadInterstitial("inter");
    AdvanceSeconds(0.55);
    EXPECT_EQ(entries.back(), "I:loaded");
    EXPECT_TRUE(ads->IsReady("inter"));

    ServiceSettings::Set("ads", "fill", 0.0);
    // With load_error set, an unfilled load reports this code in place of NoFill, and the numeric
    // network error code must match it.
    ServiceSettings::Set("ads", "load_error", "NetworkTimeout");
    ads->LoadRewardedAd("rv");
    AdvanceSeconds(0.55);
    EXPECT_EQ(entries.back(), "R:load_failed:NetworkTimeout");
    EXPECT_EQ(errors.back().mediatedNetworkErrorCode, static_cast<int>(AdErrorCode::NetworkTimeout));
}

TEST_F(AdsTest, RevenuePaidCarriesTheWholeAdInformation) {
    // Values under "units" belong to the unit id they are listed under, while network_credentials
    // is keyed by network name, which is why Alpha's entry is expected in the first network
    // response.
    ServiceSettings::Set("ads", "units",
                         {{"rv-high",
                           {{"revenue", 0.004},
                            {"networks", {"Alpha", "Beta", "Gamma"}},
                            {"network_placement", "np-7"},
                            {"waterfall_name", "High Waterfall"},
                            {"waterfall_test", "B"}}}});
    ServiceSettings::Set("ads", "network_credentials", {{"Alpha", {{"app_id", "cred-alpha"}}}});
    Initialise();
    LoadReady("rv-high", AdFormat::Rewarded);
    ads->Show("rv-high", "game_complete_screen");
    // The show ends at 0.1 + 15.5 = 15.6 s, so after 20 s the reward and hidden entries exist for
    // the checks at the end.
    AdvanceSeconds(20.0);
    ASSERT_EQ(CountOf("R:revenue"), 1u);

    const AdInfo& paid = infos["R:revenue"];
    EXPECT_EQ(paid.adUnitIdentifier, "rv-high");
    EXPECT_EQ(paid.adFormat, "REWARDED");
    EXPECT_EQ(paid.networkPlacement, "np-7");
    EXPECT_EQ(paid.placement, "game_complete_screen");
    EXPECT_EQ(paid.revenue, 0.004);
    EXPECT_EQ(paid.revenuePrecision, "estimated");
    // rfind from position 0 is a prefix test; the rest of the identifier is left open.
    EXPECT_EQ(paid.creativeIdentifier.rfind("creative-", 0), 0u);
    EXPECT_EQ(paid.latencyMillis, 500);
    ASSERT_TRUE(paid.waterfallInfo.has_value());
    const WaterfallInfo& w = *paid.waterfallInfo;
    EXPECT_EQ(w.name, "High Waterfall");
    EXPECT_EQ(w.testName, "B");
    EXPECT_EQ(w.latencyMillis, 500);
    ASSERT_EQ(w.networkResponses.size(), 3u);
    const std::vector<std::string> names = {"Alpha", "Beta", "Gamma"};
    int64_t spent = 0;
    bool seenWinner = false;
    // The networks are expected in their configured order, and any of the three may win. If Beta
    // fills, Alpha must be FailedToLoad, Beta AdLoaded, and Gamma AdLoadNotAttempted with 0 ms.
    for (size_t i = 0; i < names.size(); ++i) {
        const NetworkResponse& r = w.networkResponses[i];
        SCOPED_TRACE(r.mediatedNetworkName);
        EXPECT_EQ(r.mediatedNetworkName, names[i]);
        EXPECT_FALSE(r.isBidding);
        spent += r.latencyMillis;
        if (r.adLoadState == AdLoadState::AdLoaded) {
            EXPECT_EQ(paid.networkName, names[i]) << "the network that filled is the ad's network";
            seenWinner = true;
        } else if (!seenWinner) {
            EXPECT_EQ(r.adLoadState, AdLoadState::FailedToLoad) << "networks above the winner were tried";
            EXPECT_EQ(r.errorCode, AdErrorCode::NoFill);
        } else {
            EXPECT_EQ(r.adLoadState, AdLoadState::AdLoadNotAttempted) << "networks below the winner were not";
            EXPECT_EQ(r.latencyMillis, 0);
        }
    }
    EXPECT_TRUE(seenWinner);
    // Trying networks takes time, so the sum must be above zero, yet it has to fit into the load's
    // 500 ms.
    EXPECT_GT(spent, 0);
    EXPECT_LE(spent, 500);
    EXPECT_EQ(w.networkResponses[0].credentials, (AdParameters{{"app_id", "cred-alpha"}}));

    // Every callback of the show describes the same ad; only loading knows no placement yet.
    EXPECT_EQ(infos["R:loaded"].placement, "");
    EXPECT_EQ(infos["R:loaded"].creativeIdentifier, paid.creativeIdentifier);
    for (const char* what : {"R:displayed", "R:reward", "R:hidden"}) {
        EXPECT_EQ(infos[what].placement, "game_complete_screen") << what;
        EXPECT_EQ(infos[what].creativeIdentifier, paid.creativeIdentifier) << what;
    }
}

// Refusals come in two kinds: an unknown unit and a banner format only log a warning, while the
// others are answered with a failure callback on the next frame.
TEST_F(AdsTest, ShowAndLoadRefuseWhatTheServiceRefuses) {
    Initialise();
    ServiceSettings::Set("ads", "player", "watch");
    LoadReady("a", AdFormat::Interstitial);
    LoadReady("b", AdFormat::Interstitial);
    ClearTimeline();

    ads->Show("never-loaded");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Show was asked for an ad unit that never loaded"));
    ads->Show("a");
    Tick();
    // b is refused because a holds the screen, and a because its single ad is already spent. Both
    // ticks fall inside the 0.1 s display delay, so no focus or displayed entry mixes with the
    // failures.
    ads->Show("b");
    ads->Show("a");
    Tick();
    EXPECT_EQ(entries, (std::vector<std::string>{"I:display_failed:FullscreenAdAlreadyShowing",
                                                 "I:display_failed:FullscreenAdNotReady"}));
    EXPECT_EQ(units["I:display_failed:FullscreenAdAlreadyShowing"], "b");
    EXPECT_TRUE(ads->IsReady("b")) << "a refused show keeps its ad";
    // The interstitial hides at 0.1 + 5.5 = 5.6 s, which frees the screen for the next part.
    AdvanceSeconds(6.0);
    ASSERT_EQ(CountOf("I:hidden"), 1u);

    ClearTimeline();
    ads->LoadInterstitial("c");
    ads->LoadInterstitial("c");
    AdvanceSeconds(0.55);
    // c is ready by now, so one Tick is enough for the answer; no second 0.5 s load runs.
    ads->LoadInterstitial("c");
    Tick();
    EXPECT_EQ(entries, (std::vector<std::string>{"I:loaded", "I:loaded"}))
        << "a load while loading is ignored; a load of a ready unit reports it again";
    EXPECT_TRUE(ads->IsReady("c"));

    ServiceSettings::Set("ads", "units", {{"pinned", {{"format", "rewarded"}}}});
    ClearTimeline();
    // c keeps the interstitial format of its first load, and pinned has its format from the
    // settings. Both mismatches and the empty id are refused, and the refusal goes to listeners of
    // the requested format, hence the R: entry for c.
    ads->LoadRewardedAd("c");
    ads->LoadInterstitial("pinned");
    ads->LoadInterstitial("");
    ads->Load("c", AdFormat::Banner);
    Tick();
    EXPECT_EQ(entries, (std::vector<std::string>{"R:load_failed:InvalidAdUnitId", "I:load_failed:InvalidAdUnitId",
                                                 "I:load_failed:InvalidAdUnitId"}));
    EXPECT_TRUE(ads->IsReady("c")) << "a refused load leaves the unit's ad alone";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "banners load through CreateBanner"));
}

TEST_F(AdsTest, BannerLoadsPaysPerImpressionAndRefreshesWhileVisible) {
    ServiceSettings::Set("ads", "banner_refresh", 30.0);
    ads->CreateBanner("banner", BannerPosition::BottomCenter, "MY_BANNER");
    ads->SetBannerBackgroundColor("banner", Color::Black());
    ASSERT_NE(ads->Banner("banner"), nullptr);
    EXPECT_EQ(ads->Banner("banner")->backgroundColor, Color::Black());
    EXPECT_EQ(ads->Banner("banner")->position, BannerPosition::BottomCenter);
    EXPECT_FALSE(ads->Banner("banner")->visible) << "a created banner is hidden";
    Initialise();
    // The banner was created before start-up, so its load waits like a full-screen one and ends at
    // 0.2 + 0.5 = 0.7 s, within the 0.25 + 0.5 = 0.75 s stepped so far.
    AdvanceSeconds(0.5);
    EXPECT_EQ(entries, (std::vector<std::string>{"B:loaded"})) << "hidden: loaded, not paid";
    const BannerView* view = ads->Banner("banner");
    ASSERT_TRUE(view->ad.has_value());
    EXPECT_EQ(view->ad->adFormat, "BANNER");
    EXPECT_EQ(view->ad->placement, "MY_BANNER");
    EXPECT_EQ(view->ad->revenue, 0.0003);
    EXPECT_FALSE(ads->ClickBanner("banner")) << "a hidden banner cannot be tapped";

    ads->ShowBanner("banner");
    AdvanceSeconds(10.0);
    EXPECT_EQ(entries, (std::vector<std::string>{"B:loaded", "B:revenue"})) << "one payment per ad";
    EXPECT_TRUE(ads->ClickBanner("banner"));
    Tick();
    EXPECT_EQ(entries.back(), "B:clicked");
    // Together with the 10 s before, this makes about 31 s on screen: the refresh starts at 30 s
    // and its 0.5 s load ends at 30.5 s, so the second ad has arrived and, being visible, is paid.
    AdvanceSeconds(21.0);
    EXPECT_EQ(CountOf("B:loaded"), 2u) << "refreshed after 30 s on screen";
    EXPECT_EQ(CountOf("B:revenue"), 2u);

    ads->HideBanner("banner");
    AdvanceSeconds(60.0);
    EXPECT_EQ(CountOf("B:loaded"), 2u) << "no refresh while hidden";
    // Stopped while hidden and then shown, because showing must not restart the refresh. It also
    // keeps this banner quiet for the rest of the test, where B: entries do not say which banner
    // they come from.
    ads->StopBannerAutoRefresh("banner");
    ads->ShowBanner("banner");
    AdvanceSeconds(60.0);
    EXPECT_EQ(CountOf("B:loaded"), 2u) << "no refresh once stopped";

    // An unfilled banner tries again after the interval; destroying it drops its running load.
    ServiceSettings::Set("ads", "units", {{"empty", {{"fill", 0.0}}}});
    ClearTimeline();
    ads->CreateBanner("empty", BannerPosition::TopCenter);
    AdvanceSeconds(0.55);
    EXPECT_EQ(entries, (std::vector<std::string>{"B:load_failed:NoFill"}));
    // The first attempt fails 0.5 s after creation, so the retry starts at 30.5 s and fails at 31
    // s. At 30.55 s it is still loading; at 31.55 s its failure has been counted.
    AdvanceSeconds(30.0);
    EXPECT_EQ(CountOf("B:load_failed:NoFill"), 1u) << "the retry waits the whole interval";
    AdvanceSeconds(1.0);
    EXPECT_EQ(entries, (std::vector<std::string>{"B:load_failed:NoFill", "B:load_failed:NoFill"}));
    // The third attempt starts at 31 + 30 = 61 s and would fail at 61.5 s. This step stops at
    // 61.25 s, so the destroyed banner really has a running load to drop.
    AdvanceSeconds(29.7);  // the third attempt is loading now
    ads->DestroyBanner("empty");
    AdvanceSeconds(60.0);
    EXPECT_EQ(CountOf("B:load_failed:NoFill"), 2u);
    EXPECT_EQ(ads->Banner("empty"), nullptr);
    ads->ShowBanner("empty");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ShowBanner for a banner that was not created"));
}

TEST_F(AdsTest, BidHandedOverAsLocalExtraCompetesOnce) {
    BiddingService& bidding = world->GetSystem<BiddingService>();
    ASSERT_TRUE(bidding.Initialize("bid-app"));
    ServiceSettings::Set("bidding", "error_rate", 0.0);
    ServiceSettings::Set("bidding", "latency_jitter", 0.0);
    Initialise();

    // Plays one round of bid, load and show. The same unit is used each time, so the round must
    // run until its ad is gone; a load of a still ready unit would only report the old ad again.
    auto bidThenLoad = [&](double price, BidFormat format) {
        // An equal minimum and maximum fix the price, so it is known on which side of the
        // waterfall's 0.004 the bid falls.
        ServiceSettings::Set("bidding", "price_min", price);
        ServiceSettings::Set("bidding", "price_max", price);
        bidding.Request({"slot", format, 320, 480},
                        [&](const BidResponse& r) {
                            // Set before the load is asked for, because the bid is meant to
                            // compete in that very load.
                            ads->SetLocalExtraParameter("rv", "bid_response", r.bid);
                            ads->LoadRewardedAd("rv");
                        },
                        [](const BidError&) { FAIL() << "no error was configured"; });
        AdvanceSeconds(1.0);
        // Cleared between load and show, so the returned info can only come from this round.
        // Without a payment it would be an empty AdInfo, which the waterfallInfo assertion in the
        // loop catches.
        ClearTimeline();
        ads->Show("rv");
        AdvanceSeconds(20.0);
        return infos["R:revenue"];
    };

    struct Case {
        const char* label;
        double bidPrice;
        double fill;
        BidFormat format;
        bool bidWins;
    };
    // 0.01 beats the waterfall's 0.004 and 0.001 does not, unless fill is 0 and there is no
    // waterfall ad to beat. The banner bid has a winning price but the wrong format for a rewarded
    // unit, so it must not compete at all.
    for (const Case& c : {Case{"bid above the waterfall", 0.01, 1.0, BidFormat::Video, true},
                          Case{"bid for another format", 0.01, 1.0, BidFormat::Banner, false},
                          Case{"bid below the waterfall", 0.001, 1.0, BidFormat::Video, false},
                          Case{"bid on an empty waterfall", 0.001, 0.0, BidFormat::Video, true}}) {
        SCOPED_TRACE(c.label);
        ServiceSettings::Set("ads", "fill", c.fill);
        const AdInfo info = bidThenLoad(c.bidPrice, c.format);
        ASSERT_TRUE(info.waterfallInfo.has_value());
        const auto& responses = info.waterfallInfo->networkResponses;
        const auto bidder = std::find_if(responses.begin(), responses.end(), [](const NetworkResponse& r) { return r.isBidding; });
        if (c.format != BidFormat::Video) {
            EXPECT_EQ(bidder, responses.end());
            EXPECT_TRUE(log.Contains("bid was handed to a rewarded unit"));
            continue;
        }
        ASSERT_NE(bidder, responses.end());
        if (c.bidWins) {
            EXPECT_EQ(info.networkName, "Bidder");
            EXPECT_NEAR(info.revenue, c.bidPrice, 1e-9);
            EXPECT_EQ(info.revenuePrecision, "exact");
            EXPECT_EQ(bidder->adLoadState, AdLoadState::AdLoaded);
        } else {
            // A losing bid is still listed among the responses, as not attempted, unlike the
            // wrong-format bid, which is absent from them.
            EXPECT_NE(info.networkName, "Bidder");
            EXPECT_EQ(info.revenue, 0.004);  // a rewarded unit's default
            EXPECT_EQ(bidder->adLoadState, AdLoadState::AdLoadNotAttempted);
        }
    }

    // The bid text stays set on the unit but was redeemed: the next load is a plain waterfall.
    ServiceSettings::Set("ads", "fill", 1.0);
    ads->LoadRewardedAd("rv");
    AdvanceSeconds(0.55);
    // The infos were cleared before the last show, so this entry belongs to the load just made.
    const auto& responses = infos["R:loaded"].waterfallInfo->networkResponses;
    EXPECT_TRUE(std::none_of(responses.begin(), responses.end(), [](const NetworkResponse& r) { return r.isBidding; }));
}

// One run's loads as text, so two runs can be compared whole.
std::vector<std::string> LoadRun(uint32_t seed) {
    // The world is local to the run, so two runs have the service settings in common and take
    // their randomness from the seed given here.
    WorldOptions options;
    options.seed = seed;
    World w(options);
    AdsService& ads = w.GetSystem<AdsService>();
    std::vector<std::string> out;
    ads.interstitial.OnAdLoadedEvent.Add([&](const std::string&, const AdInfo& i) {
        // Network, creative, latency and revenue all go into the line, so a difference in any of
        // them makes two runs unequal.
        out.push_back(i.networkName + "|" + i.creativeIdentifier + "|" + std::to_string(i.latencyMillis) + "|" +
                      std::to_string(i.revenue));
    });
    ads.interstitial.OnAdLoadFailedEvent.Add([&](const std::string&, const AdError& e) {
        out.push_back(std::string("failed|") + std::to_string(e.latencyMillis));
        // Asks again from inside the failure callback; otherwise the first unfilled load would end
        // the run, since nothing would become ready or hidden after it.
        ads.LoadInterstitial("u");
    });
    ads.interstitial.OnAdHiddenEvent.Add([&](const std::string&, const AdInfo&) { ads.LoadInterstitial("u"); });
    ads.Initialize("key");
    ads.LoadInterstitial("u");
    // Each ad is shown and closed at once; its close asks for the next one.
    for (int i = 0; i < 600; ++i) {
        // 600 steps of 1/60 s make 10 s of world time. The step is constant, so only the seed can
        // differ between runs.
        w.Step(1.0f / 60.0f);
        if (ads.IsReady("u")) ads.Show("u");
    }
    return out;
}

TEST_F(AdsTest, SameSeedRepeatsEveryLoad) {
    // The fixture's fixed values leave little for a seed to change, so fill, latency and revenue
    // are given room to vary here. Closing at once fits more loads into the run.
    ServiceSettings::Set("ads", "fill", 0.5);
    ServiceSettings::Set("ads", "load_latency", 0.1);
    ServiceSettings::Set("ads", "load_latency_jitter", 0.4);
    ServiceSettings::Set("ads", "revenue_jitter", 0.2);
    ServiceSettings::Set("ads", "player", "close_early");
    ServiceSettings::Set("ads", "close_after", 0.0);
    // Each run then has the only world. From here on ads points into a destroyed world and must
    // not be used; LoadRun takes the service from its own.
    world.reset();
    const std::vector<std::string> a = LoadRun(7);
    const std::vector<std::string> b = LoadRun(7);
    const std::vector<std::string> c = LoadRun(8);
    // Two empty runs would also be equal, so a minimum length is required first. The last two
    // checks make sure that both failures and fills were among the loads compared.
    ASSERT_GT(a.size(), 5u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](const std::string& s) { return s.rfind("failed", 0) == 0; }));
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](const std::string& s) { return s.rfind("failed", 0) != 0; }));
    // Puts a world back in place before the inherited TearDown runs.
    world = std::make_unique<World>();
}

// Provokes log messages on purpose with malformed settings, calls before start-up, repeated
// starts, unknown units and mismatched formats, passing the listed strings in where a message
// might quote them.
TEST_F(AdsTest, KeysAndIdentifiersNeverReachTheLog) {
    const std::vector<std::string> secrets = {"sdk-key-SECRET", "user-SECRET", "unit-inter-SECRET", "unit-rv-SECRET",
                                              "unit-banner-SECRET", "unit-unknown-SECRET", "cred-SECRET",
                                              "bid-app-SECRET", "slot-SECRET"};
    // Text where a number belongs, a negative price and an empty network list sit under unit ids,
    // so a complaint about a setting must not quote the id it was found under.
    ServiceSettings::Set("ads", "units",
                         {{"unit-rv-SECRET", {{"fill", "lots"}, {"revenue", -3.0}, {"format", "video"}}},
                          {"unit-banner-SECRET", {{"networks", nlohmann::json::array()}}}});
    ServiceSettings::Set("ads", "network_credentials", {{"Exchange", {{"app_id", "cred-SECRET"}}}});
    ServiceSettings::Set("ads", "player", "nonsense");
    ServiceSettings::Set("ads", "load_error", "Nope");
    // A bid lives for 0.5 s, so the Redeem at the end, more than 20 s later, must find nothing
    // whether or not the load used the bid.
    ServiceSettings::Set("bidding", "bid_ttl", 0.5);
    BiddingService& bidding = world->GetSystem<BiddingService>();

    ads->SetUserId("user-SECRET");
    ads->LoadInterstitial("unit-inter-SECRET");
    ads->Initialize("sdk-key-SECRET");
    ads->Initialize("sdk-key-SECRET");
    bidding.Request({"slot-SECRET", BidFormat::Video}, nullptr, nullptr);
    bidding.Initialize("bid-app-SECRET");
    bidding.Initialize("bid-app-SECRET");
    bidding.Request({"", BidFormat::Video}, nullptr, nullptr);
    bidding.Request({"slot-SECRET", BidFormat::Banner}, nullptr, nullptr);
    std::string bid;
    // Has a slot, a size and a started service, and its callback stores the bid text that is
    // handed to the rewarded unit below.
    bidding.Request({"slot-SECRET", BidFormat::Banner, 320, 50}, [&](const BidResponse& r) { bid = r.bid; }, nullptr);
    AdvanceSeconds(1.0);
    ads->SetLocalExtraParameter("unit-rv-SECRET", "bid", bid);
    ads->LoadRewardedAd("unit-rv-SECRET");
    ads->LoadRewardedAd("unit-rv-SECRET");
    ads->LoadRewardedAd("unit-inter-SECRET");
    ads->Show("unit-unknown-SECRET");
    ads->Show("unit-rv-SECRET");
    ads->CreateBanner("unit-banner-SECRET", BannerPosition::BottomCenter);
    ads->CreateBanner("unit-banner-SECRET", BannerPosition::TopCenter);
    ads->CreateBanner("unit-inter-SECRET", BannerPosition::TopCenter);
    ads->Show("unit-banner-SECRET");
    ads->ShowBanner("unit-unknown-SECRET");
    AdvanceSeconds(2.0);
    ads->Show("unit-inter-SECRET");
    AdvanceSeconds(20.0);
    EXPECT_FALSE(bidding.Redeem(bid).has_value());

    const std::string text = log.Text();
    // The search below would pass on an empty log; more than ten lines show that the calls did
    // write messages.
    ASSERT_GT(log.Lines().size(), 10u) << text;
    for (const std::string& s : secrets) EXPECT_EQ(text.find(s), std::string::npos) << s << "\n" << text;
}

}  // namespace
}  // namespace snip::test
