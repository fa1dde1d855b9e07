// The client's skin tasks in a level: the wax strip's swipes, the pimple squeeze and the variants
// of both that the level flow does not use.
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

using snip::Handle;
using snip::LogLevel;

// ---- wax strip ----

TEST_F(ClientTest, WaxSwipesStopAtTheirMarksAndOnlyTheFourthFinishesTheStrip) {
    ClientRecipe recipe = Recipe("Wax");
    recipe.tasks = {TaskType::Wax};
    Load({recipe});
    ToWork();
    Progress(0.75f);
    ASSERT_TRUE(client->OutSideWaxMesh->gameObject()->activeSelf());
    const snip::Animator* strip = client->Task[0].Task->GetComponent<snip::Animator>();

    struct Step {
        int32_t swipe;
        float mark;  // the value the swipe stops at or just past; below 0: no change
    };
    // Covers swipes in order, numbers outside 1 to 4 (0 and 5) and swipes whose mark is already
    // passed, such as 1 again at 0.5. The last two kinds must leave the value as it is.
    const Step steps[] = {{1, 0.25f}, {0, -1.0f}, {2, 0.5f}, {1, -1.0f}, {5, -1.0f}, {3, 0.75f}, {2, -1.0f}};
    for (const Step& step : steps) {
        SCOPED_TRACE("swipe " + std::to_string(step.swipe));
        const float before = client->waxValue;
        // Far more calls than a quarter of the strip needs, so the value has to stop at its mark
        // by itself.
        for (int frame = 0; frame < 60; ++frame) {
            client->RemoveWaxingSwipe(step.swipe);
            Tick();
        }
        if (step.mark < 0.0f) {
            EXPECT_EQ(client->waxValue, before);
        } else {
            EXPECT_GE(client->waxValue, step.mark);
            // The last step may overshoot the mark by up to one step of 0.02; the extra 1e-4
            // absorbs float error.
            EXPECT_LT(client->waxValue, step.mark + 0.02f + 1e-4f);
        }
        // Checked after every swipe, also those without effect: the strip's animator must never
        // lag behind waxValue.
        EXPECT_EQ(LastFloat(strip, "value"), client->waxValue);
        EXPECT_TRUE(client->OutSideWaxMesh->gameObject()->activeSelf())
            << "swipes 1 to 3 never finish the strip";
    }
    EXPECT_EQ(s.screens->Count("WaxDone"), 0);
    const snip::Color red = client->WaxRedMat->color();
    EXPECT_NEAR(red.a, 1.0f - client->waxValue, 1e-6f) << "the red skin fades with the third swipe";
    EXPECT_EQ(red.r, kTemplateRed.r);

    // The fourth swipe goes on to the end, and the end is the frame the strip reaches 1.
    int frames = 0;
    // Calls come without ticks, so the progress is per call. The cap of 100 ends the loop if the
    // strip never gets to 1.
    while (client->waxValue < 1.0f && frames < 100) {
        EXPECT_TRUE(client->RedMesh->activeSelf());
        client->RemoveWaxingSwipe(4);
        ++frames;
    }
    // The last quarter at 0.02 a call takes 0.25 / 0.02 = 12.5, so 13 calls at most.
    EXPECT_LE(frames, 13);
    EXPECT_FALSE(client->RedMesh->activeSelf());
    EXPECT_FALSE(client->OutSideWaxMesh->gameObject()->activeSelf());
    EXPECT_FALSE(client->BlackHeads->activeSelf());
    EXPECT_EQ(s.screens->Count("WaxDone"), 1);
    EXPECT_EQ(s.screens->Count("AutoCompletePer"), 1) << "the strip's end is the task's progress 1";
}

TEST_F(ClientTest, FinishAllWaxSwipeTakesTheStripOffAtOnce) {
    ClientRecipe recipe = Recipe("Wax");
    recipe.tasks = {TaskType::Wax};
    Load({recipe});
    ToWork();
    Progress(0.75f);
    // The amount peeled is not checked as a number. It is kept only to show that finishing leaves
    // waxValue alone.
    for (int frame = 0; frame < 20; ++frame) client->RemoveWaxingSwipe(2);
    const float peeled = client->waxValue;

    client->FinishAllWaxSwipe();
    // The animator jumps to 1 although waxValue does not, so the two differ after this call,
    // unlike after a swipe.
    EXPECT_EQ(LastFloat(client->Task[0].Task->GetComponent<snip::Animator>(), "value"), 1.0f);
    EXPECT_FALSE(client->OutSideWaxMesh->gameObject()->activeSelf());
    EXPECT_FALSE(client->BlackHeads->activeSelf());
    // The fourth swipe hides RedMesh when it completes the strip; this way of finishing does not.
    EXPECT_TRUE(client->RedMesh->activeSelf()) << "the red skin stays";
    EXPECT_EQ(client->waxValue, peeled);
    EXPECT_EQ(s.screens->Count("WaxDone"), 1);

    // After the fourth swipe completed the strip, the release changes nothing.
    client->waxValue = 1.0f;
    client->FinishAllWaxSwipe();
    EXPECT_EQ(s.screens->Count("WaxDone"), 1);
}

// ---- pimple squeeze ----

TEST_F(ClientTest, PimplesPopAfterTwoStagesAndRelaxingFramesTakeBack) {
    ClientRecipe recipe = Recipe("Pimples");
    recipe.tasks = {TaskType::Pimple};
    recipe.pimples = 3;
    // The single entry serves the second pimple, whose framing is checked below with 200 degrees
    // and height 0.3. The first pimple takes nothing from this list.
    recipe.pimpleCams = std::vector<CamPos>{{200.0f, 0.3f}};  // none for the third pimple
    Load({recipe});
    // Every pressed frame is a medium impulse of the haptics manager.
    Make("Haptics")->AddComponent<NiceVibrationManager>();
    const snip::Haptics& haptics = world->GetSystem<snip::Haptics>();
    // Impulses are counted as a difference from here, so any that were made earlier do not matter.
    const int64_t impulsesBefore = haptics.Count(snip::HapticPattern::MediumImpact);
    auto pulses = [&] { return haptics.Count(snip::HapticPattern::MediumImpact) - impulsesBefore; };
    ToWork();
    EXPECT_EQ(s.screens->Count("ShowPimpleTutorial"), 1);
    Handle<Tool> tool = s.manager->CurrentTool;
    ASSERT_TRUE(tool);
    // The squeeze is driven by hand here; the tool's own finger handling would relax it.
    tool->SetEnabled(false);
    Client& c = *client;

    // Pimple 0, squeezed without a break: 33 frames of +3 a stage.
    for (int frame = 1; frame <= 65; ++frame) {
        c.PimplePress(true);
        Tick();
        if (frame == 33) {
            // The press that brings the value to 33 * 3 = 99 also ends the stage: the count goes
            // up and the value returns to 0 within that call, while the shape keeps its 99.
            EXPECT_EQ(c.pBCount, 1);
            EXPECT_EQ(c.pimpleValue, 0.0f);
            EXPECT_EQ(Weight(c.Pimple[0], 0), 99.0f);
        }
    }
    // Frames 34 to 65 are 32 presses of the second stage, 32 * 3 = 96. The same value drives two
    // shapes of the pimple, one of the pus and the mouth.
    EXPECT_EQ(Weight(c.Pimple[0], 1), 96.0f);
    EXPECT_EQ(Weight(c.PimplePus[0], 1), 96.0f);
    EXPECT_EQ(Weight(c.Pimple[0], 2), 96.0f);
    EXPECT_EQ(Weight(c.faceSkin, 3), 96.0f) << "the mouth opens with the squeeze";
    EXPECT_TRUE(c.RedPimplePS[0]->isPlaying());
    EXPECT_TRUE(c.Pimple[0]->gameObject()->activeSelf()) << "not yet after 65 frames";
    c.PimplePress(true);  // the 66th
    // No tick follows the 66th press, so all that is checked up to the mouth's 90 happens inside
    // that one call.
    EXPECT_FALSE(c.Pimple[0]->gameObject()->activeSelf());
    EXPECT_TRUE(c.pimplePS[0]->isPlaying());
    EXPECT_FALSE(tool->gameObject()->activeSelf());
    // No longer kinematic, so from here on the physics moves the pus.
    EXPECT_FALSE(c.PimplePus[0]->gameObject()->GetComponent<snip::Rigidbody>()->isKinematic);
    EXPECT_EQ(c.pBCount, 0);
    EXPECT_EQ(pulses(), 66);
    EXPECT_EQ(Weight(c.faceSkin, 3), 90.0f) << "the mouth relaxes from 90";
    const int64_t popFrame = world->FrameCount();

    Tick(6);
    // Ten less in 6 frames. At that pace the mouth needs nine steps, 54 frames, and is closed
    // before the second is over.
    EXPECT_EQ(Weight(c.faceSkin, 3), 80.0f);
    // Stops one frame short of a full second after the pop, so the next single tick pins
    // PimpleDone to its exact frame.
    Tick(kFramesPerSecond - 6 - 1);
    EXPECT_EQ(c.pimpleCount, 0);
    Tick();
    EXPECT_EQ(world->FrameCount() - popFrame, kFramesPerSecond);
    EXPECT_EQ(c.pimpleCount, 1) << "PimpleDone 1 s after the pop";
    EXPECT_EQ(s.screens->Count("Squeeze hint hidden"), 1);
    EXPECT_EQ(Weight(c.faceSkin, 3), 0.0f);
    Tick(kFramesPerSecond);
    EXPECT_TRUE(tool->gameObject()->activeSelf()) << "the next pimple brings the tool back";
    // The first pimple had the tutorial instead, so this is the first time the hint is shown.
    EXPECT_EQ(s.screens->Count("Squeeze hint shown"), 1);
    // Leaves time for the camera to finish moving before its position is compared.
    AdvanceSeconds(1.1);
    ExpectRotation(s.pivot->localRotation(), {0, 200, 0});
    EXPECT_NEAR(s.mainCam->localPosition().y, 0.3f, 1e-5f);
    EXPECT_NEAR(s.mainCam->localPosition().z, -0.6f, 1e-5f);
    EXPECT_NEAR(s.camera->fieldOfView(), recipe.camFOV, 1e-4f);

    // Pimple 1, with a break: every frame without a finger takes 0.3 back, so it takes one more.
    for (int frame = 0; frame < 10; ++frame) c.PimplePress(true);
    for (int frame = 0; frame < 4; ++frame) c.PimplePress(false);
    // Ten presses give 30, four releases take 4 * 0.3 = 1.2, which leaves 28.8.
    EXPECT_NEAR(Weight(c.Pimple[1], 0), 28.8f, 1e-4f);
    EXPECT_NEAR(Weight(c.PimplePus[1], 0), 28.8f, 1e-4f);
    int presses = 10;
    while (c.Pimple[1]->gameObject()->activeSelf() && presses < 100) {
        c.PimplePress(true);
        ++presses;
    }
    // From 28.8 the first stage needs 24 more presses (23 reach only 97.8), so it takes 34. The
    // second takes 33 as before, since the value restarts at 0.
    EXPECT_EQ(presses, 67);
    c.PimplePress(false);
    // A release at 0 must not push the value below zero, which would make the next pimple need
    // more presses.
    EXPECT_EQ(c.pimpleValue, 0.0f) << "nothing to take back after a pop";

    // Pimple 2 has no camera entry: it is squeezed where the camera stands.
    AdvanceSeconds(2.1);
    EXPECT_EQ(c.pimpleCount, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no PimpleCamPos entry for pimple 3"));
    // Still the 200 degrees of the pimple before, because without an entry the pivot is not
    // turned.
    ExpectRotation(s.pivot->localRotation(), {0, 200, 0});
    EXPECT_NEAR(s.camera->fieldOfView(), 60.0f, 1e-4f);
    for (int frame = 0; frame < 66; ++frame) c.PimplePress(true);
    EXPECT_FALSE(c.Pimple[2]->gameObject()->activeSelf());
    AdvanceSeconds(1.0);
    EXPECT_EQ(c.pimpleCount, 3);
    EXPECT_EQ(s.screens->Count("PimpleDone"), 1) << "the last pimple ends the task";
    AdvanceSeconds(2.0);
    // Shown once each for the second and third pimple.
    EXPECT_EQ(s.screens->Count("Squeeze hint shown"), 2) << "no fourth pimple is framed";

    // Frames past the last pimple do nothing.
    c.PimplePress(true);
    // The index here counts from 0, so 3 is the first one past the end. The camera warning above
    // counts from 1 and means the third pimple.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PimplePress: client 'Pimples' has no pimple 3 (it has 3)"));
    // One pulse for each press on a pimple. The releases and the press past the end add none.
    EXPECT_EQ(pulses(), 66 + 67 + 66);
}

TEST_F(ClientTest, RewardedSkipOnAPimpleTaskHidesEveryPimple) {
    ClientRecipe recipe = Recipe("Pimples");
    recipe.tasks = {TaskType::Pimple};
    recipe.pimples = 2;
    Load({recipe});
    ToWork();
    s.sequence->SkipLevel();
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_FALSE(client->Pimple[k]->gameObject()->activeSelf());
        // The pus is an object of its own, so hiding the pimple alone would leave it visible.
        EXPECT_FALSE(client->PimplePus[k]->gameObject()->activeSelf());
    }
    AdvanceSeconds(2.1);
    EXPECT_EQ(client->State(), LevelState::Finishing);
}

// ---- variants the level flow does not use ----

TEST_F(ClientTest, OneStagePimpleDragPeelAndWaxMorphVariants) {
    ClientRecipe recipe = Recipe("Variants");
    recipe.tasks = {TaskType::Pimple};
    recipe.pimples = 1;
    // The client is not brought to work, so the level stays in Arriving. The variants must run
    // even so, and the progress check further down depends on it.
    Load({recipe});
    // Each finished stage stops the sound manager's tool channel.
    SoundManager* sound = content::AddSoundManager(*world);
    ASSERT_NE(sound, nullptr);
    // The tool channel is the TrimmerSound source, also when the tool being played is the pimple
    // one.
    const Handle<snip::AudioSource> toolChannel = sound->TrimmerSound;
    sound->PlayToolSound(ToolType::Pimple);
    Client& c = *client;
    Handle<snip::ParticleSystem> burst =
        c.Pimple[0]->transform()->GetChild(0)->gameObject()->GetComponent<snip::ParticleSystem>();

    for (int frame = 0; frame < 20; ++frame) c.PimpleRemove();
    EXPECT_EQ(c.pimpleIndex, 1);
    EXPECT_FALSE(toolChannel->isPlaying()) << "the first stage stopped the tool sound";
    // The stage is over after 20 calls although the shape rests at 95, so a weight of 100 is not
    // the sign of a finished stage.
    EXPECT_EQ(Weight(c.Pimple[0], 0), 95.0f);
    // The first stage silenced the channel, so it has to play again for the second stop to be
    // noticeable.
    sound->PlayToolSound(ToolType::Pimple);
    for (int frame = 0; frame < 19; ++frame) c.PimpleRemove();
    EXPECT_TRUE(toolChannel->isPlaying()) << "a stage stops the sound only when it ends";
    c.PimpleRemove();
    EXPECT_TRUE(c.IsPimpleDone);
    EXPECT_FALSE(toolChannel->isPlaying());
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FALSE(c.PimplePus[0]->gameObject()->GetComponent<snip::Rigidbody>()->isKinematic);
    c.PimpleRemove();
    EXPECT_EQ(c.pimpleValue, 0.0f) << "nothing more once done";
    AdvanceSeconds(1.0);
    EXPECT_EQ(c.pimpleCount, 1);
    // Cleared together with the step to the next pimple; while it is set, PimpleRemove does
    // nothing.
    EXPECT_FALSE(c.IsPimpleDone);

    // Drag peel: 0.03 a step, finishing on the step that reaches 1.
    int drags = 0;
    while (c.waxValue < 1.0f && drags < 100) {
        c.RemoveWaxByDrag();
        ++drags;
    }
    // 33 steps give 0.99, still short of the end, and the 34th gives 1.02.
    EXPECT_EQ(drags, 34);
    // The strip's end is reported to the screens even though the level refuses the progress that
    // goes with it.
    EXPECT_EQ(s.screens->Count("WaxDone"), 1);
    EXPECT_EQ(s.screens->Count("AutoCompletePer"), 0) << "progress outside the work is not taken";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TaskSequence::SetProgress ignored: the level is Arriving"));
    EXPECT_FALSE(c.BlackHeads->activeSelf());

    // The strip's morph: blend shapes 1 to 3 climb by one every 0.1 s up to 99.
    c.RemoveWaxing();
    // Read before a frame has passed: the call only starts the morph and moves nothing yet.
    for (int shape = 1; shape <= 3; ++shape) EXPECT_EQ(Weight(c.OutSideWaxMesh, shape), 0.0f);
    AdvanceSeconds(1.0);
    for (int shape = 1; shape <= 3; ++shape) EXPECT_EQ(Weight(c.OutSideWaxMesh, shape), 10.0f);
    AdvanceSeconds(10.0);
    // At ten a second, 99 is reached after 9.9 s. By now 11 s have passed, so this also shows that
    // the climb stops there.
    for (int shape = 1; shape <= 3; ++shape) EXPECT_EQ(Weight(c.OutSideWaxMesh, shape), 99.0f);
    EXPECT_EQ(Weight(c.OutSideWaxMesh, 0), 0.0f);
}

}  // namespace
}  // namespace snipwell::test
