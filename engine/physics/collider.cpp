/*
 * Ties a collider to its rigidbody and the physics system: enabling registers it with the world's
 * PhysicsWorld, disabling removes it, and a direct ray cast wraps the derived shape's own test.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace snip {

Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    // Inactive ancestors are looked at too: a body above an inactive object still owns it.
    const uint64_t version = GameObject::StructureVersion();
    // A null body is kept too, so the parent walk reruns only after the version moves.
    if (keptBodyVersion == version) return keptBody;
    const GameObject* g = gameObject();
    keptBody = g ? g->GetComponentInParent<Rigidbody>(true) : nullptr;
    keptBodyVersion = version;
    return keptBody;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!isActiveAndEnabled()) return false;
    // A local result, so a miss leaves the caller's hit untouched.
    RaycastHit h;
    if (!RaycastShape(ray, maxDistance, h)) return false;
    h.collider = Handle<Collider>(const_cast<Collider*>(this));
    hit = h;
    return true;
}

void Collider::OnEnable() {
    if (World* w = gameObject()->world()) w->GetSystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (World* w = gameObject()->world()) w->GetSystem<PhysicsWorld>().Remove(*this);
}

}  // namespace snip
