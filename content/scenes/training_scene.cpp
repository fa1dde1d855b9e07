#include "content/scenes/scenes.h"

#include <array>
#include <cmath>

#include "content/meshes/primitives.h"
#include "content/meshes/salon.h"
#include "content/scenes/scene_kit.h"
#include "content/sounds/sound_manager_prefab.h"
#include "content/ui_factory.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "grooming/nice_vibration_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/world_anchor.h"

namespace snipwell::content {
namespace {

using snip::Color;

// Until the stations run their services: the camera sways slowly along the room and each
// station's bar fills in a loop, so the bars can be seen following their stations.
class TrainingPreview : public snip::Behaviour {
  public:
    snip::Handle<snip::Transform> cameraRig;
    std::array<snip::Handle<snip::Image>, 3> bars;
    snip::Vector3 restPosition{0, 0, 0};
    /// Metres either side of the rest position, and seconds for one sway there and back.
    float sway = 2.4f;
    float period = 16.0f;

    void Update() override {
        const float t = snip::Time::time();
        if (snip::Transform* rig = cameraRig.Get())
            rig->SetPosition(restPosition + snip::Vector3(sway * std::sin(t * 6.2831853f / period), 0, 0));
        for (size_t i = 0; i < bars.size(); ++i)
            if (snip::Image* bar = bars[i].Get()) bar->SetFillAmount(std::fmod(t / (4.0f + static_cast<float>(i)), 1.0f));
    }
};

// One training station with its trainee at the chair and a trainee barber beside it.
snip::GameObject* Station(snip::World& w, int index, float x) {
    snip::GameObject* station = MakeEmpty(w, nullptr, "Station" + std::to_string(index + 1), {x, 0, 1.2f}, {0, 180, 0});
    snip::Transform* t = station->transform();
    auto baked = SharedMaterial("Standard", snip::Color::White());
    MakeProp(w, t, "Station", BuildTrainingStation(index % 3), {0, 0, 0}, {}, baked);
    MakeProp(w, t, "Trainee", BuildTraineeFigure(index + 1), {0, 0, 0}, {}, baked);
    MakeProp(w, t, "Barber", BuildTraineeBarber(index + 7), {0.55f, 0, -0.45f}, {0, 30, 0}, baked);
    return station;
}

}  // namespace

void BuildTrainingScene(snip::World& w, snip::Scene&) {
    MakeInteriorLights(w, 20.0f);
    AddSoundManager(w);
    w.CreateGameObject("NiceVibrationManager")->AddComponent<NiceVibrationManager>();
    snip::GameObject* room = MakeEmpty(w, nullptr, "TrainingRoom");
    const Color floor{0.85f, 0.80f, 0.72f, 1}, wall{0.90f, 0.94f, 0.97f, 1};
    MakeProp(w, room->transform(), "Floor", BuildFloor(12, 10, FloorStyle::Checker, 0.6f, floor), {0, 0, 0}, {},
             SharedMaterial("Standard", snip::Color::White()));
    MakeProp(w, room->transform(), "BackWall", BuildWall(12, 3.4f, wall), {0, 0, 3}, {0, 180, 0},
             SharedMaterial("Standard", snip::Color::White()));
    MakeProp(w, room->transform(), "Sign", BuildBox({3.2f, 0.6f, 0.04f}), {0, 2.8f, 2.92f}, {},
             SharedMaterial("Standard", palette::kAccent));
    std::array<snip::GameObject*, 3> stations{};
    for (int i = 0; i < 3; ++i) stations[static_cast<size_t>(i)] = Station(w, i, -2.6f + 2.6f * static_cast<float>(i));
    snip::Camera* cam = MakeCamera(w, nullptr, "MainCamera", {0, 3.4f, -4.6f}, {0, 0.8f, 1.2f}, 55.0f);
    cam->gameObject()->tag = "MainCamera";

    snip::Canvas* canvas = MakeCanvas(w, "TrainingCanvas");
    MakeLabel(w, canvas->transform(), "Title", UiPlace::At({0.5f, 0.93f}, {1000, 120}), "<b>Training Centre</b>", 84,
              palette::kInk);

    auto* preview = room->AddComponent<TrainingPreview>();
    preview->cameraRig = cam->transform();
    preview->restPosition = cam->transform()->position();
    for (size_t i = 0; i < stations.size(); ++i) {
        // A bar over the station's head height, kept there by its anchor wherever the camera goes.
        snip::Image* bar = MakeBar(w, canvas->transform(), "StationBar" + std::to_string(i + 1),
                                   UiPlace::At({0.5f, 0.5f}, {260, 44}), palette::kShadow, palette::kGood);
        auto* anchor = bar->transform()->parent()->gameObject()->AddComponent<snip::WorldAnchor>();
        anchor->target = stations[i]->transform();
        anchor->worldOffset = {0, 2.1f, 0};
        preview->bars[i] = bar;
    }
}

}  // namespace snipwell::content
