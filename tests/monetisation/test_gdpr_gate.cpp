// The game's own GDPR gate on a small stand-in scene: plain objects for its screens, two switch
// buttons, the country test on the device region setting, and a counter on its start callback.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/services/service_settings.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "monetisation/gdpr_country_manager.h"
#include "monetisation/gdpr_manager.h"
#include "monetisation/gdpr_test_script.h"
#include "tests/engine/services/service_fixture.h"

namespace snipwell {
namespace {

class GdprGateTest : public snip::test::ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        snip::PlayerPrefs::Close();
    }
    void TearDown() override {
        snip::PlayerPrefs::Close();
        ServiceTest::TearDown();
    }

    /// The gate with its screens and switches, in a scene of the device region `region`; the
    /// country test is left out when `withCountries` is false. Started on the next frame.
    void Build(const std::string& region, bool withCountries = true) {
        snip::ServiceSettings::Set("region", "device_region", region);
        world->BeginBuild();
        snip::GameObject* g = Make("GDPR");
        gate = g->AddComponent<GDPR_Manager>();
        if (withCountries) g->AddComponent<GDPRCountryManager>();
        gate->sprOn = {"On", {240, 120}, "on.png"};
        gate->sprOff = {"Off", {240, 120}, "off.png"};
        snip::GameObject* canvas = Make("GDPRCanvas");
        gate->GDPRCanvas = canvas;
        gate->tintScreen = Make("Tint", canvas->transform());
        gate->loading = Make("Loading", canvas->transform());
        snip::Handle<snip::GameObject>* screens[] = {&gate->screen1, &gate->screen2, &gate->screen3,
                                                     &gate->screen4, &gate->screen5};
        for (int i = 0; i < 5; ++i) {
            *screens[i] = Make("Screen" + std::to_string(i + 1), canvas->transform());
            screens[i]->Get()->SetActive(false);
        }
        for (snip::Handle<snip::Button>* sw : {&gate->analytics, &gate->adverts}) {
            snip::GameObject* b =
                world->CreateGameObjectWith<snip::RectTransform>("Switch", canvas->transform());
            b->AddComponent<snip::Image>();
            *sw = b->AddComponent<snip::Button>();
        }
        gate->StartGameAfterGDPR.Add([this] { ++started; });
        world->EndBuild();
        Tick();
    }

    /// Which of the tint, the canvas and the five screens show, as a word each ("tint canvas 3").
    std::string Shown() const {
        std::string out;
        auto add = [&out](const snip::Handle<snip::GameObject>& h, const std::string& word) {
            const snip::GameObject* g = h.Get();
            if (g && g->activeSelf()) out += (out.empty() ? "" : " ") + word;
        };
        add(gate->GDPRCanvas, "canvas");
        add(gate->tintScreen, "tint");
        add(gate->loading, "loading");
        add(gate->screen1, "1");
        add(gate->screen2, "2");
        add(gate->screen3, "3");
        add(gate->screen4, "4");
        add(gate->screen5, "5");
        return out;
    }
    static std::string SpriteOf(const snip::Handle<snip::Button>& b) {
        return b->gameObject()->GetComponent<snip::Image>()->sprite.name;
    }
    static void Store(int analytics, int adverts, int consented) {
        snip::PlayerPrefs::SetInt(GDPR_Manager::kAnalyticsKey, analytics);
        snip::PlayerPrefs::SetInt(GDPR_Manager::kAdvertsKey, adverts);
        snip::PlayerPrefs::SetInt(GDPR_Manager::kConsentKey, consented);
    }
    static std::vector<int> Stored() {
        return {snip::PlayerPrefs::GetInt(GDPR_Manager::kAnalyticsKey, -1),
                snip::PlayerPrefs::GetInt(GDPR_Manager::kAdvertsKey, -1),
                snip::PlayerPrefs::GetInt(GDPR_Manager::kConsentKey, -1)};
    }

    snip::Handle<GDPR_Manager> gate;
    int started = 0;
};

// The listed countries by the device's region in any case: the EU's, the EEA's three (Iceland,
// Liechtenstein, Norway), Switzerland and the United Kingdom under both codes.
TEST_F(GdprGateTest, CountryTestUpperCasesTheRegion) {
    Build("US");
    GDPRCountryManager* countries = GDPRCountryManager::Instance.Get();
    ASSERT_TRUE(countries);
    for (const char* code : {"gb", "GB", "UK", "ch", "de", "NO", "is", "LI", "SK"}) {
        EXPECT_TRUE(countries->IsGDPRCountry(code)) << code;
        EXPECT_TRUE(gate->IsGDPRCountry) << "the answer is kept in the gate: " << code;
    }
    for (const char* code : {"US", "", " DE", "DEU", "TR"})
        EXPECT_FALSE(countries->IsGDPRCountry(code)) << code;
    EXPECT_FALSE(gate->IsGDPRCountry);

    snip::ServiceSettings::Set("network", "reachability", "none");
    EXPECT_FALSE(countries->IsConnectedToNetwork());
    snip::ServiceSettings::Set("network", "reachability", "carrier");
    EXPECT_TRUE(countries->IsConnectedToNetwork());
}

// What a start shows, by the device region and the stored answers.
TEST_F(GdprGateTest, StartShowsWhatTheStoredAnswersCallFor) {
    struct Case {
        const char* name;
        const char* region;
        std::vector<int> stored;  // analytics, adverts, consented; empty: nothing stored
        std::string shown;
        int started;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"outside the GDPR", "US", {}, "tint", 1, {-1, -1, -1}},
        {"a first start in Norway", "NO", {}, "canvas tint 1", 0, {-1, -1, -1}},
        {"consented with everything on", "DE", {1, 1, 1}, "canvas", 1, {1, 1, 1}},
        {"consented with adverts off: asked again", "FR", {1, 0, 1}, "canvas tint 1", 0, {1, 1, 0}},
        {"consented with analytics off: asked again", "IS", {0, 1, 1}, "canvas tint 1", 0, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        started = 0;
        if (!c.stored.empty()) Store(c.stored[0], c.stored[1], c.stored[2]);
        Build(c.region);
        EXPECT_TRUE(gate->IsGDPR_Initialized);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(Stored(), c.after);
        EXPECT_EQ(SpriteOf(gate->adverts), "On") << "the switches show the answers in force";
    }
    EXPECT_TRUE(log.Contains("Country => IS"));
    EXPECT_TRUE(log.Contains("IsGDPRCountry ==> True"));
}

// Settings with adverts off, "I understand": the notice shows and the game starts at once, the
// tint goes 3 s later; the switches show their state; accepting with both on starts the game.
TEST_F(GdprGateTest, ScreensThroughTheSettings) {
    Build("DE");
    gate->UserManageSettings();
    EXPECT_EQ(Shown(), "canvas tint 2");
    gate->UserManageSettingsNext();
    EXPECT_EQ(Shown(), "canvas tint 3");
    gate->ToggleAdverts();
    EXPECT_EQ(SpriteOf(gate->adverts), "Off");
    EXPECT_EQ(SpriteOf(gate->analytics), "On");
    gate->UserAccepts();
    EXPECT_EQ(Shown(), "canvas tint 4") << "a switch off asks first";
    EXPECT_EQ(started, 0);
    gate->UserUnderStands();
    EXPECT_EQ(Shown(), "canvas 5");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Stored(), (std::vector<int>{-1, 0, 1})) << "analytics was never switched, so never stored";
    EXPECT_TRUE(gate->IsInvoking(&GDPR_Manager::HideTint));

    // Back to the settings within the 3 s: the pending tint hide is cancelled.
    AdvanceSeconds(1.0);
    gate->UserBackToSettings();
    EXPECT_EQ(Shown(), "canvas tint 3");
    AdvanceSeconds(3.0);
    EXPECT_EQ(Shown(), "canvas tint 3");
    gate->ToggleAdverts();
    gate->UserAccepts();
    EXPECT_EQ(Shown(), "canvas");
    EXPECT_EQ(started, 2) << "the gate lets the player through again";
    EXPECT_EQ(Stored(), (std::vector<int>{-1, 1, 1}));
}

TEST_F(GdprGateTest, UnderstandingWithEverythingOnClosesTheCanvasAndHidesTheTintLater) {
    Build("DE");
    gate->UserManageSettings();
    gate->UserManageSettingsNext();
    gate->UserUnderStands();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(started, 1);
    gate->UserBackToSettings();
    EXPECT_EQ(Shown(), "canvas tint 3");
    gate->UserBackFromSettings();
    EXPECT_EQ(Shown(), "canvas tint 2");
}

// The game's callback fails: the error is logged, the gate goes on, and later starts still raise.
TEST_F(GdprGateTest, AFailingStartCallbackIsLogged) {
    Store(1, 1, 1);
    snip::ServiceSettings::Set("region", "device_region", "DE");
    world->BeginBuild();
    snip::GameObject* g = Make("GDPR");
    gate = g->AddComponent<GDPR_Manager>();
    g->AddComponent<GDPRCountryManager>();
    g->AddComponent<GDPRTestScript>();
    gate->GDPRCanvas = Make("GDPRCanvas");
    gate->StartGameAfterGDPR.Add([] { throw std::runtime_error("no game scene"); });
    world->EndBuild();
    Tick();
    EXPECT_TRUE(log.Contains(snip::LogLevel::Error, "GDPR: the start-game callback failed: no game scene"));
    EXPECT_TRUE(log.Contains("GDPR finished --> StartGame"));
    EXPECT_EQ(gate->StartGameAfterGDPR.Count(), 2u) << "the test script listens too";
    EXPECT_EQ(log.Count("IsGDPRCountry ==> "), 1) << "initialised once, by whichever starts first";
}

// Without its country test the gate cannot tell the country and asks.
TEST_F(GdprGateTest, WithoutACountryTestTheGateAsks) {
    Build("US", false);
    EXPECT_EQ(Shown(), "canvas tint 1");
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "no country manager"));
    gate->UserConsentAccept();
    EXPECT_EQ(Shown(), "canvas");
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace snipwell
