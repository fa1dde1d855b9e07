#pragma once
// The vertex sweep shared by the haircut, the shampoo and the hair colour: a hair mesh's vertex
// list is examined one slice per painted frame, so a frame costs the same on any density. The
// slice size comes from the game manager's three loop lengths by the mesh's vertex count; slices
// 0..lastSlice cover every vertex (the last one may be short or empty) and the index wraps to 0.
//
// The inside test carries rest-pose positions through the mesh holder's world matrix into the
// tool's world box; the matrix and the box are taken once per painted frame.
//
// The colour writer hands a task's working colours to its mesh after each frame. A frame changes
// one slice at most, so while the mesh still holds what the last write left, only the changed run
// is copied; the whole list goes when anything else has changed the mesh's colours since.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <span>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh.h"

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

    /// The test of `count` (at most 64) vertices from `v`: bit k is set when v[k] is inside. The
    /// same answers as the test of one vertex (the same products and sums in the same order).
    uint64_t Mask(const snip::Vector3* v, int count) const;

    /// Calls `visit(i)` for each vertex i of [begin, end) of `verts` that is inside, in order.
    template <class Visit>
    void ForEachInside(const snip::Vector3* verts, int32_t begin, int32_t end, Visit&& visit) const {
        for (int32_t base = begin; base < end; base += 64) {
            uint64_t bits = Mask(verts + base, static_cast<int>(std::min<int32_t>(64, end - base)));
            while (bits != 0) {
                visit(base + std::countr_zero(bits));
                bits &= bits - 1;
            }
        }
    }

  private:
    friend struct HairSweepKernels;
    friend struct HairSweepKernels8;
    snip::Matrix4x4 m;
    snip::Vector3 lo;
    snip::Vector3 hi;
};

/// What a painting pass over one slice did.
struct HairPaintPass {
    /// Some vertex was inside.
    bool any = false;
    /// Change in the number of colours whose red channel equals the `red` asked for.
    int32_t redDelta = 0;
};

/// Every vertex of [begin, end) inside `inside` takes `paint`, keeping its own alpha when
/// `keepAlpha`. The same as visiting the inside vertices one by one.
HairPaintPass PaintInside(const HairInsideTest& inside, const snip::Vector3* verts, snip::Color* colours,
                          int32_t begin, int32_t end, const snip::Color& paint, bool keepAlpha, float red);

/// What a cutting pass over one slice did.
struct HairCutPass {
    /// Some vertex inside still had hair (alpha not below the floor), so it was cut.
    bool any = false;
    /// Change in the number of colours whose alpha is below `done`.
    int32_t doneDelta = 0;
};

/// Every vertex of [begin, end) inside `inside` whose alpha is not below `floor` loses `take` of
/// it, never going below zero (alpha = max(0, alpha - take)); the other channels stay.
HairCutPass CutInside(const HairInsideTest& inside, const snip::Vector3* verts, snip::Color* colours,
                      int32_t begin, int32_t end, float take, float floor, float done);

/// How many colours of a working list have a given red channel (foam and dye coverage), kept in
/// step with the painting passes instead of counted over the whole list every frame. A count is
/// kept for one red value (bit for bit); any other change of the list must Forget it.
class HairRedCount {
  public:
    /// The number of colours whose red equals `red`; counted afresh unless it is kept for `red`.
    int32_t Get(std::span<const snip::Color> colours, float red) {
        if (!kept || std::bit_cast<uint32_t>(red) != std::bit_cast<uint32_t>(keptRed)) return Recount(colours, red);
        return count;
    }
    /// Counts afresh and keeps the count for `red`.
    int32_t Recount(std::span<const snip::Color> colours, float red) {
        int32_t n = 0;
        for (const snip::Color& c : colours) n += c.r == red ? 1 : 0;
        count = n;
        keptRed = red;
        kept = true;
        return n;
    }
    /// A painting pass counted for `red` changed the count by `delta`.
    void Add(float red, int32_t delta) {
        if (kept && std::bit_cast<uint32_t>(red) == std::bit_cast<uint32_t>(keptRed))
            count += delta;
        else
            kept = false;
    }
    /// The list changed some other way.
    void Forget() { kept = false; }

  private:
    int32_t count = 0;
    float keptRed = 0.0f;
    bool kept = false;
};

/// Writes a working colour list to a mesh so that the mesh then holds exactly that list. Every
/// change to the list must be marked (Changed, ChangedAll) or be a copy read from the mesh; the
/// writer copies the marked run when the mesh's colours are as its last write left them (same
/// mesh, same colour version, same length), and the whole list otherwise.
class HairColourWriter {
  public:
    /// Vertices [begin, end) of the list may have changed since the last write.
    void Changed(int32_t begin, int32_t end) {
        if (begin >= end) return;
        first = std::min(first, begin);
        last = std::max(last, end);
    }
    /// Any part of the list may have changed (a repaint of every vertex).
    void ChangedAll() { whole = true; }

    void Write(snip::Mesh& mesh, std::span<const snip::Color> colours) {
        const bool inStep = !whole && mesh.Id() == written && mesh.colorsVersion() == version &&
                            mesh.colors().size() == colours.size();
        if (inStep) {
            const auto size = static_cast<int32_t>(colours.size());
            const int32_t begin = std::max<int32_t>(first, 0);
            const int32_t end = std::min(last, size);
            if (begin < end && !mesh.SetColorRange(begin, colours.subspan(static_cast<size_t>(begin),
                                                                           static_cast<size_t>(end - begin))))
                return Owe();
        } else if (!mesh.SetColors(colours)) {
            return Owe();
        }
        written = mesh.Id();
        version = mesh.colorsVersion();
        whole = false;
        first = std::numeric_limits<int32_t>::max();
        last = 0;
    }

  private:
    // A refused write leaves the mesh as it was: the next one copies the whole list.
    void Owe() { whole = true; }

    snip::ObjectId written{};
    uint64_t version = 0;
    int32_t first = std::numeric_limits<int32_t>::max();
    int32_t last = 0;
    bool whole = true;
};

}  // namespace snipwell
