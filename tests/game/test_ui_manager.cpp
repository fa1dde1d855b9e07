/*
 * Plays levels through the HUD fixture and checks how reported work drives the bars, faces, emoji,
 * Next button, confetti, verdict and speech bubbles, along with money and small notices. A test
 * builds its level from recipes with LoadHud, usually brings the client to its task with ToTask,
 * and then sends shares through Report, positive for good work and negative for bad. Earlier
 * reports leave state behind, such as used emoji entries and confetti flags, so their order within
 * a test matters. Delayed effects are reached by advancing the world's time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/player_prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/data_asset.h"
#include "monetisation/firebase_remote_parameters.h"
#include "tests/game/hud_fixture.h"

namespace snipwell::test {
namespace {

// ---- the mood bars ----

struct BarsCase {
    // Printed with a failure and not used to build the test's name, since the suite below passes
    // no name generator; that is why it may hold spaces.
    const char* name;
    // Sent in this order within one task; the bars are compared only after the last one.
    std::vector<float> reports;
    float good;
    // Five times the size of the last negative share, so -0.2 already fills the bar; a later
    // report of zero empties it.
    float bad;
};

void PrintTo(const BarsCase& c, std::ostream* os) {
    *os << c.name;
}

class UIManagerBarsTest : public HudTest, public ::testing::WithParamInterface<BarsCase> {};

TEST_P(UIManagerBarsTest, GoodAndBadSharesFillTheirBars) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToTask();
    for (float p : GetParam().reports) Report(p);
    // A tolerance is needed because the fills come out of float arithmetic, such as 0.06 times 5
    // for an expected 0.3.
    EXPECT_NEAR(GoodFill(), GetParam().good, 1e-5f);
    EXPECT_NEAR(BadFill(), GetParam().bad, 1e-5f);
}

// In the third case -0.06 gives a bad bar of 0.3, and the 0.4 after it moves only the good bar. In
// the fifth, -0.1 gives 0.5 and the zero report clears it while the good bar stays at 0.3. A share
// of 1.7 is held at 1, and 0.985 shows as full because completion comes at 0.98.
INSTANTIATE_TEST_SUITE_P(
    Reports, UIManagerBarsTest,
    ::testing::Values(BarsCase{"a bad fifth fills the bad bar", {-0.2f}, 0.0f, 1.0f},
                      BarsCase{"bad fills five times as fast", {-0.05f}, 0.0f, 0.25f},
                      BarsCase{"good keeps the bad bar", {-0.06f, 0.4f}, 0.4f, 0.3f},
                      BarsCase{"bad keeps the good bar", {0.5f, -0.1f}, 0.5f, 0.5f},
                      BarsCase{"a zero report is no bad work", {0.3f, -0.1f, 0.0f}, 0.3f, 0.0f},
                      BarsCase{"good beyond 1 is a full bar", {0.6f, 1.7f}, 1.0f, 0.0f},
                      BarsCase{"at the auto-complete share the bar is full", {0.985f}, 1.0f, 0.0f}));

TEST_F(HudTest, GoodProgressShowsTheHappyFaceAndItsEffectOnlyWhileItGrows) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToTask();
    EXPECT_FALSE(hud->HappySmile->enabled());
    Report(0.1f);
    EXPECT_TRUE(hud->HappySmile->enabled());
    EXPECT_TRUE(Playing(ui->HappyPS));
    // Stopped by hand, so that the check after the next report can tell whether that report
    // started it again.
    ui->HappyPS->Stop();
    Report(0.1f);  // no growth
    EXPECT_FALSE(Playing(ui->HappyPS));
    EXPECT_FLOAT_EQ(ui->lastHProg, 0.1f);
    Report(-0.04f);
    // lastProg keeps the size of the bad share without its sign while BadProgress keeps the sign;
    // the good share of 0.1 is left alone by bad work.
    EXPECT_FLOAT_EQ(ui->lastProg, 0.04f);
    EXPECT_FLOAT_EQ(ui->BadProgress, -0.04f);
    EXPECT_FLOAT_EQ(ui->GoodProgress, 0.1f);
}

TEST_F(HudTest, NotANumberIsRefusedAndChangesNothing) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToTask();
    Report(0.4f);
    // Cleared so that the count below covers the refused report alone.
    log.Clear();
    // NaN is neither above, below nor equal to any number, so comparisons cannot sort it into good
    // or bad work; it has to be refused by a check of its own.
    Report(std::nanf(""));
    EXPECT_NEAR(GoodFill(), 0.4f, 1e-6f);
    EXPECT_EQ(log.Count("not a number"), 1);
}

// ---- the two moments ----

TEST_F(HudTest, NextShowsAtItsShareWithSmallConfettiOnceAndHidesBelowIt) {
    LoadHud({HudRecipe({TaskType::HairCut, TaskType::BeardCut})});
    ToTask();
    // 0.74 and 0.75 lie on either side of the share at which Next appears.
    Report(0.74f);
    EXPECT_FALSE(NextShown());
    Report(0.75f);
    EXPECT_TRUE(NextShown());
    EXPECT_TRUE(Playing(ui->ConfettiPS));
    EXPECT_FALSE(Playing(ui->ConfettiPS100));
    EXPECT_TRUE(TaskSequence::Instance->IsConfetti75);
    Report(0.5f);
    EXPECT_FALSE(NextShown());
    // With the effect stopped, a second burst at 0.8 would be seen; the button returns, but
    // IsConfetti75 is already set for this task.
    ui->ConfettiPS->Stop();
    Report(0.8f);
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(Playing(ui->ConfettiPS)) << "the Next moment happens once per task";
}

TEST_F(HudTest, AJumpPastNextFiresOnlyTheCompletionAndTheNextTaskStarts) {
    LoadHud({HudRecipe({TaskType::HairCut, TaskType::BeardCut})});
    ToTask();
    Report(0.3f);
    // Goes from 0.3 over 0.75 to the completion share in one report, so the Next moment is left
    // out altogether and its flag stays unset.
    Report(0.98f);
    EXPECT_FALSE(Playing(ui->ConfettiPS));
    EXPECT_TRUE(Playing(ui->ConfettiPS100));
    EXPECT_FALSE(TaskSequence::Instance->IsConfetti75);
    EXPECT_TRUE(TaskSequence::Instance->IsConfetti100);
    EXPECT_FALSE(NextShown());
    EXPECT_FLOAT_EQ(GoodFill(), 1.0f);
    EXPECT_TRUE(snip::Tweens::IsTweening(ui->MoneyIcon100.Get())) << "the coin pulses";

    // The automatic Next 2 s later starts task 1 with a fresh state.
    ASSERT_TRUE(RunUntil([this] { return client->currentTask == 1; }, 2.5));
    // Progress and the confetti flag belong to a task, not to the level, so both must be back at
    // their start before task 1 takes its first report.
    EXPECT_FLOAT_EQ(ui->GoodProgress, 0.0f);
    EXPECT_FALSE(TaskSequence::Instance->IsConfetti100);
    EXPECT_TRUE(s.manager->CurrentTool) << "the next task's tool";
    EXPECT_TRUE(Shown(hud->DragTut));
    Report(0.2f);
    EXPECT_NEAR(GoodFill(), 0.2f, 1e-6f);
}

TEST_F(HudTest, OnAShampooTaskCompletionLeavesNextToTheShampoo) {
    LoadHud({HudRecipe({TaskType::Shampoo, TaskType::HairCut})});
    ToTask();
    EXPECT_TRUE(Shown(hud->RubTut));
    // A leftover fill is put in first, so the zero read afterwards proves that showing the bar
    // resets it.
    ui->ShampooBarProgress->SetFillAmount(0.6f);
    ui->ShowShampooBar();
    EXPECT_FLOAT_EQ(ui->ShampooBarProgress->fillAmount(), 0.0f);
    EXPECT_TRUE(ui->ShampooBarProgress->transform()->parent()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Shown(ui->ShampooNextBtn)) << "the shampoo shows its own Next";
    Report(0.98f);
    // Longer than the 2 s after which other tasks move on by themselves, so a pending automatic
    // Next would have fired by now.
    AdvanceSeconds(3.0);
    EXPECT_EQ(client->currentTask, 0) << "98 % does not press Next on a shampoo task";
    ui->ShampooFinish();
    Tick();
    EXPECT_EQ(client->currentTask, 1);
    EXPECT_FLOAT_EQ(GoodFill(), 0.0f);
}

// A wash that ends the level leaves the good bar full, so that the level pays as finished (the
// pay is read from the bar at tap to continue); one with a task after it empties the bar above.
TEST_F(HudTest, AShampooThatEndsTheLevelKeepsTheFullBarItIsPaidFrom) {
    LoadHud({HudRecipe({TaskType::Shampoo})});
    ToTask();
    ui->SetProgress(1.0f);
    ui->ShampooFinish();
    Tick();
    EXPECT_FLOAT_EQ(GoodFill(), 1.0f);
    // The bar's image and the stored progress part here: the image stays at 1 for the pay while
    // the value behind it goes to 0.
    EXPECT_FLOAT_EQ(ui->GoodProgress, 0.0f) << "the task's own state is reset as after any task";
}

TEST_F(HudTest, AWaxTaskHandsOverToTheStripAtTheNextShare) {
    LoadHud({HudRecipe({TaskType::Wax, TaskType::HairCut})});
    ToTask();
    // Made active first, so that its hiding at the Next share can be observed.
    hud->rSlider->gameObject()->SetActive(true);
    Report(0.76f);
    EXPECT_FALSE(NextShown());
    EXPECT_FALSE(hud->rSlider->gameObject()->activeSelf());
    EXPECT_FALSE(s.manager->CurrentTool->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(hud->SwipeWaxTut));
    // Slightly more than the one-second delay, which leaves room for whole frames.
    AdvanceSeconds(1.05);
    EXPECT_TRUE(Shown(hud->SwipeWaxTut)) << "the swipe hint 1 s later";
    // The strip's end: the hint goes and the task completes.
    ui->WaxDone();
    Tick();
    EXPECT_FALSE(Shown(hud->SwipeWaxTut));
    EXPECT_TRUE(TaskSequence::Instance->IsConfetti100);
}

// ---- verdict and speech ----

TEST_F(HudTest, ABadBarAboveTheFailShareIsADislikeWhileTheBubbleStillSmiles) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToTask();
    // The client's face with the bubble: blend shape 0 smiles, 1 looks sad; an expression leaves
    // a trace of 10 on its shape.
    auto faceAfterExpression = [&](int shape) {
        // Meant to be called right after a bubble is shown: it first checks that an expression has
        // begun, then waits for its end, since the weight is read as the trace left behind.
        EXPECT_TRUE(client->IsExpressionRunning) << "the bubble starts an expression";
        EXPECT_TRUE(RunUntil([&] { return !client->IsExpressionRunning; }));
        return client->faceSkin->GetBlendShapeWeight(shape);
    };
    Report(-0.07f);  // bad bar 0.35: above the remote 30 %, below the bubble's fixed 0.4
    EXPECT_NEAR(BadFill(), 0.35f, 1e-5f);
    EXPECT_FALSE(ui->IsSucess());
    // An expression still running from before would satisfy the check in faceAfterExpression even
    // if the bubble started none.
    ASSERT_TRUE(RunUntil([&] { return !client->IsExpressionRunning; }));
    ui->ShowSpeechBubble();
    EXPECT_TRUE(Shown(ui->SucessSpeechBubble));
    EXPECT_FALSE(Shown(ui->FailSpeechBubble));
    // Which line is spoken is left open: any entry of the list will do, and an empty list is
    // passed over.
    const std::vector<std::string>& lines = ui->Data->SucessTexts;
    if (!lines.empty()) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), ui->tSucess->text), lines.end());
    }
    EXPECT_EQ(faceAfterExpression(0), 10.0f) << "a smile";

    Report(-0.09f);  // 0.45: a fail bubble too
    ASSERT_TRUE(RunUntil([&] { return !client->IsExpressionRunning; }));
    // Takes down the first bubble, so that what shows next comes from the new verdict.
    ui->HideSpeechBubbles();
    ui->ShowSpeechBubble();
    EXPECT_TRUE(Shown(ui->FailSpeechBubble));
    EXPECT_EQ(faceAfterExpression(1), 10.0f) << "a sad face";
}

TEST_F(HudTest, TheFailShareIsTheRemoteOne) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToTask();
    // Given in whole percent and compared with the bad bar's fill, not with the raw share: -0.09
    // fills 0.45 and is still liked, -0.11 fills 0.55 and is not.
    FirebaseRemoteParameters::Fail_Percentage = 50;
    Report(-0.09f);
    EXPECT_TRUE(ui->IsSucess());
    Report(-0.11f);
    EXPECT_FALSE(ui->IsSucess());
}

TEST_F(HudTest, SpeechWithoutLinesStaysEmptyWithAWarning) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToTask();
    ui->Data->SucessTexts.clear();
    log.Clear();
    ui->ShowSpeechBubble();
    EXPECT_TRUE(Shown(ui->SucessSpeechBubble));
    EXPECT_EQ(ui->tSucess->text, "");
    EXPECT_EQ(log.Count("SucessTexts"), 1);
}

TEST_F(HudTest, TheSurpriseCounterRunsLikedLikedThenADislikedBubble) {
    LoadHud({HudRecipe({TaskType::HairCut}, Gender::Boy, true)});
    ToTask();
    // What one surprise level should show, in the order it is read: the verdict before the bubble,
    // the bubble itself, and the verdict after it.
    struct Level {
        bool likedBefore;
        bool failBubble;
        bool likedAfter;
    };
    // The XP award and the client's gesture read the counter before the bubble; the end screen after.
    const Level expected[] = {
        {true, false, true}, {true, false, true}, {true, true, false}, {true, false, true}};
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE("surprise level " + std::to_string(level + 1));
        // On an ordinary level this would fill the bad bar and be a dislike.
        Report(-0.2f);  // the bad bar does not matter on a surprise level
        EXPECT_EQ(ui->IsSucess(), expected[level].likedBefore);
        ui->HideSpeechBubbles();
        ui->ShowSpeechBubble();
        EXPECT_EQ(Shown(ui->FailSpeechBubble), expected[level].failBubble);
        EXPECT_EQ(Shown(ui->SucessSpeechBubble), !expected[level].failBubble);
        EXPECT_EQ(ui->IsSucess(), expected[level].likedAfter);
        // Moves on from this level, so the next pass starts with the counter as this one left it.
        ui->NextClient();
    }
    // The fourth level is liked again and the counter stands at 1, so the cycle has begun anew
    // after the disliked third level.
    EXPECT_EQ(ui->GCount, 1);
}

// ---- emoji ----

TEST_F(HudTest, EachShareShowsItsEmojiOnceFromTheBoysSet) {
    LoadHud({HudRecipe({TaskType::HairCut, TaskType::BeardCut})});
    ToTask();
    Report(0.25f);
    EXPECT_TRUE(hud->IsEmojiRunning);
    EXPECT_EQ(hud->iEmoji->sprite, hud->Positive25);
    EXPECT_EQ(hud->tEmojiText->text, hud->Positive25.name);
    // The pop-up is at full size 0.5 s after the report and closed again by 1.7 s, which frees it
    // for another emoji.
    AdvanceSeconds(0.5);
    EXPECT_NEAR(hud->EmojiTrans->localScale().x, 1.0f, 1e-4f);
    AdvanceSeconds(1.2);
    EXPECT_FALSE(hud->IsEmojiRunning);
    EXPECT_NEAR(hud->EmojiTrans->localScale().x, 0.0f, 1e-4f);
    // The 25 entry is taken out when its emoji shows, which is what keeps the same share from
    // showing it twice.
    EXPECT_EQ(ui->PositivePerList, (std::vector<int32_t>{50, 75}));

    // The lists are never refilled within the scene: the next task's 25 % shows nothing.
    Report(0.98f);
    ASSERT_TRUE(RunUntil([this] { return client->currentTask == 1; }, 2.5));
    Report(0.25f);
    EXPECT_FALSE(hud->IsEmojiRunning);
    // Bad shares have a list of their own, untouched by the good reports, so 5 is still there to
    // be used.
    Report(-0.05f);
    EXPECT_EQ(hud->iEmoji->sprite, hud->Nagative5);
    EXPECT_EQ(ui->NagativePerList, (std::vector<int32_t>{15, 25}));
}

TEST_F(HudTest, GirlsAndKidsSeeTheSecondSetAndAShowingEmojiBlocksTheNext) {
    LoadHud({HudRecipe({TaskType::HairCut}, Gender::Girl)});
    ToTask();
    Report(-0.15f);
    EXPECT_EQ(hud->GiEmoji->sprite, hud->GNagative15);
    // -0.15 took 15 and this takes 25, although nothing new appears. The entry 5 stays, because a
    // share uses up its own entry and not the smaller ones it has passed.
    Report(-0.25f);  // while the first one shows: nothing, but the entry is used
    EXPECT_EQ(hud->GiEmoji->sprite, hud->GNagative15);
    EXPECT_EQ(ui->NagativePerList, (std::vector<int32_t>{5}));
    EXPECT_NEAR(hud->EmojiTrans->localScale().x, 0.0f, 1e-6f) << "the boys' pop-up stays closed";
}

// ---- money and small screens ----

TEST_F(HudTest, MoneyIsAddedAndShownButNotSaved) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToWaiting();
    EXPECT_EQ(ui->tMoney->text, "0");
    ui->UpdateMoney(250);
    // IdleCurrency(1.5, 3) is 1.5 thousand; with the 250 before it that makes 1750, shown as
    // "1.75K", and taking off 750 leaves "1K".
    ui->UpdateMoney(IdleCurrency(1.5, 3));
    EXPECT_EQ(ui->tMoney->text, "1.75K");
    ui->UpdateMoney(-750);
    EXPECT_EQ(ui->tMoney->text, "1K");
    // Read back from storage, where the starting amount must still stand although the label
    // already shows 1K.
    const SaveData stored = LoadRecord(ui->Data->SAVE_KEY, GameData::NewPlayerRecord());
    EXPECT_EQ(stored.money, IdleCurrency(0)) << "a money update waits for the next save";
}

TEST_F(HudTest, NoVideoForTheSkipSlidesTheNoticeInAndOut) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    world->CreateGameObject("Ads")->AddComponent<RealAdsManager>();
    ToTask();
    // 1500 is the notice's resting height; it slides down to 1000 to be seen and returns after its
    // stay.
    EXPECT_FLOAT_EQ(ui->NoAdPopup->localPosition().y, 1500.0f);
    hud->BtnSkipLevel();
    AdvanceSeconds(0.6);
    EXPECT_NEAR(ui->NoAdPopup->localPosition().y, 1000.0f, 1e-3f);
    EXPECT_TRUE(ui->overlay->enabled());
    AdvanceSeconds(2.6);
    EXPECT_NEAR(ui->NoAdPopup->localPosition().y, 1500.0f, 1e-3f);
    EXPECT_TRUE(Shown(hud->SkipBtnGO)) << "no skip without a video";
    // The refused skip must leave the level where it was, with the client still on its first task.
    EXPECT_EQ(client->currentTask, 0);
}

TEST_F(HudTest, TheWrongMoveEffectRunsOnceAtATimeAndPutsTheCameraBack) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToTask();
    // Taken before the effect starts, as the pose to which the camera has to return.
    const snip::Quaternion rest = s.mainCam->localRotation();
    ui->ShowWrongEffect();
    Tick();
    EXPECT_TRUE(Shown(ui->OutlineRed));
    ui->ShowWrongEffect();  // ignored
    AdvanceSeconds(0.7);
    EXPECT_FALSE(Shown(ui->OutlineRed));
    EXPECT_LT(snip::math::Angle(s.mainCam->localRotation(), rest), 1e-3f);
    // The effect counts as running for some seconds after the outline has gone and the camera is
    // back; the flag falls only during the longer wait below.
    EXPECT_TRUE(ui->IsEffectRunning);
    AdvanceSeconds(5.1);
    EXPECT_FALSE(ui->IsEffectRunning);
}

}  // namespace
}  // namespace snipwell::test
