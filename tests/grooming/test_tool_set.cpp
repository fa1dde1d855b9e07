/*
 * Checks a row of tool cards: which card carries the selection marker, how the choice is kept in
 * PlayerPrefs, and which unlock button a card offers. MakeRow wires a ToolSet and its ToolDataView
 * cards by hand, and Marks turns the markers into a short string, so a whole row is compared at
 * once. A test that needs a stored choice sets it before building the row, then lets time pass or
 * calls SelectItem or UpdateScreen and reads the row again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "grooming/tool_set.h"
#include "monetisation/firebase_remote_parameters.h"
#include "progression/tool_data_view.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

class ToolSetTest : public GameTest {
  protected:
    /// A row of cards: (unlocked, unlockCash) per variant.
    ToolSet* MakeRow(const std::vector<std::pair<bool, int32_t>>& cards) {
        world->BeginBuild();
        snip::GameObject* row = world->CreateGameObjectWith<snip::RectTransform>("Trimmers");
        auto* set = row->AddComponent<ToolSet>();
        set->ToolSetName = "Trimmer";
        set->tName = world->CreateGameObjectWith<snip::RectTransform>("Name", row->transform())->AddComponent<snip::Text>();
        for (size_t k = 0; k < cards.size(); ++k) {
            snip::GameObject* card = world->CreateGameObjectWith<snip::RectTransform>("Card " + std::to_string(k), row->transform());
            auto* view = card->AddComponent<ToolDataView>();
            view->itemNo = static_cast<int32_t>(k);
            view->Data = std::make_shared<ToolData>();
            view->Data->ToolSetName = "Trimmer";
            view->Data->unlockCash = cards[k].second;
            view->Data->DefaultData.IsUnlock = cards[k].first;
            view->Data->SAVE_KEY = "Trimmer" + std::to_string(k);
            view->SelectMark = Make("Mark", card->transform());
            view->VideoBtn = Make("Video", card->transform());
            view->CoinBtn = Make("Coin", card->transform());
            view->tCoins = world->CreateGameObjectWith<snip::RectTransform>("Price", card->transform())
                               ->AddComponent<snip::Text>();
            // The cards go in by ascending itemNo, so a card's place in toolDataViews equals the
            // number passed to SelectItem.
            set->toolDataViews.emplace_back(view);
        }
        world->EndBuild();
        return set;
    }
    // Gives one character per card in row order, x for an active marker; three cards with the last
    // one marked read "..x".
    static std::string Marks(const ToolSet& set) {
        std::string out;
        for (const auto& v : set.toolDataViews) out += v->SelectMark->activeSelf() ? "x" : ".";
        return out;
    }
};

TEST_F(ToolSetTest, TheStoredSelectionIsMarkedTwoSecondsAfterTheRowStarts) {
    snip::PlayerPrefs::SetInt("Trimmer_item", 2);
    ToolSet* set = MakeRow({{true, 0}, {false, 50}, {false, -1}});
    Tick();
    EXPECT_EQ(set->tName->text, "Trimmer");
    EXPECT_EQ(set->currentItem, 2);
    // The two checks fall about 1.5 s and 2.05 s after the first frame, on either side of the
    // two-second delay.
    AdvanceSeconds(1.5);
    EXPECT_EQ(Marks(*set), "...") << "the cards' first redraw hid every marker";
    AdvanceSeconds(0.55);
    EXPECT_EQ(Marks(*set), "..x");

    set->SelectItem(1);
    EXPECT_EQ(Marks(*set), ".x.");
    EXPECT_EQ(snip::PlayerPrefs::GetInt("Trimmer_item", 0), 1) << "stored at once";
    set->SelectItem(-1);
    EXPECT_EQ(set->currentItem, 1) << "below 0 means the stored one";
    set->SelectItem(5);
    EXPECT_EQ(Marks(*set), "...") << "no card to mark";
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "has no card 5"));
}

// A store whose choice lies below 0 (damaged, or edited by hand) marks no card rather than
// reading in front of the first.
TEST_F(ToolSetTest, AStoredChoiceBelowZeroMarksNoCard) {
    snip::PlayerPrefs::SetInt("Trimmer_item", -3);
    ToolSet* set = MakeRow({{true, 0}, {false, 50}});
    AdvanceSeconds(2.1);
    EXPECT_EQ(Marks(*set), "..");
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "has no card -3"));
    // The delayed marking has met the stored -3 by now; UpdateScreen marks the stored choice as
    // well, so it is tried with the same value.
    set->UpdateScreen();
    EXPECT_EQ(Marks(*set), "..");
    set->SelectItem(1);
    EXPECT_EQ(Marks(*set), ".x") << "a real choice puts it right";
    EXPECT_EQ(snip::PlayerPrefs::GetInt("Trimmer_item", 0), 1);
}

TEST_F(ToolSetTest, OpeningTheScreenRedrawsEveryCardByItsLockState) {
    FirebaseRemoteParameters::ToolUnlockCost = 250;
    ToolSet* set = MakeRow({{true, 100}, {false, 0}, {false, -1}, {false, 50}});
    Tick();
    // Just one frame has passed, so the marker expected below is the work of UpdateScreen and not
    // of the delayed marking.
    set->UpdateScreen();
    struct Expect {
        bool video, coin;
    };
    // The unlocked card shows no button even with a cost of 100. Among the locked ones a cost of 0
    // shows none either, -1 offers the video and 50 offers coins.
    const Expect expected[] = {{false, false}, {false, false}, {true, false}, {false, true}};
    for (size_t k = 0; k < 4; ++k) {
        const ToolDataView& v = *set->toolDataViews[k];
        EXPECT_EQ(v.VideoBtn->activeSelf(), expected[k].video) << "card " << k;
        EXPECT_EQ(v.CoinBtn->activeSelf(), expected[k].coin) << "card " << k;
    }
    EXPECT_EQ(set->toolDataViews[3]->tCoins->text, "250") << "the remote price, not the card's 50";
    EXPECT_EQ(Marks(*set), "x...") << "the stored selection (none: 0) is marked";
}

}  // namespace
}  // namespace snipwell::test
