#pragma once
// Base of the physics shapes on an object. A collider takes part in ray casts and trigger
// contacts while it is enabled and its object is active: it joins the world's PhysicsWorld in
// OnEnable and leaves it in OnDisable. Its layer and tag are those of its game object. Shapes
// follow the object's full world matrix (position, rotation, scale) at the moment of each query.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape.h"
#include "engine/render/bounds.h"

namespace snip {

class Rigidbody;

class Collider : public Behaviour {
  public:
    ~Collider() override;

    /// A trigger reports contacts (OnTriggerEnter/Stay/Exit) instead of blocking.
    bool isTrigger = false;

    /// The rigidbody on this object or its nearest ancestor with one, or null. Valid for this call.
    /// Kept while GameObject::StructureVersion() stands.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the shape.
    virtual Bounds bounds() const = 0;
    /// Casts against this collider alone (no layer or trigger filter); false when it is not
    /// enabled on an active object or the ray misses within `maxDistance`.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    /// The point of the world bounds closest to `p`.
    Vector3 ClosestPointOnBounds(const Vector3& p) const { return bounds().ClosestPoint(p); }

    /// The world-space shape used for overlap tests.
    virtual geometry::Shape WorldShape() const = 0;
    /// The bare shape test: fills point, normal, distance (and the triangle data of mesh
    /// colliders); the caller fills in the collider.
    virtual bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

  protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;

  private:
    mutable Rigidbody* keptBody = nullptr;
    mutable uint64_t keptBodyVersion = 0;
};

}  // namespace snip
