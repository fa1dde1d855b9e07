// The decorations in the shipped salon, bought through the decoration view with the finger: the
// tags and levels, money and XP, the tap that is not a swipe, video steps, price lists that do not
// match the models, and what a crash right after a purchase leaves on disk.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/analytics_recorder.h"
#include "engine/storage/json_utility.h"
#include "engine/tween/tweens.h"
#include "engine/ui/world_anchor.h"
#include "monetisation/firebase_remote_parameters.h"
#include "tests/progression/decor_fixture.h"

namespace snipwell::test {
namespace {

class DecorItemsTest : public DecorTest {
  protected:
    void SetUp() override {
        DecorTest::SetUp();
        // Both hints seen: the view opens with its Back button.
        snip::PlayerPrefs::SetInt("DT", 1);
        snip::PlayerPrefs::SetInt("ST", 1);
        world->Services().Set<ISalonRating>(rating);
    }
    std::shared_ptr<FakeRating> rating = std::make_shared<FakeRating>();
};

// Three models priced (500, 2000): 500 on the tag, then 2K, then no tag ever again; the balance
// that is exactly the two prices ends at zero, each step pays the rating's decoration XP with no
// wait and the model of each level replaces the last.
TEST_F(DecorItemsTest, TagsFollowTheLevelsUpToTheTop) {
    FirebaseRemoteParameters::Decor_Items_Cost = "Sofa,500,2000";
    ToHome(2500);
    OpenView();
    DecorItems* sofa = Item("Sofa");
    ASSERT_EQ(sofa->UpgradeItems.size(), 3u);
    EXPECT_TRUE(sofa->Tag->activeSelf());
    EXPECT_EQ(TagText(sofa), "500");
    EXPECT_TRUE(sofa->IsPulsing()) << "affordable";

    TapAt(TagPoint(sofa));
    EXPECT_EQ(sofa->Data->MyData.Level, 1);
    EXPECT_EQ(TagText(sofa), "2K");
    EXPECT_DOUBLE_EQ(Money(), 2000.0);
    EXPECT_TRUE(sofa->UpgradeItems[1]->activeSelf());
    EXPECT_FALSE(sofa->UpgradeItems[0]->activeSelf());
    AdvanceSeconds(1.0);  // the upgrade's bounce

    TapAt(TagPoint(sofa));
    EXPECT_EQ(sofa->Data->MyData.Level, 2);
    EXPECT_DOUBLE_EQ(Money(), 0.0);
    EXPECT_FALSE(sofa->Tag->activeSelf()) << "the top level has no tag";
    EXPECT_FALSE(sofa->gameObject()->GetComponent<snip::BoxCollider>()->enabled());
    EXPECT_TRUE(sofa->UpgradeItems[2]->activeSelf());
    EXPECT_EQ(rating->gains, (std::vector<std::pair<int32_t, int32_t>>{{30, 0}, {30, 0}}));

    // Closing and opening the view again brings no tag back.
    Screen()->BtnBack();
    Tick();
    Home()->IsCanTap = true;
    Home()->BtnDecorate();
    Tick(2);
    EXPECT_FALSE(sofa->Tag->activeSelf());
    EXPECT_EQ(sofa->Data->MyData.Level, 2);
    EXPECT_EQ(world->GetSystem<snip::AnalyticsRecorder>().Count("gameanalytics", "Decoration:Purchase:Sofa"), 2u);
}

struct BalanceCase {
    const char* what;
    double balance;
    bool bought;
    double after;
};

void PrintTo(const BalanceCase& c, std::ostream* os) {
    *os << c.what;
}

class DecorBalanceTest : public DecorItemsTest, public ::testing::WithParamInterface<BalanceCase> {};

// The sofa's first step costs 300: a balance of exactly that buys it and leaves zero; one coin less
// floats the not-enough-cash message for a second and buys nothing.
TEST_P(DecorBalanceTest, TheBalanceDecides) {
    const BalanceCase c = GetParam();
    ToHome(c.balance);
    OpenView();
    DecorItems* sofa = Item("Sofa");
    ASSERT_EQ(TagText(sofa), "300");
    TapAt(TagPoint(sofa));
    EXPECT_EQ(sofa->Data->MyData.Level, c.bought ? 1 : 0);
    EXPECT_DOUBLE_EQ(Money(), c.after);
    auto message = [this] {
        for (int k = 0; k < Screen()->canvas->transform()->childCount(); ++k)
            if (Screen()->canvas->transform()->GetChild(k)->gameObject()->name == "NotEnoughCash") return true;
        return false;
    };
    EXPECT_EQ(message(), !c.bought);
    AdvanceSeconds(1.1);
    EXPECT_FALSE(message()) << "the message goes after a second";
    EXPECT_EQ(rating->gains.size(), c.bought ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Decor, DecorBalanceTest,
                         ::testing::Values(BalanceCase{"ExactlyThePrice", 300, true, 0},
                                           BalanceCase{"OneCoinShort", 299, false, 299}),
                         [](const ::testing::TestParamInfo<BalanceCase>& p) { return std::string(p.param.what); });

struct FingerCase {
    const char* what;
    snip::Vector2 move;
    int frames;
    bool buys;
    bool turns;
};

void PrintTo(const FingerCase& c, std::ostream* os) {
    *os << c.what;
}

class DecorFingerTest : public DecorItemsTest, public ::testing::WithParamInterface<FingerCase> {};

// A press and a release on the sofa itself buy only when the finger did not move at all; any move
// is a swipe, and a swipe of more than a pixel a frame turns the decoration camera.
TEST_P(DecorFingerTest, OnlyAStillFingerBuys) {
    const FingerCase c = GetParam();
    ToHome(1000);
    OpenView();
    DecorItems* sofa = Item("Sofa");
    const float yaw = DecorCamera()->transform()->eulerAngles().y;
    Stroke(BodyPoint(sofa), c.move, c.frames);
    EXPECT_EQ(sofa->Data->MyData.Level, c.buys ? 1 : 0);
    EXPECT_DOUBLE_EQ(Money(), c.buys ? 700.0 : 1000.0);
    EXPECT_EQ(std::abs(DecorCamera()->transform()->eulerAngles().y - yaw) > 0.01f, c.turns);
}

INSTANTIATE_TEST_SUITE_P(
    Decor, DecorFingerTest,
    ::testing::Values(FingerCase{"StillFingerBuys", {0, 0}, 0, true, false},
                      FingerCase{"APixelAwayBuysNothing", {1, 0}, 1, false, false},
                      FingerCase{"AFractionOfAPixelBuysNothing", {0, 0.25f}, 1, false, false},
                      FingerCase{"ASwipeTurnsTheCamera", {120, 0}, 10, false, true}),
    [](const ::testing::TestParamInfo<FingerCase>& p) { return std::string(p.param.what); });

// A tap on the tag over the sofa's body buys one level, not one for the tag and one for the body.
TEST_F(DecorItemsTest, ATapOnTheTagIsNoTapOnTheDecorationBehindIt) {
    ToHome(5000);
    OpenView();
    DecorItems* sofa = Item("Sofa");
    // The tag's button brought over the sofa's middle: the ray from there hits the sofa too.
    auto* anchor = sofa->Tag->GetComponent<snip::WorldAnchor>();
    anchor->worldOffset = sofa->gameObject()->GetComponent<snip::BoxCollider>()->center;
    anchor->screenOffset = {0, -56};
    Tick();
    ASSERT_LT(glm::length(TagPoint(sofa) - BodyPoint(sofa)), 2.0f);
    TapAt(BodyPoint(sofa));
    EXPECT_EQ(sofa->Data->MyData.Level, 1);
    EXPECT_DOUBLE_EQ(Money(), 4700.0);
}

// The plant's second step is a video: its tag shows the video object, it pulses whatever the
// balance (a video can always be watched) but the home screen does not point at it; a tap asks for
// a video (none is ready here: nothing changes), the video's reward unlocks the level without
// money or XP and reports the rewarded video.
TEST_F(DecorItemsTest, AVideoStepNeedsTheVideoAndPaysNoXp) {
    snip::PlayerPrefs::SetString("Decor_Plant", R"({"Level":1})");
    ToHome(0);
    OpenView();
    DecorItems* plant = Item("Plant");
    ASSERT_EQ(plant->NextPrice(), -1);
    EXPECT_TRUE(plant->Tag->activeSelf());
    EXPECT_FALSE(plant->Cost->activeSelf());
    EXPECT_TRUE(plant->Free->activeSelf());
    EXPECT_TRUE(plant->IsPulsing());
    std::vector<snip::Handle<snip::Behaviour>> decorations{snip::Handle<snip::Behaviour>(plant)};
    EXPECT_FALSE(Screen()->CheckDecorUpgrades(decorations)) << "the home screen counts money steps only";

    plant->BtnTag();
    Tick();
    EXPECT_EQ(plant->Data->MyData.Level, 1);
    EXPECT_TRUE(snip::Tweens::IsTweening(UIManager::Instance->NoAdPopup.Get())) << "the no-video notice";

    plant->OnReward(false);
    EXPECT_EQ(plant->Data->MyData.Level, 1);
    plant->OnReward(true);
    EXPECT_EQ(plant->Data->MyData.Level, 2);
    EXPECT_FALSE(plant->Tag->activeSelf());
    EXPECT_DOUBLE_EQ(Money(), 0.0);
    EXPECT_TRUE(rating->gains.empty()) << "no XP for a video step";
    DecorData stored;
    stored.SAVE_KEY = "Decor_Plant";
    stored.LoadData();
    EXPECT_EQ(stored.MyData.Level, 2) << "saved at once";
    const snip::AnalyticsRecorder& events = world->GetSystem<snip::AnalyticsRecorder>();
    EXPECT_EQ(events.Count("gameanalytics", "ad_rewarded:VideoAd:decoration"), 1u);
    EXPECT_EQ(events.Count("gameanalytics", "Decoration:Purchase:Plant"), 0u);
}

// A price list shorter than the models ends the decoration at its last priced level, with a
// warning; a saved level beyond the models shows the top model. Neither shows a tag or breaks.
TEST_F(DecorItemsTest, PricesOrLevelsBeyondTheModelsStopAtTheTop) {
    snip::PlayerPrefs::SetString("Decor_Desk", R"({"Level":7})");
    ToHome(5000);
    OpenView();
    DecorItems* sofa = Item("Sofa");
    sofa->Data->BuyCost = {300};
    sofa->SetItem();
    EXPECT_EQ(TagText(sofa), "300");
    TapAt(TagPoint(sofa));
    EXPECT_EQ(sofa->Data->MyData.Level, 1);
    EXPECT_FALSE(sofa->Tag->activeSelf()) << "no price for the last model: level 1 is the top";
    EXPECT_TRUE(sofa->UpgradeItems[1]->activeSelf());
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "Decoration 'Sofa' has 1 prices for 3 models"));

    DecorItems* desk = Item("Desk");
    EXPECT_EQ(desk->Data->MyData.Level, 2);
    EXPECT_TRUE(desk->UpgradeItems[2]->activeSelf());
    EXPECT_FALSE(desk->Tag->activeSelf());
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "stored level 7 is beyond its 3 models"));
    desk->BtnTag();
    EXPECT_DOUBLE_EQ(Money(), 4700.0) << "nothing more to buy";
}

// A crash right after a purchase, from the room or from the list: the files on disk already hold
// the money spent and the level bought.
TEST_F(DecorItemsTest, AKillRightAfterAPurchaseKeepsBothRecords) {
    ToHome(1000);
    OpenView();
    TapAt(TagPoint(Item("Sofa")));
    {
        std::unique_ptr<snip::PrefsStore> disk = StoreOnDisk();
        EXPECT_EQ(disk->GetString("Decor_Sofa"), R"({"Level":1})");
        const std::optional<SaveData> record = snip::JsonUtility::FromJson<SaveData>(disk->GetString("SaveData"));
        ASSERT_TRUE(record);
        EXPECT_NEAR(record->money.RealValue(), 700.0, 1e-9);
    }
    OpenList();
    Tap(Row("Desk")->BuyBTNGO.Get());
    std::unique_ptr<snip::PrefsStore> disk = StoreOnDisk();
    EXPECT_EQ(disk->GetString("Decor_Desk"), R"({"Level":1})");
    const std::optional<SaveData> record = snip::JsonUtility::FromJson<SaveData>(disk->GetString("SaveData"));
    ASSERT_TRUE(record);
    EXPECT_NEAR(record->money.RealValue(), 100.0, 1e-9) << "the list's purchase saves the money too";
}

// A new run of the game shows the levels bought in the last one.
TEST_F(DecorItemsTest, ANewRunShowsTheModelsBought) {
    ToHome(1000);
    OpenView();
    TapAt(TagPoint(Item("Sofa")));
    RestartProcess();
    LoadShipped("Blue_Streak");
    Tick(2);
    DecorItems* sofa = Item("Sofa");
    EXPECT_EQ(sofa->Data->MyData.Level, 1);
    EXPECT_TRUE(sofa->UpgradeItems[1]->activeInHierarchy());
    EXPECT_FALSE(sofa->UpgradeItems[0]->activeInHierarchy());
}

}  // namespace
}  // namespace snipwell::test
