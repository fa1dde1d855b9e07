/*
 * Builds the steamer from primitive meshes and the gauge from UI images, then hands both to one
 * SpaToolController on the canvas's own object. Two local helpers make the looping steam emitters
 * and the bars that fill from the right. The machine and the panel are separate trees at the
 * scene's root, joined only through the controller's fields. Both are left inactive, and the panel
 * is then published to the game manager and, where one exists, the gameplay screen.
 */
#include "content/scenes/spa_panel.h"

#include "content/meshes/primitives.h"
#include "content/scenes/scene_kit.h"
#include "content/ui_factory.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "grooming/spa_tool_controller.h"

namespace snipwell::content {
namespace {

using snip::Color;
using snip::Vector3;

// Beside the chair, to the client's left as the camera sees it, leaning over the head.
const Vector3 kMachineAt{-2.0f, 0.0f, 0.42f};

snip::ParticleSystem* Smoke(snip::World& w, snip::Transform* parent, const char* name, Color colour) {
    snip::GameObject* g = w.CreateGameObject(name, parent);
    g->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* ps = g->AddComponent<snip::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = true;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = snip::MinMaxCurve(1.2f);
    ps->main.startSpeed = snip::MinMaxCurve(0.12f);
    ps->main.startSize = snip::MinMaxCurve(0.04f);
    ps->main.startColor = snip::MinMaxGradient(colour);
    // World space leaves steam already emitted where it is when the arm tilts; in local space the
    // whole plume would swing with the nozzle.
    ps->main.simulationSpace = snip::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = snip::MinMaxCurve(18.0f);
    ps->shape.shapeType = snip::ParticleSystem::ShapeType::Cone;
    ps->shape.radius = 0.04f;
    ps->shape.angle = 20.0f;
    return ps;
}

// A bar that spans the whole gauge and shows only its filled share, measured from the right end:
// on the 700-unit gauge a fill of 0.3 covers 490 to 700. It takes no touches, so it can't block a
// press.
snip::Image* Zone(snip::World& w, snip::Transform* gauge, const char* name, Color colour) {
    snip::Image* bar = MakePanel(w, gauge, name, UiPlace::Fill(), colour);
    bar->type = snip::Image::Type::Filled;
    bar->fillMethod = snip::Image::FillMethod::Horizontal;
    bar->fillOrigin = static_cast<int>(snip::Image::OriginHorizontal::Right);
    bar->raycastTarget = false;
    return bar;
}

}  // namespace

void BuildSpaPanel(snip::World& w, GameManager& manager) {
    // The steamer: a stand, and a head on an arm that tilts toward the client while pressed.
    snip::GameObject* machine = MakeEmpty(w, nullptr, "SpaMachine", kMachineAt, {0, 200, 0});
    const Color metal{0.82f, 0.84f, 0.88f, 1};
    const Color shell{0.96f, 0.96f, 0.98f, 1};
    MakeProp(w, machine->transform(), "Base", BuildCylinder(0.18f, 0.05f), {0, 0.025f, 0}, {},
             SharedMaterial("Standard", metal));
    MakeProp(w, machine->transform(), "Stand", BuildCylinder(0.02f, 1.35f), {0, 0.7f, 0}, {},
             SharedMaterial("Standard", metal));
    // The pivot of everything that tilts: arm, hood, rim, spout and nozzle hang under it, so
    // turning it moves them together while the base and stand stay still.
    snip::GameObject* arm = MakeEmpty(w, machine->transform(), "SpaRotate", {0, 1.38f, 0});
    MakeProp(w, arm->transform(), "Arm", BuildBox({0.04f, 0.04f, 0.34f}), {0, 0, 0.17f}, {},
             SharedMaterial("Standard", metal));
    // A bell-shaped hood with a metal rim and the spout the steam leaves by.
    MakeProp(w, arm->transform(), "Hood", BuildCone(0.11f, 0.15f, 32), {0, -0.02f, 0.36f}, {},
             SharedMaterial("Standard", shell));
    MakeProp(w, arm->transform(), "Rim", BuildCylinder(0.114f, 0.02f, 32), {0, -0.095f, 0.36f}, {},
             SharedMaterial("Standard", metal));
    MakeProp(w, arm->transform(), "Spout", BuildCylinder(0.025f, 0.04f, 16), {0, -0.115f, 0.36f}, {},
             SharedMaterial("Standard", metal));
    snip::GameObject* nozzle = MakeEmpty(w, arm->transform(), "Nozzle", {0, -0.12f, 0.36f});
    snip::ParticleSystem* smoke = Smoke(w, nozzle->transform(), "Steam", Color(1, 1, 1, 0.55f));
    snip::ParticleSystem* dark = Smoke(w, nozzle->transform(), "DarkSteam", Color(0.25f, 0.22f, 0.22f, 0.7f));
    machine->SetActive(false);

    // The panel, low on the screen so the client stays in view: above the banner (the bottom
    // 160 px) and below the row of the Look and Next buttons.
    snip::Canvas* canvas = MakeCanvas(w, "SpaCanvas", 6);
    // Centred 266 above the bottom edge and 196 high, the panel spans 168 to 364, which leaves 8
    // units over the banner.
    snip::Image* panel =
        MakePanel(w, canvas->transform(), "SpaPanel", UiPlace::At({0.5f, 0.0f}, {920, 196}, {0, 266}),
                  palette::kPanel, "shape:round:40");
    MakeLabel(w, panel->transform(), "Hint", UiPlace::At({0.5f, 1.0f}, {880, 70}, {0, -46}),
              "Hold to steam. Keep the needle in the green!", 38, palette::kInk);
    // The width of 700 is also the needle's full travel, so the two must change together.
    snip::Image* gauge = MakePanel(w, panel->transform(), "Gauge", UiPlace::At({0.5f, 0.32f}, {700, 52}),
                                   Color(0.86f, 0.86f, 0.9f, 1));
    // Siblings draw in the order they are made, so red covers green where they overlap. With green
    // filled to 0.5 and red to 0.2, green shows from 350 to 560 and red from 560 to 700.
    snip::Image* green = Zone(w, gauge->transform(), "GreenBar", palette::kGood);
    snip::Image* red = Zone(w, gauge->transform(), "RedBar", palette::kBad);
    UiPlace needle;
    // Anchored to the gauge's left edge, so the needle's x offset reads directly as the distance
    // travelled; the centred pivot puts the middle of the needle on that value.
    needle.anchorMin = needle.anchorMax = {0.0f, 0.5f};
    needle.pivot = {0.5f, 0.5f};
    needle.size = {18, 52};
    snip::Image* arrow = MakePanel(w, gauge->transform(), "Arrow", needle, palette::kInk, "shape:round:8");
    arrow->raycastTarget = false;

    // The whole canvas is the panel: it hides itself when the task is done.
    snip::GameObject* root = canvas->gameObject();
    auto* spa = root->AddComponent<SpaToolController>();
    spa->Arrow = static_cast<snip::RectTransform*>(arrow->transform());
    spa->SpaMachine = machine;
    spa->SpaRotate = arm->transform();
    spa->psSmoke = smoke;
    spa->psDarkSmoke = dark;
    spa->GreenBar = green;
    spa->RedBar = red;
    // Hidden only once the fields are set; an inactive object's components don't wake until it is
    // first activated.
    root->SetActive(false);

    manager.spaController = root;
    // The search includes inactive objects, but the screen must already have been built; otherwise
    // only the manager gets the panel.
    if (GameplayScreen* screen = w.FindObjectOfType<GameplayScreen>(true)) screen->SpaController = root;
}

}  // namespace snipwell::content
