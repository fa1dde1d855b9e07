#pragma once
// The tool cards over the real ad facade and SDK (one mediation segment whose rewarded videos
// load at once and play for a second), a UI manager holding the balance, and a row of cards made
// as the tools screen makes them. Analytics land in the world's recorder.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/analytics_facebook.h"
#include "engine/services/analytics_recorder.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/ui_manager.h"
#include "grooming/tool_set.h"
#include "monetisation/firebase_analytics_integration.h"
#include "progression/tool_data_view.h"
#include "tests/monetisation/monetisation_fixture.h"

namespace snipwell::test {

class ToolsTest : public MonetisationTest {
  protected:
    void SetUp() override {
        MonetisationTest::SetUp();
        settings->monetizationSegmentation.resize(1);
        snip::ServiceSettings::Set("ads", "rewarded_duration", 1.0);
        FireBaseAnalyticsIntegration::IsFirebaseAvailable = true;
        DataAssets::Define<GameData>(GameData::kAssetName, [] { return GameData(); });
        world->BeginBuild();
        ui = MakeComponent<UIManager>("UIManager");
        ui->NoAdPopup = static_cast<snip::RectTransform*>(
            world->CreateGameObjectWith<snip::RectTransform>("NoAdPopup")->transform());
        ui->overlay =
            world->CreateGameObjectWith<snip::RectTransform>("Overlay")->AddComponent<snip::Canvas>();
        ui->overlay->SetEnabled(false);
        ui->tMoney = MakeComponent<snip::Text>("tMoney");
        world->EndBuild();
        data = DataAssets::Get<GameData>(GameData::kAssetName);
    }
    void TearDown() override {
        snip::PlayerPrefs::Close();
        MonetisationTest::TearDown();
    }

    /// The SDK with a rewarded video ready to show, and the game's ad facade.
    void StartAds(snip::AdPlayerBehaviour player = snip::AdPlayerBehaviour::Watch) {
        SetUnit(Qorvel::test::RewardedUnit(0), "revenue", 0.004);
        SetUnit(Qorvel::test::InterstitialUnit(0), "revenue", 0.001);
        StartSdk();
        MakeComponent<RealAdsManager>("RealAdsManager");
        // The game scene's Facebook component, which initialises Facebook for its events.
        MakeComponent<FacebookAnalyticsIntegration>("FacebookAnalyticsIntegration");
        ASSERT_TRUE(RunUntilLoaded());
        ASSERT_TRUE(
            RunUntil([this] { return world->GetSystem<snip::FacebookService>().IsInitialized(); }, 5.0));
        snip::AdPlayer p;
        p.behaviour = player;
        p.closeAfter = 0.3;
        Ads().SetPlayer(p);
    }

    /// A row "Trimmer" of cards, one per (starts unlocked, unlockCash), started and drawn.
    ToolSet* MakeRow(const std::vector<std::pair<bool, int32_t>>& cards) {
        world->BeginBuild();
        snip::GameObject* row = world->CreateGameObjectWith<snip::RectTransform>("TrimmerRow");
        auto* set = row->AddComponent<ToolSet>();
        set->ToolSetName = "Trimmer";
        for (size_t k = 0; k < cards.size(); ++k) {
            snip::GameObject* card = world->CreateGameObjectWith<snip::RectTransform>(
                "TrimmerCard" + std::to_string(k), row->transform());
            auto* view = card->AddComponent<ToolDataView>();
            view->itemNo = static_cast<int32_t>(k);
            view->Data = std::make_shared<ToolData>();
            view->Data->ToolSetName = "Trimmer";
            view->Data->unlockCash = cards[k].second;
            view->Data->DefaultData.IsUnlock = cards[k].first;
            view->Data->SAVE_KEY = "Tool_Trimmer_" + std::to_string(k);
            view->SelectMark = Make("SelectMark", card->transform());
            view->VideoBtn = Make("VideoBtn", card->transform());
            view->CoinBtn = Make("CoinBtn", card->transform());
            view->tCoins = world->CreateGameObjectWith<snip::RectTransform>("Price", card->transform())
                               ->AddComponent<snip::Text>();
            set->toolDataViews.emplace_back(view);
        }
        world->EndBuild();
        AdvanceSeconds(2.1);  // the cards' first redraw, then the row's first selection
        return set;
    }

    void SetBalance(IdleCurrency amount) { data->MyData.money = amount; }

    /// The events of the recorder as "service name param=value ...", from `mark` on.
    std::vector<std::string> EventsSince(size_t mark) {
        std::vector<std::string> out;
        const auto& events = Recorder().Events();
        for (size_t i = mark; i < events.size(); ++i) {
            const snip::AnalyticsEvent& e = events[i];
            if (e.name != "ad_rewarded" && e.name != "ToolUnlock") continue;
            std::string line = e.service + " " + e.name;
            for (const auto& p : e.params)
                if (p.name != "ab_test_variant") line += " " + p.name + "=" + snip::AnalyticsText(p.value);
            out.push_back(line);
        }
        return out;
    }

    /// The balance a new run of the game would find in the store.
    double StoredMoney() {
        const nlohmann::json record = nlohmann::json::parse(Stored(GameData().SAVE_KEY), nullptr, false);
        if (!record.is_object() || !record.contains("money")) return -1;
        return record["money"].value("Value", 0.0) * std::pow(10.0, record["money"].value("Exp", 0));
    }

    /// What a new run of the game would find in the store.
    std::string Stored(const std::string& key) {
        snip::PlayerPrefs::Close();
        return snip::PrefsStore(dataDir / "prefs.sqlite3").GetString(key, "");
    }

    snip::Handle<UIManager> ui;
    std::shared_ptr<GameData> data;
};

}  // namespace snipwell::test
