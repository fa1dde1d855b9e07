#pragma once
// A body moved by the physics step (every 0.02 s): a non-kinematic body gains gravity (when
// useGravity) and the forces added since the last step, loses speed to drag, and moves its
// object's transform by its velocity. A kinematic body is moved only by game code (or by
// MovePosition) and still makes its colliders take part in trigger contacts.
//
// There is no collision response and no rotation: bodies pass through colliders. The game only
// lets small objects drop out of view (a popped pimple's pus), which needs nothing more.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace snip {

enum class ForceMode {
    Force,           // mass-scaled, over the step (newtons)
    Acceleration,    // over the step, mass ignored
    Impulse,         // mass-scaled, at once
    VelocityChange,  // at once, mass ignored
};

class Rigidbody final : public Behaviour {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = true;
    /// World units per second.
    Vector3 velocity{0, 0, 0};
    /// Fraction of speed lost per second (velocity *= 1 - drag * dt each step, not below 0).
    float drag = 0.0f;

    float mass() const { return massValue; }
    /// Masses at or below 0 are refused with a warning line.
    void SetMass(float value);

    /// Adds a force or speed change; ignored on a kinematic body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Moves the body to `position` at the next physics step.
    void MovePosition(const Vector3& position);
    /// The body's world position (its object's).
    Vector3 position() const;

    /// One physics step of `dt` seconds; called by the PhysicsWorld.
    void Step(float dt, const Vector3& gravity);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float massValue = 1.0f;
    Vector3 pendingForce{0, 0, 0};
    Vector3 pendingAcceleration{0, 0, 0};
    Vector3 movePosition{0, 0, 0};
    bool hasMove = false;
};

}  // namespace snip
