/*
 * Registers a collider with its world's physics system while enabled, and wraps the derived
 * class's bare shape test for casts against one collider.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace snip {

Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    // Inactive ancestors are looked at too: a body above an inactive object still owns it.
    const GameObject* g = gameObject();
    return g ? g->GetComponentInParent<Rigidbody>(true) : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!isActiveAndEnabled()) return false;
    // The shape test writes to a local, so the caller's hit stays untouched on a miss. The shape
    // does not set the collider field, hence the line after it.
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
