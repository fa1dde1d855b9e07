#pragma once
// World-space shapes of colliders and the exact tests between them: ray casts and overlaps of
// spheres, oriented boxes and capsules. Colliders turn themselves into these for every query;
// the tests know nothing of components.

#include <variant>

#include "engine/math/math.h"
#include "engine/render/bounds.h"
#include "engine/render/ray.h"

namespace snip::geometry {

struct SphereShape {
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
};

/// A box with unit, orthogonal axes and half sizes along them.
struct BoxShape {
    Vector3 center{0, 0, 0};
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 half{0.5f, 0.5f, 0.5f};
};

/// All points within `radius` of the segment a..b.
struct CapsuleShape {
    Vector3 a{0, -0.5f, 0};
    Vector3 b{0, 0.5f, 0};
    float radius = 0.5f;
};

using Shape = std::variant<SphereShape, BoxShape, CapsuleShape>;

/// A box shape for an axis-aligned box.
BoxShape FromBounds(const Bounds& b);
/// The box `center` +- `size` / 2 of a local space carried into the world by `m` (its axes are
/// the matrix columns; a shear from rotated children of non-uniformly scaled parents is dropped).
BoxShape BoxFromLocal(const Matrix4x4& m, const Vector3& center, const Vector3& size);

/// True when the shapes overlap or touch.
bool Overlap(const Shape& a, const Shape& b);

/// Where a ray first enters a shape: distance along the unit ray direction and outward normal.
struct RayShapeHit {
    float distance = 0.0f;
    Vector3 normal{0, 0, 0};
};

/// Ray against a sphere or capsule from outside; a ray starting inside does not hit it.
bool RaySphere(const Ray& ray, const SphereShape& s, float maxDistance, RayShapeHit& hit);
bool RayCapsule(const Ray& ray, const CapsuleShape& c, float maxDistance, RayShapeHit& hit);

/// Ray against the box `center` +- `size` / 2 of the local space that `m` carries into the world;
/// exact for any matrix. A ray starting inside does not hit it.
bool RayLocalBox(const Ray& ray, const Matrix4x4& m, const Vector3& center, const Vector3& size,
                 float maxDistance, RayShapeHit& hit);

/// Squared distance between the segments p1..q1 and p2..q2.
float SegmentSegmentSqrDistance(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);
/// Squared distance from `p` to the segment a..b.
float PointSegmentSqrDistance(const Vector3& p, const Vector3& a, const Vector3& b);
/// The point of the box closest to `p`.
Vector3 ClosestPointOnBox(const BoxShape& box, const Vector3& p);

}  // namespace snip::geometry
