#pragma once
// A capsule collider: a segment along one local axis (`direction` 0 = x, 1 = y, 2 = z) with
// hemispherical ends; `height` is the full length tip to tip, at least twice the radius. World
// size: the height scales with that axis, the radius with the larger of the other two.

#include "engine/physics/collider.h"

namespace snip {

class CapsuleCollider final : public Collider {
  public:
    CapsuleCollider() = default;
    ~CapsuleCollider() override;

    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Bounds bounds() const override;
    geometry::Shape WorldShape() const override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

  private:
    geometry::CapsuleShape WorldCapsule() const;
    mutable bool warnedDirection = false;
};

}  // namespace snip
