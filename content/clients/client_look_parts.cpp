#include "content/clients/client_look_parts.h"

#include <memory>
#include <string>

#include "content/meshes/head.h"
#include "content/scenes/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/client_look.h"
#include "grooming/customer_anim.h"
#include "grooming/shirt_color.h"
#include "grooming/skin_mesh_deform.h"
#include "grooming/suit_color.h"
#include "grooming/tshirt_color.h"

namespace snipwell::content {
namespace {

/// The first object named `name` below `root` (depth first).
snip::GameObject* Piece(snip::GameObject* root, const std::string& name) {
    snip::Transform* t = root->transform();
    for (int k = 0; k < t->childCount(); ++k) {
        snip::GameObject* g = t->GetChild(k)->gameObject();
        if (g->name == name) return g;
        if (snip::GameObject* below = Piece(g, name)) return below;
    }
    return nullptr;
}

/// The client's own instance of a clothes piece's material, so its colour is the client's alone.
std::shared_ptr<snip::Material> OwnMaterial(snip::GameObject* piece) {
    snip::Renderer* r = piece ? piece->GetComponent<snip::Renderer>() : nullptr;
    return r ? r->material() : nullptr;
}

void AddSoftSkin(ClientBuild& build, snip::GameObject* part) {
    if (!part) return;
    auto* soft = part->AddComponent<SkinMeshDeform>();
    build.client->DeformGO.emplace_back(soft);
}

void AddEyelids(ClientBuild& build) {
    if (!build.head || !build.neck) return;
    snip::GameObject* lids = build.world.CreateGameObject("Eyelids", build.neck);
    lids->layer = kClientLayer;
    lids->transform()->SetLocalPosition(build.headInNeck);
    auto* r = lids->AddComponent<snip::SkinnedMeshRenderer>();
    r->SetSharedMesh(BuildEyelids(*build.head).mesh);
    r->SetSharedMaterial(SharedMaterial("Standard", snip::Color::White()));
    lids->AddComponent<CustomerAnim>()->skinned = r;
}

void AddClothesColours(ClientBuild& build) {
    snip::GameObject* root = build.root;
    if (snip::GameObject* suit = Piece(root, "Suit")) {
        auto* colours = suit->AddComponent<SuitColor>();
        colours->SuitMat = OwnMaterial(suit);
        colours->SuitShirtMat = OwnMaterial(Piece(root, "Shirt"));
        colours->SuiTieMat = OwnMaterial(Piece(root, "Tie"));
    } else if (snip::GameObject* shirt = Piece(root, "Shirt")) {
        shirt->AddComponent<ShirtColor>()->ShirtMat = OwnMaterial(shirt);
    } else if (snip::GameObject* tshirt = Piece(root, "Tshirt")) {
        tshirt->AddComponent<TshirtColor>()->TshirtMat = OwnMaterial(tshirt);
    }
}

}  // namespace

void AddClientLook(ClientBuild& build) {
    if (!build.root || !build.client) return;
    build.root->AddComponent<ClientLook>();
    // The skin that gives way under the tools: the face at the chair, the back and arms of a
    // body client.
    if (build.plan.cut == CutType::Body) {
        AddSoftSkin(build, Piece(build.root, "Body"));
    } else if (build.face) {
        AddSoftSkin(build, build.face->gameObject());
    }
    AddEyelids(build);
    AddClothesColours(build);
}

}  // namespace snipwell::content
