/*
 * Removes the mesh triangle under the pointer in each frame the button is held. Update finds the
 * triangle by a ray, and RemoveTriangle rewrites the index list and replaces the collider, so that
 * the next hit's triangle number fits the shortened list.
 */
#include "grooming/cut_hole.h"

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"

namespace snipwell {

CutHole::~CutHole() = default;

void CutHole::Update() {
    if (!snip::Input::GetMouseButton(0)) return;
    snip::Camera* cam = snip::Camera::main(*gameObject()->world());
    if (!cam) return;
    snip::RaycastHit hit;
    if (!snip::Physics::Raycast(cam->ScreenPointToRay(snip::Input::mousePosition()), hit, 1000.0f)) return;
    auto* meshCollider = dynamic_cast<snip::MeshCollider*>(hit.collider.Get());
    // The nearest hit must be this object's own mesh collider; something in front of it shields
    // the mesh.
    if (!meshCollider || meshCollider->gameObject() != gameObject()) return;
    RemoveTriangle(hit.triangleIndex);
}

void CutHole::RemoveTriangle(int triangle) {
    snip::GameObject* g = gameObject();
    auto* filter = g->GetComponent<snip::MeshFilter>();
    if (!filter || !filter->mesh()) return;
    const std::shared_ptr<snip::Mesh>& m = filter->mesh();
    const std::vector<int>& old = m->triangles();
    // A triangle owns three indices in a row: number 4 uses 12 to 14, so the list needs at least
    // 15. Passing this test also keeps the reserve below from going under zero.
    if (triangle < 0 || static_cast<size_t>(triangle) * 3 + 2 >= old.size()) {
        snip::Log::Warning("CutHole on '" + g->name + "': triangle " + std::to_string(triangle) +
                           " is not in its mesh");
        return;
    }
    if (auto* collider = g->GetComponent<snip::MeshCollider>()) g->world()->Destroy(collider);
    std::vector<int> kept;
    kept.reserve(old.size() - 3);
    for (size_t i = 0; i < old.size(); i += 3) {
        if (i == static_cast<size_t>(triangle) * 3) continue;
        kept.insert(kept.end(), {old[i], old[i + 1], old[i + 2]});
    }
    // Only the index list shrinks; the vertices stay, so the kept indices still point at the right
    // ones.
    m->SetTriangles(kept);
    g->AddComponent<snip::MeshCollider>()->SetSharedMesh(m);
}

}  // namespace snipwell
