/*
 * Forwards static scene queries to the PhysicsWorld of the current world, and resolves a stored
 * hit's collider handle on demand. The overloads funnel into a few calls, with the settings held
 * as process-wide statics that the physics world reads.
 */
#include "engine/physics/physics.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace snip {
namespace {

// Null when there is no current world or it has no physics system; the queries below then report
// nothing hit.
const PhysicsWorld* Current() {
    World* w = World::Current();
    return w ? w->FindSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

Transform* RaycastHit::transform() const {
    // The handle is resolved on each call, so a kept hit gives null once its collider is gone.
    Collider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

// These values repeat the initialisers in the class declaration, so a changed default must be
// changed in both places.
void Physics::ResetSettings() {
    queriesHitTriggers = true;
    queriesHitBackfaces = false;
    gravity = Vector3(0.0f, -9.81f, 0.0f);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    const PhysicsWorld* pw = Current();
    return pw && pw->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    RaycastNonAlloc(ray, out, maxDistance, layerMask, triggers);
    return out;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    const PhysicsWorld* pw = Current();
    if (!pw) {
        // Clearing keeps hits of an earlier query from being taken for results of this one.
        results.clear();
        return 0;
    }
    return pw->RaycastAll(ray, results, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (const PhysicsWorld* pw = Current()) pw->OverlapSphere(center, radius, layerMask, triggers, out);
    return out;
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // Collects the whole overlap list just to test it for being empty. The mask is passed on
    // explicitly, so this method's own default applies (without layer 2), not the all-layers
    // default of OverlapSphere.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

}  // namespace snip
