/*
 * Plays spa levels to their end, first through the skin-level fixture's PlaySpa helper and then in
 * the shipped salon with a scripted finger. The salon test takes the controller from the panel
 * that the game itself shows, and steers the needle by reading the bars every frame, as they move
 * during play. Success is read from the panel hiding, the progress and the client's state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "content/game_content.h"
#include "engine/scene/scene_manager.h"
#include "game/gameplay_screen.h"
#include "monetisation/real_ads_manager.h"
#include "tests/grooming/shipped_salon_fixture.h"
#include "tests/grooming/skin_level_fixture.h"

namespace snipwell::test {
namespace {

TEST_F(SkinLevelTest, TheSpaIsPlayedByPulsingTheNeedleIntoTheGreen) {
    Play("Spa_Day");
    PlaySpa();
    EXPECT_TRUE(Finished());
}

TEST_F(SkinLevelTest, BrowsThenAMaskThatShowsOnlyWhileTheSpaRuns) {
    Play("Brow_Spa");
    EXPECT_FALSE(client->DirtHair->activeInHierarchy()) << "the mask waits for its task";
    PlayPluck();
    ASSERT_TRUE(TaskDone());
    AtTask(TaskType::Spa);
    PlaySpa();
    EXPECT_TRUE(Finished());
}

}  // namespace
}  // namespace snipwell::test

// ---- the salon as the game builds it ----

namespace snipwell::test {
namespace {

using BarberSpaTest = ShippedSalonTest;

TEST_F(BarberSpaTest, TheShippedSpaDayIsPlayedToTheEndOnTheSalonsOwnPanel) {
    LoadShipped("Spa_Day");
    // A fatal assertion inside a helper returns from that helper alone, so the test has to stop
    // itself before it uses a half-built salon.
    if (HasFatalFailure()) return;
    SeatClient();
    if (HasFatalFailure()) return;

    GameplayScreen* hud = UIManager::Instance->gameplayScreen.Get();
    ASSERT_NE(hud, nullptr);
    snip::GameObject* panel = GameManager::Instance->spaController.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(hud->SpaController.Get(), panel) << "the gameplay screen and the game manager share the panel";
    if (hud->MatchThisStyleGO->activeInHierarchy())
        for (int k = 0; k < hud->MatchThisStyleGO->transform()->childCount(); ++k)
            if (snip::GameObject* g = hud->MatchThisStyleGO->transform()->GetChild(k)->gameObject();
                g->name == "BtnOK")
                Tap(g);
    ASSERT_TRUE(RunUntil([&] { return panel->activeSelf(); }, 3.0)) << "the spa panel never showed";
    SpaToolController* spa = panel->GetComponent<SpaToolController>();
    ASSERT_NE(spa, nullptr);

    // The player's finger, on the open client away from the HUD's buttons.
    const snip::Vector2 finger{540, 1100};
    bool held = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const float x = spa->Arrow->anchoredPosition().x;
            const float green = (1.0f - spa->GreenBar->fillAmount()) * SpaToolController::kTravel;
            const float red = (1.0f - spa->RedBar->fillAmount()) * SpaToolController::kTravel;
            // The aim is the middle of green: with fills 0.5 and 0.2 the edges are 350 and 560, so
            // the finger holds below 455 and lets go from there on.
            const bool hold = x < (green + red) * 0.5f;
            // Press and Release go out on a change alone, so one hold spans many frames and the
            // needle can build up speed.
            if (hold && !held) Press(finger);
            if (!hold && held) Release(finger);
            held = hold;
            Tick();
            return !panel->activeSelf();
        },
        120.0))
        << "progress stalled at " << spa->progress;
    if (held) Release(finger);
    EXPECT_GE(UIManager::Instance->GoodProgress, 1.0f);
    // The client may be gone by then, so the handle is tested before its state.
    EXPECT_TRUE(RunUntil([&] { return !client || client->State() != LevelState::Working; }, 6.0));
}

}  // namespace
}  // namespace snipwell::test
