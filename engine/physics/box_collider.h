#pragma once
// A box collider: `center` +- `size` / 2 in the object's local space.

#include "engine/physics/collider.h"

namespace snip {

class BoxCollider final : public Collider {
  public:
    BoxCollider() = default;
    ~BoxCollider() override;

    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    Bounds bounds() const override;
    geometry::Shape WorldShape() const override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace snip
