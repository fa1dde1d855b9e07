#include "content/clients/work_glow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/mesh.h"

namespace snipwell::content {
namespace {

// Hair whose alpha is below this has been cut away (it is not drawn); above the second it stands.
constexpr float kGoneBelow = 0.3f;
constexpr float kStandsAbove = 0.7f;

bool SameColour(const snip::Color& a, const snip::Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.01f;
}

}  // namespace

void WorkGlow::LateUpdate() {
    snip::SkinnedMeshRenderer* r = shell.Get();
    const Client* painter = client.Get();
    std::shared_ptr<snip::Mesh> mesh = r ? r->sharedMesh() : nullptr;
    if (!mesh || !painter || mesh->vertexCount() == 0) return;
    if (r->enabled() != shown) {
        shown = r->enabled();
        if (snip::Renderer* hair = hideWith.Get(); hair && !shown) hair->SetEnabled(false);
    }

    mesh->GetColors(colours);
    const bool lit = !colours.empty() && SameColour(colours[0], painter->HightLightColor);
    const float goal = lit ? 1.0f : 0.0f;
    const float step = fade > 0.0f ? snip::Time::deltaTime() / fade : 1.0f;
    const float was = level;
    level = level < 0.0f ? goal : (goal > level ? std::min(goal, level + step) : std::max(goal, level - step));

    const snip::SkinnedMeshRenderer* hair = source.Get();
    std::shared_ptr<snip::Mesh> under = hair ? hair->sharedMesh() : nullptr;
    const uint64_t underVersion = under ? under->colorsVersion() : 0;
    // Nothing to write while the shell rests clear and the hair under it is as it was, unless the
    // blink has just repainted it.
    if (level == was && underVersion == sourceVersion && mesh->colorsVersion() == written) return;
    sourceVersion = underVersion;

    if (under && under->vertexCount() == mesh->vertexCount()) under->GetColors(below);
    else below.clear();
    for (size_t i = 0; i < colours.size(); ++i) {
        float covered = 1.0f;
        if (!below.empty()) covered = std::clamp((below[i].a - kGoneBelow) / (kStandsAbove - kGoneBelow), 0.0f, 1.0f);
        colours[i].a = strength * level * covered;
    }
    mesh->SetColors(colours);
    written = mesh->colorsVersion();
}

}  // namespace snipwell::content
