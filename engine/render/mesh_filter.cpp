/*
 * Tracks with one flag whether the mesh in the slot is borrowed or the filter's own, so that mesh
 * clones a borrowed one at most once.
 */
#include "engine/render/mesh_filter.h"

#include "engine/core/game_object.h"

namespace snip {

MeshFilter::~MeshFilter() = default;

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> m) {
    own = false;
    slot = std::move(m);
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (own && slot) return slot;
    if (!slot) {
        slot = Mesh::Create(gameObject() ? gameObject()->name : std::string());
    } else {
        std::shared_ptr<Mesh> copy = slot->Clone();
        copy->name = slot->name + " Instance";
        slot = std::move(copy);
    }
    own = true;
    return slot;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    slot = std::move(m);
    // Assigning null leaves the flag down, and the next mesh call then creates an empty mesh.
    own = slot != nullptr;
}

}  // namespace snip
