/*
 * Turns its object by a fixed step each frame, in a space that Start can force to world.
 */
#include "game/rotator.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace snipwell {

Rotator::~Rotator() = default;

void Rotator::Start() {
    if (worldPivote) spacePivot = 0;
    if (spacePivot != 0 && spacePivot != 1)
        snip::Log::Warning("Rotator on '" + gameObject()->name + "': spacePivot " +
                           std::to_string(spacePivot) +
                           " is neither 0 (world) nor 1 (own); turning about its own axes");
}

void Rotator::Update() {
    // No frame time enters the step, so the speed follows the frame rate: 0.5 on y with a
    // multiplier of 2.5 is 1.25 degrees a frame.
    const snip::Vector3 step =
        snip::Vector3(xForceDirection, yForceDirection, zForceDirection) * speedMultiplier;
    transform()->Rotate(step, spacePivot == 0 ? snip::Space::World : snip::Space::Self);
}

}  // namespace snipwell
