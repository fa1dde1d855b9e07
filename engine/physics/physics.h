#pragma once
// Scene queries of the current world: ray casts with a length and a layer mask, and overlap
// tests. Settings are process-wide, like a project's physics settings; ResetSettings restores
// the compiled defaults (test fixtures use it).
//
// Rules, as game code written for the usual engines expects them:
// - The default layer mask is every layer except 2 ("Ignore Raycast"), the default length
//   unlimited (kInfinity).
// - Trigger colliders are hit while queriesHitTriggers is true (the default), unless a call says
//   otherwise with QueryTriggerInteraction.
// - A ray that starts inside a box, sphere or capsule does not hit it. Mesh colliders are hit
//   only on the front of their triangles unless queriesHitBackfaces is set.
// - Only enabled colliders on active objects take part.

#include <limits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/ray.h"

namespace snip {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// What a ray hit. Safe to keep across frames: the collider is a handle.
struct RaycastHit {
    /// World point and outward surface normal at the hit.
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    /// Distance from the ray origin to the point, in world units.
    float distance = 0.0f;
    Handle<Collider> collider;
    /// Mesh colliders only: the triangle hit (indices 3t..3t+2 of the mesh), -1 for other shapes.
    int triangleIndex = -1;
    /// Mesh colliders only: weights of the triangle's three corners at the point.
    Vector3 barycentricCoordinate{0, 0, 0};
    /// Mesh colliders with uv only: the interpolated texture coordinate.
    Vector2 textureCoord{0, 0};

    /// The hit collider's transform, or null once it is gone. Valid for this call.
    Transform* transform() const;
    /// The rigidbody the hit collider is attached to, or null.
    Rigidbody* rigidbody() const;
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    /// Whether queries hit trigger colliders when a call does not say; true by default.
    static inline bool queriesHitTriggers = true;
    /// Whether rays hit mesh-collider triangles from behind; false by default.
    static inline bool queriesHitBackfaces = false;
    /// Acceleration of bodies that use gravity, in world units per second squared.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// Back to the compiled defaults above.
    static void ResetSettings();

    /// Nearest hit along `ray` within `maxDistance` on the layers of `layerMask` (ties go to the
    /// collider enabled first). False, with `hit` untouched, when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Whether anything is hit.
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider hit (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The same into `results` (its capacity is reused); returns the number of hits.
    static int RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results,
                               float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders overlapping the sphere (pointers valid for this call), in the order they were enabled.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace snip
