#pragma once
// A collider made of a mesh's triangles. The shape is baked when the mesh is assigned: later
// edits of the mesh do not move the collider until the mesh is assigned again (SetSharedMesh
// re-bakes even the same mesh). Added to an object without a mesh set, it takes the mesh of the
// object's MeshFilter, or else of its SkinnedMeshRenderer, when it wakes.
//
// Rays hit the front of triangles (see Physics::queriesHitBackfaces) in world space under the
// object's full transform, and report the triangle index and the barycentric coordinate. In
// trigger contacts a mesh collider counts as the box of its mesh bounds under its transform.

#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/triangle_bvh.h"
#include "engine/render/mesh.h"

namespace snip {

class MeshCollider final : public Collider {
  public:
    MeshCollider() = default;
    ~MeshCollider() override;

    /// The assigned mesh (kept alive by the collider), null when none.
    const std::shared_ptr<Mesh>& sharedMesh() const { return meshSlot; }
    /// Assigns `m` and bakes its triangles now; null empties the collider.
    void SetSharedMesh(std::shared_ptr<Mesh> m);

    Bounds bounds() const override;
    geometry::Shape WorldShape() const override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

  protected:
    void Awake() override;

  private:
    std::shared_ptr<Mesh> meshSlot;
    geometry::TriangleBvh bvh;
    std::shared_ptr<const std::vector<Vector2>> bakedUv;  // the mesh's uv when baked, shared
    Bounds localBounds;
};

}  // namespace snip
