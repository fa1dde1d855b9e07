/*
 * Each frame, turns the animator's peel value into weights for up to four blend shapes; it does
 * nothing while either handle is empty.
 */
#include "grooming/wax_strip_peel.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace snipwell {

WaxStripPeel::~WaxStripPeel() = default;

void WaxStripPeel::LateUpdate() {
    const snip::Animator* animator = source.Get();
    snip::SkinnedMeshRenderer* mesh = strip.Get();
    if (!animator || !mesh) return;
    const float v = std::clamp(animator->GetFloat("value"), 0.0f, 1.0f);
    const int shapes = mesh->sharedMesh() ? mesh->sharedMesh()->blendShapeCount() : 0;
    if (shapes > 0) mesh->SetBlendShapeWeight(0, std::clamp(v / 0.1f, 0.0f, 1.0f) * 100.0f);
    // At v = 0.5, v * 3 is 1.5: shape 1 is at 100, shape 2 at 50, shape 3 at 0.
    for (int k = 1; k < std::min(shapes, 4); ++k)
        mesh->SetBlendShapeWeight(k, std::clamp(v * 3.0f - static_cast<float>(k - 1), 0.0f, 1.0f) * 100.0f);
}

}  // namespace snipwell
