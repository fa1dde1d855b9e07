#include "content/tools/tool_templates.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/meshes/mesh_builder.h"
#include "content/meshes/primitives.h"
#include "content/meshes/tools.h"
#include "content/scenes/scene_kit.h"
#include "content/tools/hold_ring.h"
#include "content/tools/press_reset.h"
#include "content/ui_factory.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "grooming/look_at.h"
#include "grooming/pimple_collider.h"
#include "grooming/plucker.h"
#include "grooming/tool.h"

namespace snipwell::content {

namespace {

using snip::Color;
using snip::Vector3;

// Where the colour can's head rests below the tool's place (the tool raises it by the same amount
// to put the nozzle on the hair), as the tool moves it between (0, -0.127, 0) and (0, -0.127, -0.1).
constexpr float kColourHeadDrop = 0.127f;
// The sensors about the tweezers' tips and the pimple tool's loop (in their head's space).
const Vector3 kTipsBox{0.012f, 0.012f, 0.012f};
const Vector3 kLoopBox{0.01f, 0.01f, 0.01f};

struct Look {
    const char* name;      // the object's name and the tool set's name
    int variants;          // visual variants
    bool cutHair;          // HairPs, tinted with the client's hair colour
    bool spray;            // sprayPS
    Color sprayColour;
    bool deform;           // the optional skin distortion
    float heightDiff;
    std::function<ToolModel(int)> build;
};

Look LookOf(ToolType kind) {
    static const Color kCans[] = {{0.85f, 0.2f, 0.45f, 1}, {0.25f, 0.35f, 0.85f, 1}, {0.2f, 0.7f, 0.4f, 1},
                                  {0.9f, 0.7f, 0.2f, 1}};
    static const Color kBottles[] = {{0.3f, 0.65f, 0.9f, 1}, {0.95f, 0.55f, 0.7f, 1}, {0.55f, 0.85f, 0.45f, 1},
                                     {0.95f, 0.85f, 0.4f, 1}};
    const Color foam(1.0f, 1.0f, 1.0f, 0.9f);
    const Color water(0.55f, 0.8f, 1.0f, 0.6f);
    switch (kind) {
        case ToolType::Trimmer: return {"Trimmer", 4, true, false, {}, true, 0.0f, [](int v) { return BuildTrimmer(v); }};
        case ToolType::HairSpray:
            return {"HairSpray", 4, false, true, Color::White(), false, 0.0f, [](int v) { return BuildHairSprayCan(kCans[v % 4]); }};
        case ToolType::Scissor: return {"Scissor", 4, true, false, {}, false, 0.0f, [](int v) { return BuildScissors(v); }};
        case ToolType::Shampoo:
            return {"Shampoo", 4, false, true, foam, false, 0.0f, [](int v) { return BuildShampooBottle(kBottles[v % 4]); }};
        case ToolType::Water: return {"Water", 4, false, true, water, false, 0.0f, [](int v) { return BuildShowerHead(v); }};
        case ToolType::Razor: return {"Razor", 4, true, false, {}, true, 0.0f, [](int v) { return BuildRazor(v); }};
        case ToolType::Wax: return {"Wax", 4, false, false, {}, false, 0.0f, [](int v) { return BuildWaxSpatula(v); }};
        case ToolType::Plucker: return {"Plucker", 4, false, false, {}, false, 0.0f, [](int v) { return BuildTweezers(v); }};
        case ToolType::Pimple: return {"Pimple", 4, false, false, {}, false, 0.0f, [](int v) { return BuildPimpleTool(v); }};
        case ToolType::None: break;
    }
    return {"Tool", 0, false, false, {}, false, 0.0f, nullptr};
}

snip::GameObject* Child(snip::World& w, snip::Transform* parent, const std::string& name, Vector3 at = {0, 0, 0}) {
    snip::GameObject* g = w.CreateGameObject(name, parent);
    g->layer = kToolLayer;
    g->transform()->SetLocalPosition(at);
    return g;
}

snip::MeshRenderer* Drawn(snip::World& w, snip::Transform* parent, const std::string& name, std::shared_ptr<snip::Mesh> mesh,
                          std::shared_ptr<snip::Material> material, Vector3 at = {0, 0, 0}) {
    snip::GameObject* g = Child(w, parent, name, at);
    g->AddComponent<snip::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* r = g->AddComponent<snip::MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
}

snip::ParticleSystem* CutHair(snip::World& w, snip::Transform* parent) {
    auto* ps = Child(w, parent, "HairPs")->AddComponent<snip::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = true;
    ps->main.startLifetime = {0.5f, 0.9f};
    ps->main.startSpeed = {0.05f, 0.2f};
    ps->main.startSize = {0.004f, 0.008f};
    ps->main.gravityModifier = 0.3f;
    ps->main.simulationSpace = snip::ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = 200;
    ps->emission.rateOverTime = 60.0f;
    ps->shape.shapeType = snip::ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.015f;
    return ps;
}

snip::ParticleSystem* Spray(snip::World& w, snip::Transform* parent, Color colour) {
    auto* ps = Child(w, parent, "SprayPS")->AddComponent<snip::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = true;
    ps->main.startLifetime = {0.25f, 0.4f};
    ps->main.startSpeed = {0.3f, 0.5f};
    ps->main.startSize = {0.006f, 0.014f};
    ps->main.startColor = colour;
    ps->main.simulationSpace = snip::ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = 300;
    ps->emission.rateOverTime = 120.0f;
    ps->shape.shapeType = snip::ParticleSystem::ShapeType::Cone;
    ps->shape.angle = 12.0f;
    ps->shape.radius = 0.004f;
    return ps;
}

// The grip's sensor: a trigger box about the tip that notices a hair or a pimple. The kinematic
// body lets the physics report its contacts with the client's trigger boxes while the tool moves.
template <typename T>
T* GripBox(snip::World& w, snip::Transform* parent, const char* name, Vector3 size, Tool& tool) {
    snip::GameObject* g = Child(w, parent, name);
    auto* box = g->AddComponent<snip::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    auto* body = g->AddComponent<snip::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    T* grip = g->AddComponent<T>();
    grip->tool = &tool;
    return grip;
}

// The press as a state machine: idle, pressed while "Press" holds. The pimple tool's clips push
// its head in, let the player squeeze once it is locked on a pimple, and put the head back when
// the finger lifts.
std::shared_ptr<const snip::AnimatorController> PressController(ToolType kind) {
    static std::shared_ptr<const snip::AnimatorController> plain, pimple;
    std::shared_ptr<const snip::AnimatorController>& cached = kind == ToolType::Pimple ? pimple : plain;
    if (cached) return cached;
    auto c = std::make_shared<snip::AnimatorController>();
    c->AddParameter("Press", snip::AnimatorControllerParameterType::Bool);
    auto idle = std::make_shared<snip::AnimationClip>();
    idle->name = "Idle";
    idle->loop = true;
    auto press = std::make_shared<snip::AnimationClip>();
    press->name = kind == ToolType::Pimple ? "PimpleSqueeze" : "Press";
    press->length = kind == ToolType::Pimple ? 1.0f : 0.4f;
    press->loop = kind != ToolType::Pimple;
    c->AddState("Idle", idle).AddState("Press", press);
    using Cond = snip::AnimatorCondition;
    c->AddTransition({"Idle", "Press", {{Cond::Mode::If, "Press", 0.0f}}, false, 1.0f, true});
    if (kind == ToolType::Pimple) {
        press->AddEvent(0.1f, "PimplePush").AddEvent(0.9f, "OpenPimpleTool");
        auto release = std::make_shared<snip::AnimationClip>();
        release->name = "PimpleRelease";
        release->length = 0.25f;
        release->AddEvent(0.0f, "PimpleDone");
        c->AddState("Release", release);
        c->AddTransition({"Press", "Release", {{Cond::Mode::IfNot, "Press", 0.0f}}, false, 1.0f, true});
        c->AddTransition({"Release", "Press", {{Cond::Mode::If, "Press", 0.0f}}, false, 1.0f, true});
        c->AddExitTransition("Release", "Idle");
    } else {
        c->AddTransition({"Press", "Idle", {{Cond::Mode::IfNot, "Press", 0.0f}}, false, 1.0f, true});
    }
    cached = c;
    return cached;
}

// The hold-to-start ring: a screen canvas under the tool, shown from the press until the tool
// works, filling clockwise from the top.
void HoldToStart(snip::World& w, snip::Transform* root, snip::Transform* tip, Tool& tool) {
    snip::GameObject* canvasObject = w.CreateGameObjectWith<snip::RectTransform>("HoldCanvas", root);
    canvasObject->AddComponent<snip::Canvas>()->sortingOrder = 40;
    snip::RectTransform* ring = MakeRect(w, canvasObject->transform(), "Ring", UiPlace::At({0.5f, 0.5f}, {150, 150}));
    auto image = [&](const std::string& name, float size, Color colour) {
        snip::RectTransform* rt = MakeRect(w, ring, name, UiPlace::At({0.5f, 0.5f}, {size, size}));
        auto* img = rt->gameObject()->AddComponent<snip::Image>();
        img->sprite.texture = "shape:circle";
        img->color = colour;
        // The ring must never count as UI under the finger, or the next press would be ignored.
        img->raycastTarget = false;
        return img;
    };
    image("Back", 150, {1.0f, 1.0f, 1.0f, 0.45f});
    snip::Image* fill = image("Fill", 150, palette::kAccent);
    fill->type = snip::Image::Type::Filled;
    fill->fillMethod = snip::Image::FillMethod::Radial360;
    fill->fillOrigin = 2;  // top
    fill->fillClockwise = true;
    fill->SetFillAmount(0.0f);
    image("Hole", 96, {1.0f, 1.0f, 1.0f, 0.85f});
    auto* follow = canvasObject->AddComponent<HoldRing>();
    follow->follow = tip;
    follow->ring = ring;
    canvasObject->SetActive(false);
    tool.canvas = canvasObject;
    tool.startProgress = fill;
}

snip::GameObject* BuildTool(snip::World& w, snip::Transform* parent, ToolType kind, TaskType task) {
    const Look look = LookOf(kind);
    snip::GameObject* root = w.CreateGameObject(look.name, parent);
    root->layer = kToolLayer;
    auto* tool = root->AddComponent<Tool>();
    tool->toolType = kind;
    tool->taskType = task;
    tool->HeightDiff = look.heightDiff;
    tool->IsCanChangeSize = kind == ToolType::Trimmer;
    // Neither ray may stop on the tool itself; the tip ray also passes what is not to be touched.
    tool->ignoreMain = snip::LayerMask::Of(kToolLayer) | snip::Physics::IgnoreRaycastLayer;
    tool->ignoreLayer = snip::LayerMask::Of(kToolLayer) | snip::Physics::IgnoreRaycastLayer | snip::LayerMask::Of(5);
    tool->lookAt = root->AddComponent<LookAt>();
    auto* animator = root->AddComponent<snip::Animator>();
    animator->runtimeAnimatorController = PressController(kind);
    tool->toolAnim = animator;
    root->AddComponent<ToolPressReset>()->animator = animator;

    // The pimple tool's push moves the head's holder along z; under a small grip the push is a
    // nudge of 5 mm rather than a jump.
    snip::Transform* holderParent = root->transform();
    if (kind == ToolType::Pimple) {
        snip::GameObject* grip = Child(w, root->transform(), "Grip");
        grip->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
        holderParent = grip->transform();
    }
    snip::GameObject* holder = Child(w, holderParent, "Holder");
    const bool colourTool = task == TaskType::HairColor || task == TaskType::BeardColor;
    snip::GameObject* head = Child(w, holder->transform(), "Head", colourTool ? Vector3(0, -kColourHeadDrop, 0) : Vector3(0, 0, 0));
    if (kind == ToolType::Pimple) head->transform()->SetLocalScale({10.0f, 10.0f, 10.0f});
    tool->MainTool = head->transform();
    const Vector3 modelAt = colourTool ? Vector3(0, kColourHeadDrop, 0) : Vector3(0, 0, 0);

    std::shared_ptr<snip::Material> body = SharedMaterial("Standard", Color::White());
    ToolModel first;
    for (int v = 0; v < look.variants; ++v) {
        ToolModel model = look.build(v);
        if (v == 0) first = model;
        snip::GameObject* option = nullptr;
        if (kind == ToolType::Plucker) {
            // The tweezers close by their blend shape, so each variant is skinned and carries its
            // own Plucker (the one shown is the one that grips).
            option = Child(w, head->transform(), "Option " + std::to_string(v), modelAt);
            auto* skin = option->AddComponent<snip::SkinnedMeshRenderer>();
            skin->SetSharedMesh(model.mesh);
            skin->SetSharedMaterial(body);
            GripBox<Plucker>(w, option->transform(), "Tips", kTipsBox, *tool);
        } else {
            option = Drawn(w, head->transform(), "Option " + std::to_string(v), model.mesh, body, modelAt)->gameObject();
        }
        option->SetActive(false);
        tool->toolsOption.emplace_back(option);
    }
    if (look.variants > 0) tool->ItemKey = std::string(look.name) + "_item";
    // The working volume is measured, not seen.
    tool->DetectMesh = Drawn(w, head->transform(), "DetectMesh", first.detect, SharedMaterial("Transparent", {1, 1, 1, 0}), modelAt);
    tool->raypoint = Child(w, root->transform(), "RayPoint", first.rayStart)->transform();
    // The pimple head's sensor rides on the head, which it moves onto the pimple it finds.
    if (kind == ToolType::Pimple) GripBox<PimpleCollider>(w, head->transform(), "Loop", kLoopBox, *tool);
    if (look.cutHair) {
        tool->HairPs = CutHair(w, head->transform());
        tool->ChangeParticleColor = true;
    }
    if (look.spray) tool->sprayPS = Spray(w, head->transform(), look.sprayColour);
    if (look.deform) {
        auto material = snip::Material::Create("Transparent");
        material->SetColor("_Color", {1.0f, 0.85f, 0.8f, 0.25f});
        material->SetFloat("_BumpAmt", 1.0f);
        snip::MeshRenderer* r = Drawn(w, root->transform(), "DeformGO", BuildDisc(0.03f, 24, Color::White()), material);
        tool->DeformGO = r->gameObject();
    }
    // The ring goes with the tip, which rides on the head (the pimple tool's head moves onto the
    // pimple it squeezes, away from the finger).
    HoldToStart(w, root->transform(), Child(w, head->transform(), "RingAnchor", modelAt)->transform(), *tool);
    return root;
}

}  // namespace

constexpr ToolType kEveryTool[] = {ToolType::Trimmer, ToolType::HairSpray, ToolType::Scissor,
                                   ToolType::Shampoo, ToolType::Water,     ToolType::Razor,
                                   ToolType::Wax,     ToolType::Plucker,   ToolType::Pimple};

int ToolVariantCount(const std::string& toolName) {
    for (ToolType kind : kEveryTool) {
        const Look look = LookOf(kind);
        if (toolName == look.name) return look.variants;
    }
    return 0;
}

ToolModel BuildToolModel(const std::string& toolName, int variant) {
    for (ToolType kind : kEveryTool) {
        const Look look = LookOf(kind);
        if (toolName == look.name) return look.build(variant);
    }
    return {};
}

snip::Prefab ToolTemplate(ToolType kind, TaskType task) {
    if (kind == ToolType::None) return {};
    const std::string name = LookOf(kind).name;
    return snip::Prefab{name, [kind, task](snip::World& w, snip::Transform* parent) { return BuildTool(w, parent, kind, task); }};
}

}  // namespace snipwell::content
