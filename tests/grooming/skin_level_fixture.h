#pragma once
// A level of the game's own content (a client template dressed by content/clients) played in the
// test salon. The tool templates of the content carry no head yet, so the tests give the tool its
// working volume and head (tweezers, pimple head) and play its part of the finger; everything else
// (the task props, the components on them, the level's moments) is the game's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/clients/client_templates.h"
#include "game/save_data.h"
#include "tests/grooming/skin_fixture.h"

namespace snipwell::test {

/// The recording screens, with the UI manager's part of the last pimple (progress 1 two seconds
/// later), which these levels need to end.
class PlayScreens : public RecordingScreens {
  public:
    void PimpleDone() override {
        RecordingScreens::PimpleDone();
        if (UIManager* ui = UIManager::Instance.Get()) ui->PimpleDone();
    }
};

class SkinLevelTest : public SkinTest {
  protected:
    /// Loads the one client `clientJson` (a client record of content/data/clients.json) and brings
    /// it to work on its first task.
    void Play(const std::string& clientJson) {
        std::filesystem::create_directories(dataDir);
        const std::filesystem::path file = dataDir / "clients.json";
        std::ofstream(file) << "{\"clients\": [" << clientJson << "]}";
        std::vector<snip::Prefab> prefabs = content::ReadClientTemplates(file, "clients.json");
        ASSERT_EQ(prefabs.size(), 1u);
        DataAssets::Define<GameData>(GameData::kAssetName, [prefabs] {
            GameData d;
            d.Clients = prefabs;
            return d;
        });
        SaveData record = GameData::NewPlayerRecord();
        record.IsOnBoard = true;
        SaveRecord(GameData().SAVE_KEY, record);
        s = BuildClientSalon(*world, false);
        s.screens = s.sequence->gameObject()->AddComponent<PlayScreens>();
        for (int k = 0; k < 200 && !s.manager->currentClient; ++k) Tick();
        ASSERT_TRUE(s.manager->currentClient) << "the client was never loaded";
        client = s.manager->currentClient;
        Tick();
        AddManagers();
        if (beforeWork) beforeWork();
        ToWork();
    }

    /// Runs once the salon stands, before the client goes to the chair.
    std::function<void()> beforeWork;

    /// The level has left its work: the last task completed and Next ran by itself.
    bool Finished(double seconds = 6.0) {
        return RunUntil([this] { return !client || client->State() != LevelState::Working; }, seconds);
    }
};

}  // namespace snipwell::test
