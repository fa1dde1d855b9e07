// The level-complete meter's offer of a tool, over the real level-complete screen: it opens when
// the meter is full, a watched video unlocks the tool and makes it the one in use, and a decline
// leaves the level-complete screen as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/services/analytics_facebook.h"
#include "engine/services/analytics_recorder.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "grooming/tool_set.h"
#include "monetisation/firebase_analytics_integration.h"
#include "progression/tool_data_view.h"
#include "progression/tool_unlock_screen.h"
#include "progression/tool_unlocks.h"
#include "progression/tools_screen.h"
#include "tests/game/screens_fixture.h"

namespace snipwell::test {
namespace {

// Builds a small tools screen and an offer screen beside the level-complete screen, then follows a
// tool from the filling meter to being won or declined. SetUpOffer comes first in every test: it
// makes the objects that the other helpers read and leaves the level at its verdict. From there
// GameComplete moves the meter, the ToolUnlocks feature opens the offer, and OnReward or
// BtnNothanks ends it. The cards, the meter and the tests share the same ToolData objects, so an
// unlock made by the offer is seen through all of them. The stored level index is read through a
// fresh GameData, so it comes from the save and not from the running game.
int32_t StoredLevelIndex() {
    GameData fresh;
    fresh.LoadData();
    return fresh.MyData.Client;
}

class ToolOfferTest : public ScreensTest {
  protected:
    /// A trimmer row of four cards whose fourth is the meter's only tool, the offer screen and the
    /// feature on the world's services, over the salon at level index 0; played to the verdict.
    void SetUpOffer(bool rowHoldsTheTool = true) {
        // Only variant 0 starts unlocked. Variants 1 and 2 cost coins, while 3 has -1 and so no
        // coin price. Each has its own SAVE_KEY, so unlocking one leaves the records of the others
        // alone.
        for (int k = 0; k < 4; ++k) {
            auto d = std::make_shared<ToolData>();
            d->ToolSetName = "Trimmer";
            d->SAVE_KEY = "Tool_Trimmer_" + std::to_string(k);
            d->DefaultData.IsUnlock = k == 0;
            d->unlockCash = k == 3 ? -1 : 100;
            // The index in the sprite's name lets a test tell which variant is pictured, and the
            // 300 by 300 size is what the offer's image is later measured against.
            d->ToolSprite = {"Trimmer" + std::to_string(k), {300, 300}, ""};
            variants.push_back(d);
        }
        offered = variants[3];
        // The same pointer and not a copy, so offer->Data can be compared with offered directly.
        tools = {offered};
        // Two levels, so that finishing the one at index 0 has an index 1 to move on to.
        ClientRecipe first, second;
        first.name = "First";
        second.name = "Second";
        LoadWithScreens({first, second}, 0);
        // Facebook's events are recorded once it has initialised.
        world->GetSystem<snip::FacebookService>().Init({"app", "client"});
        AdvanceSeconds(0.2);
        world->BeginBuild();
        snip::GameObject* band = Object("TrimmerRow");
        auto* set = band->AddComponent<ToolSet>();
        set->ToolSetName = "Trimmer";
        row = set;
        // With three cards, variant 3 is still the meter's tool but no card in the row holds it,
        // which is the case of a won tool without a place.
        for (int k = 0; k < (rowHoldsTheTool ? 4 : 3); ++k) {
            snip::GameObject* card = Object("TrimmerCard" + std::to_string(k), band->transform());
            auto* view = card->AddComponent<ToolDataView>();
            view->itemNo = k;
            view->Data = variants[static_cast<size_t>(k)];
            view->SelectMark = Object("SelectMark", card->transform(), false);
            set->toolDataViews.emplace_back(view);
        }
        snip::Canvas* toolsCanvas = With<snip::Canvas>("ToolsCanvas");
        toolsCanvas->SetEnabled(false);
        auto* toolsScreen = toolsCanvas->gameObject()->AddComponent<ToolsScreen>();
        toolsScreen->canvas = toolsCanvas;
        toolsScreen->toolSets.emplace_back(set);

        snip::Canvas* canvas = With<snip::Canvas>("ToolUnlockCanvas");
        canvas->SetEnabled(false);
        snip::Transform* root = canvas->transform();
        offer = canvas->gameObject()->AddComponent<ToolUnlockScreen>();
        offer->canvas = canvas;
        offer->toolsScreen = toolsScreen;
        offer->ToolImage = With<snip::Image>("ToolImage", root);
        // A scale other than 1, so a picture that grows back to its own scale can be told from one
        // that is simply set to 1.
        offer->ToolImage->transform()->SetLocalScale({1.25f, 1.25f, 1.25f});
        offer->tToolName = With<snip::Text>("tToolName", root);
        offer->GetItBtn = Object("GetItBtn", root)->transform();
        offer->NothanksBtn = Object("NothanksBtn", root)->transform();
        for (auto* ps : {&offer->SparklePS, &offer->ConfettiPS}) {
            auto* p = With<snip::ParticleSystem>("Effect");
            // Off, so that a playing effect later shows that the offer started it.
            p->main.playOnAwake = false;
            *ps = p;
        }
        auto* feature = Object("ToolUnlocks")->AddComponent<ToolUnlocks>();
        feature->toolsScreen = toolsScreen;
        feature->toolUnlockScreen = offer;
        world->EndBuild();
        PlayToVerdict();
    }

    /// Four levels end without a claim; the fourth fills the meter and opens the offer.
    void FillTheMeter() {
        // The offer opens about a second after the level ends, which the 1.1 s wait covers. No
        // reward is claimed in between, so the balance stays at 0.
        for (int level = 1; level <= 4; ++level) {
            end->GameComplete(200);
            AdvanceSeconds(1.1);
        }
    }

    std::vector<std::string> OfferEvents() {
        std::vector<std::string> out;
        for (const snip::AnalyticsEvent& e : world->GetSystem<snip::AnalyticsRecorder>().Events()) {
            // Keeps the reward events and those with Tool_RV in their name. The whole recording is
            // searched, with no starting mark, so an extra event of these kinds at any earlier
            // point would show up too.
            if (e.name != "ad_rewarded" && e.name.find("Tool_RV") == std::string::npos) continue;
            std::string line = e.service + " " + e.name;
            for (const auto& p : e.params)
                if (p.name != "ab_test_variant") line += " " + p.name + "=" + snip::AnalyticsText(p.value);
            out.push_back(line);
        }
        return out;
    }

    ToolDataView* rowCard(size_t k) { return row->toolDataViews[k].Get(); }

    std::vector<std::shared_ptr<ToolData>> variants;
    std::shared_ptr<ToolData> offered;
    snip::Handle<ToolSet> row;
    snip::Handle<ToolUnlockScreen> offer;
};

TEST_F(ToolOfferTest, AFullMeterOpensTheOfferInPlaceOfTheLevelEnd) {
    SetUpOffer();
    ASSERT_TRUE(world->Services().Find<IToolUnlocks>()) << "the feature put itself on the services";
    for (int level = 1; level <= 3; ++level) {
        end->GameComplete(200);
        AdvanceSeconds(1.1);
        EXPECT_FALSE(offer->IsShown()) << "after level " << level;
    }
    end->GameComplete(200);
    // One second and a single frame catch the offer just as it opens, while the picture is still
    // smaller than its final 1.25.
    AdvanceSeconds(1.0);
    Tick();
    ASSERT_TRUE(offer->IsShown());
    EXPECT_FALSE(end->canvas->IsShown()) << "the level-complete screen is hidden while the offer is open";
    EXPECT_EQ(offer->Data, offered);
    EXPECT_EQ(offer->tToolName->text, "Trimmer");
    EXPECT_EQ(offer->ToolImage->sprite.name, "Trimmer3");
    EXPECT_EQ(static_cast<snip::RectTransform*>(offer->ToolImage->transform())->sizeDelta(),
              snip::Vector2(300, 300))
        << "the picture at its natural size";
    EXPECT_TRUE(offer->SparklePS->isPlaying());
    EXPECT_TRUE(offer->ConfettiPS->isPlaying());
    EXPECT_LT(offer->ToolImage->transform()->localScale().x, 1.25f) << "the picture grows in";
    // By 0.4 s the first button is at full size and the decline still at 0; after 2.0 s more, 2.4
    // s in all, the decline is there as well.
    AdvanceSeconds(0.4);
    EXPECT_FLOAT_EQ(offer->GetItBtn->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(offer->NothanksBtn->localScale().x, 0.0f) << "the decline comes 2 s later";
    AdvanceSeconds(2.0);
    EXPECT_FLOAT_EQ(offer->NothanksBtn->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(offer->ToolImage->transform()->localScale().x, 1.25f) << "grown to its own scale";
}

TEST_F(ToolOfferTest, AWatchedVideoUnlocksTheToolAndSelectsItsOwnPlaceInItsSet) {
    SetUpOffer();
    // The events expected at the end include Firebase ones, so the flag is set before the offer is
    // used.
    FireBaseAnalyticsIntegration::IsFirebaseAvailable = true;
    snip::PlayerPrefs::SetInt("Trimmer_item", 0);
    FillTheMeter();
    // Long enough for both buttons to reach full size, so the scales checked below start from 1.
    AdvanceSeconds(2.5);
    ASSERT_TRUE(offer->IsShown());

    // No video ready: the ad layer's notice, and the offer stays as it was.
    offer->BtnGetIT();
    EXPECT_TRUE(offer->IsShown());
    EXPECT_FLOAT_EQ(offer->GetItBtn->localScale().x, 1.0f);

    // Shrunk by hand, so the full size seen after OnReward(false) can only come from that call.
    offer->GetItBtn->SetLocalScale({0, 0, 0});
    offer->NothanksBtn->SetLocalScale({0, 0, 0});
    offer->OnReward(false);
    EXPECT_TRUE(offer->IsShown());
    EXPECT_FLOAT_EQ(offer->GetItBtn->localScale().x, 1.0f) << "a video not watched gives the buttons back";
    EXPECT_FLOAT_EQ(offer->NothanksBtn->localScale().x, 1.0f);
    EXPECT_FALSE(offered->MyData.IsUnlock);

    offer->OnReward(true);
    EXPECT_TRUE(offered->MyData.IsUnlock);
    // The copy keeps the SAVE_KEY but its MyData is cleared before loading. The default for this
    // variant is locked, so an unlocked result has to come from the store.
    ToolData stored = *offered;
    stored.MyData = {};
    stored.LoadData();
    EXPECT_TRUE(stored.MyData.IsUnlock) << "saved at once";
    // The fallback of -1 is no card's index, so a key that was never written cannot pass for a
    // selection.
    EXPECT_EQ(snip::PlayerPrefs::GetInt("Trimmer_item", -1), 3)
        << "the won variant's own index, not always 2";
    EXPECT_TRUE(rowCard(3)->SelectMark->activeSelf());
    EXPECT_FALSE(offer->IsShown());
    EXPECT_TRUE(end->canvas->IsShown()) << "back to the level-complete screen";
    // The order counts: the reward goes to both services first, then the level-complete event,
    // whose name and parameter differ between the two.
    EXPECT_EQ(OfferEvents(),
              (std::vector<std::string>{"firebase ad_rewarded placement=ToolUnlockScreen",
                                        "facebook ad_rewarded placement=ToolUnlockScreen",
                                        "firebase GameCompleteTool_RV Tool=Trimmer",
                                        "facebook GamecompletTool_RV GamecompletTool_RV=Trimmer"}));
    EXPECT_EQ(data->MyData.money, IdleCurrency(0)) << "the video costs nothing";
}

TEST_F(ToolOfferTest, ADeclineLeavesTheLevelEndAsItWasAndItsClaimStillPays) {
    SetUpOffer();
    // Index 1 is neither the first card nor the offered variant 3, so a reset and a wrong
    // selection would both be noticed.
    snip::PlayerPrefs::SetInt("Trimmer_item", 1);
    FillTheMeter();
    ASSERT_TRUE(offer->IsShown());
    AdvanceSeconds(2.5);
    offer->BtnNothanks();
    EXPECT_FALSE(offer->IsShown());
    EXPECT_TRUE(end->canvas->IsShown());
    EXPECT_FLOAT_EQ(Scale(end->ClaimBtn), 1.0f) << "the claims came while the offer was open";
    EXPECT_FLOAT_EQ(Scale(end->NoThanksBtn), 1.0f);
    EXPECT_FALSE(offered->MyData.IsUnlock);
    EXPECT_EQ(snip::PlayerPrefs::GetInt("Trimmer_item", -1), 1) << "the selection is untouched";
    EXPECT_FALSE(end->NextToolBase->gameObject()->activeSelf()) << "the full meter went away";
    EXPECT_EQ(data->MyData.money, IdleCurrency(0));

    // Four levels ended with 200 each, yet the claim pays 200 and not 800: only the last level's
    // reward is open. The claim also moves the stored level index from 0 to 1.
    end->BtnNoThanks();
    EXPECT_EQ(data->MyData.money, IdleCurrency(200));
    EXPECT_EQ(StoredLevelIndex(), 1);
}

TEST_F(ToolOfferTest, AWonToolThatNoRowShowsKeepsTheSelection) {
    SetUpOffer(false);
    snip::PlayerPrefs::SetInt("Trimmer_item", 1);
    FillTheMeter();
    ASSERT_TRUE(offer->IsShown());
    // The unlock belongs to the ToolData and needs no card. The selection is an index into the
    // row, here 0 to 2, and none of those is the won variant.
    offer->OnReward(true);
    EXPECT_TRUE(offered->MyData.IsUnlock);
    EXPECT_EQ(snip::PlayerPrefs::GetInt("Trimmer_item", -1), 1);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "the selection stays as it was"));
    EXPECT_TRUE(end->canvas->IsShown());

    // The meter's tools are tool variants; anything else opens nothing.
    world->Services().Get<IToolUnlocks>().ShowToolUnlockScreen(std::make_shared<MeterTool>("Stranger"));
    // The reward above closed the offer, so a screen still hidden here means the unknown tool did
    // not open it.
    EXPECT_FALSE(offer->IsShown());
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "not a tool variant"));
}

}  // namespace
}  // namespace snipwell::test
