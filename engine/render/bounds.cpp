#include "engine/render/bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace snip {

void Bounds::Encapsulate(const Vector3& p) {
    SetMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    return glm::clamp(p, min(), max());
}

float Bounds::SqrDistance(const Vector3& p) const {
    const Vector3 d = p - ClosestPoint(p);
    return glm::dot(d, d);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 lo = min(), hi = max();
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            // Parallel to this pair of faces: inside the slab or never.
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    distance = tNear;
    return true;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // The new half sizes are the absolute matrix applied to the old ones: exact for the box of a
    // rotated and scaled box.
    Bounds out;
    out.center = math::MultiplyPoint(m, center);
    for (int row = 0; row < 3; ++row) {
        out.extents[row] = std::fabs(m[0][row]) * extents.x + std::fabs(m[1][row]) * extents.y +
                           std::fabs(m[2][row]) * extents.z;
    }
    return out;
}

}  // namespace snip
