// The consent step of the start-up: the start scene with the SDK's starter, the consent manager
// and its country look-up against a local HTTP server, the consent screens' entry points, the
// completion, and the consent event the SDK's listener sends 6 s after a notification.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "consent/check_gdpr_country.h"
#include "consent/cmp.h"
#include "consent/cmp_listener.h"
#include "consent/gdpr_view.h"
#include "consent/iab_tcf_keys.h"
#include "consent/region_identifier.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics_recorder.h"
#include "engine/storage/json_serializer.h"
#include "sdk/qorvel_sdk_builder.h"
#include "sdk/sdk_starter.h"
#include "tests/consent/consent_fixture.h"
#include "tests/engine/services/local_http_server.h"

namespace Qorvel::CMP::test {
namespace {

// Drives the start-up's consent step in a headless world, from loading scene 0 through the country
// look-up to the splash scene and the consent event. Tests that run the start scene first set the
// server's answer, the service settings and any saved record, and then call Start(), because the
// objects built there read them. The look-up runs on a real thread, so TickUntil steps frames
// against the real clock, while AdvanceSeconds covers the waits in game time. Results are read
// from the statics of CMP and RegionIdentifier, the preference store, the log and the recorded
// events.
class ConsentFlowTest : public ConsentTest {
  protected:
    void SetUp() override {
        // The base has to come first: it resets the service settings, which would wipe the two set
        // below, and it runs the world fixture's SetUp before the world is used here.
        ConsentTest::SetUp();
        // The US is not a listed country, so unless a test overrides this, a failed look-up ends
        // with the SDK starting rather than waiting for the screens.
        snip::ServiceSettings::Set("region", "device_region", "US");
        snip::ServiceSettings::Set("region", "ip_country_url", server.Url(""));
        auto& scenes = world->GetSystem<snip::SceneManager>();
        // Start() loads index 0. Index 1 is what the tests look for through BuildIndex() as the
        // sign that the start-up went on to the splash scene.
        scenes.Register(0, "Start", [this](snip::World& w, snip::Scene& s) { BuildStart(w, s); });
        scenes.Register(1, "Splash",
                        [](snip::World& w, snip::Scene&) { w.CreateGameObject("SplashScreen"); });
    }

    /// The start scene as the game builds it: the SDK objects with the consent listener, the
    /// starter disabled, and the consent manager with its look-up.
    void BuildStart(snip::World& w, snip::Scene& s) {
        QorvelSDKOptions options;
        // With the starter disabled, only the consent step can let the SDK go on, which makes
        // StarterEnabled() a usable sign that the step has decided.
        options.enableStarter = false;
        sdk = BuildQorvelSDK(w, s, options);
        w.CreateGameObject("CMPListener", sdk.qorvelSDK->transform())->AddComponent<CMPListener>();
        snip::GameObject* object = w.CreateGameObject("CMP");
        auto* manager = object->AddComponent<CMP>();
        // These fields are filled after AddComponent has returned, so the manager can count on
        // them from its start onwards but not while it is being added.
        manager->SDKStarter = sdk.starter;
        manager->regionIdentifier = object->AddComponent<RegionIdentifier>();
        cmp = manager;
    }

    // The path is the one the look-up asks for under the base address from SetUp. Tests count
    // requests with Hits() on the same path.
    void Answer(const std::string& body, int status = 200) { server.Add("/country/", {status, body}); }
    void Start() { world->GetSystem<snip::SceneManager>().LoadScene(0); }

    /// Steps frames (sleeping a little, as the look-up runs on a real thread) until `done`.
    bool TickUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // The limit is real time, not game time: a look-up that hangs does not get nearer its end
        // by stepping the world's clock.
        const auto end = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the first frame, so a condition that already holds costs
        // no Tick and leaves the world as it was.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A region is stored after a failed look-up too (the device's), so this also serves the
    // failure cases. It says only that the region is there: the manager may not have acted on it
    // yet, which is why callers step at least one more frame before they check the step or the
    // starter.
    bool LookupEnded() {
        return TickUntil([] { return RegionIdentifier::region.has_value(); });
    }
    // Also false while there is no starter at all, so a false result alone does not prove that the
    // start scene was built.
    bool StarterEnabled() const { return sdk.starter && sdk.starter->enabled(); }

    /// A consent view with its seven pages, registered as "GDPRView".
    static void RegisterConsentView() {
        // Only a builder is registered here; the view comes into being when the consent code opens
        // the path. Tests that leave this call out get the warning about a build without the
        // screens.
        snip::Resources::RegisterPrefab(
            CMP::kGDPRViewPath,
            {"GDPRView", [](snip::World& w, snip::Transform* parent) {
                 snip::GameObject* g = w.CreateGameObject("GDPRView", parent);
                 auto* view = g->AddComponent<GDPRView>();
                 // Valid page indexes are therefore 0 to 6, which the page tests rely on when they
                 // open page 3 and refuse page 9.
                 for (int i = 0; i < 7; ++i)
                     view->pages.emplace_back(w.CreateGameObject("Page" + std::to_string(i), g->transform()));
                 return g;
             }});
    }
    std::vector<GDPRView*> Views() const { return world->FindObjectsOfType<GDPRView>(); }

    /// The consent events the Adjust stand-in recorded, by their consent parameter.
    std::vector<std::string> ConsentEvents() {
        // Both the service and the token must match, and an event without a "consent" parameter is
        // passed over, so the size of the result counts only events that carry a consent string.
        std::vector<std::string> out;
        for (const snip::AnalyticsEvent& e : world->GetSystem<snip::AnalyticsRecorder>().Events())
            if (e.service == "adjust" && e.name == kConsentToken)
                if (const snip::AnalyticsValue* v = e.Param("consent"))
                    out.push_back(snip::AnalyticsText(*v));
        return out;
    }

    // Being a member, the server is up before SetUp asks for its address and outlives TearDown, so
    // it is still there while the world is taken down.
    snip::test::LocalHttpServer server;
    QorvelSDKObjects sdk;
    // A handle rather than a pointer, because the manager may destroy itself: the handle then
    // turns false, and tests use that to tell removal from survival across a scene change.
    snip::Handle<CMP> cmp;
};

// ---- the country decides ----

struct LookupCase {
    const char* name;
    const char* body;
    int status;
    // The device's own region, which decides when the answer cannot be used.
    const char* device;
    // The region expected in the end, whether it came from the answer or from the device.
    const char* region;
    // True when that region is a listed country, so the SDK must stay stopped and wait for the
    // screens.
    bool screens;
    // Part of the expected warning for a failed look-up; empty marks a case where the answer is
    // accepted.
    const char* warning;
};

// Names in this parameterised suite contain slashes, which the base fixture turns into underscores
// so that each case gets one flat data folder.
class ConsentLookupTest : public ConsentFlowTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ConsentLookupTest, TheCountryDecidesWhetherTheSdkWaitsForTheScreens) {
    const LookupCase& c = GetParam();
    Answer(c.body, c.status);
    // Replaces the region from SetUp, and must do so before Start() sets the look-up going.
    snip::ServiceSettings::Set("region", "device_region", c.device);
    Start();
    Tick();
    EXPECT_FALSE(StarterEnabled()) << "the SDK waits for the look-up";
    EXPECT_EQ(CMP::step, ConsentStep::RegionLookup);
    ASSERT_TRUE(LookupEnded());
    EXPECT_EQ(RegionIdentifier::region->TwoLetterISORegionName(), c.region);
    EXPECT_EQ(server.Hits("/country/"), 1);
    // Gives the manager time to act on the region that the look-up has just stored.
    AdvanceSeconds(1.0);
    EXPECT_EQ(StarterEnabled(), !c.screens);
    EXPECT_EQ(CMP::step, c.screens ? ConsentStep::ConsentScreens : ConsentStep::SdkStarted);
    // The default of -1 keeps a key that was never written apart from a stored 0, so the US case
    // passes only if 0 was really published.
    EXPECT_EQ(snip::PlayerPrefs::GetInt(IabTcfKeys::gdprApplies, -1), c.screens ? 1 : 0);
    if (*c.warning) {
        EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, c.warning)) << log.Text();
        EXPECT_TRUE(
            log.Contains(snip::LogLevel::Warning, "Couldn't fetch the country IP, using system region"));
        // The answer is outside input: it never reaches the log.
        if (std::string(c.body).size() > 2) {
            // Bodies of up to two characters are left out, since so short a text could turn up in
            // the log by chance. "Germany" and the three-byte "D\xc3\xa9" are checked.
            EXPECT_FALSE(log.Contains(c.body)) << log.Text();
        }
    } else {
        // A successful look-up is logged at warning level as well, so a warning by itself does not
        // mean failure.
        EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "Fetched IP's country"));
    }
}

// Where the answer counts, the device's region is a different one, so the result shows which
// source was used: "US" with device FR must give US and no screens. In the failing cases the
// device decides: "DE" with status 500 and device US gives US, so the body of an error is ignored.
// " de \r\n" is trimmed and upper-cased to DE. "UK" has the right shape but is not the ISO code,
// which is GB, so it fails at the later check.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentLookupTest,
    ::testing::Values(LookupCase{"Germany", "DE", 200, "US", "DE", true, ""},
                      LookupCase{"BlanksAndCase", " de \r\n", 200, "US", "DE", true, ""},
                      LookupCase{"UnitedStates", "US", 200, "FR", "US", false, ""},
                      LookupCase{"Norway", "NO", 200, "US", "NO", true, ""},
                      LookupCase{"Iceland", "IS", 200, "US", "IS", true, ""},
                      LookupCase{"Liechtenstein", "LI", 200, "US", "LI", true, ""},
                      LookupCase{"Switzerland", "CH", 200, "US", "CH", true, ""},
                      LookupCase{"UnitedKingdom", "GB", 200, "US", "GB", true, ""},
                      LookupCase{"Japan", "JP", 200, "DE", "JP", false, ""},
                      LookupCase{"Empty", "", 200, "FR", "FR", true, "answered nothing"},
                      LookupCase{"Blanks", " \n", 200, "US", "US", false, "answered nothing"},
                      LookupCase{"AName", "Germany", 200, "US", "US", false, "is no two-letter code"},
                      LookupCase{"ADigit", "D3", 200, "US", "US", false, "is no two-letter code"},
                      LookupCase{"NotALetter", "D\xc3\xa9", 200, "FR", "FR", true, "is no two-letter code"},
                      LookupCase{"UnknownCode", "XX", 200, "FR", "FR", true, "is no known region code"},
                      LookupCase{"NotIso", "UK", 200, "US", "US", false, "is no known region code"},
                      LookupCase{"ServerError", "DE", 500, "US", "US", false, "HTTP 500"},
                      LookupCase{"NotFound", "", 404, "FR", "FR", true, "HTTP 404"}),
    [](const ::testing::TestParamInfo<LookupCase>& param) { return std::string(param.param.name); });

TEST_F(ConsentFlowTest, AFoundCountryIsLoggedByItsEnglishName) {
    Answer("DE");
    Start();
    ASSERT_TRUE(LookupEnded());
    // The line looked for is 40 dashes, the name and 40 dashes, 87 characters in all, and it holds
    // the English name rather than the code "DE".
    const std::string rule(40, '-');
    EXPECT_TRUE(log.Contains(snip::LogLevel::Info, rule + "Germany" + rule)) << log.Text();
}

// A request that never answers ends by the web client's time-out and takes the failure path.
TEST_F(ConsentFlowTest, AStalledLookupEndsByTheTimeOutOnTheDeviceRegion) {
    server.Add("/country/", {200, "", 0, true, true});
    // Short enough to keep the test quick, yet longer than the 100 ms slept below, so the check
    // after three frames still finds the request open.
    snip::ServiceSettings::Set("web_request", "timeout_seconds", 0.3);
    snip::ServiceSettings::Set("region", "device_region", "FR");
    const auto start = std::chrono::steady_clock::now();
    Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Tick(3);
    EXPECT_FALSE(RegionIdentifier::region) << "still waiting";
    ASSERT_TRUE(LookupEnded());
    // Tighter than the 5 s that LookupEnded() allows, so the test fails if something slower than
    // the 0.3 s setting ended the request.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "Request timeout"));
    EXPECT_EQ(RegionIdentifier::region->EnglishName(), "France");
    Tick();
    EXPECT_EQ(CMP::step, ConsentStep::ConsentScreens);
}

TEST_F(ConsentFlowTest, WithoutNetworkTheDeviceRegionDecides) {
    // The answer contradicts the device's region on purpose: had the request gone out, US would
    // have started the SDK instead of leading to the screens.
    Answer("US");
    snip::ServiceSettings::Set("network", "reachability", "none");
    snip::ServiceSettings::Set("region", "device_region", "FR");
    Start();
    ASSERT_TRUE(LookupEnded());
    EXPECT_EQ(server.Hits("/country/"), 0);
    Tick();
    EXPECT_EQ(CMP::step, ConsentStep::ConsentScreens);
    EXPECT_FALSE(StarterEnabled());
}

TEST_F(ConsentFlowTest, WithoutAnAddressTheDeviceRegionDecides) {
    snip::ServiceSettings::Set("region", "ip_country_url", "");
    Start();
    ASSERT_TRUE(LookupEnded());
    Tick();
    // The device region is still the US from SetUp, so the fallback leads to a started SDK.
    EXPECT_TRUE(StarterEnabled());
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "Couldn't fetch the country IP, using system region"));
}

// ---- later runs and builds without consent ----

TEST_F(ConsentFlowTest, APlayerAskedBeforeStartsBeforeTheLookupEnds) {
    TCData asked;
    asked.IsAlreadyAsked = true;
    // The record must be on the disk before Start(), because the manager loads it as the scene
    // comes up. Writing it with the engine's serializer gives the file the form the manager reads.
    WriteText(kRecordFile, snip::JsonSerializer::Serialize(asked));
    server.Add("/country/", {200, "", 0, true, true});
    Start();
    Tick();
    EXPECT_TRUE(StarterEnabled());
    EXPECT_EQ(CMP::step, ConsentStep::SdkStarted);
    EXPECT_FALSE(RegionIdentifier::region) << "the look-up still runs";
    // Game time only, enough to get past the intro to the splash scene. The hanging request does
    // not hold it up.
    AdvanceSeconds(4.2);
    EXPECT_EQ(world->ActiveScene().BuildIndex(), 1) << "the splash scene came while the look-up waited";
    ASSERT_TRUE(cmp) << "the consent manager lives across the scene change";
    EXPECT_TRUE(CMP::TCData.IsAlreadyAsked);
}

TEST_F(ConsentFlowTest, APlayerAskedBeforeStillRefreshesTheRegionAndTheKeys) {
    TCData asked;
    asked.IsAlreadyAsked = true;
    WriteText(kRecordFile, snip::JsonSerializer::Serialize(asked));
    Answer("IT");
    Start();
    ASSERT_TRUE(LookupEnded());
    Tick();
    EXPECT_EQ(RegionIdentifier::region->EnglishName(), "Italy");
    EXPECT_EQ(snip::PlayerPrefs::GetInt(IabTcfKeys::gdprApplies, -1), 1);
    EXPECT_EQ(Views().size(), 0u) << "asked once is asked for good";
}

TEST_F(ConsentFlowTest, WithoutAConsentTokenTheSdkStartsAtOnceAndNothingIsLookedUp) {
    // The fixture registered this same shared object as the SDK settings, so clearing the token
    // here changes what the consent code finds, provided it happens before Start().
    settings->adjustConsentToken.clear();
    Answer("DE");
    std::vector<std::string> heard;
    CMP::AddEventListener([&](int32_t, const TCData& r, bool) { heard.push_back(r.eventStatus); });
    Start();
    // No Tick comes between: loading the scene must be enough to enable the starter when there is
    // no consent flow.
    EXPECT_TRUE(StarterEnabled());
    EXPECT_EQ(CMP::step, ConsentStep::NoConsentFlow);
    EXPECT_EQ(heard, std::vector<std::string>{"tcloaded"}) << "the record is loaded all the same";
    AdvanceSeconds(4.2);
    EXPECT_EQ(world->ActiveScene().BuildIndex(), 1);
    EXPECT_FALSE(cmp) << "the consent manager removed itself";
    EXPECT_EQ(server.Hits("/country/"), 0);
    EXPECT_FALSE(std::filesystem::exists(dataDir / kRecordFile));
    EXPECT_FALSE(snip::PlayerPrefs::HasKey("IABConsent_ConsentString"));
    EXPECT_TRUE(ConsentEvents().empty());
    EXPECT_EQ(world->FindObjectsOfType<CMPListener>().size(), 0u) << "the listener removed itself";
}

// ---- the first run in a listed country ----

TEST_F(ConsentFlowTest, TheFirstRunInAListedCountryOpensTheScreensAndCompletingStartsTheSdk) {
    RegisterConsentView();
    Answer("DE");
    Start();
    ASSERT_TRUE(LookupEnded());
    Tick();
    ASSERT_EQ(Views().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dataDir / kRecordFile)) << "the record's file exists from the start";
    EXPECT_EQ(Pref("IABConsent_ConsentString"), BuiltInConsentString());
    // Far more than the 4.2 s that bring the splash scene once the SDK has started, so time alone
    // must not end the consent step.
    AdvanceSeconds(30);
    EXPECT_FALSE(StarterEnabled()) << "the screens stay until the player completes them";
    EXPECT_EQ(world->ActiveScene().BuildIndex(), 0);

    // The decision is on the disk before anyone hears of it.
    bool savedFirst = false;
    // The file is read inside the callback and so shows what was on the disk at the moment of the
    // notification. The flag is set anew on each call, so the last notification before the check
    // counts.
    CMP::AddEventListener([&](int32_t version, const TCData& r, bool) {
        savedFirst = version == 2 && r.eventStatus == "useractioncomplete" &&
                     RecordFile()["IsAlreadyAsked"] == true &&
                     RecordFile()["eventStatus"] == "useractioncomplete";
    });
    CMP::ChangeConsentStatus(CMP::TCData.vendors.consents, 1301, true);
    CMP::CMP_Completed();
    EXPECT_TRUE(savedFirst);
    EXPECT_TRUE(StarterEnabled());
    EXPECT_EQ(CMP::step, ConsentStep::SdkStarted);
    // Decoding the published string shows that the one changed vendor, 1301, and no other reached
    // it.
    DecodedTCString published = DecodeTCString(Pref(IabTcfKeys::TCString));
    ASSERT_TRUE(published) << published.error;
    EXPECT_EQ(published.data->core.vendorConsents, IdSet{1301});
    AdvanceSeconds(4.2);
    EXPECT_EQ(world->ActiveScene().BuildIndex(), 1);
}

TEST_F(ConsentFlowTest, WithoutTheScreensInTheBuildTheStartStopsAtTheConsentStep) {
    Answer("DE");
    Start();
    ASSERT_TRUE(LookupEnded());
    // Without the prefab nobody can answer, and the start must not take that for a decision: the
    // step stays where it is.
    AdvanceSeconds(10);
    EXPECT_EQ(CMP::step, ConsentStep::ConsentScreens);
    EXPECT_FALSE(StarterEnabled());
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "this build has no \"GDPRView\""));
}

// ---- the screens' entry points ----

TEST_F(ConsentFlowTest, TheConsentScreensOpenAtTheirPage) {
    // Called without loading the start scene, since the entry points are static. The same page
    // fails before the view is registered and opens afterwards, so the missing view is the cause
    // and not the index.
    CMP::OpenGDPRScreen(3);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "the consent screens cannot open at page 3"));
    EXPECT_TRUE(Views().empty());

    RegisterConsentView();
    CMP::OpenGDPRScreen(3);
    ASSERT_EQ(Views().size(), 1u);
    GDPRView* view = Views()[0];
    EXPECT_EQ(view->currentPageIndex, 3);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(view->pages[static_cast<size_t>(i)]->activeSelf(), i == 3) << i;
    // Index 9 lies outside 0 to 6. The call must warn and leave page 3 current instead of clamping
    // or hiding everything.
    view->SetStartPage(9);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "The consent screens have no page 9"));
    EXPECT_EQ(view->currentPageIndex, 3);
}

TEST_F(ConsentFlowTest, ThePrivacySettingsTellTheListenersTheyOpened) {
    std::vector<std::string> heard;
    CMP::AddEventListener([&](int32_t, const TCData& r, bool) { heard.push_back(r.eventStatus); });
    CMP::OpenSettingsScreen();
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "the privacy settings cannot open"));
    EXPECT_TRUE(heard.empty()) << "nothing opened, nothing to tell";

    snip::Resources::RegisterPrefab(CMP::kPrivacySettingsViewPath,
                                    {"PrivacySettingsView", [](snip::World& w, snip::Transform* parent) {
                                         return w.CreateGameObject("PrivacySettingsView", parent);
                                     }});
    CMP::OpenSettingsScreen();
    EXPECT_NE(world->Find("PrivacySettingsView"), nullptr);
    // The status is kept in the shared record as well as told to the listeners; the consent event
    // later depends on what the record says when its wait ends.
    EXPECT_EQ(CMP::TCData.eventStatus, "cmpuishown");
    EXPECT_EQ(heard, std::vector<std::string>{"cmpuishown"});
}

// ---- the consent event ----

class ConsentEventTest : public ConsentFlowTest {
  protected:
    /// A player asked before, in the US: the SDK, with its listener, is up after the intro.
    void StartSdk() {
        TCData asked;
        asked.IsAlreadyAsked = true;
        WriteText(kRecordFile, snip::JsonSerializer::Serialize(asked));
        Answer("US");
        Start();
        // Slightly more than the 4.2 s used elsewhere, so the splash scene is reached and the
        // listener has started before a test sends its first notification.
        AdvanceSeconds(4.5);
        ASSERT_EQ(world->FindObjectsOfType<CMPListener>().size(), 1u);
    }
};

TEST_F(ConsentEventTest, ANotificationSendsTheEventOnlyIfCompleted6sLater) {
    StartSdk();
    snip::Resources::RegisterPrefab(CMP::kPrivacySettingsViewPath,
                                    {"PrivacySettingsView", [](snip::World& w, snip::Transform* parent) {
                                         return w.CreateGameObject("PrivacySettingsView", parent);
                                     }});
    // Opened and left open: "cmpuishown" 6 s later, nothing is sent.
    CMP::OpenSettingsScreen();
    // Ten seconds also let this notification's own 6 s run out. Otherwise it could find the
    // completion made below and add an event to the count.
    AdvanceSeconds(10);
    EXPECT_TRUE(ConsentEvents().empty());

    // Opened, then completed 2 s later: both notifications find "useractioncomplete" 6 s after.
    CMP::OpenSettingsScreen();
    AdvanceSeconds(2);
    CMP::CMP_Completed();
    // Counted from the opening, this is 2 + 3.9 = 5.9 s, just too early. The next step reaches 6.1
    // s and brings the opening's event; 2 s more reach 8.1 s, past the completion's own mark at 2
    // + 6 = 8 s, and bring the second.
    AdvanceSeconds(3.9);
    EXPECT_TRUE(ConsentEvents().empty());
    AdvanceSeconds(0.2);
    EXPECT_EQ(ConsentEvents(), std::vector<std::string>{BuiltInConsentString()});
    AdvanceSeconds(2);
    EXPECT_EQ(ConsentEvents().size(), 2u);
}

// The first run's decision comes before the SDK object (and its listener) is up; the listener
// takes it as told when it starts.
TEST_F(ConsentEventTest, TheFirstRunsDecisionIsSentOnceTheSdkIsUp) {
    RegisterConsentView();
    Answer("DE");
    Start();
    ASSERT_TRUE(LookupEnded());
    Tick();
    CMP::CMP_Completed();
    AdvanceSeconds(4.2);
    ASSERT_EQ(world->FindObjectsOfType<CMPListener>().size(), 1u);
    // That makes 4.2 + 5.8 = 10 s since the decision with nothing sent, and the event follows
    // within 0.3 s. The 6 s therefore run from the listener's start, a little after 4 s, and not
    // from the decision.
    AdvanceSeconds(5.8);
    EXPECT_TRUE(ConsentEvents().empty());
    AdvanceSeconds(0.3);
    EXPECT_EQ(ConsentEvents(), std::vector<std::string>{BuiltInConsentString()});
    // A further wait shows that the decision is told once and not repeated.
    AdvanceSeconds(10);
    EXPECT_EQ(ConsentEvents().size(), 1u);
}

// ---- the list ----

TEST(CheckGDPRCountry, TheListNamesRegionsOfTheRegionData) {
    const auto& list = CheckGDPRCountry::countryCodesMapping;
    EXPECT_EQ(list.size(), 32u);
    std::set<std::string> names;
    // The list is keyed by English names and not by codes, so a name spelled differently from the
    // region data could never match a region that was found.
    for (const std::string& code : snip::RegionInfo::AllCodes())
        names.insert(snip::RegionInfo::EnglishName(code));
    for (const auto& [name, dialling] : list)
        EXPECT_TRUE(names.count(name)) << name << " is no region's name";
    for (const char* name :
         {"Iceland", "Liechtenstein", "Norway", "Switzerland", "United Kingdom", "Czechia"})
        EXPECT_TRUE(list.contains(name)) << name;
    // The mapped value is the dialling code as text, without a plus sign.
    EXPECT_EQ(list.find("Norway")->second, "47");
}

TEST(CheckGDPRCountry, WithNoRegionFoundTheUnitedStatesIsStored) {
    // There is no fixture here to clean up, so the test clears the static region itself, before
    // and after; a leftover would change what later tests find.
    RegionIdentifier::ResetStatics();
    // The check has a side effect: with no region set it stores the US and then answers for it,
    // hence false.
    EXPECT_FALSE(CheckGDPRCountry::CheckCountryForGDPR());
    ASSERT_TRUE(RegionIdentifier::region);
    EXPECT_EQ(RegionIdentifier::region->TwoLetterISORegionName(), "US");
    RegionIdentifier::region = snip::RegionInfo::FromCode("AT");
    EXPECT_TRUE(CheckGDPRCountry::CheckCountryForGDPR());
    RegionIdentifier::ResetStatics();
}

}  // namespace
}  // namespace Qorvel::CMP::test
