/*
 * Poses a figure each frame from what its animator says: LateUpdate reads the state name of a
 * client or the "task" number of a barber, has UseSeated pick the meshes, and writes a turn and an
 * offset to the pose object. The movement is computed from the clock plus a phase set in Awake, so
 * it does not build on the previous frame's pose. Angles are in degrees and lengths in metres,
 * before the root's scale.
 */
#include "content/training/trainee_motion.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/render/mesh_filter.h"

namespace snipwell::content {
namespace {

using snip::Vector3;

constexpr float kTau = 6.2831853f;
/// Hip height of a seated figure (the seat top) and of a standing one, metres.
constexpr float kSeatedHip = 0.5f;
constexpr float kStandingHip = 0.95f;

/// Turns the pose by `euler` about `pivot` (in the figure's space), then moves it by `offset`.
void PoseAbout(snip::Transform& pose, const Vector3& pivot, const Vector3& euler,
               const Vector3& offset = {0, 0, 0}) {
    // A rotation turns about the object's origin, so the position makes up for it and the pivot
    // ends at `pivot + offset`. With a pivot at height 0.95 and a half turn about z, `q * pivot`
    // is at -0.95 and the position becomes 1.9.
    const snip::Quaternion q = snip::math::Euler(euler);
    pose.SetLocalRotation(q);
    pose.SetLocalPosition(pivot - q * pivot + offset);
}

}  // namespace

// Scatters neighbouring indices over 0 to 0.999: index 1 leaves 761 and gives 0.761. LateUpdate
// stretches that to a head start of 7.61 seconds.
void TraineeMotion::Awake() {
    // Figures side by side should not move in step.
    phase = static_cast<float>(Id().index * 2654435761u % 1000u) / 1000.0f;
}

void TraineeMotion::UseSeated(bool seated) {
    const int want = seated ? 1 : 0;
    // Meshes are touched only on a change. The initial -1 matches neither value, so the first call
    // always sets them.
    if (seatedShown == want) return;
    seatedShown = want;
    for (const Part& p : parts)
        if (snip::MeshFilter* f = p.filter.Get())
            f->SetSharedMesh(seated && p.seated ? p.seated : p.standing);
}

void TraineeMotion::LateUpdate() {
    snip::Transform* t = pose.Get();
    const snip::Animator* a = source.Get();
    if (!t || !a) return;
    const float time = snip::Time::time() + phase * 10.0f;
    if (figure == Figure::Client) {
        const std::string& state = a->CurrentStateName();
        if (state == "Walk") {
            UseSeated(false);
            // The absolute value makes two bobs of each 1.6 Hz wave, 3.2 a second, which is four
            // for every full 0.8 Hz sway.
            const float step = std::sin(time * kTau * 1.6f);
            PoseAbout(*t, {0, kStandingHip, 0}, {3.0f, 0, 4.0f * std::sin(time * kTau * 0.8f)},
                      {0, 0.035f * std::fabs(step), 0});
        } else if (state == "Sit" || state == "Shampoo" || state == "Pedicure") {
            UseSeated(true);
            const float lean = state == "Shampoo" ? -18.0f : (state == "Pedicure" ? -8.0f : 0.0f);
            const float breathe = 0.004f * std::sin(time * kTau * 0.3f);
            PoseAbout(*t, {0, kSeatedHip, 0}, {lean, 0, 0}, {0, breathe, 0});
        } else if (state == "Massage") {
            UseSeated(false);
            // On the back along the table, face up, head toward the figure's back.
            PoseAbout(*t, {0, 0, 0}, {-90.0f, 0, 0}, {0, 0.13f + 0.004f * std::sin(time * kTau * 0.25f), 0});
        } else {
            // Takes "Idle", "Stand" and whatever state has no branch above.
            UseSeated(false);
            PoseAbout(*t, {0, kStandingHip, 0}, {0, 0, 0}, {0, 0.004f * std::sin(time * kTau * 0.3f), 0});
        }
        return;
    }
    const int task = a->GetInteger("task");
    // Stays 0 for tasks other than cutting, which brings the scissors back to rest when a cut
    // ends.
    float snipAngle = 0.0f;
    switch (task) {
        case 1:
            UseSeated(false);
            PoseAbout(*t, {0, kStandingHip, 0}, {6.0f, 12.0f * std::sin(time * kTau * 0.35f), 0});
            snipAngle = 25.0f * std::fabs(std::sin(time * kTau * 2.5f));
            break;
        case 2:
            UseSeated(false);
            PoseAbout(*t, {0, kStandingHip, 0}, {12.0f, 6.0f * std::sin(time * kTau * 1.4f), 0});
            break;
        case 3:
            UseSeated(false);
            PoseAbout(*t, {0, kStandingHip, 0}, {14.0f + 4.0f * std::sin(time * kTau * 1.1f), 0, 0});
            break;
        case 4:
            UseSeated(true);
            // The offset lowers the hip from 0.5 to 0.3, for a seat lower than the client's.
            PoseAbout(*t, {0, kSeatedHip, 0}, {20.0f + 4.0f * std::sin(time * kTau * 1.2f), 0, 0},
                      {0, -0.2f, 0});
            break;
        default:
            UseSeated(false);
            PoseAbout(*t, {0, kStandingHip, 0}, {0, 4.0f * std::sin(time * kTau * 0.15f), 0},
                      {0, 0.004f * std::sin(time * kTau * 0.3f), 0});
            break;
    }
    if (snip::Transform* s = scissor.Get()) s->SetLocalEulerAngles({0, 0, snipAngle});
}

}  // namespace snipwell::content
