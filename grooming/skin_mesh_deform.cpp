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
#include "game/client.h"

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
constexpr int Pick(int a, int b, int c, int d) {
    return _MM_SHUFFLE(d, c, b, a);
}

inline void Load4(const snip::Vector3* v, __m128& x, __m128& y, __m128& z) {
    const float* f = &v->x;
    const __m128 m0 = _mm_loadu_ps(f), m1 = _mm_loadu_ps(f + 4), m2 = _mm_loadu_ps(f + 8);
    x = _mm_shuffle_ps(m0, _mm_shuffle_ps(m1, m2, Pick(2, 2, 1, 1)), Pick(0, 3, 0, 2));
    y = _mm_shuffle_ps(_mm_shuffle_ps(m0, m1, Pick(1, 1, 0, 0)), _mm_shuffle_ps(m1, m2, Pick(3, 3, 2, 2)),
                       Pick(0, 2, 0, 2));
    z = _mm_shuffle_ps(_mm_shuffle_ps(m0, m1, Pick(2, 2, 1, 1)), _mm_shuffle_ps(m2, m2, Pick(0, 0, 3, 3)),
                       Pick(0, 2, 0, 2));
}

inline void Store4(snip::Vector3* v, __m128 x, __m128 y, __m128 z) {
    float* f = &v->x;
    _mm_storeu_ps(f, _mm_shuffle_ps(_mm_shuffle_ps(x, y, Pick(0, 0, 0, 0)),
                                    _mm_shuffle_ps(z, x, Pick(0, 0, 1, 1)), Pick(0, 2, 0, 2)));
    _mm_storeu_ps(f + 4, _mm_shuffle_ps(_mm_shuffle_ps(y, z, Pick(1, 1, 1, 1)),
                                        _mm_shuffle_ps(x, y, Pick(2, 2, 2, 2)), Pick(0, 2, 0, 2)));
    _mm_storeu_ps(f + 8, _mm_shuffle_ps(_mm_shuffle_ps(z, x, Pick(2, 2, 3, 3)),
                                        _mm_shuffle_ps(y, z, Pick(3, 3, 3, 3)), Pick(0, 2, 0, 2)));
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

__attribute__((target("avx"))) size_t PushAvx(const snip::Vector3* __restrict at, snip::Vector3* __restrict speed,
                                              size_t n, snip::Vector3 local, float s, float force, float dt) {
    const __m256 lx = _mm256_set1_ps(local.x), ly = _mm256_set1_ps(local.y), lz = _mm256_set1_ps(local.z);
    const __m256 scale = _mm256_set1_ps(s), pushForce = _mm256_set1_ps(force), step = _mm256_set1_ps(dt);
    const __m256 one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f), least = _mm256_set1_ps(kZeroDirection);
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
            wx, _mm256_mul_ps(_mm256_mul_ps(_mm256_and_ps(away, _mm256_div_ps(vx, length)), attenuated), step));
        wy = _mm256_add_ps(
            wy, _mm256_mul_ps(_mm256_mul_ps(_mm256_and_ps(away, _mm256_div_ps(vy, length)), attenuated), step));
        wz = _mm256_add_ps(
            wz, _mm256_mul_ps(_mm256_mul_ps(_mm256_and_ps(away, _mm256_div_ps(vz, length)), attenuated), step));
        Store8(speed + k, wx, wy, wz);
    }
    return k;
}

__attribute__((target("avx"))) size_t SpringAvx(snip::Vector3* __restrict at, const snip::Vector3* __restrict rest,
                                                snip::Vector3* __restrict speed, size_t n, float s, float spring,
                                                float dt, float keep, float move, float& mostOffset2,
                                                float& mostSpeed2) {
    const __m256 scale = _mm256_set1_ps(s), pull = _mm256_set1_ps(spring), step = _mm256_set1_ps(dt);
    const __m256 kept = _mm256_set1_ps(keep), moved = _mm256_set1_ps(move);
    __m256 most2 = _mm256_setzero_ps(), fastest2 = _mm256_setzero_ps();
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        __m256 ax, ay, az, rx, ry, rz, wx, wy, wz;
        Load8(at + k, ax, ay, az);
        Load8(rest + k, rx, ry, rz);
        Load8(speed + k, wx, wy, wz);
        const __m256 ox = _mm256_mul_ps(_mm256_sub_ps(ax, rx), scale);
        const __m256 oy = _mm256_mul_ps(_mm256_sub_ps(ay, ry), scale);
        const __m256 oz = _mm256_mul_ps(_mm256_sub_ps(az, rz), scale);
        wx = _mm256_mul_ps(_mm256_sub_ps(wx, _mm256_mul_ps(_mm256_mul_ps(ox, pull), step)), kept);
        wy = _mm256_mul_ps(_mm256_sub_ps(wy, _mm256_mul_ps(_mm256_mul_ps(oy, pull), step)), kept);
        wz = _mm256_mul_ps(_mm256_sub_ps(wz, _mm256_mul_ps(_mm256_mul_ps(oz, pull), step)), kept);
        Store8(at + k, _mm256_add_ps(ax, _mm256_mul_ps(wx, moved)), _mm256_add_ps(ay, _mm256_mul_ps(wy, moved)),
               _mm256_add_ps(az, _mm256_mul_ps(wz, moved)));
        Store8(speed + k, wx, wy, wz);
        const __m256 o2 =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ox, ox), _mm256_mul_ps(oy, oy)), _mm256_mul_ps(oz, oz));
        const __m256 w2 =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(wx, wx), _mm256_mul_ps(wy, wy)), _mm256_mul_ps(wz, wz));
        most2 = _mm256_max_ps(o2, most2);
        fastest2 = _mm256_max_ps(w2, fastest2);
    }
    alignas(32) float px[8], vx[8];
    _mm256_store_ps(px, most2);
    _mm256_store_ps(vx, fastest2);
    for (int j = 0; j < 8; ++j) {
        mostOffset2 = std::max(mostOffset2, px[j]);
        mostSpeed2 = std::max(mostSpeed2, vx[j]);
    }
    return k;
}
#endif

}  // namespace

SkinMeshDeform::~SkinMeshDeform() = default;

void SkinMeshDeform::Push(const snip::Handle<SkinMeshDeform>& soft, const snip::Vector3& point, float force) {
    if (SkinMeshDeform* s = soft.Get()) s->AddDeformingForce(point, force);
}

void SkinMeshDeform::Awake() {
    if (!Client::PushSoftBody) Client::PushSoftBody = &SkinMeshDeform::Push;
}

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
    float mostOffset2 = 0.0f, mostSpeed2 = 0.0f;
    const float spring = springForce, keep = 1.0f - damping * dt, move = dt / s;
    snip::Vector3* __restrict at = displacedVertices.data();
    const snip::Vector3* __restrict rest = originalVertices.data();
    snip::Vector3* __restrict speed = vertexVelocities.data();
    size_t k = 0;
#if defined(SNIP_SKIN_AVX)
    if (HasAvx()) k = SpringAvx(at, rest, speed, n, s, spring, dt, keep, move, mostOffset2, mostSpeed2);
#endif
#if defined(__SSE2__)
    // Four vertices at a time, each operation rounded as in the loop below (see the push).
    {
        const __m128 scale = _mm_set1_ps(s), pull = _mm_set1_ps(spring), step = _mm_set1_ps(dt);
        const __m128 kept = _mm_set1_ps(keep), moved = _mm_set1_ps(move);
        __m128 most2 = _mm_setzero_ps(), fastest2 = _mm_setzero_ps();
        alignas(16) float px[4], vx[4];
        for (; k + 4 <= n; k += 4) {
            __m128 ax, ay, az, rx, ry, rz, wx, wy, wz;
            Load4(at + k, ax, ay, az);
            Load4(rest + k, rx, ry, rz);
            Load4(speed + k, wx, wy, wz);
            const __m128 ox = _mm_mul_ps(_mm_sub_ps(ax, rx), scale);
            const __m128 oy = _mm_mul_ps(_mm_sub_ps(ay, ry), scale);
            const __m128 oz = _mm_mul_ps(_mm_sub_ps(az, rz), scale);
            wx = _mm_mul_ps(_mm_sub_ps(wx, _mm_mul_ps(_mm_mul_ps(ox, pull), step)), kept);
            wy = _mm_mul_ps(_mm_sub_ps(wy, _mm_mul_ps(_mm_mul_ps(oy, pull), step)), kept);
            wz = _mm_mul_ps(_mm_sub_ps(wz, _mm_mul_ps(_mm_mul_ps(oz, pull), step)), kept);
            Store4(at + k, _mm_add_ps(ax, _mm_mul_ps(wx, moved)), _mm_add_ps(ay, _mm_mul_ps(wy, moved)),
                   _mm_add_ps(az, _mm_mul_ps(wz, moved)));
            Store4(speed + k, wx, wy, wz);
            // max(new, kept) keeps the kept value when the new one is not a number, as std::max does.
            const __m128 o2 =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy)), _mm_mul_ps(oz, oz));
            const __m128 w2 =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(wx, wx), _mm_mul_ps(wy, wy)), _mm_mul_ps(wz, wz));
            most2 = _mm_max_ps(o2, most2);
            fastest2 = _mm_max_ps(w2, fastest2);
        }
        _mm_store_ps(px, most2);
        _mm_store_ps(vx, fastest2);
        for (int j = 0; j < 4; ++j) {
            mostOffset2 = std::max(mostOffset2, px[j]);
            mostSpeed2 = std::max(mostSpeed2, vx[j]);
        }
    }
#endif
    for (; k < n; ++k) {
        const snip::Vector3 displacement = (at[k] - rest[k]) * s;
        snip::Vector3& v = speed[k];
        v -= displacement * spring * dt;
        v *= keep;
        at[k] += v * move;
        mostOffset2 = std::max(mostOffset2, glm::dot(displacement, displacement));
        mostSpeed2 = std::max(mostSpeed2, glm::dot(v, v));
    }
    const bool whole =
        n == displacedVertices.size() && n == originalVertices.size() && n == vertexVelocities.size();
    if (whole && mostOffset2 < kSettleOffset * kSettleOffset && mostSpeed2 < kSettleSpeed * kSettleSpeed) {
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
