/*
 * Tests hair vertices against the tool's box and changes the colours of those inside. PaintInside
 * and CutInside walk a range with one running index: eight vertices at a time where the processor
 * has AVX, then four with SSE2, then one by one, each stage going on where the last stopped. The
 * stages must agree exactly, so a change to a rule has to be made in every width. Besides the
 * colours they report whether anything changed and how far a count moved, so a caller can keep its
 * total without recounting. Mask gives the inside test alone, as bits.
 */
#include "grooming/hair_sweep.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace snipwell {

// A painted frame works on one slice of up to a thousand vertices. Four at a time in SSE
// registers, the inside test and the colour change are a few instructions a vertex and need no
// branch per vertex. Every product, sum and comparison is the one-vertex code's, in its order (no
// fused multiply-add), so the answers match it bit for bit.
struct HairSweepKernels {
#if defined(__SSE2__)
    // The matrix and the box limits, each number repeated in all four lanes. It is built once per
    // call, before the loop, so that the vertices share the cost.
    struct Box {
        __m128 m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32;
        __m128 loX, loY, loZ, hiX, hiY, hiZ;

        explicit Box(const HairInsideTest& t)
            : m00(_mm_set1_ps(t.m[0][0])), m10(_mm_set1_ps(t.m[1][0])), m20(_mm_set1_ps(t.m[2][0])),
              m30(_mm_set1_ps(t.m[3][0])), m01(_mm_set1_ps(t.m[0][1])), m11(_mm_set1_ps(t.m[1][1])),
              m21(_mm_set1_ps(t.m[2][1])), m31(_mm_set1_ps(t.m[3][1])), m02(_mm_set1_ps(t.m[0][2])),
              m12(_mm_set1_ps(t.m[1][2])), m22(_mm_set1_ps(t.m[2][2])), m32(_mm_set1_ps(t.m[3][2])),
              loX(_mm_set1_ps(t.lo.x)), loY(_mm_set1_ps(t.lo.y)), loZ(_mm_set1_ps(t.lo.z)),
              hiX(_mm_set1_ps(t.hi.x)), hiY(_mm_set1_ps(t.hi.y)), hiZ(_mm_set1_ps(t.hi.z)) {}

        // All bits of a lane set when that one of the four vertices at `v` is inside.
        __m128 Inside(const snip::Vector3* v) const {
            // Four packed positions are exactly twelve floats, the three loads below. With padding
            // in the vector the lanes would mix up coordinates.
            static_assert(sizeof(snip::Vector3) == 3 * sizeof(float), "positions are packed x, y, z");
            const float* p = &v->x;
            // x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3
            const __m128 a = _mm_loadu_ps(p);
            const __m128 b = _mm_loadu_ps(p + 4);
            const __m128 c = _mm_loadu_ps(p + 8);
            // The inner shuffle gives x2 x2 x3 x3; the outer one takes x0 and x1 from a and one of
            // each pair, giving x0 x1 x2 x3. The y and z lines gather their pairs in the same way.
            const __m128 x = _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
            const __m128 y = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                            _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 z = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                            _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
            // Transforms the four points to world space: the first index of m is the column, so
            // m30, m31 and m32 are the translation. Keep the grouping of the sums, since another
            // order can round differently and move a vertex across the box's face.
            const __m128 wx = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(m00, x), _mm_mul_ps(m10, y)), _mm_mul_ps(m20, z)), m30);
            const __m128 wy = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(m01, x), _mm_mul_ps(m11, y)), _mm_mul_ps(m21, z)), m31);
            const __m128 wz = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(m02, x), _mm_mul_ps(m12, y)), _mm_mul_ps(m22, z)), m32);
            // An ordered comparison is false for a NaN, as in the one-vertex test.
            return _mm_and_ps(_mm_and_ps(_mm_and_ps(_mm_cmpge_ps(wx, loX), _mm_cmple_ps(wx, hiX)),
                                         _mm_and_ps(_mm_cmpge_ps(wy, loY), _mm_cmple_ps(wy, hiY))),
                              _mm_and_ps(_mm_cmpge_ps(wz, loZ), _mm_cmple_ps(wz, hiZ)));
        }
    };

    // Works bit by bit, so each mask lane has to be all ones or all zeros, as the comparisons
    // produce it.
    static __m128 Select(__m128 mask, __m128 yes, __m128 no) {
        return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    }
    // Spreads the answer for one vertex over four lanes, so that it covers that vertex's r, g, b
    // and a.
    template <int Lane>
    static __m128 Broadcast(__m128 v) {
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
    }
    // Lanes set in a mask, from a table: without POPCNT in the baseline instruction set,
    // std::popcount is a library call.
    static int Count(__m128 mask) {
        static constexpr int8_t kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
        return kBits[_mm_movemask_ps(mask)];
    }
#endif
};

#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Eight vertices at a time where the processor has AVX (checked once at run time). AVX alone has
// no fused multiply-add, so every operation rounds as in the four-wide and one-vertex code. The
// eight vertices sit as two groups of four, one per 128-bit half, so each half is laid out and
// shuffled exactly as the four-wide code does it.
#define SNIP_HAIR_AVX 1

namespace {

// Guards the functions marked with the avx target. They hold instructions that a processor without
// AVX cannot run, so call them only after this has returned true.
bool HasAvx() {
    static const bool yes = __builtin_cpu_supports("avx");
    return yes;
}

// Puts four floats from each of two places side by side, `lo` in the low half and `hi` in the high
// half. The loads are unaligned, so any float address will do.
__attribute__((target("avx"))) inline __m256 Join(const float* lo, const float* hi) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(lo)), _mm_loadu_ps(hi), 1);
}

// The reverse of Join: each half goes back to the place it was loaded from.
__attribute__((target("avx"))) inline void Split(__m256 v, float* lo, float* hi) {
    _mm_storeu_ps(lo, _mm256_castps256_ps128(v));
    _mm_storeu_ps(hi, _mm256_extractf128_ps(v, 1));
}

// The shuffle stays within each half, so Lane 1 spreads vertex 1 over the low half and vertex 5
// over the high half, matching the colour pairs that Join loads.
template <int Lane>
__attribute__((target("avx"))) inline __m256 Broadcast8(__m256 v) {
    return _mm256_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
}

// The paint, with the colour's own alpha (lanes 3 and 7) when it keeps it.
// Bit operations rather than blendv: GCC turns a blendv of a broadcast into scalar selects.
__attribute__((target("avx"))) inline __m256 Select8(__m256 mask, __m256 yes, __m256 no) {
    return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}

template <bool KeepAlpha>
__attribute__((target("avx"))) inline __m256 Painted(__m256 paint, __m256 colour) {
    // 0x88 has bits 3 and 7 set, which take `colour` in the alpha lanes. The choice is made at
    // compile time, so the loop does not test it.
    if constexpr (KeepAlpha) return _mm256_blend_ps(paint, colour, 0x88);
    return paint;
}

// The low four bits stand for vertices 0 to 3 and the high four for 4 to 7; `bits` must lie in
// 0..255 to stay inside the table.
int Count8(int bits) {
    static constexpr int8_t kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    return kBits[bits & 15] + kBits[bits >> 4];
}

}  // namespace

// The eight-wide counterpart of Box, with the same members and the same arithmetic.
struct HairSweepKernels8 {
    __m256 m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32;
    __m256 loX, loY, loZ, hiX, hiY, hiZ;

    __attribute__((target("avx"))) explicit HairSweepKernels8(const HairInsideTest& t)
        : m00(_mm256_set1_ps(t.m[0][0])), m10(_mm256_set1_ps(t.m[1][0])), m20(_mm256_set1_ps(t.m[2][0])),
          m30(_mm256_set1_ps(t.m[3][0])), m01(_mm256_set1_ps(t.m[0][1])), m11(_mm256_set1_ps(t.m[1][1])),
          m21(_mm256_set1_ps(t.m[2][1])), m31(_mm256_set1_ps(t.m[3][1])), m02(_mm256_set1_ps(t.m[0][2])),
          m12(_mm256_set1_ps(t.m[1][2])), m22(_mm256_set1_ps(t.m[2][2])), m32(_mm256_set1_ps(t.m[3][2])),
          loX(_mm256_set1_ps(t.lo.x)), loY(_mm256_set1_ps(t.lo.y)), loZ(_mm256_set1_ps(t.lo.z)),
          hiX(_mm256_set1_ps(t.hi.x)), hiY(_mm256_set1_ps(t.hi.y)), hiZ(_mm256_set1_ps(t.hi.z)) {}

    // Lane j of the low half is vertex j, of the high half vertex 4 + j.
    __attribute__((target("avx"))) __m256 Inside(const snip::Vector3* v) const {
        const float* p = &v->x;
        // Vertex 4 starts at float 12, so each register pairs a load from vertices 0 to 3 with the
        // matching load from vertices 4 to 7. The last load ends at float 23, the z of vertex 7.
        const __m256 a = Join(p, p + 12);
        const __m256 b = Join(p + 4, p + 16);
        const __m256 c = Join(p + 8, p + 20);
        const __m256 x =
            _mm256_shuffle_ps(a, _mm256_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
        const __m256 y = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                           _mm256_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 z = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                           _mm256_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 wx = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m00, x), _mm256_mul_ps(m10, y)), _mm256_mul_ps(m20, z)), m30);
        const __m256 wy = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m01, x), _mm256_mul_ps(m11, y)), _mm256_mul_ps(m21, z)), m31);
        const __m256 wz = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m02, x), _mm256_mul_ps(m12, y)), _mm256_mul_ps(m22, z)), m32);
        // The OQ comparisons are ordered, so a NaN coordinate counts as outside, as it does in the
        // other widths.
        return _mm256_and_ps(
            _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(wx, loX, _CMP_GE_OQ), _mm256_cmp_ps(wx, hiX, _CMP_LE_OQ)),
                          _mm256_and_ps(_mm256_cmp_ps(wy, loY, _CMP_GE_OQ), _mm256_cmp_ps(wy, hiY, _CMP_LE_OQ))),
            _mm256_and_ps(_mm256_cmp_ps(wz, loZ, _CMP_GE_OQ), _mm256_cmp_ps(wz, hiZ, _CMP_LE_OQ)));
    }
};

namespace {

// Paints vertices [i, ...) eight at a time; returns where it stopped (fewer than eight left).
template <bool KeepAlpha>
__attribute__((target("avx"))) int32_t PaintInsideAvx(const HairInsideTest& inside, const snip::Vector3* verts,
                                                      snip::Color* colours, int32_t i, int32_t end,
                                                      const snip::Color& paint, float red, HairPaintPass& pass) {
    const HairSweepKernels8 box(inside);
    const int32_t paintIsRed = paint.r == red ? 1 : 0;
    // Repeats the four paint channels in both halves, one for each of the two colours in a
    // register.
    const __m256 paintV = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(&paint.r));
    const __m256 redV = _mm256_set1_ps(red);
    int any = 0;
    for (; i + 8 <= end; i += 8) {
        const __m256 in = box.Inside(verts + i);
        const int inBits = _mm256_movemask_ps(in);
        // A group wholly outside the box is left without reading or writing its colours.
        if (inBits == 0) continue;
        any |= inBits;
        float* c = &colours[i].r;
        // Colours k and k + 4 side by side.
        const __m256 c0 = Join(c, c + 16);
        const __m256 c1 = Join(c + 4, c + 20);
        const __m256 c2 = Join(c + 8, c + 24);
        const __m256 c3 = Join(c + 12, c + 28);
        // The unpacks give r0 r1 g0 g1 and r2 r3 g2 g3 in the low half, and the shuffle keeps the
        // reds. The high half holds r4 to r7, so the lanes line up with `in`.
        const __m256 r =
            _mm256_shuffle_ps(_mm256_unpacklo_ps(c0, c1), _mm256_unpacklo_ps(c2, c3), _MM_SHUFFLE(1, 0, 1, 0));
        // Vertices that gain the red minus those inside that had it already. With 5 inside, 2 of
        // them already red, a paint of that red gives +3 and a paint of another red gives -2.
        pass.redDelta += paintIsRed * Count8(inBits) -
                         Count8(_mm256_movemask_ps(_mm256_and_ps(in, _mm256_cmp_ps(r, redV, _CMP_EQ_OQ))));
        // All eight colours are stored, and those outside the box get their own values back.
        Split(Select8(Broadcast8<0>(in), Painted<KeepAlpha>(paintV, c0), c0), c, c + 16);
        Split(Select8(Broadcast8<1>(in), Painted<KeepAlpha>(paintV, c1), c1), c + 4, c + 20);
        Split(Select8(Broadcast8<2>(in), Painted<KeepAlpha>(paintV, c2), c2), c + 8, c + 24);
        Split(Select8(Broadcast8<3>(in), Painted<KeepAlpha>(paintV, c3), c3), c + 12, c + 28);
    }
    pass.any = pass.any || any != 0;
    // The caller finishes the remaining vertices, at most seven, from this index.
    return i;
}

__attribute__((target("avx"))) int32_t CutInsideAvx(const HairInsideTest& inside, const snip::Vector3* verts,
                                                    snip::Color* colours, int32_t i, int32_t end, float take,
                                                    float floor, float done, HairCutPass& pass) {
    const HairSweepKernels8 box(inside);
    const __m256 takeV = _mm256_set1_ps(take);
    const __m256 floorV = _mm256_set1_ps(floor);
    const __m256 doneV = _mm256_set1_ps(done);
    int any = 0;
    for (; i + 8 <= end; i += 8) {
        const __m256 in = box.Inside(verts + i);
        if (_mm256_movemask_ps(in) == 0) continue;
        float* c = &colours[i].r;
        const __m256 c0 = Join(c, c + 16);
        const __m256 c1 = Join(c + 4, c + 20);
        const __m256 c2 = Join(c + 8, c + 24);
        const __m256 c3 = Join(c + 12, c + 28);
        // The high unpacks give b0 b1 a0 a1 and b2 b3 a2 a3, and the shuffle keeps the alphas in
        // vertex order.
        const __m256 a = _mm256_shuffle_ps(_mm256_unpackhi_ps(c0, c1), _mm256_unpackhi_ps(c2, c3), _MM_SHUFFLE(3, 2, 3, 2));
        // Inside the box and not below the floor. Writing it as "not less than" lets a NaN alpha
        // through, as the one-vertex test does.
        const __m256 cut = _mm256_andnot_ps(_mm256_cmp_ps(a, floorV, _CMP_LT_OQ), in);
        const int cutBits = _mm256_movemask_ps(cut);
        // When every vertex inside is already below the floor, nothing is written and `any` stays
        // as it was, so a bare patch alone does not report a change.
        if (cutBits == 0) continue;
        any |= cutBits;
        // Zero must be the second operand: the instruction returns the second one when a NaN is
        // involved, so a NaN alpha becomes 0.
        const __m256 to = _mm256_max_ps(_mm256_sub_ps(a, takeV), _mm256_setzero_ps());
        // Counts crossings of `done`, not cuts. With take and done at 0.1, an alpha of 0.15 drops
        // to about 0.05 and adds 1; cutting it again adds 1 - 1 = 0, so a vertex is not counted
        // twice.
        pass.doneDelta += Count8(_mm256_movemask_ps(_mm256_and_ps(cut, _mm256_cmp_ps(to, doneV, _CMP_LT_OQ)))) -
                          Count8(_mm256_movemask_ps(_mm256_and_ps(cut, _mm256_cmp_ps(a, doneV, _CMP_LT_OQ))));
        const __m256 na = Select8(cut, to, a);
        // Only lanes 3 and 7 come from the new alpha, so r, g and b stay. Vertices not cut carry
        // their old alpha in `na` and keep it.
        Split(_mm256_blend_ps(c0, Broadcast8<0>(na), 0x88), c, c + 16);
        Split(_mm256_blend_ps(c1, Broadcast8<1>(na), 0x88), c + 4, c + 20);
        Split(_mm256_blend_ps(c2, Broadcast8<2>(na), 0x88), c + 8, c + 24);
        Split(_mm256_blend_ps(c3, Broadcast8<3>(na), 0x88), c + 12, c + 28);
    }
    pass.any = pass.any || any != 0;
    return i;
}

}  // namespace
#endif

// Bit k answers for v[k], so `count` may be at most 64. For a count of 10 the wide loop, where
// present, takes 0 to 7 and the last loop takes 8 and 9; a count of 0 gives 0.
uint64_t HairInsideTest::Mask(const snip::Vector3* v, int count) const {
    uint64_t bits = 0;
    int k = 0;
#if defined(__SSE2__)
    const HairSweepKernels::Box box(*this);
    // The cast comes before the shift because k can reach 60, past the width of an int.
    for (; k + 4 <= count; k += 4) bits |= static_cast<uint64_t>(_mm_movemask_ps(box.Inside(v + k))) << k;
#endif
    for (; k < count; ++k)
        if ((*this)(v[k])) bits |= uint64_t{1} << k;
    return bits;
}

// For 23 vertices with all widths present, AVX takes 0 to 15, SSE2 takes 16 to 19 and the last
// loop 20 to 22. The caller must keep `begin` to `end` within both arrays, since no index is
// checked here.
HairPaintPass PaintInside(const HairInsideTest& inside, const snip::Vector3* verts, snip::Color* colours,
                          int32_t begin, int32_t end, const snip::Color& paint, bool keepAlpha, float red) {
    HairPaintPass pass;
    const int32_t paintIsRed = paint.r == red ? 1 : 0;
    int32_t i = begin;
#if defined(SNIP_HAIR_AVX)
    if (HasAvx())
        i = keepAlpha ? PaintInsideAvx<true>(inside, verts, colours, i, end, paint, red, pass)
                      : PaintInsideAvx<false>(inside, verts, colours, i, end, paint, red, pass);
#endif
#if defined(__SSE2__)
    using K = HairSweepKernels;
    const K::Box box(inside);
    const __m128 paintV = _mm_loadu_ps(&paint.r);
    // Lanes r, g, b from the paint; alpha from the paint or kept.
    const __m128 keepLanes = _mm_castsi128_ps(_mm_set_epi32(keepAlpha ? -1 : 0, 0, 0, 0));
    const __m128 redV = _mm_set1_ps(red);
    int any = 0;
    for (; i + 4 <= end; i += 4) {
        const __m128 in = box.Inside(verts + i);
        const int inBits = _mm_movemask_ps(in);
        if (inBits == 0) continue;
        any |= inBits;
        float* c = &colours[i].r;
        const __m128 c0 = _mm_loadu_ps(c);
        const __m128 c1 = _mm_loadu_ps(c + 4);
        const __m128 c2 = _mm_loadu_ps(c + 8);
        const __m128 c3 = _mm_loadu_ps(c + 12);
        // Lines the four reds up in vertex order, so that they can be compared lane by lane and
        // masked with `in`.
        const __m128 r = _mm_movelh_ps(_mm_unpacklo_ps(c0, c1), _mm_unpacklo_ps(c2, c3));
        pass.redDelta += paintIsRed * K::Count(in) - K::Count(_mm_and_ps(in, _mm_cmpeq_ps(r, redV)));
        // The inner choice builds the paint with or without the old alpha; the outer one applies
        // it only if this vertex is inside.
        _mm_storeu_ps(c, K::Select(K::Broadcast<0>(in), K::Select(keepLanes, c0, paintV), c0));
        _mm_storeu_ps(c + 4, K::Select(K::Broadcast<1>(in), K::Select(keepLanes, c1, paintV), c1));
        _mm_storeu_ps(c + 8, K::Select(K::Broadcast<2>(in), K::Select(keepLanes, c2, paintV), c2));
        _mm_storeu_ps(c + 12, K::Select(K::Broadcast<3>(in), K::Select(keepLanes, c3, paintV), c3));
    }
    pass.any = pass.any || any != 0;
#endif
    for (; i < end; ++i) {
        if (!inside(verts[i])) continue;
        snip::Color& c = colours[i];
        // Has to read the old red before the paint overwrites it, or the count would lose track of
        // vertices that already had it.
        pass.redDelta += paintIsRed - (c.r == red ? 1 : 0);
        const float alpha = c.a;
        c = paint;
        if (keepAlpha) c.a = alpha;
        pass.any = true;
    }
    return pass;
}

// Lowers alpha by `take`, stopping at 0, for vertices inside whose alpha is at least `floor`.
// `done` does not affect the cut; it only sets the level whose crossings are counted in doneDelta.
HairCutPass CutInside(const HairInsideTest& inside, const snip::Vector3* verts, snip::Color* colours,
                      int32_t begin, int32_t end, float take, float floor, float done) {
    HairCutPass pass;
    int32_t i = begin;
#if defined(SNIP_HAIR_AVX)
    if (HasAvx()) i = CutInsideAvx(inside, verts, colours, i, end, take, floor, done, pass);
#endif
#if defined(__SSE2__)
    using K = HairSweepKernels;
    const K::Box box(inside);
    const __m128 takeV = _mm_set1_ps(take);
    const __m128 floorV = _mm_set1_ps(floor);
    const __m128 doneV = _mm_set1_ps(done);
    const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    int any = 0;
    for (; i + 4 <= end; i += 4) {
        const __m128 in = box.Inside(verts + i);
        if (_mm_movemask_ps(in) == 0) continue;
        float* c = &colours[i].r;
        const __m128 c0 = _mm_loadu_ps(c);
        const __m128 c1 = _mm_loadu_ps(c + 4);
        const __m128 c2 = _mm_loadu_ps(c + 8);
        const __m128 c3 = _mm_loadu_ps(c + 12);
        // The operands look swapped because this instruction puts the upper half of its second
        // operand first; the result is a0 a1 a2 a3.
        const __m128 a = _mm_movehl_ps(_mm_unpackhi_ps(c2, c3), _mm_unpackhi_ps(c0, c1));
        // Hair left: not below the floor (a NaN is not below it either).
        const __m128 cut = _mm_andnot_ps(_mm_cmplt_ps(a, floorV), in);
        const int cutBits = _mm_movemask_ps(cut);
        if (cutBits == 0) continue;
        any |= cutBits;
        // max(0, a - take) as std::max(0.0f, x) takes it: x when 0 < x, else 0.
        const __m128 to = _mm_max_ps(_mm_sub_ps(a, takeV), _mm_setzero_ps());
        pass.doneDelta += K::Count(_mm_and_ps(cut, _mm_cmplt_ps(to, doneV))) -
                          K::Count(_mm_and_ps(cut, _mm_cmplt_ps(a, doneV)));
        // Lanes that are not cut keep their old alpha here, so the four stores below need no mask
        // per vertex.
        const __m128 na = K::Select(cut, to, a);
        _mm_storeu_ps(c, K::Select(alphaLane, K::Broadcast<0>(na), c0));
        _mm_storeu_ps(c + 4, K::Select(alphaLane, K::Broadcast<1>(na), c1));
        _mm_storeu_ps(c + 8, K::Select(alphaLane, K::Broadcast<2>(na), c2));
        _mm_storeu_ps(c + 12, K::Select(alphaLane, K::Broadcast<3>(na), c3));
    }
    pass.any = pass.any || any != 0;
#endif
    for (; i < end; ++i) {
        if (!inside(verts[i])) continue;
        snip::Color& c = colours[i];
        // Skipped before `any` is set, so hair that is already gone does not count as a change.
        if (c.a < floor) continue;
        const float to = std::max(0.0f, c.a - take);
        // Both comparisons need the old alpha, so this stands before the new one is stored.
        pass.doneDelta += (to < done ? 1 : 0) - (c.a < done ? 1 : 0);
        c.a = to;
        pass.any = true;
    }
    return pass;
}

}  // namespace snipwell
