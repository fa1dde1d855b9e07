#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "content/game_content.h"
#include "engine/scene/scene_manager.h"
#include "game/gameplay_screen.h"
#include "monetisation/real_ads_manager.h"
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

class BarberSpaTest : public GameTest {
  protected:
    void TearDown() override {
        UIManager::ResetStatics();
        RealAdsManager::ResetStatics();
        GameTest::TearDown();
    }
    void Tap(snip::GameObject* g) {
        const snip::Vector2 at = static_cast<snip::RectTransform*>(g->transform())->ScreenRect().center();
        Press(at);
        Tick();
        Release(at);
        Tick(2);
    }
};

TEST_F(BarberSpaTest, TheShippedSpaDayIsPlayedToTheEndOnTheSalonsOwnPanel) {
    content::InstallGame(*world);
    const std::vector<snip::Prefab>& clients = DataAssets::Get<GameData>(GameData::kAssetName)->Clients;
    int32_t index = -1;
    for (size_t k = 0; k < clients.size(); ++k)
        if (clients[k].name == "Spa_Day") index = static_cast<int32_t>(k);
    ASSERT_GE(index, 0);
    SaveData record = GameData::NewPlayerRecord();
    record.IsOnBoard = true;
    record.Client = index;
    SaveRecord(GameData().SAVE_KEY, record);
    ASSERT_TRUE(world->GetSystem<snip::SceneManager>().LoadScene(2));
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance && GameManager::Instance->currentClient; }, 5.0));
    snip::Handle<Client> c = GameManager::Instance->currentClient;
    ASSERT_EQ(c->gameObject()->name.rfind("Spa_Day", 0), 0u);
    ASSERT_TRUE(RunUntil([&] { return c->State() == LevelState::Waiting; }, 30.0));
    c->GoToChair();
    ASSERT_TRUE(RunUntil([&] { return c->State() == LevelState::Working; }, 30.0));
    Tick();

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
            const bool hold = x < (green + red) * 0.5f;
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
    EXPECT_TRUE(RunUntil([&] { return !c || c->State() != LevelState::Working; }, 6.0));
}

}  // namespace
}  // namespace snipwell::test
