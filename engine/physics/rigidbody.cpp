/*
 * Moves one body per physics step. Forces and accelerations given to AddForce pile up in two
 * pending sums, which Step turns into velocity and then position before clearing them; impulses
 * and velocity changes alter the velocity at once. OnEnable and OnDisable enter the body in the
 * world's PhysicsWorld and take it out again.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace snip {

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float value) {
    // The negated comparison also refuses NaN, which `value <= 0` would let through. The stored
    // mass stays a positive finite divisor for AddForce and Step.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        Log::Warning("Rigidbody on '" + gameObject()->name + "': mass " + std::to_string(value) +
                     " must be above 0; kept " + std::to_string(massValue));
        return;
    }
    massValue = value;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            velocity += force / massValue;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::MovePosition(const Vector3& p) {
    movePosition = p;
    hasMove = true;
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

void Rigidbody::Step(float dt, const Vector3& gravity) {
    Transform* t = transform();
    if (hasMove) {
        t->SetPosition(movePosition);
        hasMove = false;
    }
    // Tested after the pending move, so MovePosition works on kinematic bodies too. Clearing the
    // sums keeps old forces from acting if the body later stops being kinematic.
    if (isKinematic) {
        pendingForce = pendingAcceleration = Vector3(0, 0, 0);
        return;
    }
    // Semi-implicit Euler: the new velocity moves the body, which keeps a fall steady at 50 Hz.
    Vector3 acceleration = pendingForce / massValue + pendingAcceleration;
    if (useGravity) acceleration += gravity;
    velocity += acceleration * dt;
    // With drag 60 and dt 0.02 the bare factor would be -0.2 and reverse the motion; the clamp
    // stops the body instead.
    if (drag > 0.0f) velocity *= std::max(0.0f, 1.0f - drag * dt);
    pendingForce = pendingAcceleration = Vector3(0, 0, 0);
    if (velocity != Vector3(0, 0, 0)) t->SetPosition(t->position() + velocity * dt);
}

void Rigidbody::OnEnable() {
    if (World* w = gameObject()->world()) w->GetSystem<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (World* w = gameObject()->world()) w->GetSystem<PhysicsWorld>().Remove(*this);
}

}  // namespace snip
