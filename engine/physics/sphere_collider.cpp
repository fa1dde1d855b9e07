/*
 * Builds one world-space sphere from the transform on each call and derives the bounds, the
 * overlap shape and the ray test from it, so the three agree.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace snip {

SphereCollider::~SphereCollider() = default;

geometry::SphereShape SphereCollider::WorldSphere() const {
    const Transform* t = transform();
    // Mirrored scales count by size: scale (1, -3, 2) with radius 0.5 gives a world radius of 1.5.
    const Vector3 s = glm::abs(t->lossyScale());
    return {t->TransformPoint(center), std::fabs(radius) * std::max({s.x, s.y, s.z})};
}

Bounds SphereCollider::bounds() const {
    const geometry::SphereShape s = WorldSphere();
    return Bounds(s.center, Vector3(2.0f * s.radius));
}

geometry::Shape SphereCollider::WorldShape() const {
    return WorldSphere();
}

// Fills in only distance, point and normal, and leaves `hit` untouched on a miss.
bool SphereCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    geometry::RayShapeHit h;
    if (!geometry::RaySphere(ray, WorldSphere(), maxDistance, h)) return false;
    hit.distance = h.distance;
    hit.point = ray.GetPoint(h.distance);
    hit.normal = h.normal;
    return true;
}

}  // namespace snip
