#include "content/scenes/salon_room.h"

#include "content/meshes/primitives.h"
#include "content/scenes/scene_kit.h"
#include "engine/core/game_object.h"

namespace snipwell::content {
namespace {

using snip::Color;
using snip::Vector3;

const Color kWood{0.72f, 0.52f, 0.34f, 1};
const Color kWoodDark{0.45f, 0.30f, 0.20f, 1};
const Color kWall{0.96f, 0.90f, 0.84f, 1};
const Color kWallAccent{0.55f, 0.76f, 0.74f, 1};
const Color kSkirting{0.98f, 0.98f, 0.96f, 1};
const Color kChrome{0.80f, 0.82f, 0.86f, 1};
const Color kLeatherOld{0.25f, 0.22f, 0.24f, 1};
const Color kLeatherNew{0.78f, 0.18f, 0.22f, 1};
const Color kGold{0.90f, 0.72f, 0.30f, 1};
const Color kGlass{0.70f, 0.84f, 0.92f, 1};
const Color kLeaf{0.30f, 0.62f, 0.36f, 1};
const Color kPot{0.85f, 0.45f, 0.32f, 1};

std::shared_ptr<snip::Material> Std(Color c) { return SharedMaterial("Standard", c); }

snip::GameObject* Chair(snip::World& w, const std::string& name, Color leather, Color metal) {
    snip::GameObject* chair = MakeEmpty(w, nullptr, name);
    snip::Transform* t = chair->transform();
    MakeProp(w, t, "Base", BuildCylinder(0.28f, 0.04f, 24), {0, 0.02f, 0}, {}, Std(metal));
    MakeProp(w, t, "Column", BuildCylinder(0.06f, 0.36f, 16), {0, 0.22f, 0}, {}, Std(metal));
    MakeProp(w, t, "Seat", BuildRoundedBox({0.56f, 0.12f, 0.52f}, 0.04f), {0, 0.46f, 0}, {}, Std(leather));
    MakeProp(w, t, "Back", BuildRoundedBox({0.54f, 0.62f, 0.1f}, 0.04f), {0, 0.82f, 0.24f}, {-8, 0, 0}, Std(leather));
    MakeProp(w, t, "Headrest", BuildRoundedBox({0.26f, 0.12f, 0.08f}, 0.03f), {0, 1.2f, 0.27f}, {}, Std(leather));
    MakeProp(w, t, "ArmLeft", BuildRoundedBox({0.08f, 0.06f, 0.44f}, 0.02f), {-0.31f, 0.64f, 0.02f}, {}, Std(metal));
    MakeProp(w, t, "ArmRight", BuildRoundedBox({0.08f, 0.06f, 0.44f}, 0.02f), {0.31f, 0.64f, 0.02f}, {}, Std(metal));
    MakeProp(w, t, "FootRest", BuildBox({0.4f, 0.03f, 0.14f}), {0, 0.14f, -0.34f}, {}, Std(metal));
    return chair;
}

snip::GameObject* Mirror(snip::World& w, const std::string& name, Color frame, bool round) {
    // On the wall behind the chair, where the camera sees it over the client's shoulders.
    snip::GameObject* mirror = MakeEmpty(w, nullptr, name, {0, 1.45f, 2.9f});
    snip::Transform* t = mirror->transform();
    if (round) {
        MakeProp(w, t, "Frame", BuildDisc(0.62f, 48, frame), {0, 0, 0.01f}, {90, 0, 0}, Std(frame));
        MakeProp(w, t, "Glass", BuildDisc(0.56f, 48, kGlass), {0, 0, 0}, {90, 0, 0}, SharedMaterial("Unlit", kGlass));
    } else {
        MakeProp(w, t, "Frame", BuildBox({1.1f, 1.4f, 0.05f}, frame), {0, 0, 0.02f}, {}, Std(frame));
        MakeProp(w, t, "Glass", BuildBox({0.98f, 1.28f, 0.02f}, kGlass), {0, 0, -0.01f}, {}, SharedMaterial("Unlit", kGlass));
    }
    MakeProp(w, t, "Shelf", BuildBox({1.2f, 0.04f, 0.22f}, kSkirting), {0, -0.82f, -0.08f}, {}, Std(kSkirting));
    return mirror;
}

void Plant(snip::World& w, snip::Transform* parent, const std::string& name, Vector3 at, float scale) {
    snip::GameObject* plant = MakeEmpty(w, parent, name, at);
    plant->transform()->SetLocalScale({scale, scale, scale});
    snip::Transform* t = plant->transform();
    MakeProp(w, t, "Pot", BuildCylinder(0.18f, 0.32f, 20), {0, 0.16f, 0}, {}, Std(kPot));
    MakeProp(w, t, "Leaves", BuildSphere(0.3f, 16, 10), {0, 0.55f, 0}, {}, Std(kLeaf));
    MakeProp(w, t, "Top", BuildSphere(0.2f, 14, 8), {0.06f, 0.82f, 0.02f}, {}, Std(Color{0.36f, 0.70f, 0.40f, 1}));
}

void Shelf(snip::World& w, snip::Transform* parent, Vector3 at) {
    snip::GameObject* shelf = MakeEmpty(w, parent, "Shelf", at);
    snip::Transform* t = shelf->transform();
    for (int i = 0; i < 3; ++i)
        MakeProp(w, t, "Board" + std::to_string(i), BuildBox({1.2f, 0.04f, 0.26f}, kWood), {0, 0.45f * i, 0}, {}, Std(kWood));
    const Color bottles[] = {{0.9f, 0.3f, 0.4f, 1}, {0.3f, 0.5f, 0.9f, 1}, {0.95f, 0.8f, 0.3f, 1}, {0.4f, 0.8f, 0.6f, 1}};
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 5; ++k) {
            Color c = bottles[(row + k) % 4];
            float h = 0.16f + 0.05f * static_cast<float>((row * 3 + k) % 3);
            MakeProp(w, t, "Bottle", BuildCylinder(0.045f, h, 12), {-0.45f + 0.22f * k, 0.02f + 0.45f * row + h / 2, 0}, {},
                     Std(c));
        }
}

}  // namespace

SalonRoom BuildSalonRoom(snip::World& w) {
    SalonRoom room;
    snip::GameObject* shell = MakeEmpty(w, nullptr, "Room");
    snip::Transform* t = shell->transform();
    MakeProp(w, t, "Floor", BuildPlane(12, 12, 12, 12, kWood), {0, 0, 0}, {}, Std(kWood));
    MakeProp(w, t, "BackWall", BuildBox({12, 3.4f, 0.12f}, kWall), {0, 1.7f, 3.6f}, {}, Std(kWall));
    MakeProp(w, t, "AccentStripe", BuildBox({12, 0.9f, 0.02f}, kWallAccent), {0, 1.1f, 3.53f}, {}, Std(kWallAccent));
    MakeProp(w, t, "Skirting", BuildBox({12, 0.12f, 0.04f}, kSkirting), {0, 0.06f, 3.52f}, {}, Std(kSkirting));
    MakeProp(w, t, "LeftWall", BuildBox({0.12f, 3.4f, 12}, kWall), {-5, 1.7f, 0}, {}, Std(kWall));
    MakeProp(w, t, "RightWall", BuildBox({0.12f, 3.4f, 12}, kWall), {5, 1.7f, 0}, {}, Std(kWall));
    MakeProp(w, t, "FrontWall", BuildBox({12, 3.4f, 0.12f}, kWall), {0, 1.7f, -4.5f}, {}, Std(kWall));
    MakeProp(w, t, "Door", BuildBox({0.06f, 2.1f, 1.0f}, kWoodDark), {-4.94f, 1.05f, 1.6f}, {}, Std(kWoodDark));
    MakeProp(w, t, "DoorKnob", BuildSphere(0.04f, 10, 6), {-4.88f, 1.0f, 1.25f}, {}, Std(kGold));
    MakeProp(w, t, "Window", BuildBox({1.6f, 1.1f, 0.03f}, kGlass), {2.6f, 1.8f, 3.53f}, {}, SharedMaterial("Unlit", kGlass));
    MakeProp(w, t, "WindowFrame", BuildBox({1.72f, 1.22f, 0.02f}, kSkirting), {2.6f, 1.8f, 3.545f}, {}, Std(kSkirting));
    MakeProp(w, t, "Lamp", BuildCone(0.3f, 0.22f, 20), {0, 3.1f, 0.4f}, {}, Std(kGold));
    MakeProp(w, t, "LampBulb", BuildSphere(0.09f, 12, 8), {0, 2.98f, 0.4f}, {}, SharedMaterial("Unlit", {1, 0.97f, 0.8f, 1}));

    // The old and new salon interiors: bought decorations swap one for the other.
    room.oldSaloon = MakeEmpty(w, nullptr, "OldSaloon");
    Shelf(w, room.oldSaloon->transform(), {-2.6f, 0.9f, 3.4f});
    Plant(w, room.oldSaloon->transform(), "Plant", {3.9f, 0, 3.0f}, 1.0f);
    room.newSaloon = MakeEmpty(w, nullptr, "NewSaloon");
    Shelf(w, room.newSaloon->transform(), {-2.6f, 0.9f, 3.4f});
    Plant(w, room.newSaloon->transform(), "PlantBig", {3.9f, 0, 3.0f}, 1.35f);
    Plant(w, room.newSaloon->transform(), "PlantSmall", {-4.3f, 0, 3.0f}, 0.8f);
    room.newSaloon->SetActive(false);

    // Reception and waiting corner by the door.
    snip::GameObject* reception = MakeEmpty(w, nullptr, "Reception", {-3.2f, 0, -0.6f});
    MakeProp(w, reception->transform(), "Desk", BuildRoundedBox({1.6f, 1.05f, 0.6f}, 0.05f, 3, kWoodDark), {0, 0.525f, 0}, {},
             Std(kWoodDark));
    MakeProp(w, reception->transform(), "Top", BuildBox({1.7f, 0.05f, 0.7f}, kSkirting), {0, 1.07f, 0}, {}, Std(kSkirting));
    snip::GameObject* sofa = MakeEmpty(w, nullptr, "Sofa", {-3.6f, 0, 2.6f}, {0, 90, 0});
    MakeProp(w, sofa->transform(), "Seat", BuildRoundedBox({1.8f, 0.42f, 0.7f}, 0.08f, 3, kWallAccent), {0, 0.3f, 0}, {},
             Std(kWallAccent));
    MakeProp(w, sofa->transform(), "Back", BuildRoundedBox({1.8f, 0.6f, 0.22f}, 0.08f, 3, kWallAccent), {0, 0.7f, 0.3f}, {},
             Std(kWallAccent));

    room.oldChair = Chair(w, "OldChairBox", kLeatherOld, kChrome);
    room.newChair = Chair(w, "NewChairBox", kLeatherNew, kGold);
    room.newChair->SetActive(false);
    room.oldMirror = Mirror(w, "OldMirror", kWoodDark, false);
    room.newMirror = Mirror(w, "NewMirror", kGold, true);
    room.newMirror->SetActive(false);
    return room;
}

}  // namespace snipwell::content
