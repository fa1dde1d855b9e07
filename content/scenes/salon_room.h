#pragma once
// The salon's room and furniture, shared by the barber scene and the decoration views.

#include "engine/core/world.h"

namespace snipwell::content {

struct SalonRoom {
    /// Floor, walls, door and window: always there.
    snip::GameObject* shell = nullptr;
    /// The barber chair's two boxes; the decorations put the chair's level models in them (the
    /// first level in the old box, the others in the new one).
    snip::GameObject* oldChair = nullptr;
    snip::GameObject* newChair = nullptr;
    /// The mirror before the chair (its level models go here) and the vanity under it; both are
    /// shown only in the decoration view, as they would stand between the camera and the client.
    snip::GameObject* oldMirror = nullptr;
    snip::GameObject* newMirror = nullptr;
    /// The two halves of the interior, hidden while a client is worked on: the back wall (shelf,
    /// the sofa's and the plant's models) and the reception (the desk's models, a plant).
    snip::GameObject* oldSaloon = nullptr;
    snip::GameObject* newSaloon = nullptr;
};

/// The room, its fixed furniture and the places the decorations' level models go into.
/// The chair stands at x -2.36, z 1; the client sits facing +z, toward the camera and the mirror.
SalonRoom BuildSalonRoom(snip::World& world);

}  // namespace snipwell::content
