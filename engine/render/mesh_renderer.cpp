/*
 * Looks up the filter on every call and reads its shared slot, so asking what is drawn never
 * clones the mesh.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"

namespace snip {

MeshRenderer::~MeshRenderer() = default;

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
    const MeshFilter* filter = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return filter ? filter->sharedMesh() : nullptr;
}

}  // namespace snip
