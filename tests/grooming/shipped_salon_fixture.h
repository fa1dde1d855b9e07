#pragma once
// The shipped game in the barber scene as the game builds it, with one shipped client as the
// saved level (onboarding done): the tests play it with the world's scripted finger.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/game_content.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/client.h"
#include "game/data_asset.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/save_data.h"
#include "game/ui_manager.h"
#include "monetisation/real_ads_manager.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {

class ShippedSalonTest : public GameTest {
  protected:
    void TearDown() override {
        UIManager::ResetStatics();
        RealAdsManager::ResetStatics();
        GameTest::TearDown();
    }

    /// Installs the game, saves the shipped client `name` as the level to play and loads the
    /// barber scene until that client arrives (`client`, `clientIndex`, `data`).
    void LoadShipped(const std::string& name) {
        content::InstallGame(*world);
        data = DataAssets::Get<GameData>(GameData::kAssetName);
        clientIndex = -1;
        for (size_t k = 0; k < data->Clients.size(); ++k)
            if (data->Clients[k].name == name) clientIndex = static_cast<int32_t>(k);
        ASSERT_GE(clientIndex, 0) << name << " is not a shipped client";
        SaveData record = GameData::NewPlayerRecord();
        record.IsOnBoard = true;
        record.Client = clientIndex;
        SaveRecord(GameData().SAVE_KEY, record);
        ASSERT_TRUE(world->GetSystem<snip::SceneManager>().LoadScene(2));
        ASSERT_TRUE(
            RunUntil([] { return GameManager::Instance && GameManager::Instance->currentClient; }, 5.0));
        client = GameManager::Instance->currentClient;
        ASSERT_EQ(client->gameObject()->name.rfind(name, 0), 0u);
    }

    /// The waiting client sent to the chair, until it works on its first task.
    void SeatClient() {
        ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Waiting; }, 30.0));
        client->GoToChair();
        ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Working; }, 30.0));
        Tick();
    }

    /// A tap on the middle of a UI object.
    void Tap(snip::GameObject* g) {
        const snip::Vector2 at = static_cast<snip::RectTransform*>(g->transform())->ScreenRect().center();
        Press(at);
        Tick();
        Release(at);
        Tick(2);
    }

    std::shared_ptr<GameData> data;
    int32_t clientIndex = -1;
    snip::Handle<Client> client;
};

}  // namespace snipwell::test
