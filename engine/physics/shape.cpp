/*
 * Tests world-space spheres, oriented boxes and capsules against each other and against rays.
 * Overlap picks a pair test from the two variant types; the pair tests compare squared distances
 * with squared radii, except box against box, which looks for a separating axis. The ray tests
 * write their hit only when they return true, and the sphere and capsule ones need a ray direction
 * of unit length. The functions work from their arguments alone, so they share no state and need
 * no order of calls.
 */
#include "engine/physics/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace snip::geometry {
namespace {

// Adds up the squared amounts by which the point sticks out past the faces along each box axis; a
// point inside gives 0. For half sizes of 1 and a point at (4, 5, 0) from the centre, the excesses
// are 3 and 4, so the result is 25. The sum is a true squared distance only while the axes are
// unit length and orthogonal.
float SqrDistanceToBox(const BoxShape& box, const Vector3& p) {
    const Vector3 d = p - box.center;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float along = std::fabs(glm::dot(d, box.axis[i]));
        const float excess = along - box.half[i];
        if (excess > 0.0f) sum += excess * excess;
    }
    return sum;
}

bool SphereSphere(const SphereShape& a, const SphereShape& b) {
    const Vector3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    // Comparing squares saves the root, and `<=` lets shapes that just touch count as overlapping,
    // as the other pair tests do.
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(const SphereShape& s, const BoxShape& b) {
    return SqrDistanceToBox(b, s.center) <= s.radius * s.radius;
}

bool SphereCapsule(const SphereShape& s, const CapsuleShape& c) {
    const float r = s.radius + c.radius;
    return PointSegmentSqrDistance(s.center, c.a, c.b) <= r * r;
}

bool CapsuleCapsule(const CapsuleShape& x, const CapsuleShape& y) {
    const float r = x.radius + y.radius;
    return SegmentSegmentSqrDistance(x.a, x.b, y.a, y.b) <= r * r;
}

// Works in the frame of `a`: rot holds the axes of `b` as seen from `a`, and t the offset between
// the centres. On each candidate axis ra and rb are the half lengths of the two boxes'
// projections. One axis where the offset exceeds ra + rb proves the boxes apart; if none of the
// fifteen does, they overlap.
bool BoxBox(const BoxShape& a, const BoxShape& b) {
    // Separating axes: the three face normals of each box and the nine edge cross products.
    float rot[3][3], absRot[3][3];
    const Vector3 d = b.center - a.center;
    float t[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rot[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // The small term keeps near-parallel edge pairs from giving a false separation.
            absRot[i][j] = std::fabs(rot[i][j]) + 1e-6f;
        }
        t[i] = glm::dot(d, a.axis[i]);
    }
    for (int i = 0; i < 3; ++i) {
        const float ra = a.half[i];
        const float rb = b.half[0] * absRot[i][0] + b.half[1] * absRot[i][1] + b.half[2] * absRot[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * absRot[0][j] + a.half[1] * absRot[1][j] + a.half[2] * absRot[2][j];
        const float rb = b.half[j];
        // The offset is known along the axes of `a`, so column j of rot turns it into the offset
        // along axis j of `b`.
        if (std::fabs(t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis here is a.axis[i] x b.axis[j]. Box `a` has no extent along it from its own
            // axis i, so only i1 and i2 count, and likewise for `b`. The axis is not normalised:
            // both sides of the comparison carry the same length factor.
            const float ra = a.half[i1] * absRot[i2][j] + a.half[i2] * absRot[i1][j];
            const float rb = b.half[j1] * absRot[i][j2] + b.half[j2] * absRot[i][j1];
            const float sep = std::fabs(t[i2] * rot[i1][j] - t[i1] * rot[i2][j]);
            if (sep > ra + rb) return false;
        }
    }
    return true;
}

bool BoxCapsule(const BoxShape& box, const CapsuleShape& c) {
    // The distance from a convex box to a point moving along a segment is convex in the segment
    // parameter, so a golden-section search finds its minimum.
    auto at = [&](float s) { return SqrDistanceToBox(box, c.a + (c.b - c.a) * s); };
    const float r2 = c.radius * c.radius;
    float lo = 0.0f, hi = 1.0f;
    constexpr float kInvPhi = 0.6180339887f;
    float x1 = hi - (hi - lo) * kInvPhi, x2 = lo + (hi - lo) * kInvPhi;
    float f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 40; ++i) {
        // One point of the segment within the radius already proves the overlap, so the search
        // need not reach the minimum.
        if (std::min(f1, f2) <= r2) return true;
        // By convexity the minimum cannot lie right of x2 when f1 < f2, so the interval shrinks to
        // lo..x2. The golden ratio makes the old x1 fall on the new x2, so a round costs a single
        // new evaluation. Forty rounds shrink the interval to about 4e-9 of the segment.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - (hi - lo) * kInvPhi;
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + (hi - lo) * kInvPhi;
            f2 = at(x2);
        }
    }
    // The search only nears the ends of the segment, so a minimum lying exactly at an end is
    // tested separately.
    return std::min({f1, f2, at(0.0f), at(1.0f)}) <= r2;
}

}  // namespace

// The default axes of BoxShape are the world axes, so only the centre and half sizes need setting.
BoxShape FromBounds(const Bounds& b) {
    BoxShape s;
    s.center = b.center;
    s.half = b.extents;
    return s;
}

BoxShape BoxFromLocal(const Matrix4x4& m, const Vector3& center, const Vector3& size) {
    BoxShape s;
    s.center = math::MultiplyPoint(m, center);
    const glm::mat3 basis(m);
    for (int i = 0; i < 3; ++i) {
        const Vector3 column = basis[i];
        const float len = glm::length(column);
        // The column length is the scale along that axis: size 3 under a column (0, 2, 0) gives
        // half size 3 and axis (0, 1, 0). The absolute value keeps half sizes from going negative,
        // which the tests rely on.
        s.half[i] = std::fabs(size[i]) * 0.5f * len;
        s.axis[i] = len > 1e-12f ? column / len : Vector3(0, 0, 0);
    }
    // A flattened axis still needs a direction for the separating-axis test.
    for (int i = 0; i < 3; ++i) {
        if (s.axis[i] != Vector3(0, 0, 0)) continue;
        const Vector3 other =
            s.axis[(i + 1) % 3] != Vector3(0, 0, 0) ? s.axis[(i + 1) % 3] : s.axis[(i + 2) % 3];
        // With one flattened axis, the cross product of the other two gives its direction. With
        // two, this product is zero, and `other` is crossed with a world axis that is not nearly
        // parallel to it. With all three, the first gets its unit axis, and the later ones build
        // on the axes already filled in.
        Vector3 guess = glm::cross(other, s.axis[(i + 2) % 3]);
        if (glm::length(guess) < 1e-6f)
            guess = glm::cross(other, std::fabs(other.x) < 0.9f ? math::Right() : math::Up());
        Vector3 unit(0, 0, 0);
        unit[i] = 1.0f;
        s.axis[i] = glm::length(guess) < 1e-6f ? unit : math::Normalized(guess);
    }
    return s;
}

bool RayLocalBox(const Ray& ray, const Matrix4x4& m, const Vector3& center, const Vector3& size,
                 float maxDistance, RayShapeHit& hit) {
    const glm::mat3 basis(m);
    // A matrix without volume has no usable inverse, and both the local ray and the normal below
    // depend on one.
    if (std::fabs(glm::determinant(basis)) < 1e-18f) return false;  // flattened to nothing
    const Matrix4x4 inv = glm::inverse(m);
    // The local direction keeps the world parameter: local(origin + t * dir) = o + t * d.
    const Vector3 o = math::MultiplyPoint(inv, ray.origin);
    const Vector3 d = math::MultiplyVector(inv, ray.direction);
    const Vector3 half = glm::abs(size) * 0.5f;
    const Vector3 lo = center - half, hi = center + half;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces never crosses them, so dividing would be useless: it
        // misses if it starts outside the slab, and otherwise this axis sets no limit.
        if (std::fabs(d[axis]) < 1e-20f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        // The ray is inside the box from the latest entry to the earliest exit over the axes.
        // Faces at -1 and 1 with a ray from -3 moving up at speed 1 give t0 = 2 and t1 = 4.
        if (t0 > tNear) {
            tNear = t0;
            enterAxis = axis;
            // Entering through the low face when moving up the axis.
            enterSign = d[axis] > 0.0f ? -1.0f : 1.0f;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    if (enterAxis < 0 || tNear < 0.0f || tNear > maxDistance) return false;  // inside, behind or too far
    Vector3 localNormal(0, 0, 0);
    localNormal[enterAxis] = enterSign;
    hit.distance = tNear;
    // Normals go through the inverse transpose, which keeps them perpendicular to the face under
    // non-uniform scale or shear; the plain matrix would tilt them.
    hit.normal = math::Normalized(glm::transpose(glm::inverse(basis)) * localNormal);
    return true;
}

// std::visit calls the overload for the two types held, and the mixed pairs swap their arguments
// to share one test. A type added to Shape will not compile until its pairings are covered here.
bool Overlap(const Shape& a, const Shape& b) {
    struct Visitor {
        bool operator()(const SphereShape& x, const SphereShape& y) const { return SphereSphere(x, y); }
        bool operator()(const SphereShape& x, const BoxShape& y) const { return SphereBox(x, y); }
        bool operator()(const SphereShape& x, const CapsuleShape& y) const { return SphereCapsule(x, y); }
        bool operator()(const BoxShape& x, const SphereShape& y) const { return SphereBox(y, x); }
        bool operator()(const BoxShape& x, const BoxShape& y) const { return BoxBox(x, y); }
        bool operator()(const BoxShape& x, const CapsuleShape& y) const { return BoxCapsule(x, y); }
        bool operator()(const CapsuleShape& x, const SphereShape& y) const { return SphereCapsule(y, x); }
        bool operator()(const CapsuleShape& x, const BoxShape& y) const { return BoxCapsule(y, x); }
        bool operator()(const CapsuleShape& x, const CapsuleShape& y) const { return CapsuleCapsule(x, y); }
    };
    return std::visit(Visitor{}, a, b);
}

bool RaySphere(const Ray& ray, const SphereShape& s, float maxDistance, RayShapeHit& hit) {
    const Vector3 oc = ray.origin - s.center;
    const float c = glm::dot(oc, oc) - s.radius * s.radius;
    if (c <= 0.0f) return false;  // starts inside
    const float b = glm::dot(oc, ray.direction);
    if (b > 0.0f) return false;  // outside and pointing away
    // With a unit direction the hit solves t * t + 2 * b * t + c = 0, and the smaller root is the
    // entry. From 5 units away, aimed at the centre of a sphere of radius 1: c = 24, b = -5, disc
    // = 1 and t = 4.
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return false;
    hit.distance = t;
    hit.normal = math::Normalized(ray.GetPoint(t) - s.center);
    return true;
}

// Takes the nearest entry among the cylinder side and the two end spheres. The starts-inside test
// must cover the whole capsule first: a ray starting inside one part could otherwise report
// entering another.
bool RayCapsule(const Ray& ray, const CapsuleShape& c, float maxDistance, RayShapeHit& hit) {
    if (PointSegmentSqrDistance(ray.origin, c.a, c.b) <= c.radius * c.radius) return false;  // starts inside
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestNormal{0, 0, 0};
    const Vector3 ba = c.b - c.a;
    const float baba = glm::dot(ba, ba);
    if (baba > 1e-12f) {
        // The side: an infinite cylinder around the axis, kept where the hit projects inside a..b.
        const Vector3 oa = ray.origin - c.a;
        const float bard = glm::dot(ba, ray.direction);
        const float baoa = glm::dot(ba, oa);
        const float rdoa = glm::dot(ray.direction, oa);
        const float oaoa = glm::dot(oa, oa);
        // The quadratic for the side is multiplied through by baba, which avoids normalising the
        // axis. qa falls to 0 when the ray runs along the axis; then only the end spheres can be
        // hit.
        const float qa = baba - bard * bard;
        const float qb = baba * rdoa - baoa * bard;
        const float qc = baba * oaoa - baoa * baoa - c.radius * c.radius * baba;
        const float h = qb * qb - qa * qc;
        if (qa > 1e-12f && h >= 0.0f) {
            const float t = (-qb - std::sqrt(h)) / qa;
            // y is the hit's projection on the axis times the axis length, so 0..baba spans the
            // segment and y / baba is the fraction used for the normal.
            const float y = baoa + t * bard;
            if (t >= 0.0f && y > 0.0f && y < baba) {
                best = t;
                bestNormal = math::Normalized(oa + ray.direction * t - ba * (y / baba));
            }
        }
    }
    // The end spheres reach into the cylinder, but a ray gets to those parts only after entering
    // elsewhere, so the smallest distance is the true entry. When a and b coincide, the side was
    // skipped and these spheres are the whole shape.
    for (const Vector3& end : {c.a, c.b}) {
        RayShapeHit capHit;
        if (RaySphere(ray, SphereShape{end, c.radius}, maxDistance, capHit) && capHit.distance < best) {
            best = capHit.distance;
            bestNormal = capHit.normal;
        }
    }
    if (!std::isfinite(best) || best > maxDistance) return false;
    hit.distance = best;
    hit.normal = bestNormal;
    return true;
}

float PointSegmentSqrDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping the projection makes points beyond an end measure to that end; a segment of zero
    // length measures to `a`.
    const float t = len2 > 0.0f ? math::Clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
    const Vector3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

float SegmentSegmentSqrDistance(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    // Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
    constexpr float kEps = 1e-12f;
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kEps && e <= kEps) {
        return glm::dot(r, r);
    }
    if (a <= kEps) {
        t = math::Clamp01(f / e);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = math::Clamp01(-c / a);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments the denominator vanishes and s starts at 0; the steps below
            // still find a matching t.
            s = denom > kEps ? math::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped to an end, the earlier s is no longer the best one, so s is solved
            // again for that fixed end point.
            if (t < 0.0f) {
                t = 0.0f;
                s = math::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = math::Clamp01((b - c) / a);
            }
        }
    }
    const Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

// Clamps the offset along each box axis, so a point inside comes back unchanged, up to rounding.
// With half sizes of 1 around the origin, (3, 0.5, 0) gives (1, 0.5, 0).
Vector3 ClosestPointOnBox(const BoxShape& box, const Vector3& p) {
    const Vector3 d = p - box.center;
    Vector3 out = box.center;
    for (int i = 0; i < 3; ++i)
        out += box.axis[i] * math::Clamp(glm::dot(d, box.axis[i]), -box.half[i], box.half[i]);
    return out;
}

}  // namespace snip::geometry
