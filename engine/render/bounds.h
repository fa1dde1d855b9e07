#pragma once
// Axis-aligned bounding box: a centre and half sizes (extents), in whatever space its owner says
// (mesh space for Mesh::bounds, world space for Renderer::bounds and Collider::bounds).

#include "engine/math/math.h"
#include "engine/render/ray.h"

namespace snip {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    constexpr Bounds() = default;
    /// A box of full `size` around `c`.
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetSize(const Vector3& s) { extents = s * 0.5f; }
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }

    /// True when `p` lies inside or on the box (faces count as inside).
    bool Contains(const Vector3& p) const {
        const Vector3 d = p - center;
        return d.x <= extents.x && -d.x <= extents.x && d.y <= extents.y && -d.y <= extents.y &&
               d.z <= extents.z && -d.z <= extents.z;
    }
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const {
        const Vector3 d = glm::abs(center - other.center);
        const Vector3 r = extents + other.extents;
        return d.x <= r.x && d.y <= r.y && d.z <= r.z;
    }
    /// Grows the box to include `p`.
    void Encapsulate(const Vector3& p);
    /// Grows the box to include `other`.
    void Encapsulate(const Bounds& other);
    /// Grows every full side length by `amount`.
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    /// The point of the box closest to `p` (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const;
    /// Squared distance from `p` to the box (0 inside).
    float SqrDistance(const Vector3& p) const;
    /// Entry distance along `ray` (0 when the origin is inside); false when the ray misses.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float d;
        return IntersectRay(ray, d);
    }

    /// The axis-aligned box around this box carried through `m` (rotation, scale and all).
    Bounds Transformed(const Matrix4x4& m) const;

    friend bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

}  // namespace snip
