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
const Color kGlass{0.70f, 0.84f, 0.92f, 1};

// Furniture carries its colours in its vertices, so it is drawn with a white material.
std::shared_ptr<snip::Material> Baked() { return SharedMaterial("Standard", Color::White()); }
// Baked colours shown unlit, darkened by `shade`.
std::shared_ptr<snip::Material> Shown(float shade) { return SharedMaterial("Unlit", {shade, shade, shade, 1}); }

// Pieces face +z in their own space; the salon's furniture mostly faces the room's middle (-z).
constexpr Vector3 kFacingRoom{0, 180, 0};
// The waiting sofa backs onto the back wall under the shelf, where the camera at the chair sees it
// between the reception desk and the plant.
constexpr Vector3 kSofaAt{-2.9f, 0, -4.5f};

snip::GameObject* Mirror(snip::World& w, const std::string& name, int level) {
    // Before the chair, its glass toward the client.
    snip::GameObject* mirror = MakeEmpty(w, nullptr, name, {-2.36f, 1.45f, 1.9f}, kFacingRoom);
    MirrorModel model = BuildMirror(1.0f, 1.25f, level);
    MakeProp(w, mirror->transform(), "Frame", model.frame, {0, 0, 0}, {}, Baked());
    MakeProp(w, mirror->transform(), "Glass", model.glass, {0, 0, 0}, {}, SharedMaterial("Unlit", kGlass));
    return mirror;
}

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
    MakeProp(w, t, "Lamp", BuildCeilingLamp(0), {-2.36f, 3.4f, 0.2f}, {}, Baked());
    MakeProp(w, t, "Trolley", BuildTrolley(), {-1.4f, 0, 0.9f}, {0, 330, 0}, Baked());
    // What the camera sees of the back wall from the reception: pictures beside the shelf, a clock.
    MakeProp(w, t, "PictureLeft", BuildWallPicture(0.7f, 0.5f, 3), {-3.9f, 1.75f, -4.985f}, {}, Baked());
    MakeProp(w, t, "PictureRight", BuildWallPicture(0.5f, 0.65f, 8), {-0.9f, 1.85f, -4.985f}, {}, Baked());
    MakeProp(w, t, "Clock", BuildWallClock(0.2f), {-1.45f, 2.6f, -4.985f}, {}, Baked());

    // The old and new salon interiors: bought decorations swap one for the other.
    room.oldSaloon = MakeEmpty(w, nullptr, "OldSaloon");
    MakeProp(w, room.oldSaloon->transform(), "Shelf", BuildShelf(8, 2), {-2.4f, 1.3f, -4.97f}, {}, Baked());
    MakeProp(w, room.oldSaloon->transform(), "Plant", BuildPottedPlant(0, 1), {4.2f, 0, -4.3f}, {}, Baked());
    MakeProp(w, room.oldSaloon->transform(), "PlantByDesk", BuildPottedPlant(1, 6), {-4.3f, 0, -4.4f}, {},
             Baked());
    MakeProp(w, room.oldSaloon->transform(), "Sofa", BuildSofa(0), kSofaAt, {}, Baked());
    MakeProp(w, room.oldSaloon->transform(), "Desk", BuildReceptionDesk(0), {-1.4f, 0, -2.3f}, {}, Baked());
    room.newSaloon = MakeEmpty(w, nullptr, "NewSaloon");
    MakeProp(w, room.newSaloon->transform(), "Shelf", BuildShelf(12, 5), {-2.4f, 1.3f, -4.97f}, {}, Baked());
    MakeProp(w, room.newSaloon->transform(), "PlantBig", BuildPottedPlant(2, 3), {4.2f, 0, -4.3f}, {}, Baked());
    MakeProp(w, room.newSaloon->transform(), "PlantSmall", BuildPottedPlant(1, 4), {-4.3f, 0, -4.4f}, {},
             Baked());
    MakeProp(w, room.newSaloon->transform(), "Sofa", BuildSofa(2), kSofaAt, {}, Baked());
    MakeProp(w, room.newSaloon->transform(), "Desk", BuildReceptionDesk(2), {-1.4f, 0, -2.3f}, {}, Baked());
    room.newSaloon->SetActive(false);

    // The chair faces the camera rig (+z), as the seated client does; the mirror stands before it
    // (the level hides it while the client is worked on).
    const Vector3 chair{-2.36f, 0, 1.0f};
    room.oldChair = MakeProp(w, nullptr, "OldChairBox", BuildBarberChair(ChairStyle::Old), chair, {}, Baked());
    room.newChair = MakeProp(w, nullptr, "NewChairBox", BuildBarberChair(ChairStyle::New), chair, {}, Baked());
    room.newChair->SetActive(false);
    room.oldMirror = Mirror(w, "OldMirror", 0);
    room.newMirror = Mirror(w, "NewMirror", 2);
    room.newMirror->SetActive(false);
    return room;
}

}  // namespace snipwell::content
