#include "grooming/skin_mesh_deform.h"

#include <algorithm>
#include <cmath>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace snipwell {
namespace {

constexpr float kWorkingSpring = 150.0f;
constexpr float kWorkingDamping = 5.0f;
constexpr float kFingerForce = 0.1f;
constexpr float kZeroDirection = 0.00001f;

#if defined(__SSE2__)
// Four consecutive vertices (twelve floats) as their x, y and z in three registers, and back:
// three loads and a few shuffles instead of twelve single moves. Only moves, no arithmetic.
static_assert(sizeof(snip::Vector3) == 3 * sizeof(float), "vertices are packed floats");
// A variable, not a function: an unoptimised build hands the shuffle's mask to the instruction
// as written, and only a constant variable is folded there (in brackets, for the macro form).
template <int a, int b, int c, int d>
constexpr int Pick = _MM_SHUFFLE(d, c, b, a);

inline void Load4(const snip::Vector3* v, __m128& x, __m128& y, __m128& z) {
    const float* f = &v->x;
    const __m128 m0 = _mm_loadu_ps(f), m1 = _mm_loadu_ps(f + 4), m2 = _mm_loadu_ps(f + 8);
    x = _mm_shuffle_ps(m0, _mm_shuffle_ps(m1, m2, (Pick<2, 2, 1, 1>)), (Pick<0, 3, 0, 2>));
    y = _mm_shuffle_ps(_mm_shuffle_ps(m0, m1, (Pick<1, 1, 0, 0>)), _mm_shuffle_ps(m1, m2, (Pick<3, 3, 2, 2>)),
                       (Pick<0, 2, 0, 2>));
    z = _mm_shuffle_ps(_mm_shuffle_ps(m0, m1, (Pick<2, 2, 1, 1>)), _mm_shuffle_ps(m2, m2, (Pick<0, 0, 3, 3>)),
                       (Pick<0, 2, 0, 2>));
}

inline void Store4(snip::Vector3* v, __m128 x, __m128 y, __m128 z) {
    float* f = &v->x;
    _mm_storeu_ps(f, _mm_shuffle_ps(_mm_shuffle_ps(x, y, (Pick<0, 0, 0, 0>)),
                                    _mm_shuffle_ps(z, x, (Pick<0, 0, 1, 1>)), (Pick<0, 2, 0, 2>)));
    _mm_storeu_ps(f + 4, _mm_shuffle_ps(_mm_shuffle_ps(y, z, (Pick<1, 1, 1, 1>)),
                                        _mm_shuffle_ps(x, y, (Pick<2, 2, 2, 2>)), (Pick<0, 2, 0, 2>)));
    _mm_storeu_ps(f + 8, _mm_shuffle_ps(_mm_shuffle_ps(z, x, (Pick<2, 2, 3, 3>)),
                                        _mm_shuffle_ps(y, z, (Pick<3, 3, 3, 3>)), (Pick<0, 2, 0, 2>)));
}
#endif

#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Eight vertices at a time where the processor has AVX (checked once at run time): the same
// operations in the same order as the four-wide steps, each rounded alike (AVX alone has no
// fused multiply-add, so none is formed), twice as many lanes for the divisions and the square
// root the push waits on. Each returns how many vertices it did, a multiple of eight.
#define SNIP_SKIN_AVX 1

bool HasAvx() {
    static const bool yes = __builtin_cpu_supports("avx");
    return yes;
}

__attribute__((target("avx"))) inline __m256 Join(__m128 lo, __m128 hi) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
}

__attribute__((target("avx"))) inline void Load8(const snip::Vector3* v, __m256& x, __m256& y, __m256& z) {
    __m128 x0, y0, z0, x1, y1, z1;
    Load4(v, x0, y0, z0);
    Load4(v + 4, x1, y1, z1);
    x = Join(x0, x1), y = Join(y0, y1), z = Join(z0, z1);
}

__attribute__((target("avx"))) inline void Store8(snip::Vector3* v, __m256 x, __m256 y, __m256 z) {
    Store4(v, _mm256_castps256_ps128(x), _mm256_castps256_ps128(y), _mm256_castps256_ps128(z));
    Store4(v + 4, _mm256_extractf128_ps(x, 1), _mm256_extractf128_ps(y, 1), _mm256_extractf128_ps(z, 1));
}

__attribute__((target("avx"))) size_t PushAvx(const snip::Vector3* __restrict at,
                                              snip::Vector3* __restrict speed, size_t n, snip::Vector3 local,
                                              float s, float force, float dt) {
    const __m256 lx = _mm256_set1_ps(local.x), ly = _mm256_set1_ps(local.y), lz = _mm256_set1_ps(local.z);
    const __m256 scale = _mm256_set1_ps(s), pushForce = _mm256_set1_ps(force), step = _mm256_set1_ps(dt);
    const __m256 one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f),
                 least = _mm256_set1_ps(kZeroDirection);
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        __m256 vx, vy, vz;
        Load8(at + k, vx, vy, vz);
        vx = _mm256_mul_ps(_mm256_sub_ps(vx, lx), scale);
        vy = _mm256_mul_ps(_mm256_sub_ps(vy, ly), scale);
        vz = _mm256_mul_ps(_mm256_sub_ps(vz, lz), scale);
        const __m256 d2 =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(vx, vx), _mm256_mul_ps(vy, vy)), _mm256_mul_ps(vz, vz));
        const __m256 attenuated = _mm256_div_ps(pushForce, _mm256_add_ps(one, _mm256_mul_ps(two, d2)));
        const __m256 length = _mm256_sqrt_ps(d2);
        const __m256 away = _mm256_cmp_ps(length, least, _CMP_GT_OS);
        __m256 wx, wy, wz;
        Load8(speed + k, wx, wy, wz);
        wx = _mm256_add_ps(
            wx,
            _mm256_mul_ps(_mm256_mul_ps(_mm256_and_ps(away, _mm256_div_ps(vx, length)), attenuated), step));
        wy = _mm256_add_ps(
            wy,
            _mm256_mul_ps(_mm256_mul_ps(_mm256_and_ps(away, _mm256_div_ps(vy, length)), attenuated), step));
        wz = _mm256_add_ps(
            wz,
            _mm256_mul_ps(_mm256_mul_ps(_mm256_and_ps(away, _mm256_div_ps(vz, length)), attenuated), step));
        Store8(speed + k, wx, wy, wz);
    }
    return k;
}

// The spring step works on each coordinate alone, so it runs over the three lists as flat runs
// of floats with no regrouping into x, y and z. It keeps the offsets it worked out (for the
// settle test) and the largest offset and speed coordinate, and says whether any was not a number.
__attribute__((target("avx"))) size_t SpringFlatAvx(float* __restrict at, const float* __restrict rest,
                                                    float* __restrict speed, float* __restrict offsets,
                                                    size_t m, float s, float spring, float dt, float keep,
                                                    float move, float& mostOffset, float& mostSpeed,
                                                    bool& odd) {
    const __m256 scale = _mm256_set1_ps(s), pull = _mm256_set1_ps(spring), step = _mm256_set1_ps(dt);
    const __m256 kept = _mm256_set1_ps(keep), moved = _mm256_set1_ps(move);
    const __m256 sign = _mm256_set1_ps(-0.0f);
    __m256 mostO = _mm256_setzero_ps(), mostW = _mm256_setzero_ps(), nan = _mm256_setzero_ps();
    size_t j = 0;
    for (; j + 8 <= m; j += 8) {
        const __m256 a = _mm256_loadu_ps(at + j);
        const __m256 o = _mm256_mul_ps(_mm256_sub_ps(a, _mm256_loadu_ps(rest + j)), scale);
        const __m256 w = _mm256_mul_ps(
            _mm256_sub_ps(_mm256_loadu_ps(speed + j), _mm256_mul_ps(_mm256_mul_ps(o, pull), step)), kept);
        _mm256_storeu_ps(at + j, _mm256_add_ps(a, _mm256_mul_ps(w, moved)));
        _mm256_storeu_ps(speed + j, w);
        _mm256_storeu_ps(offsets + j, o);
        mostO = _mm256_max_ps(_mm256_andnot_ps(sign, o), mostO);
        mostW = _mm256_max_ps(_mm256_andnot_ps(sign, w), mostW);
        nan = _mm256_or_ps(nan, _mm256_cmp_ps(o, w, _CMP_UNORD_Q));
    }
    alignas(32) float po[8], pw[8];
    _mm256_store_ps(po, mostO);
    _mm256_store_ps(pw, mostW);
    for (int k = 0; k < 8; ++k)
        mostOffset = std::max(mostOffset, po[k]), mostSpeed = std::max(mostSpeed, pw[k]);
    odd = odd || _mm256_movemask_ps(nan) != 0;
    return j;
}
#endif

// The flat spring step over floats m_first..m (see SpringFlatAvx), four at a time where SSE2 is
// there, then one by one; each operation as the one-vertex step rounds it.
void SpringFlat(float* __restrict at, const float* __restrict rest, float* __restrict speed,
                float* __restrict offsets, size_t j, size_t m, float s, float spring, float dt, float keep,
                float move, float& mostOffset, float& mostSpeed, bool& odd) {
#if defined(__SSE2__)
    {
        const __m128 scale = _mm_set1_ps(s), pull = _mm_set1_ps(spring), step = _mm_set1_ps(dt);
        const __m128 kept = _mm_set1_ps(keep), moved = _mm_set1_ps(move);
        const __m128 sign = _mm_set1_ps(-0.0f);
        __m128 mostO = _mm_setzero_ps(), mostW = _mm_setzero_ps(), nan = _mm_setzero_ps();
        for (; j + 4 <= m; j += 4) {
            const __m128 a = _mm_loadu_ps(at + j);
            const __m128 o = _mm_mul_ps(_mm_sub_ps(a, _mm_loadu_ps(rest + j)), scale);
            const __m128 w =
                _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(speed + j), _mm_mul_ps(_mm_mul_ps(o, pull), step)), kept);
            _mm_storeu_ps(at + j, _mm_add_ps(a, _mm_mul_ps(w, moved)));
            _mm_storeu_ps(speed + j, w);
            _mm_storeu_ps(offsets + j, o);
            mostO = _mm_max_ps(_mm_andnot_ps(sign, o), mostO);
            mostW = _mm_max_ps(_mm_andnot_ps(sign, w), mostW);
            nan = _mm_or_ps(nan, _mm_cmpunord_ps(o, w));
        }
        alignas(16) float po[4], pw[4];
        _mm_store_ps(po, mostO);
        _mm_store_ps(pw, mostW);
        for (int k = 0; k < 4; ++k)
            mostOffset = std::max(mostOffset, po[k]), mostSpeed = std::max(mostSpeed, pw[k]);
        odd = odd || _mm_movemask_ps(nan) != 0;
    }
#endif
    for (; j < m; ++j) {
        const float o = (at[j] - rest[j]) * s;
        float w = speed[j];
        w -= o * spring * dt;
        w *= keep;
        at[j] += w * move;
        speed[j] = w;
        offsets[j] = o;
        mostOffset = std::max(mostOffset, std::fabs(o));
        mostSpeed = std::max(mostSpeed, std::fabs(w));
        odd = odd || std::isnan(o) || std::isnan(w);
    }
}

// Whether every vertex's squared length, (x² + y²) + z² as the one-vertex step sums it, is below
// `limit2`, skipping those that are not a number. `most` is the largest coordinate's size: a
// vertex holding it has at least most², and none has more than (most² + most²) + most², so only
// between those two does each vertex have to be summed.
bool AllBelow(const snip::Vector3* v, size_t n, float most, bool odd, float limit2) {
    if (!odd) {
        const float m2 = most * most;
        if (m2 >= limit2) return false;
        if ((m2 + m2) + m2 < limit2) return true;
    }
    float largest = 0.0f;
    for (size_t k = 0; k < n; ++k) largest = std::max(largest, glm::dot(v[k], v[k]));
    return largest < limit2;
}

}  // namespace

SkinMeshDeform::~SkinMeshDeform() = default;

float SkinMeshDeform::FrameTime() const {
    snip::World* world = gameObject()->world();
    return world ? world->DeltaTime() : 0.0f;
}

void SkinMeshDeform::StartSet() {
    myTrans = transform();
    if (auto* skinned = gameObject()->GetComponent<snip::SkinnedMeshRenderer>();
        skinned && skinned->sharedMesh()) {
        deformingMesh = skinned->sharedMesh();
    } else if (auto* filter = gameObject()->GetComponent<snip::MeshFilter>();
               filter && filter->sharedMesh()) {
        deformingMesh = filter->mesh();
    }
    if (!deformingMesh) {
        if (!warnedNoMesh)
            snip::Log::Warning("SkinMeshDeform on '" + gameObject()->name +
                               "' has no mesh to deform; it stays still");
        warnedNoMesh = true;
        return;
    }
    const std::vector<snip::Vector3>& rest = deformingMesh->vertices();
    originalVertices.assign(rest.begin(), rest.end());
    displacedVertices.assign(rest.begin(), rest.end());
    Length = static_cast<int>(rest.size());
    vertexVelocities.assign(rest.size(), snip::Vector3(0.0f));
    IsSet = true;
}

void SkinMeshDeform::Start() {
    if (!IsSet) StartSet();
    springForce = kWorkingSpring;
    damping = kWorkingDamping;
}

void SkinMeshDeform::Update() {
    if (snip::Input::GetMouseButton(0)) {
        if (snip::Camera* cam = snip::Camera::main()) {
            snip::RaycastHit hit;
            const snip::Vector3 finger = snip::Input::mousePosition();
            if (snip::Physics::Raycast(cam->ScreenPointToRay(finger), hit))
                AddDeformingForce(hit.point, kFingerForce);
        }
    }
    if (!IsSet) return;
    uniformScale = myTrans ? myTrans->localScale().x : uniformScale;
    // The step divides by the scale: a flattened object would send every vertex to infinity.
    if (std::abs(uniformScale) < 1e-6f) {
        if (!warnedScale)
            snip::Log::Warning("SkinMeshDeform on '" + gameObject()->name +
                               "' has a scale of 0; the skin stays as it is");
        warnedScale = true;
        return;
    }
    if (asleep) {
        // Settled: the mesh already holds the rest pose, unless something else rewrote it.
        if (deformingMesh->verticesVersion() != writtenVersion) WriteMesh();
        return;
    }
    const float dt = FrameTime();
    const float s = uniformScale;
    const size_t n = std::min({static_cast<size_t>(std::max(Length, 0)), displacedVertices.size(),
                               originalVertices.size(), vertexVelocities.size()});
    const float spring = springForce, keep = 1.0f - damping * dt, move = dt / s;
    static_assert(sizeof(snip::Vector3) == 3 * sizeof(float), "vertices are packed floats");
    offsets.resize(n);
    float mostOffset = 0.0f, mostSpeed = 0.0f;
    bool odd = false;
    if (n > 0) {
        float* at = &displacedVertices.data()->x;
        const float* rest = &originalVertices.data()->x;
        float* speed = &vertexVelocities.data()->x;
        float* off = &offsets.data()->x;
        size_t j = 0;
#if defined(SNIP_SKIN_AVX)
        if (HasAvx())
            j = SpringFlatAvx(at, rest, speed, off, 3 * n, s, spring, dt, keep, move, mostOffset, mostSpeed,
                              odd);
#endif
        SpringFlat(at, rest, speed, off, j, 3 * n, s, spring, dt, keep, move, mostOffset, mostSpeed, odd);
    }
    const bool whole =
        n == displacedVertices.size() && n == originalVertices.size() && n == vertexVelocities.size();
    if (whole && AllBelow(offsets.data(), n, mostOffset, odd, kSettleOffset * kSettleOffset) &&
        AllBelow(vertexVelocities.data(), n, mostSpeed, odd, kSettleSpeed * kSettleSpeed)) {
        displacedVertices.assign(originalVertices.begin(), originalVertices.end());
        vertexVelocities.assign(vertexVelocities.size(), snip::Vector3(0.0f));
        asleep = true;
    }
    WriteMesh();
}

void SkinMeshDeform::WriteMesh() {
    // The mesh may have been replaced under us; a list of another length would be refused anyway.
    if (deformingMesh->vertexCount() != Length) return;
    deformingMesh->SetVerticesAndRecalculateNormals(displacedVertices);
    writtenVersion = deformingMesh->verticesVersion();
}

void SkinMeshDeform::UpdateVertex(int i) {
    const float dt = FrameTime();
    const float s = uniformScale;
    const size_t k = static_cast<size_t>(i);
    if (i < 0 || k >= displacedVertices.size()) return;
    const snip::Vector3 displacement = (displacedVertices[k] - originalVertices[k]) * s;
    vertexVelocities[k] -= displacement * springForce * dt;
    vertexVelocities[k] *= 1.0f - damping * dt;
    displacedVertices[k] += vertexVelocities[k] * (dt / s);
    asleep = false;
}

void SkinMeshDeform::AddDeformingForce(const snip::Vector3& point, float force) {
    if (!IsSet) StartSet();
    if (!IsSet || !myTrans) return;
    const snip::Vector3 local = myTrans->InverseTransformPoint(point);
    // A flattened object has no local space to press in: the point comes back infinite.
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z) ||
        !std::isfinite(force))
        return;
    asleep = false;
    const float dt = FrameTime();
    const float s = uniformScale;
    const size_t n = std::min(
        {static_cast<size_t>(std::max(Length, 0)), displacedVertices.size(), vertexVelocities.size()});
    // Plain pointers: the compiler cannot tell the lists apart and would reload them per vertex.
    const snip::Vector3* __restrict at = displacedVertices.data();
    snip::Vector3* __restrict speed = vertexVelocities.data();
    size_t k = 0;
#if defined(SNIP_SKIN_AVX)
    if (HasAvx()) k = PushAvx(at, speed, n, local, s, force, dt);
#endif
#if defined(__SSE2__)
    // Four vertices at a time: the same operations in the same order as the loop below, each
    // rounded as there (IEEE single precision, no fused steps), so the skin moves bit for bit the
    // same; the square root and the divisions, which the loop waits on, are shared four ways.
    const __m128 lx = _mm_set1_ps(local.x), ly = _mm_set1_ps(local.y), lz = _mm_set1_ps(local.z);
    const __m128 scale = _mm_set1_ps(s), pushForce = _mm_set1_ps(force), step = _mm_set1_ps(dt);
    const __m128 one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f), least = _mm_set1_ps(kZeroDirection);
    for (; k + 4 <= n; k += 4) {
        __m128 vx, vy, vz;
        Load4(at + k, vx, vy, vz);
        vx = _mm_mul_ps(_mm_sub_ps(vx, lx), scale);
        vy = _mm_mul_ps(_mm_sub_ps(vy, ly), scale);
        vz = _mm_mul_ps(_mm_sub_ps(vz, lz), scale);
        const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vy, vy)), _mm_mul_ps(vz, vz));
        const __m128 attenuated = _mm_div_ps(pushForce, _mm_add_ps(one, _mm_mul_ps(two, d2)));
        const __m128 length = _mm_sqrt_ps(d2);
        const __m128 away = _mm_cmpgt_ps(length, least);
        __m128 wx, wy, wz;
        Load4(speed + k, wx, wy, wz);
        wx = _mm_add_ps(wx,
                        _mm_mul_ps(_mm_mul_ps(_mm_and_ps(away, _mm_div_ps(vx, length)), attenuated), step));
        wy = _mm_add_ps(wy,
                        _mm_mul_ps(_mm_mul_ps(_mm_and_ps(away, _mm_div_ps(vy, length)), attenuated), step));
        wz = _mm_add_ps(wz,
                        _mm_mul_ps(_mm_mul_ps(_mm_and_ps(away, _mm_div_ps(vz, length)), attenuated), step));
        Store4(speed + k, wx, wy, wz);
    }
#endif
    for (; k < n; ++k) {
        const snip::Vector3 v = (at[k] - local) * s;
        const float d2 = glm::dot(v, v);
        const float attenuated = force / (1.0f + 2.0f * d2);
        const float length = std::sqrt(d2);
        const snip::Vector3 direction = length > kZeroDirection ? v / length : snip::Vector3(0.0f);
        speed[k] += direction * attenuated * dt;
    }
}

void SkinMeshDeform::AddForceToVertex(int i, const snip::Vector3& localPoint, float force) {
    const size_t k = static_cast<size_t>(i);
    if (i < 0 || k >= displacedVertices.size()) return;
    const snip::Vector3 v = (displacedVertices[k] - localPoint) * uniformScale;
    const float d2 = glm::dot(v, v);
    const float attenuated = force / (1.0f + 2.0f * d2);
    const float length = std::sqrt(d2);
    const snip::Vector3 direction = length > kZeroDirection ? v / length : snip::Vector3(0.0f);
    vertexVelocities[k] += direction * attenuated * FrameTime();
    asleep = false;
}

}  // namespace snipwell
