#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/bot.h"
#include "content/game_content.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/client.h"
#include "game/data_asset.h"
#include "game/game_complete_screen.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/main_screen.h"
#include "game/popup_screen.h"
#include "game/review_screen.h"
#include "game/save_data.h"
#include "game/setting_screen.h"
#include "game/surprise_screen.h"
#include "game/ui_manager.h"
#include "grooming/hair_color.h"
#include "grooming/hair_cut.h"
#include "grooming/hair_task_ui.h"
#include "grooming/tool.h"
#include "monetisation/real_ads_manager.h"
#include "tests/grooming/shipped_salon_fixture.h"

namespace snipwell::test {
namespace {

// A shipped surprise level in the barber scene as the game builds it: the screen's buttons, the
// two tools and the hair are the game's; the finger is the world's scripted input.
class SurpriseInSalonTest : public ShippedSalonTest {
  protected:
    void TearDown() override {
        snip::UrlOpener::Reset();
        ShippedSalonTest::TearDown();
    }

    /// Loads the salon with the shipped client `name` waiting at the reception.
    void Load(const std::string& name) {
        LoadShipped(name);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(client->IsSurpriseMeLevel);
        screen = UIManager::Instance->surpriseScreen;
        ASSERT_TRUE(screen);
    }

    snip::GameObject* Named(const std::string& name) {
        for (snip::Button* b : world->FindObjectsOfType<snip::Button>(true))
            if (b->gameObject()->name == name) return b->gameObject();
        return nullptr;
    }
    void Tap(const std::string& name) {
        snip::GameObject* g = Named(name);
        ASSERT_NE(g, nullptr) << name;
        ShippedSalonTest::Tap(g);
    }
    /// The surprise hair's colours that are `colour` (ignoring alpha).
    int Painted(const snip::Color& colour) {
        int n = 0;
        for (HairColor* c : client->gameObject()->GetComponentsInChildren<HairColor>())
            if (c->IsJustColor)
                for (const snip::Color& k : c->vColors)
                    n += k.r == colour.r && k.g == colour.g && k.b == colour.b ? 1 : 0;
        return n;
    }
    bool CanvasShown() { return screen->canvas && screen->canvas->enabled(); }

    snip::Handle<SurpriseScreen> screen;
};

// By hand: the screen opens with the level, a finger held on the hair trims it and counts, the
// spray button swaps the tools and opens the colours, a colour paints the hair, and past five
// seconds of work the finish button ends the level like any Next.
TEST_F(SurpriseInSalonTest, PlayedByHandTrimSprayAColourThenFinish) {
    Load("Surprise_Lena");
    ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Waiting; }, 30.0));
    // Play is tapped as a player does: it puts the home screen away, whose "Surprise me!" bubble
    // would otherwise stay over the hair and take the touches meant for the tools.
    MainScreen* home = UIManager::Instance->mainScreen.Get();
    ASSERT_TRUE(home);
    ASSERT_TRUE(RunUntil(
        [&] { return home->IsCanTap && home->StartBtnGO->transform()->localScale().x >= 1.0f; }, 6.0));
    Tap("PlayBtn");
    EXPECT_FALSE(home->canvas->enabled()) << "Play puts the home screen away";
    ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Working; }, 30.0));
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(GameManager::Instance->tool1); }, 6.0));
    Tick();
    GameManager* gm = GameManager::Instance.Get();
    EXPECT_TRUE(CanvasShown());
    EXPECT_FALSE(screen->NextBtn->activeSelf());
    EXPECT_TRUE(screen->SpeechBubble->activeSelf());
    Tool* trimmer = gm->tool1.Get();
    Tool* spray = gm->tool2.Get();
    ASSERT_TRUE(trimmer && spray);
    EXPECT_TRUE(trimmer->gameObject()->activeSelf());
    EXPECT_FALSE(spray->gameObject()->activeSelf());

    // The hair, as the main camera sees it.
    snip::Bounds hair;
    for (HairCut* c : client->gameObject()->GetComponentsInChildren<HairCut>())
        if (c->IsJustHairCut) hair = c->gameObject()->GetComponent<snip::Renderer>()->bounds();
    content::ScreenBox box;
    ASSERT_TRUE(content::ProjectBounds(*gm->MainCam->gameObject()->GetComponent<snip::Camera>(), hair, box));
    // A press a little above the middle of the hair, where the head is under it.
    const snip::Vector2 at{box.center().x, box.min.y + box.size().y * 0.9f};
    auto workFor = [&](double seconds) {
        Press(at);
        Tick();
        AdvanceSeconds(seconds);
        Release(at);
        Tick(2);
    };
    // The tools start after their hold time (1.5 s); only working time counts.
    workFor(3.5);
    const float trimmed = screen->timer;
    EXPECT_GT(trimmed, 1.0f) << "holding the trimmer on the hair counts as work";
    EXPECT_FALSE(screen->IsAction) << "the lifted finger stops the count";
    AdvanceSeconds(2.0);
    EXPECT_EQ(screen->timer, trimmed) << "a pause does not count";

    Tap("SprayBtn");
    EXPECT_FALSE(trimmer->gameObject()->activeSelf());
    EXPECT_TRUE(spray->gameObject()->activeSelf());
    AdvanceSeconds(0.4);
    EXPECT_FLOAT_EQ(screen->ColorPicker->localScale().y, 1.0f) << "the colours opened";
    Tap("ColorPick3");
    AdvanceSeconds(0.4);
    EXPECT_EQ(screen->currentColorPick, 3);
    EXPECT_FLOAT_EQ(screen->ColorPicker->localScale().y, 0.0f) << "a colour closes the panel";
    const snip::Color picked = screen->sprayColors[3];
    const int before = Painted(picked);
    // The spray is swept over the hair, as a player colours it.
    Press(at);
    Tick();
    AdvanceSeconds(1.6);
    for (int frame = 0; frame < 240; ++frame) {
        Move(content::SweepPoint(box, frame * 15.0, box.size().y * 0.2f));
        Tick();
    }
    Release(at);
    Tick(2);
    EXPECT_GT(Painted(picked), before) << "the spray painted the hair in the picked colour";
    ASSERT_GT(screen->timer, SurpriseScreen::kWorkSeconds);
    EXPECT_TRUE(screen->NextBtn->activeInHierarchy());
    EXPECT_FALSE(screen->SpeechBubble->activeSelf());
    EXPECT_TRUE(screen->IsScale);

    Tap("FinishBtn");
    EXPECT_FALSE(CanvasShown());
    Tick(2);
    EXPECT_FALSE(gm->tool1) << "the trimmer went with the screen";
    EXPECT_FALSE(gm->tool2);
    EXPECT_TRUE(RunUntil([&] { return !client || client->State() != LevelState::Working; }, 8.0))
        << "the finish button ends the level";
}

// Headless: the bot plays the shipped surprise levels from the home screen to the claim,
// switching tools, picking a colour and pressing finish; each pays the surprise level's fixed
// 100 times the multiplier (200 by default) and moves the level on.
TEST_F(SurpriseInSalonTest, TheBotPlaysASurpriseLevelToTheClaim) {
    Load("Surprise_Max");
    content::Bot bot;
    std::vector<std::string> said;
    const IdleCurrency balance = data->MyData.money;
    ASSERT_TRUE(RunUntil(
        [&] {
            bot.Step(*world);
            for (std::string& line : bot.Drain()) said.push_back(std::move(line));
            return data->MyData.Client != clientIndex;
        },
        150.0))
        << "the level never ended: " << ::testing::PrintToString(said) << " timer " << screen->timer;
    auto tapped = [&](const std::string& name) {
        return std::count(said.begin(), said.end(), "bot: tapped " + name);
    };
    EXPECT_EQ(tapped("SprayBtn"), 1);
    EXPECT_EQ(tapped("ColorPick1"), 1);
    EXPECT_EQ(tapped("FinishBtn"), 1);
    EXPECT_GT(screen->timer, SurpriseScreen::kWorkSeconds);
    EXPECT_EQ(screen->currentColorPick, 1);
    EXPECT_EQ(data->MyData.money - balance, IdleCurrency(200));
    EXPECT_EQ(data->MyData.Client, clientIndex + 1);
}

// A rewarded skip ends a surprise level without Finish: the screen closes with the level's work
// and takes both tools with it, so neither stays over the level's end.
TEST_F(SurpriseInSalonTest, ASkippedSurpriseLevelClosesTheScreenAndItsTools) {
    Load("Surprise_Zoe");
    ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Waiting; }, 30.0));
    client->GoToChair();
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(GameManager::Instance->tool1); }, 40.0));
    Tick();
    ASSERT_TRUE(CanvasShown());
    UIManager::Instance->SkipLevel();
    ASSERT_TRUE(RunUntil([&] { return client->State() != LevelState::Working; }, 5.0));
    Tick(2);
    EXPECT_FALSE(CanvasShown());
    EXPECT_FALSE(GameManager::Instance->tool1);
    EXPECT_FALSE(GameManager::Instance->tool2);
}

// The salon's small screens are the UI manager's: the home screen's settings button opens the
// settings, and the review prompt opens as the level-complete screen opens it; the consent button
// stays hidden while no consent flow is installed.
TEST_F(SurpriseInSalonTest, TheSalonOpensItsSmallScreensThroughTheUIManager) {
    Load("Surprise_Lena");
    Tick();
    UIManager* ui = UIManager::Instance.Get();
    ASSERT_TRUE(ui->settingScreen && ui->reviewScreen && ui->popupScreen && ui->mainScreen);
    EXPECT_FALSE(ui->settingScreen->canvas->enabled());
    ASSERT_TRUE(RunUntil([ui] { return ui->mainScreen->IsCanTap; }, 10.0));
    ui->mainScreen->BtnSetting();
    EXPECT_TRUE(ui->settingScreen->canvas->enabled());
    EXPECT_FALSE(ui->settingScreen->ConsentButton->activeSelf());
    ui->reviewScreen->ShowReview();
    EXPECT_TRUE(ui->reviewScreen->canvas->enabled());
    EXPECT_FALSE(ui->reviewScreen->NoThanksBtn->activeSelf());
    // The bot closes the settings and answers the prompt with five stars: the store page is opened
    // and the prompt closes.
    content::Bot bot;
    std::vector<std::string> said;
    ASSERT_TRUE(RunUntil(
        [&] {
            bot.Step(*world);
            for (std::string& line : bot.Drain()) said.push_back(std::move(line));
            return !ui->reviewScreen->canvas->enabled();
        },
        3.0));
    EXPECT_NE(std::find(said.begin(), said.end(), "bot: tapped CloseBtn"), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), "bot: tapped Star5"), said.end());
    EXPECT_FALSE(ui->settingScreen->canvas->enabled());
    ASSERT_EQ(snip::UrlOpener::Requests().size(), 1u);
    EXPECT_EQ(snip::UrlOpener::Requests()[0].url, ReviewScreen::StoreUrl());
    ui->popupScreen->ShowPopup("Hello");
    EXPECT_TRUE(ui->popupScreen->canvas->enabled());
}

}  // namespace
}  // namespace snipwell::test
