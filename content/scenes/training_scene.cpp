#include "content/scenes/scenes.h"

#include "content/meshes/primitives.h"
#include "content/scenes/scene_kit.h"
#include "content/sounds/sound_manager_prefab.h"
#include "content/ui_factory.h"
#include "engine/core/game_object.h"
#include "grooming/nice_vibration_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace snipwell::content {
namespace {

using snip::Color;

// One training station: a chair before a mirror with a trimmer stand; trainees sit here.
void Station(snip::World& w, int index, float x) {
    snip::GameObject* station = MakeEmpty(w, nullptr, "Station" + std::to_string(index + 1), {x, 0, 1.5f});
    snip::Transform* t = station->transform();
    const Color seat[] = {{0.78f, 0.18f, 0.22f, 1}, {0.24f, 0.45f, 0.80f, 1}, {0.30f, 0.62f, 0.40f, 1}};
    MakeProp(w, t, "Base", BuildCylinder(0.25f, 0.04f, 20), {0, 0.02f, 0}, {}, SharedMaterial("Standard", {0.8f, 0.8f, 0.84f, 1}));
    MakeProp(w, t, "Seat", BuildRoundedBox({0.5f, 0.12f, 0.46f}, 0.04f), {0, 0.46f, 0}, {}, SharedMaterial("Standard", seat[index % 3]));
    MakeProp(w, t, "Back", BuildRoundedBox({0.5f, 0.56f, 0.1f}, 0.04f), {0, 0.8f, 0.22f}, {}, SharedMaterial("Standard", seat[index % 3]));
    MakeProp(w, t, "Mirror", BuildBox({0.9f, 1.1f, 0.04f}), {0, 1.5f, 0.9f}, {}, SharedMaterial("Unlit", {0.7f, 0.84f, 0.92f, 1}));
    MakeProp(w, t, "Stand", BuildBox({0.3f, 0.9f, 0.3f}), {0.55f, 0.45f, 0.3f}, {}, SharedMaterial("Standard", {0.95f, 0.9f, 0.85f, 1}));
}

}  // namespace

void BuildTrainingScene(snip::World& w, snip::Scene&) {
    MakeInteriorLights(w);
    AddSoundManager(w);
    w.CreateGameObject("NiceVibrationManager")->AddComponent<NiceVibrationManager>();
    snip::GameObject* room = MakeEmpty(w, nullptr, "TrainingRoom");
    const Color floor{0.85f, 0.80f, 0.72f, 1}, wall{0.90f, 0.94f, 0.97f, 1};
    MakeProp(w, room->transform(), "Floor", BuildPlane(12, 10, 12, 10, floor), {0, 0, 0}, {}, SharedMaterial("Standard", floor));
    MakeProp(w, room->transform(), "BackWall", BuildBox({12, 3.4f, 0.12f}), {0, 1.7f, 3}, {}, SharedMaterial("Standard", wall));
    MakeProp(w, room->transform(), "Sign", BuildBox({3.2f, 0.6f, 0.04f}), {0, 2.8f, 2.92f}, {},
             SharedMaterial("Standard", palette::kAccent));
    for (int i = 0; i < 3; ++i) Station(w, i, -2.6f + 2.6f * static_cast<float>(i));
    snip::Camera* cam = MakeCamera(w, nullptr, "MainCamera", {0, 3.4f, -4.6f}, {0, 0.8f, 1.2f}, 55.0f);
    cam->gameObject()->tag = "MainCamera";

    snip::Canvas* canvas = MakeCanvas(w, "TrainingCanvas");
    MakeLabel(w, canvas->transform(), "Title", UiPlace::At({0.5f, 0.93f}, {1000, 120}), "<b>Training Centre</b>", 84,
              palette::kInk);
}

}  // namespace snipwell::content
