#include "content/scenes/salon_room.h"

#include "content/meshes/primitives.h"
#include "content/meshes/salon.h"
#include "content/scenes/scene_kit.h"
#include "engine/core/game_object.h"

namespace snipwell::content {
namespace {

using snip::Color;
using snip::Vector3;

const Color kWall{0.96f, 0.90f, 0.84f, 1};
const Color kWallAccent{0.55f, 0.76f, 0.74f, 1};

// Furniture carries its colours in its vertices, so it is drawn with a white material.
std::shared_ptr<snip::Material> Baked() { return SharedMaterial("Standard", Color::White()); }
// Baked colours shown unlit, darkened by `shade`.
std::shared_ptr<snip::Material> Shown(float shade) { return SharedMaterial("Unlit", {shade, shade, shade, 1}); }

// Pieces face +z in their own space; the salon's furniture mostly faces the room's middle (-z).
constexpr Vector3 kFacingRoom{0, 180, 0};

}  // namespace

SalonRoom BuildSalonRoom(snip::World& w) {
    // The camera rig looks along -z from the front of the room (z 1..2.5), so the back wall at
    // z -4.5 is the salon's face: shelves, window and the door clients come in by.
    SalonRoom room;
    snip::GameObject* shell = MakeEmpty(w, nullptr, "Room");
    snip::Transform* t = shell->transform();
    MakeProp(w, t, "Floor", BuildFloor(10, 9, FloorStyle::WoodPlanks, 0.25f), {0, 0, -0.5f}, {}, Baked());
    // The lights fall from above, so the ceiling would be left in the dark: it shows its own colour.
    MakeProp(w, t, "Ceiling", BuildPlane(10, 9, 1, 1, {0.9f, 0.88f, 0.85f, 1}), {0, 3.4f, -0.5f}, {180, 0, 0},
             SharedMaterial("Unlit", Color::White()));
    MakeProp(w, t, "BackWall", BuildWall(10, 3.4f, kWall), {0, 0, -5.0f}, {}, Baked());
    MakeProp(w, t, "AccentStripe", BuildBox({10, 0.8f, 0.02f}, kWallAccent), {0, 1.0f, -4.98f}, {}, Baked());
    // The light falls toward the back wall, so the others would stand in the dark (a grey
    // backdrop whenever the camera turns with the client): they show their own colour, a shade
    // apart so the corners still read.
    MakeProp(w, t, "LeftWall", BuildWall(9, 3.4f, kWall), {-5, 0, -0.5f}, {0, 90, 0}, Shown(0.9f));
    MakeProp(w, t, "RightWall", BuildWall(9, 3.4f, kWall), {5, 0, -0.5f}, {0, 270, 0}, Shown(0.9f));
    MakeProp(w, t, "FrontWall", BuildWall(10, 3.4f, kWall), {0, 0, 4.0f}, kFacingRoom, Shown(0.96f));
    MakeProp(w, t, "Door", BuildDoor(), {0.8f, 0, -4.97f}, {}, Baked());
    MakeProp(w, t, "Window", BuildWindow(1.6f, 1.1f), {3.0f, 1.9f, -4.97f}, {}, Baked());
    MakeProp(w, t, "Trolley", BuildTrolley(), {-1.4f, 0, 0.9f}, {0, 330, 0}, Baked());
    // What the camera sees of the back wall from the reception: pictures beside the shelf, a clock.
    MakeProp(w, t, "PictureLeft", BuildWallPicture(0.7f, 0.5f, 3), {-3.9f, 1.75f, -4.985f}, {}, Baked());
    MakeProp(w, t, "PictureRight", BuildWallPicture(0.5f, 0.65f, 8), {-0.9f, 1.85f, -4.985f}, {}, Baked());
    MakeProp(w, t, "Clock", BuildWallClock(0.2f), {-1.45f, 2.6f, -4.985f}, {}, Baked());
    room.shell = shell;

    // The two halves of the interior; the decorations (sofa, plant, desk) add their level models.
    room.oldSaloon = MakeEmpty(w, nullptr, "OldSaloon");
    MakeProp(w, room.oldSaloon->transform(), "Shelf", BuildShelf(8, 2), {-2.4f, 1.3f, -4.97f}, {}, Baked());
    room.newSaloon = MakeEmpty(w, nullptr, "NewSaloon");
    MakeProp(w, room.newSaloon->transform(), "PlantByDesk", BuildPottedPlant(1, 6), {-4.3f, 0, -4.4f}, {},
             Baked());

    // The chair's boxes at the chair, which faces the camera rig (+z) as the seated client does;
    // the level shows the new box once the chair's record is past its first level.
    const Vector3 chair{-2.36f, 0, 1.0f};
    room.oldChair = MakeEmpty(w, nullptr, "OldChairBox", chair);
    room.newChair = MakeEmpty(w, nullptr, "NewChairBox", chair);
    room.newChair->SetActive(false);
    // The mirror stands before the chair, its glass toward the client, on a vanity.
    room.oldMirror = MakeEmpty(w, nullptr, "OldMirror", {-2.36f, 1.45f, 1.9f}, kFacingRoom);
    room.newMirror = MakeEmpty(w, nullptr, "NewMirror", {-2.36f, 0, 1.95f}, kFacingRoom);
    MakeProp(w, room.newMirror->transform(), "Vanity", BuildBox({1.3f, 0.72f, 0.36f}, Color(0.93f, 0.91f, 0.88f, 1)),
             {0, 0.36f, 0}, {}, Baked());
    return room;
}

}  // namespace snipwell::content
