#pragma once
// A turntable: turns its object by a fixed amount every frame while enabled (the camera pivot
// carries one, which the level flow starts and stops).

#include <cstdint>

#include "engine/core/component.h"

namespace snipwell {

class Rotator : public snip::Behaviour {
  public:
    Rotator() = default;
    ~Rotator() override;

    /// Degrees per frame about x, y and z (per frame, not per second).
    float xForceDirection = 0.0f;
    float yForceDirection = 0.0f;
    float zForceDirection = 0.0f;
    /// Scales all three.
    float speedMultiplier = 1.0f;
    /// Forces world space when the rotator starts.
    bool worldPivote = false;
    /// The space turned about: 0 world, 1 the object's own.
    int32_t spacePivot = 1;

    void Start() override;
    void Update() override;
};

}  // namespace snipwell
