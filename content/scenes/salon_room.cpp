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

// Pieces face +z in their own space; the salon's furniture mostly faces the room's middle (-z).
constexpr Vector3 kFacingRoom{0, 180, 0};

snip::GameObject* Mirror(snip::World& w, const std::string& name, int level) {
    // On the wall behind the chair, where the camera sees it over the client's shoulders.
    snip::GameObject* mirror = MakeEmpty(w, nullptr, name, {0, 1.45f, 3.5f}, kFacingRoom);
    MirrorModel model = BuildMirror(1.0f, 1.25f, level);
    MakeProp(w, mirror->transform(), "Frame", model.frame, {0, 0, 0}, {}, Baked());
    MakeProp(w, mirror->transform(), "Glass", model.glass, {0, 0, 0}, {}, SharedMaterial("Unlit", kGlass));
    return mirror;
}

}  // namespace

SalonRoom BuildSalonRoom(snip::World& w) {
    SalonRoom room;
    snip::GameObject* shell = MakeEmpty(w, nullptr, "Room");
    snip::Transform* t = shell->transform();
    MakeProp(w, t, "Floor", BuildFloor(10, 9, FloorStyle::WoodPlanks, 0.25f), {0, 0, -0.5f}, {}, Baked());
    MakeProp(w, t, "BackWall", BuildWall(10, 3.4f, kWall), {0, 0, 3.6f}, kFacingRoom, Baked());
    MakeProp(w, t, "AccentStripe", BuildBox({10, 0.8f, 0.02f}, kWallAccent), {0, 1.0f, 3.58f}, {}, Baked());
    MakeProp(w, t, "LeftWall", BuildWall(9, 3.4f, kWall), {-5, 0, -0.5f}, {0, 90, 0}, Baked());
    MakeProp(w, t, "RightWall", BuildWall(9, 3.4f, kWall), {5, 0, -0.5f}, {0, 270, 0}, Baked());
    MakeProp(w, t, "FrontWall", BuildWall(10, 3.4f, kWall), {0, 0, -5.0f}, {}, Baked());
    MakeProp(w, t, "Ceiling", BuildPlane(10, 9, 1, 1, {0.98f, 0.97f, 0.95f, 1}), {0, 3.4f, -0.5f}, {180, 0, 0}, Baked());
    MakeProp(w, t, "Door", BuildDoor(), {-4.95f, 0, 1.6f}, {0, 90, 0}, Baked());
    MakeProp(w, t, "Window", BuildWindow(1.6f, 1.1f), {2.6f, 1.9f, 3.57f}, kFacingRoom, Baked());
    MakeProp(w, t, "Lamp", BuildCeilingLamp(0), {0, 3.4f, 0.4f}, {}, Baked());
    MakeProp(w, t, "Trolley", BuildTrolley(), {1.1f, 0, 0.6f}, {0, 200, 0}, Baked());

    // The old and new salon interiors: bought decorations swap one for the other.
    room.oldSaloon = MakeEmpty(w, nullptr, "OldSaloon");
    MakeProp(w, room.oldSaloon->transform(), "Shelf", BuildShelf(8, 2), {-2.6f, 1.2f, 3.58f}, kFacingRoom, Baked());
    MakeProp(w, room.oldSaloon->transform(), "Plant", BuildPottedPlant(0, 1), {3.9f, 0, 3.0f}, {}, Baked());
    MakeProp(w, room.oldSaloon->transform(), "Sofa", BuildSofa(0), {-4.2f, 0, -2.2f}, {0, 90, 0}, Baked());
    MakeProp(w, room.oldSaloon->transform(), "Desk", BuildReceptionDesk(0), {-3.0f, 0, -0.6f}, {0, 90, 0}, Baked());
    room.newSaloon = MakeEmpty(w, nullptr, "NewSaloon");
    MakeProp(w, room.newSaloon->transform(), "Shelf", BuildShelf(12, 5), {-2.6f, 1.2f, 3.58f}, kFacingRoom, Baked());
    MakeProp(w, room.newSaloon->transform(), "PlantBig", BuildPottedPlant(2, 3), {3.9f, 0, 3.0f}, {}, Baked());
    MakeProp(w, room.newSaloon->transform(), "PlantSmall", BuildPottedPlant(1, 4), {-4.3f, 0, 3.0f}, {}, Baked());
    MakeProp(w, room.newSaloon->transform(), "Sofa", BuildSofa(2), {-4.2f, 0, -2.2f}, {0, 90, 0}, Baked());
    MakeProp(w, room.newSaloon->transform(), "Desk", BuildReceptionDesk(2), {-3.0f, 0, -0.6f}, {0, 90, 0}, Baked());
    room.newSaloon->SetActive(false);

    // The chair's front faces the camera (-z), as the seated client does.
    room.oldChair = MakeProp(w, nullptr, "OldChairBox", BuildBarberChair(ChairStyle::Old), {0, 0, 0}, kFacingRoom, Baked());
    room.newChair = MakeProp(w, nullptr, "NewChairBox", BuildBarberChair(ChairStyle::New), {0, 0, 0}, kFacingRoom, Baked());
    room.newChair->SetActive(false);
    room.oldMirror = Mirror(w, "OldMirror", 0);
    room.newMirror = Mirror(w, "NewMirror", 2);
    room.newMirror->SetActive(false);
    return room;
}

}  // namespace snipwell::content
