#include "engine/physics/mesh_collider.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace snip {

MeshCollider::~MeshCollider() = default;

void MeshCollider::Awake() {
    // A mesh assigned before waking takes precedence over those of the object's renderers.
    if (meshSlot) return;
    if (const MeshFilter* f = gameObject()->GetComponent<MeshFilter>(); f && f->sharedMesh()) {
        SetSharedMesh(f->sharedMesh());
    } else if (const SkinnedMeshRenderer* s = gameObject()->GetComponent<SkinnedMeshRenderer>();
               s && s->sharedMesh()) {
        SetSharedMesh(s->sharedMesh());
    }
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> m) {
    meshSlot = std::move(m);
    if (!meshSlot) {
        bvh.Clear();
        bakedUv.reset();
        localBounds = Bounds();
        return;
    }
    // The mesh's lists of this moment, shared: a later change of the mesh gives it lists of its own.
    bvh.Build(meshSlot->SharedVertices(), meshSlot->SharedTriangles());
    bakedUv = meshSlot->SharedUVs();
    localBounds = bvh.bounds();
}

Bounds MeshCollider::bounds() const {
    // Without triangles the bounds shrink to a point at the object's position.
    if (bvh.Empty()) return Bounds(transform()->position(), Vector3(0, 0, 0));
    return localBounds.Transformed(transform()->localToWorldMatrix());
}

geometry::Shape MeshCollider::WorldShape() const {
    if (bvh.Empty()) return geometry::SphereShape{transform()->position(), 0.0f};
    return geometry::BoxFromLocal(transform()->localToWorldMatrix(), localBounds.center, localBounds.size());
}

bool MeshCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (bvh.Empty()) return false;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const glm::mat3 basis(m);
    if (std::fabs(glm::determinant(basis)) < 1e-18f) return false;
    const Matrix4x4 inv = glm::inverse(m);
    // With the direction carried by the inverse matrix unnormalised, the ray parameter is the
    // same in both spaces, so the local t is the world distance.
    const Vector3 o = math::MultiplyPoint(inv, ray.origin);
    const Vector3 d = math::MultiplyVector(inv, ray.direction);
    geometry::TriangleBvh::Hit h;
    if (!bvh.Raycast(o, d, maxDistance, Physics::queriesHitBackfaces, h)) return false;
    const std::vector<Vector3>& p = bvh.Positions();
    const std::vector<int>& tris = bvh.Triangles();
    const size_t base = 3 * static_cast<size_t>(h.triangle);
    const int ia = tris[base], ib = tris[base + 1], ic = tris[base + 2];
    const Vector3 faceNormal = glm::cross(p[ib] - p[ia], p[ic] - p[ia]);
    hit.distance = h.t;
    hit.point = ray.GetPoint(h.t);
    hit.normal = math::Normalized(glm::transpose(glm::inverse(basis)) * faceNormal);
    // A back-face hit (when asked for) reports the side the ray came from.
    if (glm::dot(hit.normal, ray.direction) > 0.0f) hit.normal = -hit.normal;
    hit.triangleIndex = h.triangle;
    hit.barycentricCoordinate = Vector3(1.0f - h.u - h.v, h.u, h.v);
    if (bakedUv && bakedUv->size() == p.size()) {
        const std::vector<Vector2>& uv = *bakedUv;
        hit.textureCoord = uv[ia] * (1.0f - h.u - h.v) + uv[ib] * h.u + uv[ic] * h.v;
    }
    return true;
}

}  // namespace snip
