/*
 * Moves the blob once, in Start, by searching the parent's skinned mesh in that mesh's local space
 * for the closest vertex and writing the result back as a world position; the mesh is only read.
 */
#include "content/clients/foam_settle.h"

#include <limits>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace snipwell::content {

void FoamSettle::Start() {
    snip::Transform* layer = transform()->parent();
    const auto* skin = layer ? layer->gameObject()->GetComponent<snip::SkinnedMeshRenderer>() : nullptr;
    std::shared_ptr<snip::Mesh> mesh = skin ? skin->sharedMesh() : nullptr;
    // With no parent, skin or vertices the blob stays where it was dropped.
    if (!mesh || mesh->vertexCount() == 0) return;
    const snip::Matrix4x4 toWorld = layer->localToWorldMatrix();
    const snip::Matrix4x4 toLocal = glm::inverse(toWorld);
    const snip::Vector3 here = snip::math::MultiplyPoint(toLocal, transform()->position());
    const auto& vertices = mesh->vertices();
    const auto& colours = mesh->colors();
    const auto& normals = mesh->normals();
    // The nearest lathered vertex (foam is opaque); any vertex when none is lathered yet.
    size_t best = vertices.size();
    float bestDistance = std::numeric_limits<float>::max();
    // The vertex count stands for "none found", so the second pass runs only if the first took
    // nothing, and bestDistance is then still at its maximum.
    for (int pass = 0; pass < 2 && best == vertices.size(); ++pass) {
        for (size_t i = 0; i < vertices.size(); ++i) {
            // A vertex without a colour entry counts as bare: alpha 0 is skipped, alpha 1 taken.
            if (pass == 0 && (i >= colours.size() || colours[i].a < 0.5f)) continue;
            const snip::Vector3 d = vertices[i] - here;
            const float distance = glm::dot(d, d);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
    }
    if (best == vertices.size()) return;
    snip::Vector3 at = vertices[best];
    // Added before toWorld, so the layer's scale also scales the lift; without a normal the blob
    // sits on the vertex itself.
    if (best < normals.size()) at += normals[best] * lift;
    transform()->SetPosition(snip::math::MultiplyPoint(toWorld, at));
}

}  // namespace snipwell::content
