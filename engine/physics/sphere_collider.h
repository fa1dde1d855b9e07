#pragma once
// A sphere collider: `center` in local space, `radius` scaled by the largest axis of the
// object's world scale (a sphere stays a sphere under non-uniform scale).

#include "engine/physics/collider.h"

namespace snip {

class SphereCollider final : public Collider {
  public:
    SphereCollider() = default;
    ~SphereCollider() override;

    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    Bounds bounds() const override;
    geometry::Shape WorldShape() const override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

  private:
    geometry::SphereShape WorldSphere() const;
};

}  // namespace snip
