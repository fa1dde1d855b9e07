/*
 * Clears the vertex colours of hair inside the detect box while the pointer is held. Start fetches
 * the mesh that Paint needs; Update moves the object to the pointer's hit point, then calls Paint,
 * and stops the particles on release.
 */
#include "grooming/trimmer_controller.h"

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "grooming/hair_sweep.h"

namespace snipwell {

TrimmerController::~TrimmerController() = default;

void TrimmerController::Start() {
    if (snip::SkinnedMeshRenderer* s = SkinnedMesh.Get()) hairMesh = s->sharedMesh();
    if (!hairMesh) {
        snip::Log::Warning("TrimmerController on '" + gameObject()->name + "' has no skinned hair mesh");
        return;
    }
    hairMesh->GetColors(colors);
    vertCount = hairMesh->vertexCount();
}

void TrimmerController::Update() {
    if (snip::Input::GetMouseButton(0)) {
        snip::Camera* c = cam.Get();
        snip::RaycastHit hit;
        if (c && snip::Physics::Raycast(c->ScreenPointToRay(snip::Input::mousePosition()), hit)) {
            transform()->SetPosition(hit.point);
            Paint();
        }
    }
    if (snip::Input::GetMouseButtonUp(0))
        if (auto* ps = hairPS.Get()) ps->Stop();
}

void TrimmerController::Paint() {
    snip::SkinnedMeshRenderer* s = SkinnedMesh.Get();
    const snip::Renderer* box = detect.Get();
    if (!hairMesh || !s || !box) return;
    hairMesh->GetColors(colors);
    // Paint writes one colour per vertex, so a mesh with fewer colours is filled up with white;
    // colours already cleared keep their zeros.
    colors.resize(static_cast<size_t>(vertCount), snip::Color::White());
    const HairInsideTest inside(s->transform()->localToWorldMatrix(), box->bounds());
    const std::vector<snip::Vector3>& v = hairMesh->vertices();
    for (size_t i = 0; i < colors.size() && i < v.size(); ++i) {
        if (!inside(v[i])) continue;
        colors[i] = snip::Color(0, 0, 0, 0);
        // Started by the first vertex found inside; the isPlaying test keeps the remaining ones
        // from restarting the effect.
        if (auto* ps = hairPS.Get(); ps && !ps->isPlaying()) ps->Play();
    }
    // The loop changed only the local copy; the mesh gets the result here, in one write.
    hairMesh->SetColors(colors);
}

}  // namespace snipwell
