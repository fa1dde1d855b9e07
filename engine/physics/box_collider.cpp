/*
 * Answers bounds, overlap and ray queries for a box by handing its local center and size, with the
 * transform's current matrix, to the geometry helpers.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"

namespace snip {

BoxCollider::~BoxCollider() = default;

Bounds BoxCollider::bounds() const {
    // A negative size component counts by its magnitude: (-2, 1, 1) gives the bounds of (2, 1, 1).
    return Bounds(center, glm::abs(size)).Transformed(transform()->localToWorldMatrix());
}

geometry::Shape BoxCollider::WorldShape() const {
    return geometry::BoxFromLocal(transform()->localToWorldMatrix(), center, size);
}

bool BoxCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    geometry::RayShapeHit h;
    if (!geometry::RayLocalBox(ray, transform()->localToWorldMatrix(), center, size, maxDistance, h))
        return false;
    hit.distance = h.distance;
    hit.point = ray.GetPoint(h.distance);
    hit.normal = h.normal;
    return true;
}

}  // namespace snip
