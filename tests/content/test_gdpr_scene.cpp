// The shipped gate demonstration and the SDK's rate-us view, played with the scripted finger:
// the gate's screens as the scene wires them, the text links, and the store link, which only ever
// reaches the engine's URL opener (recorded, never launched here).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_content.h"
#include "content/scenes/gdpr_demo.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/url_opener.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "monetisation/gdpr_manager.h"
#include "sdk/link_handler_for_tmp_text.h"
#include "sdk/qorvel_sdk.h"
#include "sdk/qorvel_sdk_settings.h"
#include "sdk/rate_us_view.h"
#include "tests/game/game_fixture.h"

namespace snipwell::content {
namespace {

class GdprSceneTest : public snipwell::test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        InstallGame(*world);
        settings = Qorvel::QorvelSDKSettings::Load();
    }
    void TearDown() override {
        GameTest::TearDown();
        snip::Resources::Reset();
    }

    /// The demonstration scene in the device region `region`.
    void Open(const std::string& region) {
        snip::ServiceSettings::Set("region", "device_region", region);
        ASSERT_TRUE(world->GetSystem<snip::SceneManager>().LoadScene(kGdprSceneIndex));
        Tick(2);
    }

    /// The centre of the shown object `name` on the screen.
    snip::Vector2 Centre(const std::string& name) {
        snip::GameObject* g = world->Find(name);
        EXPECT_TRUE(g) << name << " is not shown";
        if (!g) return {-1, -1};
        return static_cast<snip::RectTransform*>(g->transform())->ScreenRect().center();
    }
    /// A tap at `at`: down, a frame, up, a frame.
    void TapAt(snip::Vector2 at) {
        Press(at);
        Tick();
        Release(at);
        Tick();
    }
    void Tap(const std::string& name) { TapAt(Centre(name)); }
    bool Shown(const std::string& name) { return world->Find(name) != nullptr; }
    std::string TextOf(const std::string& name) {
        snip::GameObject* g = world->Find(name);
        const snip::Text* t = g ? g->GetComponent<snip::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    std::vector<std::string> OpenedUrls() {
        std::vector<std::string> out;
        for (const snip::OpenedUrl& u : snip::UrlOpener::Requests()) {
            EXPECT_FALSE(u.launched) << "nothing is launched in tests";
            out.push_back((u.accepted ? "" : "refused ") + u.url);
        }
        return out;
    }
    /// The lit stars of the open rate-us view.
    int LitStars() {
        auto* view = world->FindObjectOfType<Qorvel::RateUsView>();
        if (!view) return -1;
        int lit = 0;
        for (const auto& star : view->enabledStars) lit += star->activeSelf() ? 1 : 0;
        return lit;
    }

    std::shared_ptr<Qorvel::QorvelSDKSettings> settings;
};

// A player in Germany through the settings with personalised ads off, by finger: the notice over
// the started game, the answers stored; then the rate-us view from the game with five stars.
TEST_F(GdprSceneTest, ThroughTheGateAndTheRateUsViewByFinger) {
    Open("DE");
    EXPECT_TRUE(Shown("Screen1"));
    EXPECT_NE(TextOf("Body").find("to improve SNIPWELL and"), std::string::npos) << TextOf("Body");
    Tap("ManageBtn");
    Tap("NextBtn");
    EXPECT_TRUE(Shown("Screen3"));
    Tap("AdvertsSwitch");
    EXPECT_EQ(world->Find("AdvertsSwitch")->GetComponent<snip::Image>()->sprite.name, kSwitchOffSprite);
    Tap("AcceptBtn");
    EXPECT_TRUE(Shown("Screen4"));
    EXPECT_EQ(TextOf("Status"), "Waiting for your privacy choice...");
    Tap("UnderstandBtn");
    EXPECT_TRUE(Shown("Screen5"));
    EXPECT_EQ(TextOf("Status"), "The game has started.\nAnalytics: on   Personalised ads: off");
    EXPECT_EQ(snip::PlayerPrefs::GetInt(GDPR_Manager::kAdvertsKey, -1), 0);
    EXPECT_EQ(snip::PlayerPrefs::GetInt(GDPR_Manager::kConsentKey, -1), 1);
    Tap("OkBtn");
    EXPECT_FALSE(Shown("Screen5"));

    Tap("RateUsBtn");
    Tick();  // the view starts on the frame after it is made
    ASSERT_TRUE(Shown("RateUsView"));
    EXPECT_EQ(TextOf("GameName"), "Enjoying Snipwell");
    EXPECT_EQ(world->Find("AppIcon")->GetComponent<snip::Image>()->sprite.name, settings->appIcon);
    EXPECT_EQ(LitStars(), 3);
    Tap("Star5");
    EXPECT_EQ(LitStars(), 5);
    Tap("SubmitBtn");
    EXPECT_FALSE(Shown("RateUsView"));
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{settings->googlePlayLink});

    // "Ask me again" forgets the answers and opens the scene afresh, at the first screen.
    Tap("AskAgainBtn");
    Tick(2);
    EXPECT_TRUE(Shown("Screen1"));
    EXPECT_FALSE(snip::PlayerPrefs::HasKey(GDPR_Manager::kConsentKey));
    EXPECT_EQ(TextOf("Status"), "Waiting for your privacy choice...");
}

// A player outside the GDPR goes straight to the game with everything on.
TEST_F(GdprSceneTest, OutsideTheGdprTheGameStartsAtOnce) {
    Open("US");
    EXPECT_FALSE(Shown("GDPRCanvas"));
    EXPECT_EQ(TextOf("Status"), "The game has started.\nAnalytics: on   Personalised ads: on");
    EXPECT_TRUE(log.Contains("Country => US"));
}

// Stars as tapped, then submit or cancel: more than three open the store page, the rest close.
TEST_F(GdprSceneTest, RateUsStarsDecideTheStoreLink) {
    Open("US");
    struct Case {
        const char* name;
        int star;  // 0: no star tapped
        const char* button;
        bool store;
    };
    const Case cases[] = {
        {"submit untouched (three stars)", 0, "SubmitBtn", false},
        {"one star", 1, "SubmitBtn", false},
        {"three stars", 3, "SubmitBtn", false},
        {"four stars", 4, "SubmitBtn", true},
        {"five stars", 5, "SubmitBtn", true},
        {"five stars, not now", 5, "CancelBtn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snip::UrlOpener::Reset();
        Qorvel::QorvelSDK::OpenRateUsScreen();
        Tick(2);
        if (c.star > 0) Tap("Star" + std::to_string(c.star));
        EXPECT_EQ(LitStars(), c.star > 0 ? c.star : 3);
        Tap(c.button);
        EXPECT_FALSE(Shown("RateUsView"));
        EXPECT_EQ(OpenedUrls().size(), c.store ? 1u : 0u);
    }
}

// A star index past the five is clamped; a store link that is no web address is refused with a
// warning and the view still closes.
TEST_F(GdprSceneTest, RateUsClampsStarsAndRefusesABadStoreLink) {
    Open("US");
    settings->googlePlayLink = "javascript:alert(1)";
    Qorvel::QorvelSDK::OpenRateUsScreen();
    Tick(2);
    auto* view = world->FindObjectOfType<Qorvel::RateUsView>();
    ASSERT_TRUE(view);
    view->StarButtonPressed(9);
    EXPECT_EQ(LitStars(), 5);
    EXPECT_EQ(view->rateValue, 5.0f);
    view->StarButtonPressed(-2);
    EXPECT_EQ(LitStars(), 1);
    view->StarButtonPressed(40);
    Tap("SubmitBtn");
    EXPECT_FALSE(Shown("RateUsView"));
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"refused javascript:alert(1)"});
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "A web address was not opened"));
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "star 9 taken as 5"));

    snip::Resources::Remove(Qorvel::QorvelSDK::kRateUsViewPath);
    Qorvel::QorvelSDK::OpenRateUsScreen();
    Tick();
    EXPECT_FALSE(Shown("RateUsView")) << "no template, no view, no crash";
}

// The text links of the scene: web links and the link button open their address through the URL
// opener; a partner link raises the link event with its text and id; a tap beside a link raises
// nothing.
TEST_F(GdprSceneTest, TextLinksOpenOrRaiseTheirLink) {
    Open("US");
    Tap("TermsLink");
    Tap("OpenLinkBtn");
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{settings->termsLink, settings->privacyPolicyLink}));

    std::vector<std::string> events;
    snip::EventToken token = Qorvel::LinkHandlerForTMPText::OnClickedOnLinkEvent.Add(
        [&events](const std::string& keyword, const std::string& id) {
            events.push_back(keyword + " | " + id);
        });
    const snip::Vector2 centre = Centre("PartnerLinks");
    TapAt(centre);  // the middle line: Firebase
    TapAt({centre.x - 440, centre.y});
    Qorvel::LinkHandlerForTMPText::OnClickedOnLinkEvent.Remove(token);
    EXPECT_EQ(events, std::vector<std::string>{"Privacy Policy | Firebase | " +
                                               settings->PartnerPrivacyPolicyLink("Firebase")});
    EXPECT_EQ(TextOf("LastLink"), "Link event: \"Privacy Policy | Firebase\" (" +
                                      settings->PartnerPrivacyPolicyLink("Firebase") + ")");
    EXPECT_EQ(TextOf("PlatformText"), "Your advertising ID can be reset in the system's Google settings.");
    EXPECT_EQ(OpenedUrls().size(), 2u) << "partner links only raise the event here";
}

}  // namespace
}  // namespace snipwell::content
