#include "grooming/skin_mesh_deform.h"

#include <algorithm>
#include <cmath>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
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
#if defined(__SSE2__)
    // Four vertices at a time, each operation rounded as in the loop below (see the push).
    {
        const __m128 scale = _mm_set1_ps(s), pull = _mm_set1_ps(spring), step = _mm_set1_ps(dt);
        const __m128 kept = _mm_set1_ps(keep), moved = _mm_set1_ps(move);
        __m128 most2 = _mm_setzero_ps(), fastest2 = _mm_setzero_ps();
        alignas(16) float px[4], py[4], pz[4], vx[4], vy[4], vz[4];
        for (; k + 4 <= n; k += 4) {
            const snip::Vector3* a = at + k;
            const snip::Vector3* r = rest + k;
            const snip::Vector3* u = speed + k;
            const __m128 ax = _mm_set_ps(a[3].x, a[2].x, a[1].x, a[0].x);
            const __m128 ay = _mm_set_ps(a[3].y, a[2].y, a[1].y, a[0].y);
            const __m128 az = _mm_set_ps(a[3].z, a[2].z, a[1].z, a[0].z);
            const __m128 ox = _mm_mul_ps(_mm_sub_ps(ax, _mm_set_ps(r[3].x, r[2].x, r[1].x, r[0].x)), scale);
            const __m128 oy = _mm_mul_ps(_mm_sub_ps(ay, _mm_set_ps(r[3].y, r[2].y, r[1].y, r[0].y)), scale);
            const __m128 oz = _mm_mul_ps(_mm_sub_ps(az, _mm_set_ps(r[3].z, r[2].z, r[1].z, r[0].z)), scale);
            __m128 wx = _mm_set_ps(u[3].x, u[2].x, u[1].x, u[0].x);
            __m128 wy = _mm_set_ps(u[3].y, u[2].y, u[1].y, u[0].y);
            __m128 wz = _mm_set_ps(u[3].z, u[2].z, u[1].z, u[0].z);
            wx = _mm_mul_ps(_mm_sub_ps(wx, _mm_mul_ps(_mm_mul_ps(ox, pull), step)), kept);
            wy = _mm_mul_ps(_mm_sub_ps(wy, _mm_mul_ps(_mm_mul_ps(oy, pull), step)), kept);
            wz = _mm_mul_ps(_mm_sub_ps(wz, _mm_mul_ps(_mm_mul_ps(oz, pull), step)), kept);
            _mm_store_ps(px, _mm_add_ps(ax, _mm_mul_ps(wx, moved)));
            _mm_store_ps(py, _mm_add_ps(ay, _mm_mul_ps(wy, moved)));
            _mm_store_ps(pz, _mm_add_ps(az, _mm_mul_ps(wz, moved)));
            _mm_store_ps(vx, wx);
            _mm_store_ps(vy, wy);
            _mm_store_ps(vz, wz);
            for (int j = 0; j < 4; ++j) {
                at[k + j] = snip::Vector3(px[j], py[j], pz[j]);
                speed[k + j] = snip::Vector3(vx[j], vy[j], vz[j]);
            }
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
#if defined(__SSE2__)
    // Four vertices at a time: the same operations in the same order as the loop below, each
    // rounded as there (IEEE single precision, no fused steps), so the skin moves bit for bit the
    // same; the square root and the divisions, which the loop waits on, are shared four ways.
    const __m128 lx = _mm_set1_ps(local.x), ly = _mm_set1_ps(local.y), lz = _mm_set1_ps(local.z);
    const __m128 scale = _mm_set1_ps(s), pushForce = _mm_set1_ps(force), step = _mm_set1_ps(dt);
    const __m128 one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f), least = _mm_set1_ps(kZeroDirection);
    alignas(16) float dx[4], dy[4], dz[4];
    for (; k + 4 <= n; k += 4) {
        const __m128 vx =
            _mm_mul_ps(_mm_sub_ps(_mm_set_ps(at[k + 3].x, at[k + 2].x, at[k + 1].x, at[k].x), lx), scale);
        const __m128 vy =
            _mm_mul_ps(_mm_sub_ps(_mm_set_ps(at[k + 3].y, at[k + 2].y, at[k + 1].y, at[k].y), ly), scale);
        const __m128 vz =
            _mm_mul_ps(_mm_sub_ps(_mm_set_ps(at[k + 3].z, at[k + 2].z, at[k + 1].z, at[k].z), lz), scale);
        const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vy, vy)), _mm_mul_ps(vz, vz));
        const __m128 attenuated = _mm_div_ps(pushForce, _mm_add_ps(one, _mm_mul_ps(two, d2)));
        const __m128 length = _mm_sqrt_ps(d2);
        const __m128 away = _mm_cmpgt_ps(length, least);
        _mm_store_ps(dx, _mm_mul_ps(_mm_mul_ps(_mm_and_ps(away, _mm_div_ps(vx, length)), attenuated), step));
        _mm_store_ps(dy, _mm_mul_ps(_mm_mul_ps(_mm_and_ps(away, _mm_div_ps(vy, length)), attenuated), step));
        _mm_store_ps(dz, _mm_mul_ps(_mm_mul_ps(_mm_and_ps(away, _mm_div_ps(vz, length)), attenuated), step));
        for (int j = 0; j < 4; ++j) speed[k + j] += snip::Vector3(dx[j], dy[j], dz[j]);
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
