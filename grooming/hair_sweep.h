#pragma once
// The vertex sweep shared by the haircut, the shampoo and the hair colour: a hair mesh's vertex
// list is examined one slice per painted frame, so a frame costs the same on any density. The
// slice size comes from the game manager's three loop lengths by the mesh's vertex count; slices
// 0..lastSlice cover every vertex (the last one may be short or empty) and the index wraps to 0.
//
// The inside test carries rest-pose positions through the mesh holder's world matrix into the
// tool's world box; the matrix and the box are taken once per painted frame.

#include <algorithm>
#include <cstdint>
#include <span>

#include "engine/math/math.h"
#include "engine/render/bounds.h"

namespace snipwell {

/// The slice size for a mesh of `vertexCount` vertices: loop1 below 3000, loop2 below 6000, else
/// loop3. A length of 0 or less would never advance the sweep, so it counts as 1.
inline int32_t HairSliceSize(int32_t vertexCount, int32_t loop1, int32_t loop2, int32_t loop3) {
    const int32_t size = vertexCount < 3000 ? loop1 : vertexCount < 6000 ? loop2 : loop3;
    return std::max<int32_t>(size, 1);
}

/// Vertices [begin, end) of slice `slice` of `size`, cut off at `vertexCount`.
struct HairSlice {
    int32_t begin = 0;
    int32_t end = 0;
};

inline HairSlice HairSliceAt(int32_t slice, int32_t size, int32_t vertexCount) {
    const int64_t b = static_cast<int64_t>(slice) * size;
    const int64_t e = b + size;
    HairSlice s;
    s.begin = static_cast<int32_t>(std::clamp<int64_t>(b, 0, vertexCount));
    s.end = static_cast<int32_t>(std::clamp<int64_t>(e, 0, vertexCount));
    return s;
}

/// The slice after `slice`: 0 once it would pass `lastSlice`.
inline int32_t NextHairSlice(int32_t slice, int32_t lastSlice) {
    return slice + 1 > lastSlice ? 0 : slice + 1;
}

/// Rest-pose vertex against a world box: the vertex is carried by the holder's full matrix
/// (rotation and scale included), then compared with the box's faces (faces count as inside).
class HairInsideTest {
  public:
    HairInsideTest(const snip::Matrix4x4& localToWorld, const snip::Bounds& worldBox)
        : m(localToWorld), lo(worldBox.min()), hi(worldBox.max()) {}

    bool operator()(const snip::Vector3& v) const {
        const float x = m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0];
        const float y = m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1];
        const float z = m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2];
        return x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y && z >= lo.z && z <= hi.z;
    }

  private:
    snip::Matrix4x4 m;
    snip::Vector3 lo;
    snip::Vector3 hi;
};

}  // namespace snipwell
