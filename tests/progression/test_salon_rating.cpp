// The salon rating: the XP arithmetic of its data asset, the panel's gain in steps of 10 (saved
// as it shows), the stars it draws, the celebrations a gain opens, and the new-star reward.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "tests/progression/rating_fixture.h"

namespace snipwell::test {
namespace {

// ---- the XP arithmetic ----

struct XpCase {
    const char* what;
    SaveSalonRating start;
    std::vector<int32_t> gains;
    int32_t xp;
    int32_t cycle;
    int32_t target;
    float stars;

    friend void PrintTo(const XpCase& c, std::ostream* os) { *os << c.what; }
};

class XpArithmeticTest : public GameTest, public ::testing::WithParamInterface<XpCase> {};

TEST_P(XpArithmeticTest, AGainFillsTheBarAndCompletesAtMostOneCycle) {
    const XpCase& c = GetParam();
    SalonRatingData d = TestRating();
    d.MyData = c.start;
    d.SetTartgetXpValue();
    for (int32_t gain : c.gains) d.UpdateXpValue(gain);
    EXPECT_EQ(d.MyData.xpValue, c.xp);
    EXPECT_EQ(d.MyData.CurrentXpCycle, c.cycle);
    EXPECT_EQ(d.CurrentXpTarget, c.target);
    EXPECT_FLOAT_EQ(d.MyData.StarValue, c.stars);
}

INSTANTIATE_TEST_SUITE_P(
    Rating, XpArithmeticTest,
    ::testing::Values(
        XpCase{"FirstTargetIsHalfAStar", {}, {100}, 0, 1, 150, 0.5f},
        XpCase{"SecondTargetIsTheFirstStar", {}, {100, 150}, 0, 2, 200, 1.0f},
        XpCase{"PartOfABarIsPartOfHalfAStar", {}, {100, 75}, 75, 1, 150, 0.75f},
        // 400 against a target of 100: one cycle, 300 carried; the next step completes the next.
        XpCase{"AnOvershootCarriesIntoTheNextCycle", {}, {400}, 300, 1, 150, 0.5f + 300.0f / 150.0f * 0.5f},
        XpCase{"TheCarryCompletesTheNextCycleAtTheNextStep",
               {},
               {400, 10},
               160,
               2,
               200,
               1.0f + 160.0f / 200.0f * 0.5f},
        XpCase{"AnXpCountAtTheTopOfTheRangeStaysThere",
               Rated(std::numeric_limits<int32_t>::max() - 5, 0),
               {10},
               std::numeric_limits<int32_t>::max() - 100,
               1,
               150,
               0.5f + static_cast<float>(std::numeric_limits<int32_t>::max() - 100) / 150.0f * 0.5f}),
    [](const auto& p) { return std::string(p.param.what); });

class RatingRecordTest : public GameTest {};

TEST_F(RatingRecordTest, AReloadedRatingRecomputesItsTargetAndStars) {
    // CurrentXpTarget is never stored, and stars that disagree with the XP are not believed.
    snip::PlayerPrefs::SetString(kRatingKey, R"({"xpValue":125,"CurrentXpCycle":3,"StarValue":4.5})");
    SalonRatingData d = TestRating();
    d.LoadData();
    EXPECT_EQ(d.CurrentXpTarget, 250);
    EXPECT_FLOAT_EQ(d.MyData.StarValue, 1.75f);
    EXPECT_EQ(d.WholeStars(), 1);

    // A damaged record with a negative XP and cycle starts the bar from 0, never divides by it.
    snip::PlayerPrefs::SetString(kRatingKey, R"({"xpValue":-40,"CurrentXpCycle":-2,"StarValue":-1})");
    d.LoadData();
    EXPECT_EQ(d.MyData.xpValue, 0);
    EXPECT_EQ(d.MyData.CurrentXpCycle, 0);
    EXPECT_EQ(d.CurrentXpTarget, 100);
    EXPECT_FLOAT_EQ(d.MyData.StarValue, 0.0f);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "negative XP"));
}

// ---- the panel ----

class SalonRatingTest : public RatingTest {};

TEST_F(SalonRatingTest, AGainWaitsThenCountsUpInStepsOfTenSavingEachStep) {
    Build();
    panel->UpdateXpValue(25, 1);
    EXPECT_EQ(panel->taddValue->text, "+25 XP");
    // Three steps of 10, 0.1 s apart, after the wait: 25 becomes 30.
    const std::vector<std::pair<double, int32_t>> timeline = {{0.95, 0},  {1.05, 0},  {1.11, 10},
                                                              {1.21, 20}, {1.31, 30}, {2.0, 30}};
    double at = 0.0;
    for (const auto& [t, xp] : timeline) {
        AdvanceSeconds(t - at);
        at = t;
        EXPECT_EQ(Rating().MyData.xpValue, xp) << "at " << t << " s";
        EXPECT_EQ(StoredRating().xpValue, xp) << "the store at " << t << " s";
    }
    EXPECT_EQ(panel->tXpValue->text, "30/<color=\"white\" > 100");
    EXPECT_FLOAT_EQ(panel->Progress->fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(panel->Stars[0]->fillAmount(), 0.15f);
}

TEST_F(SalonRatingTest, AGameClosedDuringAGainKeepsEveryStepAlreadyShown) {
    Build();
    panel->UpdateXpValue(50, 0);
    AdvanceSeconds(0.25);
    ASSERT_EQ(Rating().MyData.xpValue, 20);
    // The process ends here: no more frames run, and the next run reads the store.
    RestartProcess();
    SalonRatingData next = TestRating();
    next.LoadData();
    EXPECT_EQ(next.MyData.xpValue, 20);
    EXPECT_FLOAT_EQ(next.MyData.StarValue, 0.1f);
}

TEST_F(SalonRatingTest, HidingThePanelDuringAGainDoesNotEndIt) {
    // The level-complete screen hides the panel while the level's XP may still be counting.
    Build();
    panel->AwardLevelXp(true);
    AdvanceSeconds(2.15);
    panel->SetCanvasShown(false);
    AdvanceSeconds(1.0);
    EXPECT_FALSE(Shown(panel->canvas));
    EXPECT_EQ(Rating().MyData.xpValue, 50);
    EXPECT_EQ(StoredRating().xpValue, 50);
}

TEST_F(SalonRatingTest, AHalfStarOpensTheApronOfferAndAWholeStarTheCelebrationOnly) {
    Build();
    panel->UpdateXpValue(100, 2);
    AdvanceSeconds(3.5);
    EXPECT_EQ(Rating().CurrentXpTarget, 150);
    EXPECT_FLOAT_EQ(Rating().MyData.StarValue, 0.5f);
    EXPECT_TRUE(Shown(aprons->canvas)) << "the half star offers an apron";
    EXPECT_FALSE(Shown(stars->canvas));
    EXPECT_EQ(aprons->ApronImage->sprite.name, "ApronPicture1");
    EXPECT_TRUE(log.Contains(snip::LogLevel::Info, "half Star"));
    aprons->BtnNoThanks();

    panel->UpdateXpValue(150, 0);
    AdvanceSeconds(2.0);
    EXPECT_FLOAT_EQ(Rating().MyData.StarValue, 1.0f);
    EXPECT_TRUE(Shown(stars->canvas)) << "the first star is celebrated";
    EXPECT_EQ(stars->tStar->text, "1");
    EXPECT_FALSE(Shown(aprons->canvas)) << "and no apron is offered with it";
    EXPECT_TRUE(log.Contains(snip::LogLevel::Info, "New Star"));
    stars->BtnNoThanks();

    // A gain that crosses a half star and a star shows only the star it ends on.
    panel->UpdateXpValue(200 + 250, 0);
    AdvanceSeconds(5.0);
    EXPECT_EQ(Rating().MyData.CurrentXpCycle, 4);
    EXPECT_TRUE(Shown(stars->canvas));
    EXPECT_EQ(stars->tStar->text, "2");
    EXPECT_FALSE(Shown(aprons->canvas));
}

TEST_F(SalonRatingTest, ARestartCelebratesNothingAlreadyEarned) {
    SaveRating(Rated(0, 2, 1.0f));
    Build();
    EXPECT_EQ(panel->lastSt, 1);
    EXPECT_EQ(panel->curCycle, 2);
    panel->CheckStartComplete();
    EXPECT_FALSE(Shown(stars->canvas));
    EXPECT_FALSE(Shown(aprons->canvas));
}

TEST_F(SalonRatingTest, StarsFillInHalvesAndThePanelHidesOnceEveryStarIsFull) {
    // 2.25 stars: cycle 4 with half its bar (300 XP needed, 150 there).
    SaveRating(Rated(150, 4));
    Build();
    for (int i = 3; i < 5; ++i) panel->Stars[static_cast<size_t>(i)]->SetFillAmount(0.7f);
    panel->SetUI();
    const std::vector<float> fills = {1.0f, 1.0f, 0.25f, 0.7f, 0.7f};
    for (size_t i = 0; i < fills.size(); ++i)
        EXPECT_FLOAT_EQ(panel->Stars[i]->fillAmount(), fills[i]) << "star " << i;
    EXPECT_TRUE(Shown(panel->canvas));

    // Five whole stars: the panel hides on every redraw, and a screen showing it again does not
    // bring it back.
    Rating().MyData = Rated(0, 10);
    Rating().SetTartgetXpValue();
    Rating().UpdateXpValue(0);
    panel->SetUI();
    EXPECT_FALSE(Shown(panel->canvas));
    panel->SetCanvasShown(true);
    EXPECT_FALSE(Shown(panel->canvas));
}

TEST_F(SalonRatingTest, TheXpKeyIsADevelopmentShortcutOnly) {
    Build();
    panel->DevShortcut = false;
    world->Scripted().PressKey(snip::Key::S);
    AdvanceSeconds(5.0);
    EXPECT_EQ(Rating().MyData.xpValue, 0) << "a player's build hands out no XP for a key";
    EXPECT_EQ(Rating().MyData.CurrentXpCycle, 0);

    panel->DevShortcut = true;
    world->Scripted().PressKey(snip::Key::S);
    AdvanceSeconds(5.0);
    // 300 XP from 0: bars of 100 and 150, then 50 of the third.
    EXPECT_EQ(Rating().MyData.CurrentXpCycle, 2);
    EXPECT_EQ(Rating().MyData.xpValue, 50);
}

TEST_F(SalonRatingTest, TheLevelsAndTheDecorationsXpComeFromTheRating) {
    Build();
    EXPECT_EQ(panel->LevelXp(true), 50);
    EXPECT_EQ(panel->LevelXp(false), 20);
    EXPECT_EQ(panel->DecorXp(), 30);
    EXPECT_EQ(world->Services().Find<ISalonRating>(), static_cast<ISalonRating*>(panel.Get()));
    // A decoration's XP comes with no wait.
    panel->UpdateXpValue(panel->DecorXp(), 0);
    AdvanceSeconds(0.35);
    EXPECT_EQ(Rating().MyData.xpValue, 30);
    panel->UpdateXpValue(0, 0);
    panel->UpdateXpValue(-20, 0);
    AdvanceSeconds(1.0);
    EXPECT_EQ(Rating().MyData.xpValue, 30) << "nothing or less is no gain";
    world->DestroyImmediate(panel->gameObject());
    EXPECT_EQ(world->Services().Find<ISalonRating>(), nullptr);
}

// ---- the new-star celebration ----

TEST_F(SalonRatingTest, TheStarsVideoPaysOnceAndTheRewardIsSaved) {
    Build();
    stars->ShowStarScreen(2);
    EXPECT_TRUE(Shown(stars->canvas));
    EXPECT_EQ(stars->tStar->text, "2");
    EXPECT_TRUE(Shown(stars->ClaimBtn));
    EXPECT_FALSE(Shown(stars->NoThanksBtn));
    AdvanceSeconds(2.05);
    EXPECT_TRUE(Shown(stars->NoThanksBtn)) << "no thanks after 2 s";

    stars->OnReward(false);
    EXPECT_TRUE(Shown(stars->ClaimBtn));
    EXPECT_TRUE(Shown(stars->NoThanksBtn));
    EXPECT_EQ(ui->Data->MyData.money, IdleCurrency(0));

    stars->OnReward(true);
    stars->OnReward(true);
    EXPECT_EQ(ui->Data->MyData.money, IdleCurrency(1500)) << "one reward per opened screen";
    EXPECT_FALSE(Shown(stars->ClaimBtn));
    EXPECT_FALSE(Shown(stars->NoThanksBtn));
    RestartProcess();
    GameData stored;
    stored.LoadData();
    EXPECT_EQ(stored.MyData.money, IdleCurrency(1500)) << "the reward is in the store at once";
    AdvanceSeconds(1.05);
    EXPECT_FALSE(Shown(stars->canvas));
}

TEST_F(SalonRatingTest, NoThanksClosesTheCelebrationWithoutPaying) {
    Build();
    stars->ShowStarScreen(1);
    AdvanceSeconds(2.05);
    stars->BtnNoThanks();
    EXPECT_FALSE(Shown(stars->canvas));
    EXPECT_EQ(ui->Data->MyData.money, IdleCurrency(0));
}

}  // namespace
}  // namespace snipwell::test
