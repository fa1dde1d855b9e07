#pragma once
// A half line: origin and unit direction. Rays from cameras start on the near plane.

#include "engine/math/math.h"

namespace snip {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    constexpr Ray() = default;
    /// The direction is normalised; a zero direction stays zero and hits nothing.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(math::Normalized(d)) {}

    /// The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace snip
