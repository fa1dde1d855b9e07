#include "content/clients/client_views.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/clients/look_behind.h"
#include "content/meshes/hair.h"
#include "content/scenes/scene_kit.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace snipwell::content {
namespace {

bool Has(const ClientBuild& build, TaskType type) {
    return std::find(build.plan.tasks.begin(), build.plan.tasks.end(), type) != build.plan.tasks.end();
}

/// `g` and everything below it on `layer`, but for what is kept off every ray and picture (the
/// hints' glow, the foam).
void SetLayerBelow(snip::GameObject* g, int layer) {
    if (!g || g->layer == kIgnoreRaycastLayer) return;
    g->layer = layer;
    snip::Transform* t = g->transform();
    for (int k = 0; k < t->childCount(); ++k) SetLayerBelow(t->GetChild(k)->gameObject(), layer);
}

bool IsHairMesh(const snip::GameObject& g) {
    const auto* r = g.GetComponent<snip::SkinnedMeshRenderer>();
    const auto material = r ? r->sharedMaterial() : nullptr;
    return material && material->shader == "Hair";
}

/// A copy of `source` on the target layer beside it, every vertex in `colour`.
void TargetCopy(ClientBuild& build, const snip::SkinnedMeshRenderer& source, const std::string& name,
                snip::Color colour) {
    snip::GameObject* g = build.world.CreateGameObject(name, source.transform()->parent());
    g->layer = kTargetLookLayer;
    g->transform()->SetLocalPosition(source.transform()->localPosition());
    g->transform()->SetLocalRotation(source.transform()->localRotation());
    g->transform()->SetLocalScale(source.transform()->localScale());
    std::shared_ptr<snip::Mesh> mesh = source.sharedMesh()->Clone();
    colour.a = 1.0f;
    mesh->SetColors(std::vector<snip::Color>(static_cast<size_t>(mesh->vertexCount()), colour));
    auto* r = g->AddComponent<snip::SkinnedMeshRenderer>();
    r->SetSharedMesh(std::move(mesh));
    r->SetSharedMaterial(SharedMaterial("Hair", snip::Color::White()));
}

/// A thin board across the head through its middle, facing the camera (LookBehind turns it), a
/// few centimetres wider than the head and its hair all round: the finger's ray stops on it, the
/// tools' tip rays pass it. A ray that meets the hair or the face meets them before it; one that
/// runs just past the hair's edge meets the board, so the stroke keeps the tool at the edge
/// instead of missing the client, which would turn the client under the finger.
void AddTouchCatch(ClientBuild& build) {
    constexpr float kMargin = 0.06f;
    snip::Bounds box;
    bool any = false;
    for (const snip::SkinnedMeshRenderer* r : {build.face, build.hair, build.beard}) {
        if (!r || !r->sharedMesh()) continue;
        snip::Bounds b = r->sharedMesh()->bounds();
        b.center += r->transform()->localPosition();
        if (any) box.Encapsulate(b);
        else box = b;
        any = true;
    }
    if (!any) return;
    snip::GameObject* g = build.world.CreateGameObject("TouchCatch", build.neck);
    g->layer = kTouchOnlyLayer;
    g->transform()->SetLocalPosition(box.center);
    auto* board = g->AddComponent<snip::BoxCollider>();
    const snip::Vector3 size = box.size();
    board->size = {std::max(size.x, size.z) + kMargin, size.y + kMargin, 0.01f};
    if (auto* behind = build.root->GetComponent<LookBehind>()) behind->board = g->transform();
}

}  // namespace

void AddClientViews(ClientBuild& build) {
    if (!build.root || !build.client || !build.neck) return;
    Client& client = *build.client;

    // The live look: the hair and beard meshes on the head (each cut, coloured, lathered or
    // rinsed as the work goes), with the glints about them.
    snip::Transform* neck = build.neck;
    for (int k = 0; k < neck->childCount(); ++k) {
        snip::GameObject* g = neck->GetChild(k)->gameObject();
        if (IsHairMesh(*g) || g->GetComponent<snip::ParticleSystem>()) SetLayerBelow(g, kLiveLookLayer);
    }
    // Each task's props (wax, pimples, the stray brow hairs, the mask) and the body hair come off.
    for (const TaskDetails& td : client.Task) SetLayerBelow(td.Task.Get(), kLiveLookLayer);
    for (const snip::Handle<snip::SkinnedMeshRenderer>* hair : {&client.Bodyhair1, &client.Bodyhair2})
        if (snip::SkinnedMeshRenderer* r = hair->Get()) SetLayerBelow(r->gameObject(), kLiveLookLayer);

    if (build.plan.cut == CutType::Face) AddTouchCatch(build);

    // The target look: the finished hair and beard. A surprise level has none to show.
    if (build.plan.surprise) return;
    const snip::Color natural = HairColour(build.plan.hair.present ? build.plan.hair.colour : 1);
    if (build.hair) {
        const bool cut = Has(build, TaskType::HairCut) && build.afterHair;
        TargetCopy(build, cut ? *build.afterHair : *build.hair, "TargetHair",
                   Has(build, TaskType::HairColor) ? build.plan.paint : natural);
    }
    if (build.beard) {
        snip::SkinnedMeshRenderer* after = client.AfterBeardSM.Get();
        const bool cut = Has(build, TaskType::BeardCut) && after;
        TargetCopy(build, cut ? *after : *build.beard, "TargetBeard",
                   Has(build, TaskType::BeardColor) ? build.plan.paint : natural);
    }
}

}  // namespace snipwell::content
