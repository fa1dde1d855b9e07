#pragma once
// The salon's room and furniture, shared by the barber scene and the decoration views.

#include "engine/core/world.h"

namespace snipwell::content {

struct SalonRoom {
    snip::GameObject* oldChair = nullptr;
    snip::GameObject* newChair = nullptr;
    snip::GameObject* oldMirror = nullptr;
    snip::GameObject* newMirror = nullptr;
    snip::GameObject* oldSaloon = nullptr;
    snip::GameObject* newSaloon = nullptr;
};

/// Floor, walls, door, window, reception, sofa, plants, shelves, lamps, the two chairs and mirrors.
/// The chair stands at the origin; the client sits facing -z, toward the camera and the mirror.
SalonRoom BuildSalonRoom(snip::World& world);

}  // namespace snipwell::content
