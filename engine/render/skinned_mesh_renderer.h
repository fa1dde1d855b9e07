#pragma once
// Draws a shared mesh with its blend shapes applied at this renderer's weights (0..100 per
// shape). The mesh itself is never changed by the weights: several renderers can share one mesh
// and pose it differently. There is no bone skinning; the pose is the rest pose plus the shapes,
// and bounds() is the shared mesh's rest-pose box in world space.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/renderer.h"

namespace snip {

class SkinnedMeshRenderer final : public Renderer {
  public:
    SkinnedMeshRenderer() = default;
    ~SkinnedMeshRenderer() override;

    const std::shared_ptr<Mesh>& sharedMesh() const { return meshSlot; }
    /// Assigns the mesh; weights of shape indices the new mesh has are kept.
    void SetSharedMesh(std::shared_ptr<Mesh> m);
    std::shared_ptr<Mesh> DrawnMesh() const override { return meshSlot; }

    /// Weight of shape `index` (0 until set). An index the mesh does not have gives 0 and an
    /// error line.
    float GetBlendShapeWeight(int index) const;
    /// Sets the weight of shape `index` as given (the bake clamps it to the shape's frame range).
    /// An index the mesh does not have is ignored with an error line.
    void SetBlendShapeWeight(int index, float weight);
    /// The weights, one per shape index set so far (the rest count as 0).
    std::span<const float> blendShapeWeights() const { return weights; }
    /// Rises with every weight change or mesh assignment, for the desktop renderer.
    uint64_t weightsVersion() const { return weightChanges; }

    /// Writes the posed mesh into `out`: positions and normals with the blend shapes applied,
    /// the colours, uv and triangles of the shared mesh, no blend shapes. Reuses `out`'s storage,
    /// so baking every frame into the same mesh does not allocate. With no mesh `out` is cleared.
    void BakeMesh(Mesh& out) const;
    /// Only the posed positions and normals, into lists whose capacity is reused.
    void BakeVertices(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const;

  private:
    bool CheckIndex(int index, const char* what) const;

    std::shared_ptr<Mesh> meshSlot;
    std::vector<float> weights;
    uint64_t weightChanges = 1;
    mutable std::vector<Vector3> bakedPositions;
    mutable std::vector<Vector3> bakedNormals;
};

}  // namespace snip
