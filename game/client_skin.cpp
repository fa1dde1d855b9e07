// The client's skin work and face: the wax strip, the pimple squeeze, the expressions and the
// lip-sync.
#include "game/client.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/client_presentation.h"
#include "game/client_stage.h"
#include "game/game_manager.h"
#include "game/kid_female.h"
#include "game/level_screens.h"
#include "game/loop_threshold_listener.h"
#include "game/pimple_cam_pos.h"
#include "game/rotator.h"
#include "game/task_cam_pos.h"
#include "grooming/hair_color.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/skin_mesh_deform.h"
#include "grooming/sound_manager.h"
#include "progression/aprons.h"

namespace snipwell {
namespace {

using namespace client_stage;

constexpr float kWaxStep = 0.02f;
constexpr float kWaxDragStep = 0.03f;
constexpr float kPressStep = 3.0f;
constexpr float kRelaxStep = 0.3f;
// Equals 33 presses of kPressStep, so a stage started from 0 fills exactly on the 33rd press (33 *
// 3 = 99).
constexpr float kStageFull = 99.0f;
// Blend shape of faceSkin that squeezing, IeMouthRelax and the lip-sync all write; the last writer
// wins.
constexpr int kMouthShape = 3;

}  // namespace

// ---------------------------------------------------------------- wax strip

void Client::WaxDone() {
    snip::SetActive(Outline, false);
    snip::SetActive(WaxMesh, false);
    // This is the mesh that IeRemoveWaxing deforms and FinishStrip hides again.
    snip::SetActive(OutSideWaxMesh, true);
    snip::SetActive(RedMesh, true);
}

void Client::RemoveWaxingSwipe(int32_t swipe) {
    // Each of the first three swipes peels the strip only up to its own mark, so it takes all
    // four to finish.
    switch (swipe) {
        case 1:
            // From 0, the 13th call brings waxValue to about 0.26; further calls of swipe 1 then
            // change nothing until swipe 2 takes over.
            if (waxValue < 0.25f) StepWax();
            break;
        case 2:
            if (waxValue < 0.5f) StepWax();
            break;
        case 3:
            if (waxValue < 0.75f) {
                StepWax();
                // The redness starts to fade only with the third swipe. Its alpha is 1 - waxValue,
                // so at 0.6 it is 0.4.
                FadeRedMesh();
            }
            break;
        case 4:
            // The last swipe has no mark to stop at: each call adds a step, and the one that
            // reaches 1 hides the redness and ends the strip.
            StepWax();
            FadeRedMesh();
            if (waxValue >= 1.0f) {
                snip::SetActive(RedMesh, false);
                FinishStrip();
            }
            break;
        default:
            break;
    }
}

void Client::FinishAllWaxSwipe() {
    // A waxValue of 1 means that swiping or dragging has already finished the strip, so it is not
    // reported to the screens again.
    if (waxValue >= 1.0f) return;
    WriteWaxValue(1.0f);
    FinishStrip();
}

void Client::RemoveWaxByDrag() {
    // Dragging shares waxValue with the swipes but moves faster: from 0 it takes 34 calls, the
    // last giving about 1.02.
    waxValue += kWaxDragStep;
    if (waxValue >= 1.0f) FinishStrip();
    WriteWaxValue(waxValue);
}

void Client::RemoveWaxing() {
    StartRoutine(IeRemoveWaxing());
}

snip::Routine Client::IeRemoveWaxing() {
    // Raises shapes 1 to 3 together by one point every 0.1 s, about 10 s in all; the last weight
    // written is 99.
    for (int weight = 0; weight < 100; ++weight) {
        for (int shape = 1; shape <= 3; ++shape)
            SetShape(OutSideWaxMesh, shape, static_cast<float>(weight), "OutSideWaxMesh");
        co_await snip::Wait(0.1f);
    }
}

void Client::StepWax() {
    waxValue += kWaxStep;
    WriteWaxValue(waxValue);
}

void Client::FadeRedMesh() {
    if (!WaxRedMat) return;
    snip::Color c = WaxRedColor;
    c.a = 1.0f - waxValue;
    WaxRedMat->SetColor("_Color", c);
}

void Client::WriteWaxValue(float value) {
    const snipwell::TaskDetails* task = CurrentTaskDetails();
    snip::GameObject* object = task ? task->Task.Get() : nullptr;
    snip::Animator* animator = object ? object->GetComponentInChildren<snip::Animator>(true) : nullptr;
    // Without an animator only the picture is lost: callers count waxValue themselves, so the
    // strip can still be finished.
    if (!animator) {
        WarnOnce("wax-animator", "The current task of client '" + gameObject()->name +
                                     "' has no animator to play the wax strip");
        return;
    }
    animator->SetFloat("value", value);
}

void Client::FinishStrip() {
    snip::SetActive(OutSideWaxMesh, false);
    snip::SetActive(BlackHeads, false);
    if (ILevelScreens* screens = Screens()) screens->WaxDone();
}

// ---------------------------------------------------------------- pimple squeeze

void Client::SetShape(const snip::Handle<snip::SkinnedMeshRenderer>& renderer, int index, float weight,
                      const char* what) {
    snip::SkinnedMeshRenderer* r = renderer.Get();
    if (!r) {
        WarnOnce(std::string("missing ") + what, "Client '" + gameObject()->name + "' has no " + what +
                                                     " mesh; its blend shapes are skipped");
        return;
    }
    const std::shared_ptr<snip::Mesh>& mesh = r->sharedMesh();
    // Valid indices run from 0 to blendShapeCount() - 1. Checking here lets callers pass stage
    // counters and enum values directly; a mesh that lacks a shape costs a warning, keyed by mesh
    // and index, and the write is skipped.
    if (!mesh || index < 0 || index >= mesh->blendShapeCount()) {
        WarnOnce(std::string(what) + " shape " + std::to_string(index),
                 "The " + std::string(what) + " mesh of client '" + gameObject()->name +
                     "' has no blend shape " + std::to_string(index));
        return;
    }
    r->SetBlendShapeWeight(index, weight);
}

// Meant to be called repeatedly, with true while squeezing and false while not. pimpleCount
// selects the pimple, pBCount the stage (0 or 1, also the blend shape index) and pimpleValue that
// shape's weight. Without any release, 66 pressing calls fill both stages and pop the pimple.
void Client::PimplePress(bool IsPress) {
    if (pimpleCount < 0 || static_cast<size_t>(pimpleCount) >= Pimple.size()) {
        WarnOnce("pimple " + std::to_string(pimpleCount),
                 "PimplePress: client '" + gameObject()->name + "' has no pimple " +
                     std::to_string(pimpleCount) + " (it has " + std::to_string(Pimple.size()) + ")");
        return;
    }
    const size_t c = static_cast<size_t>(pimpleCount);
    // PimplePus may be shorter than Pimple; the empty handle makes SetShape skip the pus while the
    // pimple itself still deforms.
    const snip::Handle<snip::SkinnedMeshRenderer> pus =
        c < PimplePus.size() ? PimplePus[c] : snip::Handle<snip::SkinnedMeshRenderer>{};
    if (!IsPress) {
        if (pimpleValue > 0.0f) {
            // Relaxing is ten times slower than pressing, so ten released calls undo one press.
            // Only the current stage sinks back; a completed stage is not reopened.
            pimpleValue -= kRelaxStep;
            SetShape(Pimple[c], pBCount, pimpleValue, "Pimple");
            SetShape(pus, pBCount, pimpleValue, "PimplePus");
        }
        return;
    }
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerMediumImpact();
    pimpleValue += kPressStep;
    SetShape(Pimple[c], pBCount, pimpleValue, "Pimple");
    SetShape(pus, pBCount, pimpleValue, "PimplePus");
    // Shape 2 follows the weight in both stages, on top of the stage's own shape, so it starts
    // again from a low weight in the second stage.
    SetShape(Pimple[c], 2, pimpleValue, "Pimple");
    SetShape(faceSkin, kMouthShape, pimpleValue, "faceSkin");
    if (c < RedPimplePS.size())
        if (snip::ParticleSystem* redness = RedPimplePS[c].Get(); redness && !redness->isPlaying())
            redness->Play();
    if (pimpleValue >= kStageFull) {
        // Only the counter restarts. The finished stage's shape keeps its full weight on the mesh
        // while the next calls raise the following shape.
        pimpleValue = 0.0f;
        ++pBCount;
    }
    if (pBCount >= 2) {
        PopPimple(c);
        pBCount = 0;
    }
}

void Client::PopPimple(size_t index) {
    snip::SetActive(Pimple[index], false);
    if (index < pimplePS.size())
        if (snip::ParticleSystem* pop = pimplePS[index].Get()) pop->Play();
    // The tool stays hidden until SetNewPimplePos shows it for the next pimple.
    HideTool();
    if (index < PimplePus.size()) {
        if (snip::SkinnedMeshRenderer* pus = PimplePus[index].Get()) {
            if (auto* body = pus->gameObject()->GetComponent<snip::Rigidbody>()) {
                // A kinematic body ignores forces; clearing the flag hands the pus over to
                // physics.
                body->isKinematic = false;
            } else {
                WarnOnce("pus body " + std::to_string(index), "The pus of pimple " + std::to_string(index) +
                                                                  " of client '" + gameObject()->name +
                                                                  "' has no rigid body; it stays in place");
            }
        }
    }
    // The second's delay leaves the pop visible before pimpleCount moves on and the camera pulls
    // back.
    Invoke(&Client::PimpleDone, 1.0f);
    // A relax still running from an earlier pop would write the same mouth shape as the new one.
    StopRoutine(mouthRoutine);
    mouthRoutine = StartRoutine(IeMouthRelax());
}

snip::Routine Client::IeMouthRelax() {
    // Squeezing left the mouth near full weight, so it closes from 90 to 0 in ten writes over
    // about 0.9 s, with no wait after the last.
    for (int weight = 90; weight >= 0; weight -= 10) {
        SetShape(faceSkin, kMouthShape, static_cast<float>(weight), "faceSkin");
        if (weight > 0) co_await snip::Wait(0.1f);
    }
}

void Client::PimpleDone() {
    // From here pimpleCount is the index of the next pimple. With three pimples, counts 1 and 2
    // lead to another one and count 3 ends the task.
    ++pimpleCount;
    MoveLocal(MainCamTransform(), {0.0f, 0.0f, -0.6f}, 1.0f, false);
    Zoom(MainCamera(), 60.0f, 1.0f);
    ILevelScreens* screens = Screens();
    if (screens) screens->SetSqueezeHintShown(false);
    // At or past the last pimple the task is over; there is no further pimple to frame.
    if (static_cast<size_t>(pimpleCount) >= Pimple.size()) {
        if (screens) screens->PimpleDone();
    } else {
        // Waits out the one-second pull-back started above, so that the new framing does not
        // compete with it for the same camera.
        Invoke(&Client::SetNewPimplePos, 1.0f);
    }
    IsPimpleDone = false;
}

void Client::SetNewPimplePos() {
    // PimpleRemove counts its stages in pimpleIndex and shares pimpleValue with PimplePress; both
    // must start at 0 for the new pimple.
    pimpleIndex = 0;
    pimpleValue = 0.0f;
    const PimpleCamPos* cams = gameObject()->GetComponent<PimpleCamPos>();
    // camPos has no entry for the first pimple: pimpleCount 1, the second pimple, uses entry 0. At
    // pimpleCount 0 this unsigned subtraction wraps, which is why the condition below also tests
    // pimpleCount.
    const size_t entry = static_cast<size_t>(pimpleCount) - 1;
    if (cams && pimpleCount >= 1 && entry < cams->camPos.size()) {
        const CamPos& q = cams->camPos[entry];
        MoveLocalY(MainCamTransform(), q.CamYPos, 1.0f, false);
        TurnLocal(Pivot(), {0.0f, q.CamAngle, 0.0f}, 1.0f, false);
        Zoom(MainCamera(), CamFOV, 1.0f);
    } else {
        snip::Log::Warning("Client '" + gameObject()->name + "' has no PimpleCamPos entry for pimple " +
                           std::to_string(pimpleCount + 1) + "; the camera stays where it is");
    }
    if (GameManager* m = Manager())
        if (Tool* tool = m->CurrentTool.Get()) tool->gameObject()->SetActive(true);
    if (ILevelScreens* screens = Screens()) screens->SetSqueezeHintShown(true);
}

void Client::PimpleSkip() {
    // Hides the meshes only; pimpleCount stays as it is and the screens are not told.
    for (const auto& p : Pimple) snip::SetActive(p, false);
    for (const auto& p : PimplePus) snip::SetActive(p, false);
}

void Client::PimpleRemove() {
    if (IsPimpleDone) return;
    if (pimpleCount < 0 || static_cast<size_t>(pimpleCount) >= Pimple.size()) {
        WarnOnce(
            "pimple " + std::to_string(pimpleCount),
            "PimpleRemove: client '" + gameObject()->name + "' has no pimple " + std::to_string(pimpleCount));
        return;
    }
    const size_t c = static_cast<size_t>(pimpleCount);
    const snip::Handle<snip::SkinnedMeshRenderer> pus =
        c < PimplePus.size() ? PimplePus[c] : snip::Handle<snip::SkinnedMeshRenderer>{};
    // The weight is written before it grows, so a stage shows 0, 5, up to 95. The 20th call
    // reaches 100 and closes the stage without writing it.
    SetShape(Pimple[c], pimpleIndex, pimpleValue, "Pimple");
    SetShape(pus, pimpleIndex, pimpleValue, "PimplePus");
    pimpleValue += 5.0f;
    if (pimpleValue < 100.0f) return;
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->StopToolSound();
    pimpleValue = 0.0f;
    const int32_t was = pimpleIndex++;
    // The end of stage 0 only moves on to shape 1; the end of stage 1, after 40 calls in all,
    // finishes the pimple.
    if (was != 1) return;
    // Turns away further calls during the second before PimpleDone clears the flag, so that one
    // pimple is not finished twice.
    IsPimpleDone = true;
    if (snip::SkinnedMeshRenderer* p = pus.Get())
        if (auto* body = p->gameObject()->GetComponent<snip::Rigidbody>()) body->isKinematic = false;
    if (snip::SkinnedMeshRenderer* pimple = Pimple[c].Get())
        if (snip::Transform* child = pimple->transform()->GetChild(0))
            if (auto* pop = child->gameObject()->GetComponent<snip::ParticleSystem>()) pop->Play();
    Invoke(&Client::PimpleDone, 1.0f);
}

// ---------------------------------------------------------------- presentation: expressions, lip-sync

namespace {

constexpr float kExpressionStep = 0.01f;
constexpr float kExpressionHold = 1.0f;
constexpr float kLipShortest = 0.1f;
constexpr float kLipLongest = 0.3f;

}  // namespace

void Client::Smile() {
    PlayExpression(FaceExpression::Happy);
}

void Client::Sad() {
    PlayExpression(FaceExpression::Sad);
}

void Client::Angry() {
    PlayExpression(FaceExpression::Angry);
}

void Client::PlayExpression(FaceExpression face) {
    // A request made while an expression runs is dropped, not queued, so two routines never write
    // face weights against each other.
    if (IsExpressionRunning) return;
    if (const snipwell::TaskDetails* task = CurrentTaskDetails(); task && task->NoFaceExpression) return;
    // The enum's numeric value is used directly as the blend shape index, so its order must match
    // the shapes on the face and beard meshes.
    StartRoutine(IeExpression(static_cast<int32_t>(face)));
}

void Client::WriteExpression(int32_t index, float weight) {
    SetShape(faceSkin, index, weight, "faceSkin");
    // Beards are optional, so they are tested first to avoid SetShape's missing-mesh warning; they
    // take the same index and weight to move with the face.
    if (BeardSM) SetShape(BeardSM, index, weight, "BeardSM");
    if (AfterBeardSM) SetShape(AfterBeardSM, index, weight, "AfterBeardSM");
}

snip::Routine Client::IeExpression(int32_t index) {
    IsExpressionRunning = true;
    int weight = 0;
    co_await snip::Wait(kExpressionStep);
    while (true) {
        WriteExpression(index, static_cast<float>(weight));
        weight += 10;
        // Leaves before 100 is written, so the expression is held at 90; the way down then starts
        // by writing 100.
        if (weight >= 100) break;
        co_await snip::Wait(kExpressionStep);
    }
    co_await snip::Wait(kExpressionHold);
    co_await snip::Wait(kExpressionStep);
    while (true) {
        WriteExpression(index, static_cast<float>(weight));
        weight -= 10;
        if (weight <= 0) break;
        co_await snip::Wait(kExpressionStep);
    }
    // Left at the last weight written (10): the face keeps a trace of the expression.
    IsExpressionRunning = false;
}

void Client::StartLipSyncing() {
    if (IsSpecialClient) return;
    // Set before the running check: after a quick stop and start, the routine still waiting from
    // before sees the flag and simply carries on.
    IsLip = true;
    // One mouth routine at a time: a second start while it runs would open and close the mouth
    // out of step with the first.
    if (IsRoutineRunning(lipRoutine)) return;
    lipRoutine = StartRoutine(IeLipSync());
}

void Client::StopLipSyncing() {
    if (IsSpecialClient) return;
    // The routine is not stopped but ends at its next loop test. Until then it can only write 0,
    // so the mouth closed here does not open again.
    IsLip = false;
    SetShape(faceSkin, kMouthShape, 0.0f, "faceSkin");
}

snip::Routine Client::IeLipSync() {
    while (IsLip) {
        SetShape(faceSkin, kMouthShape, 100.0f, "faceSkin");
        // Open and closed times are drawn separately, so a full cycle lasts 0.2 to 0.6 s and the
        // mouth does not move to a fixed beat.
        co_await snip::Wait(snip::Random::Range(kLipShortest, kLipLongest));
        SetShape(faceSkin, kMouthShape, 0.0f, "faceSkin");
        co_await snip::Wait(snip::Random::Range(kLipShortest, kLipLongest));
    }
}

}  // namespace snipwell
