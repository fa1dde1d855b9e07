/*
 * Turns a capsule's local settings into a world-space segment with a radius, which the bounds,
 * overlap and ray queries all start from. Nothing is cached, so each query follows the transform
 * as it is then.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace snip {

CapsuleCollider::~CapsuleCollider() = default;

geometry::CapsuleShape CapsuleCollider::WorldCapsule() const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        // Queries run many times per frame: say it once per collider.
        if (!warnedDirection)
            Log::Warning("CapsuleCollider on '" + gameObject()->name + "': direction " +
                         std::to_string(direction) + " is not 0, 1 or 2; using the y axis");
        warnedDirection = true;
        axis = 1;
    }
    const Transform* t = transform();
    const Matrix4x4 m = t->localToWorldMatrix();
    const Vector3 scale = glm::abs(t->lossyScale());
    // The modulo picks the two axes across the capsule. With radius 0.5, height 2, direction 1 and
    // scale (1, 3, 2), r is 0.5 * 2 = 1, halfHeight is 3 and the segment reaches 2 either way from
    // the center.
    const float r = std::fabs(radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // Clamping to r keeps the segment length from going negative; a capsule too short for its
    // radius becomes a sphere.
    const float halfHeight = std::max(std::fabs(height) * scale[axis] * 0.5f, r);
    const Vector3 c = math::MultiplyPoint(m, center);
    const Vector3 along = math::Normalized(Vector3(m[axis]));
    const float segment = halfHeight - r;
    return {c - along * segment, c + along * segment, r};
}

Bounds CapsuleCollider::bounds() const {
    const geometry::CapsuleShape c = WorldCapsule();
    Bounds b;
    b.SetMinMax(glm::min(c.a, c.b) - Vector3(c.radius), glm::max(c.a, c.b) + Vector3(c.radius));
    return b;
}

geometry::Shape CapsuleCollider::WorldShape() const {
    return WorldCapsule();
}

bool CapsuleCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    geometry::RayShapeHit h;
    if (!geometry::RayCapsule(ray, WorldCapsule(), maxDistance, h)) return false;
    hit.distance = h.distance;
    hit.point = ray.GetPoint(h.distance);
    hit.normal = h.normal;
    return true;
}

}  // namespace snip
