/*
 * Plays levels in a salon with recording screens and checks the client's state, animator triggers,
 * poses and props, often to the exact frame. A level runs through Arriving, Waiting, GoingToChair,
 * Working, Finishing, Verdict and Leaving; the parameterised suites vary the client's recipe along
 * that path, while the single cases cover several tasks, skips, calls made in the wrong state and
 * task cameras. Cases act through the client, the task sequence and the recorded Next button, then
 * read back what the screens and the log noted. Time is counted in frames, so a deadline is often
 * checked one frame early and again on the frame itself. A departed client or companion is
 * recognised by its handle turning false.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/sounds/sound_manager_prefab.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/services/haptics.h"
#include "game/client.h"
#include "game/kid_female.h"
#include "game/task_sequence.h"
#include "grooming/hair_color.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "progression/aprons.h"
#include "tests/game/client_checks.h"
#include "tests/game/client_fixture.h"

namespace snipwell::test {
namespace {

using snip::GameObject;
using snip::Handle;
using snip::LogLevel;
using snip::Vector3;

// ---- the level's timeline ----

struct TimelineCase {
    const char* what;
    ClientRecipe recipe;
    double popupAt;       // after the client starts
    double matchStyleAt;  // after GoToChair
    double verdictAt;     // after LevelComplete
    double gestureAt;     // after LevelComplete
    // The body's full trigger list up to the popup, compared in order, so an extra or missing
    // trigger fails as well as a wrong one.
    std::vector<std::string> arrivalTriggers;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name with it; without
// it a failure would show the struct's raw bytes.
void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.what;
}

class ClientTimelineTest : public ClientTest, public ::testing::WithParamInterface<TimelineCase> {};

// Follows one single-task client from the door to its replacement. The times in the case are
// seconds from different starting points, so each is compared as a difference between two recorded
// frames.
TEST_P(ClientTimelineTest, WalksInWaitsWorksAndWalksOutOnTime) {
    const TimelineCase& c = GetParam();
    Load({c.recipe});
    snip::Animator* body = client->anim.Get();
    const bool kid = c.recipe.gender == Gender::Kid;

    // Walk-in: at the door on the first frame, the salon's mirrors away, the finger orbit off.
    EXPECT_EQ(TriggerFrame(body, "walk"), startFrame);
    ExpectNear(client->transform()->position(), kDoorAt);
    EXPECT_FALSE(s.oldMirror->activeSelf());
    EXPECT_FALSE(s.newMirror->activeSelf());
    EXPECT_FALSE(s.lookAt->enabled());
    EXPECT_EQ(client->State(), LevelState::Arriving);

    ToWaiting();
    // Measured from the frame the client started. The kid's popup comes half a second after the
    // adult's (3.5 s against 3.0 s), the body client's a second before it (2.0 s).
    EXPECT_EQ(SinceStart(s.screens->FrameOf("ShowTaskPopup")), Frames(c.popupAt));
    EXPECT_EQ(s.screens->popupText, c.recipe.taskText);
    EXPECT_EQ(Triggers(body), c.arrivalTriggers);
    EXPECT_EQ(SinceStart(TriggerFrame(body, "idle")), Frames(1.0));
    EXPECT_TRUE(s.mainCam->gameObject()->activeSelf());
    AdvanceSeconds(1.0);  // the last moves settle
    // A kid ends in line with the chair but raised to 0.45 and at its own depth, so the chair
    // position used for the others does not apply.
    if (kid) {
        ExpectNear(client->transform()->position(), {kChairAt.x, 0.45f, 1.4f});
    } else {
        ExpectNear(client->transform()->position(), kChairAt);
        EXPECT_NEAR(client->transform()->localScale().x, kChairScale, 1e-5f);
    }
    ExpectRotation(client->transform()->rotation(), {0, 180, 0});
    EXPECT_EQ(s.oldChair->activeSelf(), c.recipe.cutType == CutType::Face) << "no chair for body work";

    // To the chair: task 0 starts with the match-style prompt, and its tool comes.
    const int64_t chairFrame = world->FrameCount();
    // The frame is noted just before this call, so the delay to the prompt counts from the
    // request: 0.5 s for the adult face client, 1.5 s for the body client and the kid.
    client->GoToChair();
    EXPECT_EQ(client->State(), LevelState::GoingToChair);
    ASSERT_TRUE(RunUntil([&] { return s.screens->Count("ShowMatchStyle") == 1; }));
    EXPECT_EQ(s.screens->FrameOf("ShowMatchStyle") - chairFrame, Frames(c.matchStyleAt));
    EXPECT_EQ(client->State(), LevelState::Working);
    ASSERT_TRUE(s.manager->CurrentTool);
    EXPECT_EQ(s.manager->CurrentTool->gameObject()->name, "Tool 0");
    EXPECT_EQ(s.screens->Count("Fade in"), 1);

    // The one task completes itself; Next comes by itself 2 s later and finishes the level.
    const int64_t completeFrame = world->FrameCount();
    // One report takes the task straight past the Next threshold to completion. From here nobody
    // presses anything: the level has to end through the automatic Next.
    Progress(0.98f);
    ASSERT_TRUE(RunUntil([&] { return s.screens->Count("LevelFinished") == 1; }));
    const int64_t levelComplete = s.screens->FrameOf("LevelFinished");
    EXPECT_EQ(levelComplete - completeFrame, 2 * kFramesPerSecond);
    EXPECT_EQ(client->State(), LevelState::Finishing);
    ASSERT_TRUE(RunUntil([&] { return s.screens->Count("ShowGameCompleteScreen") == 1; }));
    EXPECT_EQ(s.screens->FrameOf("IsSucess") - levelComplete, Frames(c.verdictAt));
    // A kid does not act its own verdict; the companion's animator does. For the other clients the
    // gesture is looked for on the body's animator.
    const snip::Animator* actor = kid ? client->KF->Female.Get() : body;
    // For the kid this is later than the verdict above, 4.0 s against 2.5 s after the level is
    // complete: the companion walks back in during the 1.5 s between. For the other two cases both
    // moments fall together.
    EXPECT_EQ(TriggerFrame(actor, "like") - levelComplete, Frames(c.gestureAt));
    EXPECT_EQ(s.screens->FrameOf("ShowSpeechBubble"), TriggerFrame(actor, "like"));
    EXPECT_EQ(s.screens->Count("Fade out"), 1);
    EXPECT_EQ(client->State(), LevelState::Verdict);
    if (c.recipe.cutType == CutType::Face) {
        EXPECT_EQ(TriggerFrame(body, "stand") - levelComplete, Frames(1.5));
    } else {
        // A frame of -1 means that the trigger was not fired at all.
        EXPECT_EQ(TriggerFrame(body, "stand"), -1) << "a body client never sat down";
    }

    // Walk-out after the payout; the next client 1 s later.
    Handle<Client> leaving = client;
    // Taken before the walk-out begins, because the halfway check below needs the starting point.
    const Vector3 from = client->transform()->position();
    // The walk-in has already fired this trigger, so the count before the call is the baseline and
    // exactly one more is expected.
    const int walks = static_cast<int>(body->CallsOf(snip::AnimatorCall::Kind::SetTrigger, "walk").size());
    client->GoToNextClient();
    EXPECT_EQ(client->State(), LevelState::Leaving);
    EXPECT_EQ(static_cast<int>(body->CallsOf(snip::AnimatorCall::Kind::SetTrigger, "walk").size()),
              walks + 1);
    EXPECT_EQ(s.screens->Count("HideSpeechBubbles"), 1);
    Tick(kFramesPerSecond / 2);
    ExpectRotation(client->transform()->rotation(), {0, 90, 0});
    ExpectNear(client->transform()->position(), (from + kWayOutAt) * 0.5f);  // a linear walk
    // Half a second has passed; this stops one frame short of the full second, where the old
    // client must still be the current one. The single Tick after it lands on the deadline.
    Tick(kFramesPerSecond / 2 - 1);
    EXPECT_EQ(s.manager->currentClient, leaving) << "the next client came early";
    Tick();
    ASSERT_TRUE(s.manager->currentClient);
    EXPECT_NE(s.manager->currentClient, leaving);
    EXPECT_FALSE(leaving) << "the client that left is destroyed";
}

// The body case has a second "idle" where the others have "sit", since it is not seated. Its
// verdict also comes 1.5 s after the level is complete, against 2.5 s for the other two.
INSTANTIATE_TEST_SUITE_P(
    Client, ClientTimelineTest,
    ::testing::Values(
        TimelineCase{"FaceAdult", Recipe("Face adult"), 3.0, 0.5, 2.5, 2.5, {"walk", "idle", "sit"}},
        TimelineCase{"Body",
                     Recipe("Body", Gender::Girl, CutType::Body),
                     2.0,
                     1.5,
                     1.5,
                     1.5,
                     {"walk", "idle", "idle"}},
        TimelineCase{"Kid", Recipe("Kid", Gender::Kid), 3.5, 1.5, 2.5, 4.0, {"walk", "idle", "sit"}}),
    [](const ::testing::TestParamInfo<TimelineCase>& p) { return std::string(p.param.what); });

// ---- thresholds and the kinds of task ----

struct ThresholdCase {
    const char* what;
    TaskType type;
    // Shares of the task's progress from 0 to 1, handed to the recipe as its Next and completion
    // thresholds.
    float next = 0.75f;
    float complete = 0.98f;
    // Whether a completed task presses Next by itself after two seconds. It is false for shampoo,
    // where the task stays open after completion.
    bool autoNext = true;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << c.what;
}

class TaskThresholdTest : public ClientTest, public ::testing::WithParamInterface<ThresholdCase> {};

// Reports progress in rising steps: just below the Next threshold, on it, just past it, on the
// completion threshold and at full. Each moment must come on its own threshold and must not come
// again for the reports that follow.
TEST_P(TaskThresholdTest, NextShowsThenTheTaskCompletesItselfAndMovesOn) {
    const ThresholdCase& c = GetParam();
    ClientRecipe recipe = Recipe("One task");
    recipe.tasks = {c.type};
    recipe.nextBtnProgress = c.next;
    recipe.autoCompletePer = c.complete;
    Load({recipe});
    ToWork();
    RecordingScreens& screens = *s.screens;
    // Stays empty for the spa task, which is why the later tool checks are guarded. For the other
    // types a missing tool fails the case at once.
    Handle<Tool> tool = s.manager->CurrentTool;
    if (c.type == TaskType::Spa) {
        EXPECT_TRUE(s.spa->activeSelf()) << "the spa panel stands in for a tool";
    } else {
        ASSERT_TRUE(tool);
    }

    // Just under the threshold: 0.70 with the usual 0.75, and 0.45 in the lowered case. Neither
    // the flag nor the recorded moment may have appeared.
    Progress(c.next - 0.05f);
    EXPECT_FALSE(screens.nextShown);
    EXPECT_EQ(screens.Count("NextBtnProgress"), 0);

    // Exactly the threshold, which already counts as reached.
    Progress(c.next);
    EXPECT_EQ(screens.Count("NextBtnProgress"), 1);
    // Counts how often Next was shown, whereas `nextShown` tells whether it is up now. Wax needs
    // both: Next is shown once and then hidden again, leaving a count of 1 and the flag false.
    EXPECT_EQ(screens.Count("Next shown"), 1);
    if (c.type == TaskType::Wax) {
        // The player peels the strip first: Next and the spreading tool are taken away again.
        EXPECT_FALSE(screens.nextShown);
        EXPECT_FALSE(tool->gameObject()->activeSelf());
        EXPECT_FALSE(client->Outline->activeSelf());
        EXPECT_FALSE(client->WaxMesh->activeSelf());
        EXPECT_TRUE(client->OutSideWaxMesh->gameObject()->activeSelf());
        EXPECT_TRUE(client->RedMesh->activeSelf());
    } else {
        EXPECT_TRUE(screens.nextShown);
        if (tool) {
            EXPECT_TRUE(tool->gameObject()->activeSelf());
        }
    }
    // The spa swaps the two hair objects when it reaches the Next threshold, before the task is
    // complete; for the other types the dirty hair stays.
    EXPECT_EQ(client->SetHair->activeSelf(), c.type == TaskType::Spa);
    EXPECT_EQ(client->DirtHair->activeSelf(), c.type != TaskType::Spa);

    Progress(c.next + 0.01f);
    EXPECT_EQ(screens.Count("NextBtnProgress"), 1) << "once per task";

    // Completion takes Next off the screen and puts the tool away. The tool is merely hidden here;
    // it is destroyed when Next comes.
    Progress(c.complete);
    EXPECT_EQ(screens.Count("AutoCompletePer"), 1);
    EXPECT_FALSE(screens.nextShown);
    if (tool) {
        EXPECT_FALSE(tool->gameObject()->activeSelf());
    }
    EXPECT_FALSE(client->Task[0].ExtraSMesh->enabled()) << "the work area hides";
    const auto* presentation = client->gameObject()->GetComponent<RecordingPresentation>();
    // Only a hair colour task asks for the recolouring; a beard colour task does not.
    EXPECT_EQ(presentation->recolourings, c.type == TaskType::HairColor ? 1 : 0);
    Progress(1.0f);
    EXPECT_EQ(screens.Count("AutoCompletePer"), 1) << "once per task";

    if (c.autoNext) {
        // Two frames have already gone by in the two reports since completion. Two seconds less
        // three frames brings the count to one frame short of two seconds, so Next must still be
        // missing; the single Tick that follows makes it exactly two seconds.
        Tick(2 * kFramesPerSecond - 3);
        EXPECT_EQ(screens.Count("BtnNext"), 0);
        Tick();
        EXPECT_EQ(screens.Count("BtnNext"), 1);
        EXPECT_EQ(client->State(), LevelState::Finishing) << "a one-task client ends on its first Next";
        EXPECT_FALSE(s.manager->CurrentTool) << "Next destroys the tool";
    } else {
        // Ten seconds is well past the two after which the other types move on, so a Next that
        // still came by itself would be seen.
        AdvanceSeconds(10.0);
        EXPECT_EQ(screens.Count("BtnNext"), 0) << "the shampoo tool finishes its task itself";
        EXPECT_EQ(client->State(), LevelState::Working);
    }
}

// The last case keeps the hair cut but lowers both thresholds to 0.5 and 0.9, which shows that the
// recipe's numbers are used and not fixed ones.
INSTANTIATE_TEST_SUITE_P(Client, TaskThresholdTest,
                         ::testing::Values(ThresholdCase{"HairCut", TaskType::HairCut},
                                           ThresholdCase{"BeardCut", TaskType::BeardCut},
                                           ThresholdCase{"HairColor", TaskType::HairColor},
                                           ThresholdCase{"BeardColor", TaskType::BeardColor},
                                           ThresholdCase{"Shampoo", TaskType::Shampoo, 0.75f, 0.98f, false},
                                           ThresholdCase{"Wax", TaskType::Wax},
                                           ThresholdCase{"Spa", TaskType::Spa},
                                           ThresholdCase{"LoweredThresholds", TaskType::HairCut, 0.5f, 0.9f}),
                         [](const ::testing::TestParamInfo<ThresholdCase>& p) {
                             return std::string(p.param.what);
                         });

TEST_F(ClientTest, NextMovesThroughTheTasksAndAJumpPastNextSkipsItsMoment) {
    ClientRecipe recipe = Recipe("Three tasks");
    recipe.tasks = {TaskType::HairCut, TaskType::Wax, TaskType::BeardCut};
    Load({recipe});
    ToWork();
    RecordingScreens& screens = *s.screens;
    EXPECT_TRUE(client->RedMesh->activeSelf()) << "a later wax task readies its red skin when it starts";

    // The first report already past Next: only the completion moment.
    Progress(0.99f);
    // 0.99 lies beyond both thresholds, and the higher one wins: a jump over the Next range gives
    // the completion moment alone.
    EXPECT_EQ(screens.Count("NextBtnProgress"), 0);
    EXPECT_EQ(screens.Count("AutoCompletePer"), 1);
    // The player presses Next before the automatic one: that one must not end the next task too.
    screens.BtnNext();
    Tick();
    EXPECT_EQ(client->currentTask, 1);
    // StartGame is recorded once for each task that starts, so two calls mean that the second task
    // has begun and the first was not started again.
    EXPECT_EQ(screens.Count("StartGame"), 2);
    EXPECT_FALSE(client->Task[0].Task->activeSelf());
    EXPECT_TRUE(client->Task[1].Task->activeSelf());
    ASSERT_TRUE(s.manager->CurrentTool);
    EXPECT_EQ(s.manager->CurrentTool->gameObject()->name, "Tool 1");
    // Starting the wax task readies its red skin: hidden, opaque, on the renderer's own material.
    EXPECT_FALSE(client->RedMesh->activeSelf());
    ASSERT_TRUE(client->WaxRedMat);
    // The colour comes from the template's red with its alpha forced to 1, whatever alpha the
    // template has. Later fading can then start from a fully opaque skin.
    EXPECT_EQ(client->WaxRedColor, (snip::Color{kTemplateRed.r, kTemplateRed.g, kTemplateRed.b, 1.0f}));
    EXPECT_EQ(client->RedMesh->GetComponent<snip::MeshRenderer>()->sharedMaterial(), client->WaxRedMat);
    EXPECT_EQ(client->WaxRedMat->color().a, 1.0f);
    // Three seconds outlast the two-second delay that began when the first task completed. A
    // pending Next would have fired by now and moved the client to task 2.
    AdvanceSeconds(3.0);
    EXPECT_EQ(client->currentTask, 1) << "the earlier automatic Next was cancelled by the player's Next";
    EXPECT_EQ(screens.Count("BtnNext"), 1);

    // Each task has its own moments.
    Progress(0.8f);
    // 0.8 lies between 0.75 and 0.98: Next is offered but the task is not complete, so no
    // automatic Next is under way and the case presses it itself.
    EXPECT_EQ(screens.Count("NextBtnProgress"), 1);
    screens.BtnNext();
    Tick();
    EXPECT_EQ(client->currentTask, 2);
    Progress(0.8f);
    EXPECT_EQ(screens.Count("NextBtnProgress"), 2);
    EXPECT_EQ(client->State(), LevelState::Working);
    screens.BtnNext();
    // Checked without a Tick in between: the last Next changes the state within the call itself.
    // The count of started tasks below stays at 3, because that Next has no task left to start.
    EXPECT_EQ(client->State(), LevelState::Finishing);
    EXPECT_EQ(screens.Count("StartGame"), 3);
    EXPECT_EQ(client->gameObject()->GetComponent<RecordingPresentation>()->cutAreaHides, 1)
        << "the blink ends with the level";
    EXPECT_FALSE(client->IsBlink);
}

// ---- body clients ----

struct SeatCase {
    const char* what;
    ClientRecipe recipe;
    // Expected local rotation of the camera pivot during the work, in degrees about x, y and z.
    // The x part is the tilt.
    Vector3 pivotEuler;
};

void PrintTo(const SeatCase& c, std::ostream* os) {
    *os << c.what;
}

// Differs from the ordinary body recipe in the `special` flag alone, so a difference in the tilt
// can be put down to that flag.
ClientRecipe SpecialBody() {
    ClientRecipe recipe = Recipe("Special body", Gender::Boy, CutType::Body);
    recipe.special = true;
    return recipe;
}

class ClientSeatTest : public ClientTest, public ::testing::WithParamInterface<SeatCase> {};

// Checks the salon once the client is at work and again at the verdict, because what the chair
// routine changes has to be put back before the client shows its verdict.
TEST_P(ClientSeatTest, BodyClientsAreNeverSeatedAndOnlyOrdinaryOnesTilt) {
    const SeatCase& c = GetParam();
    Load({c.recipe});
    ToWork();
    // Work starts while the camera and neck may still be moving; the wait lets them come to rest,
    // so that the final poses are compared.
    AdvanceSeconds(2.5);
    const bool body = c.recipe.cutType == CutType::Body;
    const std::vector<std::string> triggers = Triggers(client->anim.Get());
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "sit"), body ? 0 : 1);
    EXPECT_FALSE(s.newChair->activeSelf());
    EXPECT_EQ(s.oldChair->activeSelf(), !body);

    ExpectRotation(s.pivot->localRotation(), c.pivotEuler);
    // A body client is turned to the angle in its recipe, whereas a face client keeps facing 180
    // degrees.
    ExpectRotation(client->transform()->localRotation(), {0, body ? c.recipe.camYEular : 180.0f, 0});
    ExpectNear(s.pivot->localPosition(), body ? Vector3{-2.36f, 1.6f, 1.9f} : Vector3{-2.36f, 1.45f, 1.04f});
    EXPECT_NEAR(s.mainCam->localPosition().y, c.recipe.camYPos, 1e-5f);
    // For body work the camera is centred sideways and the recipe's x offset is not used; the
    // height, by contrast, follows the recipe for both kinds.
    EXPECT_NEAR(s.mainCam->localPosition().x, body ? 0.0f : c.recipe.camXPos, 1e-5f);
    EXPECT_NEAR(s.camera->fieldOfView(), c.recipe.camFOV, 1e-4f);
    EXPECT_NEAR(s.toolCam->fieldOfView(), c.recipe.camFOV, 1e-4f);
    ExpectRotation(client->Neck->localRotation(), {0, 0, c.recipe.neckAngle});

    // Dressed for the work, the salon out of view.
    EXPECT_FALSE(client->cloth->gameObject()->activeSelf());
    EXPECT_TRUE(client->Apron->gameObject()->activeSelf());
    EXPECT_EQ(client->towel->gameObject()->activeSelf(), body);
    EXPECT_EQ(client->Bodyhair1->gameObject()->activeSelf(), body);
    EXPECT_EQ(client->Jeans->gameObject()->activeSelf(), !body);
    EXPECT_FALSE(client->anim->enabled());
    // This looks at the animator's enabled flag, not at whether its object is active, so the two
    // body hair checks here test different things.
    EXPECT_EQ(client->Bodyhair->enabled(), !body);
    EXPECT_FALSE(s.newSaloon->activeSelf());
    EXPECT_FALSE(s.oldSaloon->activeSelf());
    const snip::Color back = s.camera->backgroundColor;
    // Either of the two background colours will do; the case does not fix which one is chosen.
    EXPECT_TRUE(back == s.screens->backColors[0] || back == s.screens->backColors[1]);
    EXPECT_TRUE(client->IsBlink);
    EXPECT_EQ(client->gameObject()->GetComponent<RecordingPresentation>()->blinkStarts, 1);
    EXPECT_FALSE(s.lookAt->enabled());

    // Dressed again for the street once the level is done.
    Progress(1.0f);
    ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Verdict; }));
    // A face client changes back from apron to clothes. A body client does not: its clothes stay
    // off and its apron stays on through the verdict.
    EXPECT_EQ(client->cloth->gameObject()->activeSelf(), !body);
    EXPECT_EQ(client->Apron->gameObject()->activeSelf(), body);
    EXPECT_TRUE(client->anim->enabled());
    EXPECT_TRUE(s.newSaloon->activeSelf());
    // The pivot is back at its resting place, with neither the 13 degree tilt nor the 170 degree
    // turn of the work.
    ExpectRotation(s.pivot->localRotation(), {0, 180, 0});
    ExpectNear(s.pivot->localPosition(), {-2.36f, 2.0f, 2.5f});
}

INSTANTIATE_TEST_SUITE_P(
    Client, ClientSeatTest,
    ::testing::Values(SeatCase{"OrdinaryBody", Recipe("Body", Gender::Boy, CutType::Body), {13, 180, 0}},
                      SeatCase{"SpecialBody", SpecialBody(), {0, 180, 0}},
                      SeatCase{"Face", Recipe("Face", Gender::Girl), {0, 170, 0}}),
    [](const ::testing::TestParamInfo<SeatCase>& p) { return std::string(p.param.what); });

// ---- the verdict ----

struct VerdictCase {
    const char* what;
    Gender gender;
    bool liked;
    // Whether the recipe supplies a companion template. This matters for a kid, who acts the
    // verdict itself when there is none.
    bool companion;
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.what;
}

class ClientVerdictTest : public ClientTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(ClientVerdictTest, KidsVerdictIsActedByTheCompanion) {
    const VerdictCase& c = GetParam();
    ClientRecipe recipe = Recipe("Verdict", c.gender);
    recipe.companion = c.companion;
    Load({recipe});
    s.screens->liked = c.liked;
    // Both parts are needed: a kid without a template has nobody to act for it, and an adult acts
    // its own verdict. The checks below branch on this one value.
    const bool byCompanion = c.gender == Gender::Kid && c.companion;
    ToWaiting();
    Handle<KidFemale> companion = client->KF;
    // Fatal, because the code below dereferences the handle; with a wrong value here it would go
    // through an empty one.
    ASSERT_EQ(static_cast<bool>(companion), byCompanion);
    if (byCompanion) {
        EXPECT_EQ(Triggers(companion->Female.Get()), (std::vector<std::string>{"walk", "idle"}));
        EXPECT_EQ(Triggers(companion->Jeans.Get()), Triggers(companion->Cloth.Get()));
        // Where the companion waits on arrival. At the verdict it stands elsewhere, at a height of
        // 0.38 and a depth of 1.0, so the check there cannot pass on this first position.
        ExpectNear(companion->transform()->position(), {kReceptionAt.x, 0.0f, 0.4f});
        ExpectRotation(companion->transform()->rotation(), {0, 180, 0});
    } else if (c.gender == Gender::Kid) {
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no companion template"));
    }

    client->GoToChair();
    ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Working; }));
    if (byCompanion) {
        EXPECT_FALSE(companion->gameObject()->activeSelf()) << "the companion waits out of view";
    }
    Progress(1.0f);
    ASSERT_TRUE(RunUntil([&] { return s.screens->Count("ShowGameCompleteScreen") == 1; }));

    const char* gesture = c.liked ? "like" : "dislike";
    const std::vector<std::string> clientTriggers = Triggers(client->anim.Get());
    // Exactly one gesture by the client itself. With a companion the count must be 0, which also
    // rules out both of them acting the verdict.
    const bool clientGestured = std::count(clientTriggers.begin(), clientTriggers.end(), gesture) == 1;
    EXPECT_EQ(clientGestured, !byCompanion);
    EXPECT_EQ(std::count(clientTriggers.begin(), clientTriggers.end(), c.liked ? "dislike" : "like"), 0);
    if (byCompanion) {
        EXPECT_TRUE(companion->gameObject()->activeSelf());
        const std::vector<std::string> t = Triggers(companion->Female.Get());
        // Guards the iterators below: stepping three back from the end of a shorter list would be
        // undefined.
        ASSERT_GE(t.size(), 3u);
        // Compares the last three triggers only, since the list still holds those of the
        // companion's first walk-in.
        EXPECT_EQ(std::vector<std::string>(t.end() - 3, t.end()),
                  (std::vector<std::string>{"walk", "idle", gesture}))
            << "the companion walks back in, settles, then shows the verdict";
        ExpectNear(companion->transform()->position(), {kReceptionAt.x, 0.38f, 1.0f});
        ExpectRotation(companion->transform()->rotation(), {0, 180, 0});
    }
    EXPECT_EQ(s.screens->Count("IsSucess"), 1);
    EXPECT_EQ(s.screens->Count("ShowSpeechBubble"), 1);

    // The companion leaves with the kid and is gone with it.
    client->GoToNextClient();
    if (byCompanion) {
        EXPECT_EQ(Triggers(companion->Female.Get()).back(), "walk");
        Tick(kFramesPerSecond / 2);
        ExpectRotation(companion->transform()->rotation(), {0, 90, 0});
    }
    // With the half second above, the companion case is now 1.5 s into the walk-out, past the one
    // second after which the next client comes. Without a companion the handle was empty from the
    // beginning and the check holds as well.
    AdvanceSeconds(1.0);
    EXPECT_FALSE(companion);
}

INSTANTIATE_TEST_SUITE_P(Client, ClientVerdictTest,
                         ::testing::Values(VerdictCase{"KidLiked", Gender::Kid, true, true},
                                           VerdictCase{"KidDisliked", Gender::Kid, false, true},
                                           VerdictCase{"AdultDisliked", Gender::Girl, false, false},
                                           VerdictCase{"KidWithoutCompanion", Gender::Kid, true, false}),
                         [](const ::testing::TestParamInfo<VerdictCase>& p) {
                             return std::string(p.param.what);
                         });

// ---- skips ----

TEST_F(ClientTest, RewardedSkipOnTheFirstOfThreeTasksFinishesWithoutNextTask) {
    // The first task is a colouring and a wax and a spa task follow, so the skip has to leave
    // three different kinds of work looking finished.
    ClientRecipe recipe = Recipe("Skipped");
    recipe.tasks = {TaskType::HairColor, TaskType::Wax, TaskType::Spa};
    Load({recipe});
    ToWork();
    Handle<Tool> tool = s.manager->CurrentTool;
    ASSERT_TRUE(tool);

    s.sequence->SkipLevel();
    EXPECT_FALSE(tool->gameObject()->activeSelf());
    EXPECT_EQ(s.screens->Count("SkipLevel"), 1);
    EXPECT_TRUE(s.sequence->IsSkip);
    // The index stays on the first task although the last task's props are now out: the skip sets
    // up the finished look without stepping through the tasks between.
    EXPECT_EQ(client->currentTask, 0);
    EXPECT_FALSE(client->Task[0].Task->activeSelf());
    EXPECT_FALSE(client->Task[1].Task->activeSelf());
    EXPECT_TRUE(client->Task[2].Task->activeSelf()) << "only the last task's props stay";
    EXPECT_FALSE(client->Task[0].ExtraSMesh->enabled());
    EXPECT_FALSE(client->Task[1].ExtraMesh->gameObject()->activeSelf());
    EXPECT_FALSE(client->Task[2].ExtraSMesh->enabled());
    // The hair is recoloured although no progress was reported, because a skipped colouring still
    // has to show its result.
    EXPECT_EQ(client->gameObject()->GetComponent<RecordingPresentation>()->recolourings, 1);
    EXPECT_FALSE(client->Outline->activeSelf());
    EXPECT_FALSE(client->WaxMesh->activeSelf());
    EXPECT_FALSE(client->BlackHeads->activeSelf());
    EXPECT_FALSE(client->DirtHair->activeSelf());
    EXPECT_TRUE(client->SetHair->activeSelf());

    // One frame short of two seconds the level must still be running; the next frame ends it.
    Tick(2 * kFramesPerSecond - 1);
    EXPECT_EQ(client->State(), LevelState::Working);
    Tick();
    EXPECT_EQ(client->State(), LevelState::Finishing);
    EXPECT_EQ(s.screens->Count("StartGame"), 1) << "no further task was started";
    EXPECT_EQ(client->currentTask, 0);
    // The flag is lowered once the level ends. Left up, it would make the next client's first Next
    // finish that level too.
    EXPECT_FALSE(s.sequence->IsSkip);
}

// The player taps Skip on a last task at 98 %; the automatic Next ends the level while the video
// plays, and its reward comes back after that. The skip is refused, and the next client's first
// Next moves on to its second task instead of ending its level.
TEST_F(ClientTest, ASkipRewardAfterTheLevelEndedIsNotCarriedToTheNextClient) {
    ClientRecipe next = Recipe("Two tasks");
    next.tasks = {TaskType::HairCut, TaskType::BeardCut};
    Load({Recipe("One task"), next});
    ToWork();
    Progress(0.99f);
    // The automatic Next comes two seconds after completion, so a limit of three seconds leaves
    // room for it and still fails quickly if it does not come.
    ASSERT_TRUE(RunUntil([this] { return client->State() == LevelState::Finishing; }, 3.0));

    // The return value tells the caller that the skip was refused. The flag must stay down as
    // well, since it would outlive this client.
    EXPECT_FALSE(s.sequence->SkipLevel());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TaskSequence::SkipLevel ignored: the level is Finishing"));
    EXPECT_FALSE(s.sequence->IsSkip);
    EXPECT_EQ(s.screens->Count("SkipLevel"), 0) << "no skip confetti over a finished level";

    // The manager picks the client by this index, so it has to be raised before NewClient; 1 is
    // the recipe with two tasks. Calling NewClient directly leaves out the verdict and the
    // walk-out, which this case does not need.
    DataAssets::Get<GameData>(GameData::kAssetName)->MyData.Client = 1;
    s.manager->NewClient();
    client = s.manager->currentClient;
    Tick();
    ToWork();
    s.screens->BtnNext();
    EXPECT_EQ(client->State(), LevelState::Working);
    EXPECT_EQ(client->currentTask, 1);
}

TEST_F(ClientTest, HomeScreenSkipWalksOutAndTheKidsCompanionGoesToo) {
    Load({Recipe("Skipped kid", Gender::Kid)});
    ToWaiting();
    Handle<Client> skipped = client;
    Handle<KidFemale> companion = client->KF;
    ASSERT_TRUE(companion);
    const int64_t skipFrame = world->FrameCount();
    // Skips a client that is still waiting, so it walks out without a chair routine or a verdict.
    // The state changes at once, and the later GoToChair is therefore refused.
    client->SkipLevel();
    EXPECT_EQ(client->State(), LevelState::Leaving);
    client->GoToChair();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GoToChair ignored"));

    // Two and a half seconds less one frame. Multiplying before dividing keeps the half second in
    // whole-number arithmetic: at 60 frames a second this would be 149.
    Tick(5 * kFramesPerSecond / 2 - 1);
    EXPECT_EQ(s.manager->currentClient, skipped);
    EXPECT_EQ(TriggerFrame(skipped->anim.Get(), "stand") - skipFrame, kFramesPerSecond / 2);
    // The index 1 asks for the second "walk", as the first belongs to the walk-in. The client
    // stands up at 0.5 s, walks at 1.5 s and is replaced at 2.5 s.
    EXPECT_EQ(TriggerFrame(skipped->anim.Get(), "walk", 1) - skipFrame, 3 * kFramesPerSecond / 2);
    ExpectRotation(skipped->transform()->rotation(), {0, 90, 0});
    ExpectRotation(s.pivot->localRotation(), {0, 180, 0});
    ExpectNear(s.pivot->localPosition(), {-2.36f, 2.0f, 2.5f});
    EXPECT_NEAR(s.camera->fieldOfView(), 60.0f, 1e-4f);
    Tick();
    EXPECT_NE(s.manager->currentClient, skipped) << "the next client 2.5 s after the skip";
    EXPECT_FALSE(skipped);
    EXPECT_FALSE(companion) << "a skipped kid's companion does not stay behind";
}

// ---- states ----

TEST_F(ClientTest, OperationsOutsideTheirStateAreIgnored) {
    // Goes through the states in order and makes the calls that do not belong to each. A refused
    // call logs a warning and leaves the state as it was, so the level can still be played to its
    // end.
    Load({Recipe("Strict")});
    client->GoToChair();
    client->NextTask();
    client->LevelComplete();
    // The full text is checked here once, with the client's name and both states; the other
    // warnings are matched by their beginning.
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "GoToChair ignored: client 'Strict' is Arriving, not Waiting"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NextTask ignored"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LevelComplete ignored"));
    ToWaiting();
    client->GoToNextClient();
    client->SkipThisLevel();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GoToNextClient ignored"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SkipThisLevel ignored"));
    client->GoToChair();
    // By now the client is on its way to the chair and no longer waiting, so the second call must
    // not start another routine; the count of prompts below shows that.
    client->GoToChair();
    ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Working; }));
    EXPECT_EQ(s.screens->Count("ShowMatchStyle"), 1) << "one chair routine only";
    // The home screen's skip is for a waiting client. At work it changes nothing, as the state
    // check below confirms.
    client->SkipLevel();
    client->NextTask();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is on its last task (1 of 1)"));
    EXPECT_EQ(client->State(), LevelState::Working);
    s.screens->BtnNext();
    // The first press has already ended the level within its call, so the second arrives in
    // Finishing without a frame between them.
    s.screens->BtnNext();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TaskSequence::BtnNext ignored: the level is Finishing"));
    AdvanceSeconds(5.0);
    EXPECT_EQ(s.screens->Count("LevelFinished"), 1);
    EXPECT_EQ(client->State(), LevelState::Verdict);
}

// ---- arrival set-up ----

ClientRecipe WaxFaceWithoutOptionalAnimators() {
    // Leaves out the jeans and the body hair animator, so arrival has to cope with absent parts,
    // and starts with a wax task to cover its preparation at the door.
    ClientRecipe recipe = Recipe("Wax face", Gender::Girl);
    recipe.jeans = false;
    recipe.bodyHairAnimator = false;
    recipe.tasks = {TaskType::Wax};
    return recipe;
}

ClientRecipe SurpriseRecipe() {
    ClientRecipe recipe = Recipe("Surprise");
    recipe.surprise = true;
    return recipe;
}

/// The apron record of a player who wears `material`.
class WornApron final : public IAprons {
  public:
    explicit WornApron(std::shared_ptr<snip::Material> m) : material(std::move(m)) {}
    // Hands out the same material object each time, so the case can tell by identity that the
    // client wears this apron and not a copy of it.
    std::shared_ptr<snip::Material> CurrentApronMaterial() const override { return material; }
    std::shared_ptr<snip::Material> material;
};

class ClientArrivalTest : public ClientTest, public ::testing::WithParamInterface<ClientRecipe> {};

TEST_P(ClientArrivalTest, ArrivalDressesTheClientAndReadiesItsFirstTask) {
    const ClientRecipe& recipe = GetParam();
    auto apron = snip::Material::Create("Standard", "Player apron");
    // Installed before Load, because the client is dressed as it arrives.
    world->Services().Set<IAprons>(std::make_shared<WornApron>(apron));
    // Two hair meshes with a colour in the salon, for the surprise client to paint.
    std::vector<Handle<HairColor>> salonHair;
    // Made before Load as well: the surprise client gathers the hair colours as it arrives. They
    // are kept in the order of creation, and the comparison below depends on that order.
    for (const char* name : {"Hair A", "Hair B"}) {
        GameObject* hair = world->CreateGameObject(name);
        auto mesh = snip::Mesh::Create(name);
        const std::vector<Vector3> vertices{{0.0f, 0.0f, 0.0f}};
        const std::vector<snip::Color> colours{snip::Color::White()};
        mesh->SetVertices(vertices);
        mesh->SetColors(colours);
        hair->AddComponent<snip::MeshFilter>()->SetMesh(mesh);
        salonHair.emplace_back(hair->AddComponent<HairColor>());
    }
    Load({recipe});
    const bool body = recipe.cutType == CutType::Body;
    const bool wax = recipe.tasks[0] == TaskType::Wax;

    EXPECT_EQ(client->myTrans, Handle<snip::Transform>(client->transform()));
    EXPECT_EQ(client->Apron->gameObject()->activeSelf(), body);
    EXPECT_FALSE(client->Bodyhair1->gameObject()->activeSelf()) << "body props wait for the chair";
    EXPECT_FALSE(client->towel->gameObject()->activeSelf());
    const auto* apronRenderer = client->Apron->gameObject()->GetComponent<snip::SkinnedMeshRenderer>();
    // For a face client the renderer must hold the very material the service gave; for a body
    // client it must not, although its apron object is the one that is active.
    EXPECT_EQ(apronRenderer->sharedMaterial() == apron, !body) << "face clients wear the player's apron";

    // With a wax task first, the red skin and the spread wax are put away on arrival. Without one
    // they are left active, as nothing has touched them.
    EXPECT_EQ(client->RedMesh->activeSelf(), !wax);
    EXPECT_EQ(client->WaxMesh->activeSelf(), !wax);
    if (wax) {
        EXPECT_EQ(client->WaxRedMat->color().a, 1.0f);
    }

    ASSERT_EQ(client->hairColors.size(), recipe.surprise ? 2u : 0u);
    if (recipe.surprise) {
        EXPECT_EQ(client->hairColors, salonHair) << "every hair colour of the salon";
    }
    // Painting goes through the client's gathered list, so for a client that is no surprise the
    // list is empty and the salon's hair keeps its colour.
    client->SetPaintColor(snip::Color::Green());
    for (const Handle<HairColor>& hair : salonHair)
        EXPECT_EQ(hair->paintColor == snip::Color::Green(), recipe.surprise);

    // Every present animator walks at speed 1.5; absent ones are skipped.
    for (const Handle<snip::Animator>* a :
         {&client->anim, &client->cloth, &client->Apron, &client->Jeans, &client->Bodyhair}) {
        // The wax recipe has no jeans and no body hair animator; those handles are empty and must
        // not be dereferenced.
        if (!*a) continue;
        EXPECT_EQ(Triggers(a->Get()).front(), "walk");
        EXPECT_EQ((*a)->speed(), 1.5f);
    }
    if (wax) {
        // At the chair the wax task's outline and spread wax come out.
        ToWork();
        EXPECT_TRUE(client->Outline->activeSelf());
        EXPECT_TRUE(client->WaxMesh->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Client, ClientArrivalTest,
                         ::testing::Values(WaxFaceWithoutOptionalAnimators(),
                                           Recipe("Body", Gender::Boy, CutType::Body), SurpriseRecipe()),
                         [](const ::testing::TestParamInfo<ClientRecipe>& p) {
                             std::string name;
                             // GoogleTest does not allow spaces in a case's name, so they are
                             // dropped: "Wax face" becomes "Waxface".
                             for (char ch : p.param.name)
                                 if (ch != ' ') name += ch;
                             return name;
                         });

// ---- task cameras ----

TEST_F(ClientTest, ShortTaskCamPosKeepsTheCameraForTheMissingMove) {
    ClientRecipe recipe = Recipe("Cameras");
    recipe.tasks = {TaskType::HairCut, TaskType::BeardCut, TaskType::HairColor};
    // Three tasks need two moves, but this list covers only the first. Its numbers are, in order,
    // the pivot's turn, the camera's height, the field of view and the neck angle, as the checks
    // after the first Next show.
    recipe.taskCams = std::vector<AllPos>{{150.0f, 0.2f, 35.0f, 10.0f}};
    ClientRecipe plain = Recipe("No cameras");
    plain.tasks = {TaskType::HairCut, TaskType::BeardCut};
    Load({recipe, plain});
    ToWork();
    AdvanceSeconds(2.0);

    s.screens->BtnNext();
    // Slightly more than two seconds, so that the camera has come to rest on the new values before
    // they are compared.
    AdvanceSeconds(2.1);
    ExpectRotation(s.pivot->localRotation(), {0, 150, 0});
    EXPECT_NEAR(s.mainCam->localPosition().y, 0.2f, 1e-5f);
    EXPECT_NEAR(s.camera->fieldOfView(), 35.0f, 1e-4f);
    EXPECT_NEAR(s.toolCam->fieldOfView(), 35.0f, 1e-4f);
    ExpectRotation(client->Neck->localRotation(), {0, 0, 10});

    s.screens->BtnNext();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "TaskCamPos of client 'Cameras' has 1 entries, none for the move to task 3"));
    AdvanceSeconds(2.1);
    // The missing entry holds back the camera only: the third task still starts and its props come
    // out, while the pivot, height and field of view keep the values of the first move.
    EXPECT_EQ(client->currentTask, 2);
    EXPECT_TRUE(client->Task[2].Task->activeSelf());
    EXPECT_EQ(s.screens->Count("StartGame"), 3);
    ExpectRotation(s.pivot->localRotation(), {0, 150, 0});
    EXPECT_NEAR(s.mainCam->localPosition().y, 0.2f, 1e-5f);
    EXPECT_NEAR(s.camera->fieldOfView(), 35.0f, 1e-4f);

    // Without a TaskCamPos at all the camera simply stays, and nothing is logged.
    s.screens->BtnNext();
    ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Verdict; }));
    s.manager->Data->MyData.Client = 1;  // as the level-end screen's claim does
    client->GoToNextClient();
    // The manager may have no client for a while during the change, so the wait asks for one that
    // is both present and different from the leaving one.
    ASSERT_TRUE(RunUntil([&] { return s.manager->currentClient && s.manager->currentClient != client; }));
    client = s.manager->currentClient;
    ASSERT_EQ(client->gameObject()->name, "No cameras");
    Tick();
    ToWork();
    AdvanceSeconds(2.0);
    // The pose is noted after the chair move has settled; taken earlier, it would differ later
    // even without a task camera.
    const snip::Quaternion pivot = s.pivot->localRotation();
    const float camY = s.mainCam->localPosition().y;
    // The first client's warning also contains "TaskCamPos", so the log has to be emptied for the
    // last check to speak about this client alone.
    log.Clear();
    s.screens->BtnNext();
    AdvanceSeconds(2.1);
    EXPECT_EQ(client->currentTask, 1);
    EXPECT_LT(snip::math::Angle(s.pivot->localRotation(), pivot), 0.01f);
    // Compared without a tolerance: a camera that is not moved keeps exactly the same height.
    EXPECT_EQ(s.mainCam->localPosition().y, camY);
    EXPECT_FALSE(log.Contains("TaskCamPos"));
}

}  // namespace
}  // namespace snipwell::test
