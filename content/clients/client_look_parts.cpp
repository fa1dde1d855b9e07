#include "content/clients/client_look_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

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

// The skin under the hair and the beard, and just beside them, takes a little of the hair's
// colour and shade: a soft shadow along the hairline, and, where the hair is cut away, the
// stubble that stays.
void ShadeSkinUnderHair(ClientBuild& build) {
    if (!build.face || !build.head) return;
    std::shared_ptr<snip::Mesh> face = build.face->sharedMesh();
    if (!face) return;
    const float s = build.head->shape.scale();
    const float reach = 0.028f * s, full = 0.012f * s;
    // Hair points (head space, as the face) in cells of the reach, every third one: enough for a
    // shade this soft.
    std::unordered_map<int64_t, std::vector<snip::Vector3>> cells;
    auto cellOf = [&](const snip::Vector3& p, int dx, int dy, int dz) {
        const auto c = [&](float v, int d) {
            return static_cast<int64_t>(std::floor(v / reach)) + d + (1 << 10);
        };
        return (c(p.x, dx) << 42) | (c(p.y, dy) << 21) | c(p.z, dz);
    };
    float tone[3] = {0.0f, 0.0f, 0.0f};
    int sources = 0;
    for (snip::SkinnedMeshRenderer* hair : {build.hair, build.beard}) {
        if (!hair || !hair->sharedMesh()) continue;
        const std::shared_ptr<snip::Mesh> mesh = hair->sharedMesh();
        const std::vector<snip::Vector3>& points = mesh->vertices();
        for (size_t i = 0; i < points.size(); i += 3) cells[cellOf(points[i], 0, 0, 0)].push_back(points[i]);
        if (!mesh->colors().empty()) {
            tone[0] += mesh->colors()[0].r;
            tone[1] += mesh->colors()[0].g;
            tone[2] += mesh->colors()[0].b;
            ++sources;
        }
    }
    if (cells.empty() || sources == 0) return;
    for (float& t : tone) t /= static_cast<float>(sources);
    const snip::Color skin = build.head->skin;
    std::span<snip::Color> colours = face->EditColors();
    const std::vector<snip::Vector3>& vertices = face->vertices();
    for (size_t i = 0; i < colours.size() && i < vertices.size(); ++i) {
        snip::Color& c = colours[i];
        // Skin only: not the eyes, lips, brows or teeth.
        if (std::fabs(c.r - skin.r) + std::fabs(c.g - skin.g) + std::fabs(c.b - skin.b) > 0.25f) continue;
        float nearest = reach;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    auto it = cells.find(cellOf(vertices[i], dx, dy, dz));
                    if (it == cells.end()) continue;
                    for (const snip::Vector3& p : it->second)
                        nearest = std::min(nearest, glm::distance(p, vertices[i]));
                }
        if (nearest >= reach) continue;
        const float t = std::clamp((reach - nearest) / (reach - full), 0.0f, 1.0f);
        const float amount = 0.5f * t * t * (3.0f - 2.0f * t);
        const snip::Color under(c.r * 0.62f + tone[0] * 0.3f, c.g * 0.6f + tone[1] * 0.3f,
                                c.b * 0.6f + tone[2] * 0.3f, c.a);
        c = snip::Color::Lerp(c, under, amount);
    }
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
    ShadeSkinUnderHair(build);
    AddClothesColours(build);
}

}  // namespace snipwell::content
