#pragma once
// Draws the mesh of the MeshFilter on the same object with the renderer's materials.

#include "engine/render/renderer.h"

namespace snip {

class MeshRenderer final : public Renderer {
  public:
    MeshRenderer() = default;
    ~MeshRenderer() override;

    /// The shared mesh of the object's MeshFilter; null without a filter or mesh.
    std::shared_ptr<Mesh> DrawnMesh() const override;
};

}  // namespace snip
