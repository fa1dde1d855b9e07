// The desktop's ad overlay over the real ad stand-in: mouse presses go through the window's pointer
// router and the overlay as in the player, and what the game would have heard is read back from
// its own input queue. The card's and the banner's draw commands are read from the draw list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/pointer_router.h"
#include "app/player/ad_overlay.h"
#include "engine/services/ads_service.h"
#include "tests/engine/services/ads_analytics_fixture.h"

namespace snipwell::player {
namespace {

namespace dk = snip::desktop;
using snip::AdFormat;
using snip::Vector2;

class AdOverlayTest : public snip::test::StandInTest {
  protected:
    void SetUp() override {
        StandInTest::SetUp();
        snip::ServiceSettings::Set("ads", "init_latency", 0.1);
        snip::ServiceSettings::Set("ads", "load_latency", 0.2);
        snip::ServiceSettings::Set("ads", "load_latency_jitter", 0.0);
        snip::ServiceSettings::Set("ads", "fill", 1.0);
        snip::ServiceSettings::Set("ads", "rewarded_duration", 15.0);
        ads = &world->GetSystem<snip::AdsService>();
        ads->rewarded.OnAdReceivedRewardEvent.Add([this](const std::string&, const snip::AdReward&,
                                                         const snip::AdInfo&) { heard.push_back("reward"); });
        ads->rewarded.OnAdHiddenEvent.Add(
            [this](const std::string&, const snip::AdInfo&) { heard.push_back("hidden"); });
        ads->rewarded.OnAdClickedEvent.Add(
            [this](const std::string&, const snip::AdInfo&) { heard.push_back("clicked"); });
        ads->banner.OnAdClickedEvent.Add(
            [this](const std::string&, const snip::AdInfo&) { heard.push_back("banner clicked"); });
        ads->Initialize("key");
        AdvanceSeconds(0.2);
        // The default window, 720 x 1280: two thirds of a logical pixel per window pixel.
        router.SetLetterbox(dk::Letterbox::Fit(720, 1280));
    }

    /// A rewarded ad on screen, displayed.
    void ShowRewarded() {
        ads->Load("rv", AdFormat::Rewarded);
        AdvanceSeconds(0.3);
        ASSERT_TRUE(ads->IsReady("rv"));
        ads->Show("rv");
        AdvanceSeconds(0.2);
        ASSERT_NE(ads->CurrentAd(), nullptr);
        ASSERT_TRUE(ads->CurrentAd()->displayed);
    }

    // The mouse at a logical point, as the window reports it; the overlay routes it at once.
    void MouseDown(Vector2 logical) { Mouse(&dk::PointerRouter::Press, logical); }
    void MouseMove(Vector2 logical) { Mouse(&dk::PointerRouter::Move, logical); }
    void MouseUp(Vector2 logical) { Mouse(&dk::PointerRouter::Release, logical); }
    void Mouse(void (dk::PointerRouter::*what)(int64_t, Vector2, snip::InputQueue&), Vector2 logical) {
        (router.*what)(dk::PointerRouter::kMouse, router.GetLetterbox().ToWindow(logical), window);
        overlay.Route(window.TakePending(), ads, game);
    }
    /// What the game's next frame shows of the mouse.
    snip::InputFrame GameFrame() {
        game.BuildFrame(frame);
        return frame;
    }

    /// The texts of the overlay's pass this frame.
    std::vector<std::string> Texts() const {
        dk::DrawList list;
        AdOverlay::AddPass(ads, list);
        std::vector<std::string> out;
        for (const dk::UiPass& pass : list.overlays)
            for (const dk::UiCommand& c : pass.commands)
                if (const auto* t = std::get_if<dk::UiText>(&c))
                    for (const dk::TextSpan& s : t->spans) out.push_back(s.text);
        return out;
    }
    bool Says(const std::string& text) const {
        for (const std::string& t : Texts())
            if (t == text) return true;
        return false;
    }

    snip::AdsService* ads = nullptr;
    dk::PointerRouter router;
    snip::InputQueue window;
    snip::InputQueue game;
    snip::InputFrame frame;
    AdOverlay overlay;
    std::vector<std::string> heard;
};

TEST_F(AdOverlayTest, TheCloseButtonClosesTheAdWithTheMouseAndARewardedOneForfeitsItsReward) {
    ShowRewarded();
    const Vector2 close = AdOverlay::CloseButton().Center();
    EXPECT_TRUE(Says("Test ad"));
    EXPECT_TRUE(Says("Rewarded video"));
    EXPECT_TRUE(Says("Reward in 15 s"));
    EXPECT_TRUE(Says("Close (no reward)"));

    MouseDown(close);
    MouseUp(close);
    EXPECT_FALSE(GameFrame().mouseDown[0]) << "the game under the card hears nothing";
    Tick();
    EXPECT_EQ(ads->CurrentAd(), nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{"hidden"}) << "closed early: no reward";
    EXPECT_TRUE(Texts().empty());

    // With the ad gone the same click is the game's again.
    MouseDown(close);
    EXPECT_TRUE(GameFrame().mouseDown[0]);
    MouseUp(close);
}

TEST_F(AdOverlayTest, AWatchedRewardedAdSaysSoAndClosesPlainly) {
    ads->SetPlayer(snip::AdPlayer{snip::AdPlayerBehaviour::Manual});
    ShowRewarded();
    AdvanceSeconds(8.0);
    EXPECT_TRUE(Says("Reward in 7 s"));
    AdvanceSeconds(7.5);
    EXPECT_TRUE(Says("Reward earned"));
    EXPECT_TRUE(Says("Close"));
    EXPECT_FALSE(Says("Close (no reward)"));
    MouseDown(AdOverlay::CloseButton().Center());
    MouseUp(AdOverlay::CloseButton().Center());
    Tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"reward", "hidden"}));
}

// A press on the close button that slides off before it lifts closes nothing; a tap on the card
// clicks the ad; a finger the game held when the ad came keeps its release (and only that).
TEST_F(AdOverlayTest, TheCardTakesTheInputWhileItIsUp) {
    const Vector2 tool{540.0f, 1500.0f};
    MouseDown(tool);
    ASSERT_TRUE(GameFrame().mouseDown[0]);
    ShowRewarded();
    MouseMove({600.0f, 1450.0f});
    EXPECT_EQ(GameFrame().mousePosition, tool) << "no move under the card";
    MouseUp({600.0f, 1450.0f});
    EXPECT_TRUE(GameFrame().mouseUp[0]) << "the held finger still lifts";

    const Vector2 close = AdOverlay::CloseButton().Center();
    MouseDown(close);
    MouseMove({close.x, close.y + 400.0f});
    MouseUp({close.x, close.y + 400.0f});
    MouseDown({540.0f, 1200.0f});
    MouseUp({540.0f, 1200.0f});
    Tick();
    ASSERT_NE(ads->CurrentAd(), nullptr) << "the slid-off press did not close it";
    EXPECT_EQ(heard, std::vector<std::string>{"clicked"});
    EXPECT_FALSE(GameFrame().mouseDown[0]);
}

TEST_F(AdOverlayTest, TheBannerShowsInItsSlotAndTakesTheTapsOnIt) {
    ads->CreateBanner("banner", snip::BannerPosition::BottomCenter);
    ads->SetBannerBackgroundColor("banner", snip::Color::Black());
    ads->ShowBanner("banner");
    AdvanceSeconds(0.3);
    ASSERT_EQ(ads->ShownBanners().size(), 1u);
    const dk::Rect slot = AdOverlay::BannerSlot(*ads->ShownBanners()[0]);
    EXPECT_EQ(slot, (dk::Rect{120.0f, 0.0f, 840.0f, 131.25f})) << "320 x 50 at the bottom centre";
    dk::DrawList list;
    AdOverlay::AddPass(ads, list);
    ASSERT_EQ(list.overlays.size(), 1u);
    const auto* back = std::get_if<dk::UiQuad>(&list.overlays[0].commands.front());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->rect, slot);
    EXPECT_EQ(back->color, snip::Color::Black());
    EXPECT_TRUE(Says("Ad"));

    MouseDown(slot.Center());
    MouseUp(slot.Center());
    EXPECT_FALSE(GameFrame().mouseDown[0]);
    MouseDown({540.0f, 300.0f});
    EXPECT_TRUE(GameFrame().mouseDown[0]) << "above the banner is the game";
    MouseUp({540.0f, 300.0f});
    Tick();
    EXPECT_EQ(heard, std::vector<std::string>{"banner clicked"});

    ads->HideBanner("banner");
    EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace snipwell::player
