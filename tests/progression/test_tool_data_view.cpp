// The tool card: selecting, buying with coins at the remote price, unlocking by a rewarded video,
// and what each saves and reports.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "monetisation/firebase_remote_parameters.h"
#include "tests/progression/tools_fixture.h"

namespace snipwell::test {
namespace {

using Lines = std::vector<std::string>;

// Taps one card of a freshly built row and compares what the tap leaves behind: the balance, the
// card's marks and buttons, the PlayerPrefs selection, the recorded events and the stored records.
// Each test runs StartAds, MakeRow and SetBalance before BtnSelectTool, so the card is drawn and a
// video is ready when the tap comes. The two parameterised suites share that path, one varying the
// balance of a coin card, the other the price and the viewer's behaviour on a card without one.
TEST_F(ToolsTest, ACoinCardChargesTheRemotePriceWhateverItsOwnNumber) {
    StartAds();
    ToolSet* row = MakeRow({{true, 0}, {false, 50}});
    ToolDataView& card = *row->toolDataViews[1];
    EXPECT_TRUE(card.CoinBtn->activeSelf());
    EXPECT_FALSE(card.VideoBtn->activeSelf());
    EXPECT_EQ(card.tCoins->text, "100") << "the remote price by default, not the card's 50";

    // 250 less the remote 100 leaves 150; charging the card's own 50 would leave 200, so the
    // result tells which price was used.
    SetBalance(250);
    // Taken after the setup, so events recorded while the ads start and the row is drawn stay out
    // of the comparison.
    const size_t mark = Recorder().Events().size();
    card.BtnSelectTool();
    EXPECT_EQ(data->MyData.money, IdleCurrency(150));
    EXPECT_EQ(ui->tMoney->text, "150") << "through the UI manager, so the balance shows it";
    EXPECT_TRUE(card.Data->MyData.IsUnlock);
    EXPECT_FALSE(card.CoinBtn->activeSelf()) << "redrawn as unlocked";
    EXPECT_TRUE(card.SelectMark->activeSelf());
    EXPECT_FALSE(row->toolDataViews[0]->SelectMark->activeSelf());
    EXPECT_EQ(snip::PlayerPrefs::GetInt("Trimmer_item", 0), 1);
    EXPECT_EQ(Ads().CurrentAd(), nullptr) << "no video for a purchase";
    // The purchase also counts as a rewarded video at the publisher's Facebook, as it always has.
    EXPECT_EQ(EventsSince(mark),
              (Lines{"firebase ToolUnlock tool=Trimmer", "facebook ToolUnlock Tool=Trimmer",
                     "facebook ad_rewarded placement=ToolUnlockScreen"}));
    // Stored closes PlayerPrefs and opens the file anew, so this sees what was written and not
    // what is held in memory.
    EXPECT_EQ(Stored("Tool_Trimmer_1"), "{\"IsUnlock\":true}");
    EXPECT_EQ(StoredMoney(), 150.0) << "the money spent is saved with the tool";
}

struct Balance {
    const char* name;
    IdleCurrency before;
    bool buys;
    IdleCurrency after;

    friend void PrintTo(const Balance& b, std::ostream* os) { *os << b.name; }
};

// WithParamInterface adds only the parameter, because ToolsTest already brings the gtest base
// class.
class ToolBalanceTest : public ToolsTest, public ::testing::WithParamInterface<Balance> {};

TEST_P(ToolBalanceTest, TheBalanceAgainstThePrice) {
    const Balance c = GetParam();
    StartAds();
    // The 1 only marks a coin card. A balance of 99 would cover it but not the remote 100, so a
    // card charging its own number fails the first case.
    ToolSet* row = MakeRow({{true, 0}, {false, 1}});
    ToolDataView& card = *row->toolDataViews[1];
    SetBalance(c.before);
    card.BtnSelectTool();
    EXPECT_EQ(card.Data->MyData.IsUnlock, c.buys);
    // Compared exactly, so a tiny remainder left by rounding would fail the cases that expect
    // zero.
    EXPECT_EQ(data->MyData.money, c.after);
    EXPECT_TRUE(data->MyData.money.Value >= 0.0) << "never below zero";
    EXPECT_EQ(snip::PlayerPrefs::GetInt("Trimmer_item", 0), c.buys ? 1 : 0);
    EXPECT_EQ(Ads().CurrentAd(), nullptr) << "a coin card never asks for a video, even when short";
    EXPECT_EQ(Stored("Tool_Trimmer_1").empty(), !c.buys) << "nothing is saved for a tap that buys nothing";
    if (c.buys) {
        // The stored balance is rebuilt as Value times a power of ten, hence a comparison that
        // allows for the last bits.
        EXPECT_DOUBLE_EQ(StoredMoney(), c.after.RealValue());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Card, ToolBalanceTest,
    ::testing::Values(
        Balance{"OneShortBuysNothing", IdleCurrency(99), false, IdleCurrency(99)},
        Balance{"ExactlyThePriceLeavesZero", IdleCurrency(100), true, IdleCurrency(0)},
        // As a save of an older build may hold it: the number itself, exponent 0.
        Balance{"ThePriceInItsSmallFormLeavesZero", IdleCurrency(100.0, 0), true, IdleCurrency(0)},
        // What two earlier purchases leave of 300: the sum's rounding below 100.
        Balance{"ThePriceAsSumsLeaveItLeavesZero", IdleCurrency(300) - IdleCurrency(100) - IdleCurrency(100),
                true, IdleCurrency(0)},
        Balance{"ALargeBalance", IdleCurrency(1.5, 12), true, IdleCurrency(1.5, 12) - IdleCurrency(100)}),
    [](const auto& p) { return std::string(p.param.name); });

// An unlockCash of 0 or -1 both mean no coin price; they differ in whether the video button is
// shown.
struct VideoCard {
    const char* name;
    int32_t unlockCash;
    snip::AdPlayerBehaviour player;
    bool unlocks;

    friend void PrintTo(const VideoCard& v, std::ostream* os) { *os << v.name; }
};

class ToolVideoTest : public ToolsTest, public ::testing::WithParamInterface<VideoCard> {};

// A locked card without a coin price asks for a rewarded video; watched to its end, the variant is
// the player's and the one in use; closed early, nothing changes.
TEST_P(ToolVideoTest, ALockedCardWithoutAPriceUnlocksByItsVideo) {
    const VideoCard c = GetParam();
    StartAds(c.player);
    ToolSet* row = MakeRow({{true, 0}, {false, c.unlockCash}});
    ToolDataView& card = *row->toolDataViews[1];
    EXPECT_FALSE(card.CoinBtn->activeSelf());
    EXPECT_EQ(card.VideoBtn->activeSelf(), c.unlockCash < 0) << "a card with 0 shows no button at all";

    // 500 would cover the price of 100, so an unchanged balance shows that coins were not taken
    // although they were there.
    SetBalance(500);
    const size_t mark = Recorder().Events().size();
    card.BtnSelectTool();
    // Has to stop the test here: with no ad open, the wait below would succeed at once and prove
    // nothing.
    ASSERT_NE(Ads().CurrentAd(), nullptr) << "the tap asked for a video";
    EXPECT_FALSE(card.Data->MyData.IsUnlock) << "nothing before the video ends";
    ASSERT_TRUE(RunUntil([this] { return Ads().CurrentAd() == nullptr; }, 10.0));
    // Leaves time for the video's outcome to reach the card after the ad has gone.
    AdvanceSeconds(0.5);

    EXPECT_EQ(card.Data->MyData.IsUnlock, c.unlocks);
    EXPECT_EQ(card.SelectMark->activeSelf(), c.unlocks);
    EXPECT_EQ(snip::PlayerPrefs::GetInt("Trimmer_item", 0), c.unlocks ? 1 : 0);
    EXPECT_EQ(data->MyData.money, IdleCurrency(500)) << "a video costs no coins";
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    // Unlike a coin purchase, the video is expected to give Firebase events alone, the reward
    // before the unlock.
    EXPECT_EQ(EventsSince(mark), c.unlocks ? (Lines{"firebase ad_rewarded placement=ToolUnlockScreen",
                                                    "firebase ToolUnlock tool=Trimmer"})
                                           : Lines{});
    EXPECT_EQ(Stored("Tool_Trimmer_1"), c.unlocks ? "{\"IsUnlock\":true}" : "");
}

INSTANTIATE_TEST_SUITE_P(Card, ToolVideoTest,
                         ::testing::Values(VideoCard{"NoButton", 0, snip::AdPlayerBehaviour::Watch, true},
                                           VideoCard{"VideoButton", -1, snip::AdPlayerBehaviour::Watch, true},
                                           VideoCard{"ClosedEarly", -1, snip::AdPlayerBehaviour::CloseEarly,
                                                     false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace snipwell::test
