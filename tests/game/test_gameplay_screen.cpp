/*
 * Drives the gameplay HUD through levels and checks what it shows, when it shows it and what the
 * rest of the game receives from it. All tests but the last build a small level from recipes with
 * LoadHud, step the client to the chair with helpers such as ToWaiting and ToTask, then feed
 * progress, press buttons or advance the clock before reading the widgets. Changes to a client's
 * tasks go between ToWaiting and ToTask, so they are in place when the task starts. The last test
 * loads the salon scene from a saved record instead, and reaches the HUD through the static
 * managers and a simulated tap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics_recorder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/data_asset.h"
#include "game/game_complete_screen.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/firebase_remote_parameters.h"
#include "tests/game/feature_fakes.h"
#include "tests/game/hud_fixture.h"

namespace snipwell::test {
namespace {

/// A trimmer template whose tool offers the size picker.
snip::Prefab SizedTrimmer(TaskType task) {
    // The plain template is captured by value, so the returned prefab owns its copy and can be
    // built long after this function has returned. A null object from the plain builder is passed
    // on as it is, but an object that was built must carry a Tool, because that pointer is used
    // without a check.
    snip::Prefab plain = ToolTemplate("Sized trimmer", task);
    return {"Sized trimmer", [plain](snip::World& w, snip::Transform* parent) {
                snip::GameObject* g = plain.builder(w, parent);
                if (g) g->GetComponent<Tool>()->IsCanChangeSize = true;
                return g;
            }};
}

// ---- hints by level ----

struct HintCase {
    const char* name;
    // Zero-based: index 0 is the first level and index 9 the tenth.
    int32_t levelIndex;
    bool surprise;
    bool sliderHint;
    bool closerViewHint;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. With it a failed case is reported by its name rather than as raw bytes.
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface is mixed in, rather than TestWithParam, because HudTest already brings the
// ::testing::Test base and a second one would make the fixture ambiguous.
class GameplayHintsTest : public HudTest, public ::testing::WithParamInterface<HintCase> {};

// Walks one clock through all the hint windows, so each AdvanceSeconds adds to those before it and
// the running total stands beside it. Changing one step moves every later check. The sample points
// lie a little past the expected changes, which leaves room for frame steps.
TEST_P(GameplayHintsTest, HintsShowAndHideOnTime) {
    const HintCase& c = GetParam();
    LoadHud({HudRecipe({TaskType::HairCut}, Gender::Boy, c.surprise)}, c.levelIndex);
    ToWaiting();
    client->Task[0].IsNeedToRotate = true;
    ToTask();
    // The hand sweeps inside its parent, and it is the parent that is switched on and off.
    // Visibility is therefore read from the parent and movement from the hand itself.
    snip::GameObject* sliderHint = hud->SliderHandTut->transform()->parent()->gameObject();
    EXPECT_TRUE(hud->rSlider->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(hud->DummyPlaneCollider));
    // A surprise level makes no claim about the drag hint at the start, yet the check at 2.1 s
    // still requires it to be hidden.
    if (!c.surprise) {
        EXPECT_TRUE(Shown(hud->DragTut));
    }
    AdvanceSeconds(2.1);
    EXPECT_FALSE(Shown(hud->DragTut)) << "the drag hint hides after 2 s";
    AdvanceSeconds(5.2);  // 7.3 s
    EXPECT_EQ(Shown(hud->CloserViewTut), c.closerViewHint);
    AdvanceSeconds(2.0);  // 9.3 s
    EXPECT_FALSE(Shown(hud->CloserViewTut));
    EXPECT_FALSE(sliderHint->activeSelf());
    AdvanceSeconds(1.0);  // 10.3 s
    EXPECT_EQ(sliderHint->activeSelf(), c.sliderHint);
    AdvanceSeconds(0.72);  // 11.02 s: the first sweep is over
    if (c.sliderHint) {
        EXPECT_NEAR(hud->SliderHandTut->transform()->localPosition().x, 390.0f, 5.0f);
    }
    AdvanceSeconds(2.28);  // 13.3 s
    EXPECT_FALSE(sliderHint->activeSelf());
}

// The pairs of neighbouring levels pin the limits: the closer-view hint appears at index 1 but not
// at 0, and the slider hint still appears at index 9 but not at 10. Index 14 shows that a surprise
// level gets the slider hint even beyond that limit.
INSTANTIATE_TEST_SUITE_P(Levels, GameplayHintsTest,
                         ::testing::Values(HintCase{"first level", 0, false, true, false},
                                           HintCase{"second level", 1, false, true, true},
                                           HintCase{"tenth level", 9, false, true, false},
                                           HintCase{"eleventh level", 10, false, false, false},
                                           HintCase{"surprise level", 14, true, true, false}));

TEST_F(HudTest, TurningTheSliderTurnsThePivotAndHidesTheHand) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToWaiting();
    client->Task[0].IsNeedToRotate = true;
    ToTask();
    snip::GameObject* sliderHint = hud->SliderHandTut->transform()->parent()->gameObject();
    // Switched on by hand, so the test need not wait some ten seconds for the hint before checking
    // that a slider move hides it.
    sliderHint->SetActive(true);
    const float yaw = s.pivot->localEulerAngles().y;
    hud->rSlider->SetValue(0.4f);
    EXPECT_NEAR(s.pivot->localEulerAngles().y, yaw - 3.0f, 1e-3f);
    EXPECT_FALSE(sliderHint->activeSelf());
    hud->rSlider->SetValue(-0.2f);
    EXPECT_NEAR(s.pivot->localEulerAngles().y, yaw, 1e-3f);
    hud->BtnSliderUp();
    EXPECT_FLOAT_EQ(hud->rSlider->value(), 0.0f);
    EXPECT_NEAR(s.pivot->localEulerAngles().y, yaw, 1e-3f);
}

// ---- the trimmer size ----

TEST_F(HudTest, APickedSizeKeepsItsLoopLengthsWhileTheNextCutShowsTheDefaultSize) {
    LoadHud({HudRecipe({TaskType::HairCut, TaskType::BeardCut})});
    ToWaiting();
    // The tools are swapped before ToTask, so the first task already starts with a trimmer that
    // offers sizes.
    client->Task[0].tool = SizedTrimmer(TaskType::HairCut);
    client->Task[1].tool = SizedTrimmer(TaskType::BeardCut);
    ToTask();
    ASSERT_TRUE(Shown(hud->TrimmerSizePopup));
    EXPECT_EQ(hud->SelectedTrimmerSize->sprite, hud->TrimmerSizesSprites[2]);

    // The size list opens and closes by scaling its height between 0 and 1, and 0.4 s is enough
    // for either direction.
    hud->BtnTrimmerSize();
    AdvanceSeconds(0.4);
    EXPECT_NEAR(hud->TrimmerSizeSelection->localScale().y, 1.0f, 1e-5f);
    hud->BtnSelectTrimmerSize(0);
    AdvanceSeconds(0.4);
    EXPECT_NEAR(hud->TrimmerSizeSelection->localScale().y, 0.0f, 1e-5f);
    EXPECT_EQ(hud->currentTrimmerSize, 0);
    EXPECT_EQ(hud->SelectedTrimmerSize->sprite, hud->TrimmerSizesSprites[0]);
    // Exactly one button is enabled at a time, the one for the current size.
    const bool chosen[] = {true, false, false};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hud->TrimmerSizeButtons[static_cast<size_t>(i)]->enabled(), chosen[i]);
    EXPECT_EQ(s.manager->ToolLoop1, 400);
    EXPECT_EQ(s.manager->ToolLoop2, 640);
    EXPECT_EQ(s.manager->ToolLoop3, 880);

    Report(0.8f);
    EXPECT_FALSE(Shown(hud->TrimmerSizePopup)) << "the picker goes at the Next share";
    hud->BtnNext();
    Tick();
    ASSERT_EQ(client->currentTask, 1);
    EXPECT_TRUE(Shown(hud->TrimmerSizePopup));
    // The picker returns to size 2 for the new cut while the loop lengths still belong to size 0.
    // The two disagree until a size is picked again, and the checks here hold that state in place.
    EXPECT_EQ(hud->currentTrimmerSize, 2);
    EXPECT_EQ(hud->SelectedTrimmerSize->sprite, hud->TrimmerSizesSprites[2]);
    EXPECT_EQ(s.manager->ToolLoop1, 400) << "the loop lengths keep the size picked";

    // Valid sizes are 0 to 2. The log is emptied first so that the single message counted must
    // come from this call, and the refused pick has to leave both the current size and the loop
    // lengths alone.
    log.Clear();
    hud->BtnSelectTrimmerSize(3);
    EXPECT_EQ(log.Count("no size 3"), 1);
    EXPECT_EQ(hud->currentTrimmerSize, 2);
    EXPECT_EQ(s.manager->ToolLoop1, 400);
}

TEST_F(HudTest, ATrimmerThatCannotChangeSizeShowsNoPicker) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToTask();
    EXPECT_FALSE(Shown(hud->TrimmerSizePopup));
    EXPECT_TRUE(Shown(hud->SkipBtnGO));
    EXPECT_TRUE(hud->canvas->enabled());
}

// ---- the target-style prompt ----

struct PromptCase {
    const char* name;
    int32_t levelIndex;
    bool surprise;
    CutType cut;
    bool prompt;
};

void PrintTo(const PromptCase& c, std::ostream* os) {
    *os << c.name;
}

// Covers both outcomes of arriving at the chair: the task starts at once, or it is held back until
// the target picture has been accepted.
class MatchStyleTest : public HudTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(MatchStyleTest, ThePromptWaitsForOkFromTheSeventhLevel) {
    const PromptCase& c = GetParam();
    ClientRecipe recipe = HudRecipe({TaskType::HairCut}, Gender::Boy, c.surprise);
    // The cut type decides whether the prompt shows the body or the face image, so it is set
    // before the level is loaded from the recipe.
    recipe.cutType = c.cut;
    LoadHud({recipe}, c.levelIndex);
    ToWork();
    Tick();
    EXPECT_EQ(hud->t95Money->text, "200");
    EXPECT_FALSE(ui->tMoney->transform()->parent()->gameObject()->activeSelf())
        << "the balance hides at the chair";
    EXPECT_EQ(Shown(hud->MatchThisStyleGO), c.prompt);
    const bool toolMade = s.manager->CurrentTool || s.manager->tool1;  // a surprise level has two
    EXPECT_EQ(toolMade, !c.prompt) << "the task starts without a prompt";
    if (!c.prompt) {
        EXPECT_TRUE(hud->AfterImageRef->gameObject()->activeSelf());
        return;
    }
    EXPECT_FALSE(hud->AfterImageRef->gameObject()->activeSelf());
    EXPECT_EQ(Shown(hud->BodyRawImage), c.cut == CutType::Body);
    EXPECT_EQ(Shown(hud->FaceRawImage), c.cut != CutType::Body);
    // The picture starts enlarged and low on the screen, then flies to AfterImageRef and shrinks
    // to its scale. The end of the flight is compared with that reference rather than with fixed
    // numbers, so moving the reference in the layout does not break the test.
    auto* picture = static_cast<snip::RectTransform*>(hud->AfterImageGO->transform());
    EXPECT_NEAR(picture->anchoredPosition().y, -800.0f, 1e-3f);
    EXPECT_NEAR(picture->localScale().x, 2.5f, 1e-6f);
    EXPECT_TRUE(hud->canvas->enabled());

    // Set before OK is pressed, because OK starts the task and the Level_Start event counted below
    // comes from that start.
    FireBaseAnalyticsIntegration::IsFirebaseAvailable = true;
    hud->BtnOK();
    hud->BtnOK();  // a second tap while the picture flies
    EXPECT_FALSE(Shown(hud->MatchThisStyleGO));
    EXPECT_TRUE(s.manager->CurrentTool);
    AdvanceSeconds(1.1);
    EXPECT_NEAR(picture->position().x, hud->AfterImageRef->position().x, 1e-2f);
    EXPECT_NEAR(picture->localScale().x, hud->AfterImageRef->localScale().x, 1e-5f);
    EXPECT_EQ(world->GetSystem<snip::AnalyticsRecorder>().Count("firebase", "Level_Start"), 1u)
        << "one task start for two taps";
}

// Index 5 against index 6 pins the first level with a prompt. The surprise case at index 9 lies
// past that limit and still has none, so the surprise flag outranks the level index.
INSTANTIATE_TEST_SUITE_P(Levels, MatchStyleTest,
                         ::testing::Values(PromptCase{"sixth level", 5, false, CutType::Face, false},
                                           PromptCase{"seventh level", 6, false, CutType::Face, true},
                                           PromptCase{"body client", 8, false, CutType::Body, true},
                                           PromptCase{"surprise level", 9, true, CutType::Face, false}));

// ---- task starts, Next and the level's end ----

TEST_F(HudTest, EveryTaskStartSendsTheLevelStart) {
    LoadHud({HudRecipe({TaskType::HairCut, TaskType::BeardCut, TaskType::HairColor})}, 2);
    FireBaseAnalyticsIntegration::IsFirebaseAvailable = true;
    ToTask();
    snip::AnalyticsRecorder& recorder = world->GetSystem<snip::AnalyticsRecorder>();
    EXPECT_EQ(recorder.Count("firebase", "Level_Start"), 1u);
    // The two task changes happen in different ways: 0.8 is enough for Next, which is then
    // pressed, while 0.99 completes the second task with no press and needs time to move on. Each
    // way must send its own start event.
    Report(0.8f);
    hud->BtnNext();
    Report(0.99f);
    ASSERT_TRUE(RunUntil([this] { return client->currentTask == 2; }, 2.5));
    const auto starts = recorder.Find("firebase", "Level_Start");
    ASSERT_EQ(starts.size(), 3u);
    for (const snip::AnalyticsEvent* e : starts) {
        ASSERT_FALSE(e->params.empty());
        EXPECT_EQ(snip::AnalyticsText(e->params[0].value), "3") << "the level number, index + 1";
    }
}

TEST_F(HudTest, TheLastNextClosesTheHudAndAwardsTheVerdictsExperience) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    auto rating = std::make_shared<FakeRating>();
    // Installed before ToTask because the fake also has to record the rating canvas being hidden
    // on the way into the task, the first entry of the list checked below.
    world->Services().Set<ISalonRating>(rating);
    ToTask();
    // One bad report outweighs the good bar of 0.8 that follows: the award is still false, a
    // dislike.
    Report(-0.1f);  // bad bar 0.5: a dislike
    Report(0.8f);
    hud->BtnNext();
    Tick();
    EXPECT_FALSE(hud->canvas->enabled());
    EXPECT_TRUE(ui->tMoney->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(rating->awards, std::vector<bool>{false});
    EXPECT_EQ(rating->canvas, (std::vector<bool>{false, true})) << "hidden at the prompt, shown at the end";
    EXPECT_EQ(client->State(), LevelState::Finishing);
    EXPECT_FLOAT_EQ(ui->GoodProgress, 0.0f);
    EXPECT_FLOAT_EQ(ui->BadProgress, 0.0f);

    // The verdict shows the bubble and the tap to continue on the overlay.
    ASSERT_TRUE(RunUntil([this] { return Shown(hud->TTCbtnGO); }, 10.0));
    EXPECT_TRUE(Shown(ui->FailSpeechBubble));
}

TEST_F(HudTest, AGrantedSkipFillsTheBarAndEndsTheLevelTwoSecondsLater) {
    // Two tasks are needed here. With a single one, ending the task and ending the level would
    // look the same.
    LoadHud({HudRecipe({TaskType::Pimple, TaskType::HairCut})});
    auto rating = std::make_shared<FakeRating>();
    world->Services().Set<ISalonRating>(rating);
    ToTask();
    ui->SetSqueezeHintShown(true);
    // Leaves the bar low, so the full bar read after SkipLevel can come only from the skip.
    Report(0.1f);
    ui->SkipLevel();
    EXPECT_FLOAT_EQ(GoodFill(), 1.0f);
    EXPECT_TRUE(Playing(ui->ConfettiPS100));
    EXPECT_FALSE(Shown(hud->SwipePimpleTut));
    EXPECT_TRUE(TaskSequence::Instance->IsSkip);
    // The checks at 1.9 s and 2.1 s bracket the two-second delay from both sides.
    AdvanceSeconds(1.9);
    EXPECT_EQ(client->State(), LevelState::Working);
    AdvanceSeconds(0.2);
    EXPECT_EQ(client->State(), LevelState::Finishing) << "the skip ends the level, not only the task";
    EXPECT_EQ(rating->awards, std::vector<bool>{true});
}

TEST_F(HudTest, ARestartPutsTheTaskBackOnTheHud) {
    LoadHud({HudRecipe({TaskType::HairCut})});
    ToTask();
    int restarts = 0;
    // The lambda holds a reference to restarts, which is declared first and so is destroyed after
    // this connection.
    snip::ScopedConnection<> heard = GameManager::OnRestart.Subscribe([&] { ++restarts; });
    Report(0.8f);
    Report(-0.1f);
    // Brings the HUD into the state a restart must undo: both bars filled, the level failed, the
    // canvas off and the tool inactive. The checks after OnReStartGame then go through the effects
    // one by one.
    hud->LevelFail();
    hud->canvas->SetEnabled(false);
    s.manager->CurrentTool->gameObject()->SetActive(false);
    hud->OnReStartGame();
    EXPECT_FLOAT_EQ(GoodFill(), 0.0f);
    EXPECT_FLOAT_EQ(BadFill(), 0.0f);
    EXPECT_FALSE(NextShown());
    EXPECT_TRUE(hud->canvas->enabled());
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(s.manager->CurrentTool->gameObject()->activeSelf());
    EXPECT_FALSE(s.rotator->enabled());
}

struct EarnCase {
    const char* name;
    bool surprise;
    float good;
    int32_t earned;
    // The default lets the ordinary cases leave the multiplier out.
    int32_t multiplier = 2;
};

void PrintTo(const EarnCase& c, std::ostream* os) {
    *os << c.name;
}

class TapToContinueTest : public HudTest, public ::testing::WithParamInterface<EarnCase> {};

// The bar is cut to a whole percentage before it is multiplied: 0.876 gives 87, and 87 times 2 is
// 174, whereas cutting after the multiplication would give 175. A surprise level counts as 100
// whatever the bar says, so 0.2 still earns 200. The result is held between 0 and the largest
// int32_t: 100 times 21474837 is 2147483700, which is 53 too many, and 100 times -300 becomes 0.
TEST_P(TapToContinueTest, EarnsTheMultiplierTimesTheGoodBar) {
    const EarnCase& c = GetParam();
    LoadHud({HudRecipe({TaskType::HairCut}, Gender::Boy, c.surprise)});
    FirebaseRemoteParameters::EarnMultiplier = c.multiplier;
    // The UI manager's level-complete screen takes the earnings.
    world->BeginBuild();
    auto* end = Make("GameCompleteScreen")->AddComponent<GameCompleteScreen>();
    ui->gameCompleteScreen = end;
    world->EndBuild();
    ToTask();
    Report(c.good);
    hud->ShowGameCompleteScreen();
    EXPECT_TRUE(Shown(hud->TTCbtnGO));
    hud->btnTaptoContinue();
    EXPECT_FALSE(Shown(hud->TTCbtnGO));
    EXPECT_EQ(end->EMoney, c.earned) << "the screen opened with the level's earnings";
}

INSTANTIATE_TEST_SUITE_P(Levels, TapToContinueTest,
                         ::testing::Values(EarnCase{"half a bar", false, 0.5f, 100},
                                           EarnCase{"a bar truncated", false, 0.876f, 174},
                                           EarnCase{"surprise pays the full bar", true, 0.2f, 200},
                                           // Worked in 64 bits: held at the top, never wrapped or negative.
                                           EarnCase{"a multiplier past the top", true, 1.0f, 2147483647,
                                                    21474837},
                                           EarnCase{"a negative multiplier", true, 1.0f, 0, -300}));

// ---- the salon as the game builds it ----

class BarberSceneHudTest : public GameTest {
  protected:
    void TearDown() override {
        UIManager::ResetStatics();
        RealAdsManager::ResetStatics();
        GameTest::TearDown();
    }
};

TEST_F(BarberSceneHudTest, ProgressMovesTheBarsShowsNextAndCompletesIntoTheNextTask) {
    content::InstallGame(*world);
    SaveData record = GameData::NewPlayerRecord();
    record.IsOnBoard = true;
    record.Client = 13;  // a beard cut and a beard colour, past the levels without the prompt
    // The record must be saved before the scene loads, since the level is chosen from it. The
    // ASSERT checks that follow guard these assumptions and stop the test before it uses a missing
    // client or task.
    SaveRecord(GameData().SAVE_KEY, record);
    ASSERT_TRUE(world->GetSystem<snip::SceneManager>().LoadScene(2));
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance && GameManager::Instance->currentClient; }, 5.0));
    snip::Handle<Client> c = GameManager::Instance->currentClient;
    ASSERT_EQ(c->Task.size(), 2u) << "the test wants a level of two tasks";
    ASSERT_NE(c->Task[0].taskType, TaskType::Shampoo) << "a shampoo task ends itself";
    ASSERT_TRUE(RunUntil([&] { return c->State() == LevelState::Waiting; }, 30.0));
    c->GoToChair();
    ASSERT_TRUE(RunUntil([&] { return c->State() == LevelState::Working; }, 30.0));
    Tick();

    UIManager* ui = UIManager::Instance.Get();
    ASSERT_NE(ui, nullptr);
    GameplayScreen* hud = ui->gameplayScreen.Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->canvas->IsShown());
    // The prompt's OK, tapped as a player would.
    ASSERT_TRUE(hud->MatchThisStyleGO->activeInHierarchy());
    EXPECT_FALSE(GameManager::Instance->CurrentTool) << "the task waits for OK";
    snip::GameObject* ok = nullptr;
    // Looks through direct children only, so a button nested deeper in the prompt would not be
    // found and the ASSERT below would stop the test.
    for (int k = 0; k < hud->MatchThisStyleGO->transform()->childCount(); ++k)
        if (hud->MatchThisStyleGO->transform()->GetChild(k)->gameObject()->name == "BtnOK")
            ok = hud->MatchThisStyleGO->transform()->GetChild(k)->gameObject();
    ASSERT_NE(ok, nullptr);
    const snip::Vector2 at = static_cast<snip::RectTransform*>(ok->transform())->ScreenRect().center();
    // Press and release fall in different frames, with a tick between them, so the tap goes
    // through the input path instead of calling BtnOK directly.
    Press(at);
    Tick();
    Release(at);
    Tick(2);
    EXPECT_FALSE(hud->MatchThisStyleGO->activeInHierarchy());
    EXPECT_TRUE(GameManager::Instance->CurrentTool);
    EXPECT_TRUE(hud->DragTut->activeInHierarchy());
    // SetProgress takes the new total, not an increment. Next is hidden at 0.4 and shown at 0.76.
    // At 0.98 it goes away again because the task completes by itself, and the next one must begin
    // within 2.5 s.
    ui->SetProgress(0.4f);
    Tick();
    EXPECT_NEAR(hud->HappyProgressBar->fillAmount(), 0.4f, 1e-6f);
    EXPECT_FALSE(hud->NextBtnGO->activeInHierarchy());
    AdvanceSeconds(2.1);
    EXPECT_FALSE(hud->DragTut->activeInHierarchy());
    ui->SetProgress(0.76f);
    Tick();
    EXPECT_TRUE(hud->NextBtnGO->activeInHierarchy());
    ui->SetProgress(0.98f);
    Tick();
    EXPECT_FALSE(hud->NextBtnGO->activeInHierarchy());
    ASSERT_TRUE(RunUntil([&] { return c->currentTask == 1; }, 2.5));
    Tick();
    // The bar reads 1.0 although the last report was 0.98, so completion fills it up. It stays
    // full into the second task until the report of 0.1 replaces it.
    EXPECT_FLOAT_EQ(hud->HappyProgressBar->fillAmount(), 1.0f) << "the bar waits for the next report";
    ui->SetProgress(0.1f);
    Tick();
    EXPECT_NEAR(hud->HappyProgressBar->fillAmount(), 0.1f, 1e-6f);
    EXPECT_TRUE(hud->DragTut->activeInHierarchy());
}

}  // namespace
}  // namespace snipwell::test
