// The skin tasks of a client: waxing (a strip on a body client's back, or two stray eyebrow hairs
// plucked with tweezers on a face client), pimples, and the spa. Each puts its props under the
// task's object, which is shown only while the task is current, and sets the client's fields the
// level flow shows and hides.
//
// The head's props sit under the task object at the head's place in the client's space; the
// neck does not move during these tasks, so they stay on the skin.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/clients/client_build.h"
#include "content/meshes/hair.h"
#include "content/meshes/task_props.h"
#include "content/scenes/scene_kit.h"
#include "content/tools/tool_templates.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/pimple_cam_pos.h"
#include "grooming/pimple_markers.h"
#include "grooming/pluck_swipe.h"
#include "grooming/wax_script.h"
#include "grooming/wax_strip_peel.h"
#include "grooming/wax_swipe.h"

namespace snipwell::content {
namespace {

using snip::Color;
using snip::GameObject;
using snip::Vector3;
using snip::math::kPi;
using snip::math::kRad2Deg;

const Color kWaxColour{1.0f, 1.0f, 1.0f, 1.0f};
const Color kRed{0.86f, 0.28f, 0.24f, 0.85f};
const Color kOutline{1.0f, 1.0f, 1.0f, 0.9f};
const Color kMarker{1.0f, 0.86f, 0.3f, 1.0f};

/// The first task's object is shown from the start; the others when their turn comes.
void ShowIfFirst(ClientBuild& build, TaskDetails& td) {
    if (build.client->Task.empty())
        if (GameObject* task = td.Task.Get()) task->SetActive(true);
}

GameObject* Prop(ClientBuild& build, snip::Transform* parent, const std::string& name,
                 std::shared_ptr<snip::Mesh> mesh, const std::string& shader, Color colour,
                 Vector3 at = {0, 0, 0}, Vector3 euler = {0, 0, 0}) {
    GameObject* g =
        MakeProp(build.world, parent, name, std::move(mesh), at, euler, SharedMaterial(shader, colour));
    g->layer = kClientLayer;
    return g;
}

snip::SkinnedMeshRenderer* SkinnedProp(ClientBuild& build, snip::Transform* parent, const std::string& name,
                                       std::shared_ptr<snip::Mesh> mesh, const std::string& shader,
                                       Color colour) {
    GameObject* g = build.world.CreateGameObject(name, parent);
    g->layer = kClientLayer;
    auto* r = g->AddComponent<snip::SkinnedMeshRenderer>();
    r->SetSharedMesh(std::move(mesh));
    r->SetSharedMaterial(SharedMaterial(shader, colour));
    return r;
}

GameObject* Group(ClientBuild& build, snip::Transform* parent, const std::string& name,
                  Vector3 at = {0, 0, 0}, Vector3 euler = {0, 0, 0}) {
    GameObject* g = MakeEmpty(build.world, parent, name, at, euler);
    g->layer = kClientLayer;
    return g;
}

/// Euler angles (degrees) turning +z onto `normal`.
Vector3 Facing(Vector3 normal) {
    const float yaw = std::atan2(normal.x, normal.z) * kRad2Deg;
    const float pitch = -std::asin(std::clamp(normal.y, -1.0f, 1.0f)) * kRad2Deg;
    return {pitch, yaw, 0.0f};
}

/// The head's centre in the client's space.
Vector3 HeadAt(const ClientBuild& build) {
    return build.neck->localPosition() + build.headInNeck;
}

/// A one-shot burst (the pop) or a soft glow that stays while it plays (the redness).
snip::ParticleSystem* Effect(ClientBuild& build, snip::Transform* parent, const std::string& name,
                             Color colour, bool burst) {
    GameObject* g = build.world.CreateGameObject(name, parent);
    g->layer = kClientLayer;
    auto* ps = g->AddComponent<snip::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = burst ? 0.4f : 1.5f;
    ps->main.startLifetime = snip::MinMaxCurve(burst ? 0.5f : 0.8f);
    ps->main.startSpeed = snip::MinMaxCurve(burst ? 0.12f : 0.005f);
    ps->main.startSize = snip::MinMaxCurve(burst ? 0.003f : 0.008f);
    ps->main.startColor = snip::MinMaxGradient(colour);
    ps->main.gravityModifier = burst ? 0.2f : 0.0f;
    ps->main.simulationSpace = snip::ParticleSystemSimulationSpace::World;
    ps->shape.shapeType = snip::ParticleSystem::ShapeType::Hemisphere;
    ps->shape.radius = 0.003f;
    if (burst) {
        ps->emission.rateOverTime = snip::MinMaxCurve(0.0f);
        ps->emission.bursts.push_back({0.0f, 24, 1, 0.01f});
    } else {
        ps->emission.rateOverTime = snip::MinMaxCurve(12.0f);
    }
    return ps;
}

/// The task object's animator, scrubbed by the float "value" the client writes as the strip comes
/// off.
snip::Animator* StripAnimator(GameObject& task) {
    auto controller = std::make_shared<snip::AnimatorController>();
    controller->AddParameter("value", snip::AnimatorControllerParameterType::Float);
    auto clip = std::make_shared<snip::AnimationClip>();
    clip->name = "StripOff";
    clip->length = 1.0f;
    controller->AddState("StripOff", clip);
    controller->states.back().timeParameter = "value";
    auto* animator = task.AddComponent<snip::Animator>();
    animator->runtimeAnimatorController = controller;
    return animator;
}

// ---------------------------------------------------------------- the wax strip

void DressStripWax(ClientBuild& build, TaskDetails& td) {
    Client& client = *build.client;
    GameObject& task = *td.Task.Get();
    WaxPatchOptions o;
    o.width = 0.2f;
    o.height = 0.12f;
    o.columns = 30;
    o.rows = 18;
    o.curvature = 0.16f;
    o.thickness = 0.004f;
    o.color = Color(0.93f, 0.66f, 0.2f, 0.92f);
    // On the upper back, which the camera sees once the client is turned at the chair.
    const float angle = kPi;
    const float t = 0.62f;
    const Vector3 at = build.bodyModel->rig.Torso(angle, t, 0.002f);
    GameObject* patch =
        Group(build, task.transform(), "WaxPatch", at, Facing(build.bodyModel->rig.TorsoNormal(angle, t)));

    client.BlackHeads =
        Prop(build, patch->transform(), "BlackHeads", BuildBlackheads(o, 22, 7), "Standard", Color::White());
    GameObject* red =
        Prop(build, patch->transform(), "RedSkin", BuildRedSkinPatch(o, kRed), "Transparent", kRed);
    red->SetActive(false);
    client.RedMesh = red;

    // The spread wax: WaxScript blends the layer from the skin to its full shape under the tool.
    WaxLayer layer = BuildWaxLayer(o);
    GameObject* wax = Prop(build, patch->transform(), "WaxLayer", layer.source, "Transparent", kWaxColour);
    auto* spread = wax->AddComponent<WaxScript>();
    spread->SourceMesh = layer.source;
    spread->DesMesh = layer.destination;
    wax->SetActive(false);
    client.WaxMesh = wax;

    GameObject* outline =
        Prop(build, patch->transform(), "Outline", BuildOutlineRing(o, 0.003f, 28), "Unlit", kOutline);
    outline->SetActive(false);
    client.Outline = outline;
    td.ExtraMesh = outline->GetComponent<snip::MeshFilter>();

    // The strip shows when the wax is spread; its presses count from then.
    snip::SkinnedMeshRenderer* strip = SkinnedProp(build, patch->transform(), "WaxStrip", BuildWaxStrip(o),
                                                   "Standard", Color(0.97f, 0.95f, 0.9f, 1));
    strip->gameObject()->AddComponent<WaxSwipe>();
    auto* peel = strip->gameObject()->AddComponent<WaxStripPeel>();
    peel->source = StripAnimator(task);
    peel->strip = strip;
    strip->gameObject()->SetActive(false);
    client.OutSideWaxMesh = strip;

    td.tool = ToolTemplate(ToolType::Wax, TaskType::Wax);
}

// ---------------------------------------------------------------- plucking

void DressPluck(ClientBuild& build, TaskDetails& td) {
    Client& client = *build.client;
    GameObject& task = *td.Task.Get();
    td.IsNeckMovementNeed = false;
    const FaceRig& face = build.headModel->rig;
    GameObject* brows = Group(build, task.transform(), "Brows", HeadAt(build));

    // One stray hair above each brow, growing up and out of the skin.
    for (int side = 0; side < 2; ++side) {
        const Vector3 root = face.browCentre[side] + Vector3(side == 0 ? 0.006f : -0.006f, 0.009f, 0.001f);
        Prop(build, brows->transform(), "Pore " + std::to_string(side), BuildHairPore(), "Standard",
             Color::White(), root);
        GameObject* hair =
            Prop(build, brows->transform(), "Thread " + std::to_string(side), BuildPluckHair(0.014f),
                 "Standard", Color::White(), root, {-45.0f, side == 0 ? -15.0f : 15.0f, 0.0f});
        hair->tag = "Thread";
        auto* box = hair->AddComponent<snip::BoxCollider>();
        box->isTrigger = true;
        box->center = {0, 0, 0.007f};
        box->size = {0.004f, 0.004f, 0.016f};
        // The hair's marker: hidden once the tweezers hold it.
        WaxPatchOptions ring;
        ring.width = 0.007f;
        ring.height = 0.007f;
        ring.curvature = 0.0f;
        Prop(build, hair->transform(), "Marker", BuildOutlineRing(ring, 0.0008f), "Unlit", kMarker);
    }

    // The area to work on, round both brows; the plucked skin reddens under it.
    const Vector3 middle = (face.browCentre[0] + face.browCentre[1]) * 0.5f + Vector3(0, 0.008f, 0.002f);
    WaxPatchOptions area;
    area.width = std::fabs(face.browCentre[1].x - face.browCentre[0].x) + 0.04f;
    area.height = 0.028f;
    area.curvature = 0.09f;
    GameObject* outline = Prop(build, brows->transform(), "Outline", BuildOutlineRing(area, 0.0015f, 24),
                               "Unlit", kOutline, middle);
    outline->SetActive(false);
    client.Outline = outline;
    td.ExtraMesh = outline->GetComponent<snip::MeshFilter>();
    GameObject* red = Prop(build, brows->transform(), "RedSkin", BuildRedSkinPatch(area, kRed), "Transparent",
                           kRed, middle);
    red->SetActive(false);
    client.RedMesh = red;

    task.AddComponent<PluckSwipe>();
    td.tool = ToolTemplate(ToolType::Plucker, TaskType::Wax);
}

// ---------------------------------------------------------------- pimples

// The pimples' objects are in millimetres, so the tool head's lock offset under a pimple (its
// local (0, -35, 7)) is a few centimetres.
constexpr float kMillimetre = 0.001f;

struct PimpleSpot {
    float yaw;    // radians, + toward the client's right
    float pitch;  // radians, + up
};

}  // namespace

void DressWaxTask(ClientBuild& build, TaskDetails& td) {
    ShowIfFirst(build, td);
    // A body client comes for the wax strip; a face client has two stray brow hairs plucked.
    if (build.spec.cut == CutType::Body) {
        DressStripWax(build, td);
    } else {
        DressPluck(build, td);
    }
}

void DressPimpleTask(ClientBuild& build, TaskDetails& td) {
    ShowIfFirst(build, td);
    Client& client = *build.client;
    GameObject& task = *td.Task.Get();
    td.IsNeckMovementNeed = false;
    const FaceRig& face = build.headModel->rig;
    const Vector3 head = HeadAt(build);
    const Color skin = build.head->skin;
    const std::vector<PimpleSpot> spots = {{0.42f, -0.2f}, {-0.45f, -0.12f}, {0.12f, 0.62f}};
    auto* cams = build.root->GetComponent<PimpleCamPos>();
    if (!cams) cams = build.root->AddComponent<PimpleCamPos>();
    for (size_t k = 0; k < spots.size(); ++k) {
        const std::string n = std::to_string(k);
        const Vector3 dir = FaceRig::Direction(spots[k].yaw, spots[k].pitch);
        const Vector3 at = head + face.Surface(dir);
        const Vector3 facing = Facing(face.SurfaceNormal(dir));
        const float radius = 4.0f;
        snip::SkinnedMeshRenderer* pimple = SkinnedProp(
            build, task.transform(), "Pimple " + n, BuildPimple(radius, skin), "Standard", Color::White());
        pimple->transform()->SetLocalPosition(at);
        pimple->transform()->SetLocalEulerAngles(facing);
        pimple->transform()->SetLocalScale(Vector3(kMillimetre));
        pimple->gameObject()->tag = "Thread";
        auto* box = pimple->gameObject()->AddComponent<snip::BoxCollider>();
        box->isTrigger = true;
        box->size = {radius * 3.0f, radius * 3.0f, radius * 2.0f};
        client.Pimple.emplace_back(pimple);

        snip::SkinnedMeshRenderer* pus = SkinnedProp(build, task.transform(), "Pus " + n,
                                                     BuildPimplePus(radius), "Standard", Color::White());
        pus->transform()->SetLocalPosition(at);
        pus->transform()->SetLocalEulerAngles(facing);
        pus->transform()->SetLocalScale(Vector3(kMillimetre));
        // It drops off when the pimple pops.
        auto* body = pus->gameObject()->AddComponent<snip::Rigidbody>();
        body->isKinematic = true;
        body->drag = 2.0f;
        client.PimplePus.emplace_back(pus);

        GameObject* effects = Group(build, task.transform(), "Effects " + n, at, facing);
        client.pimplePS.emplace_back(
            Effect(build, effects->transform(), "Pop " + n, Color(0.98f, 0.94f, 0.7f, 1), true));
        client.RedPimplePS.emplace_back(
            Effect(build, effects->transform(), "Redness " + n, Color(0.9f, 0.3f, 0.3f, 0.5f), false));

        // The camera for each pimple after the first turns the rig toward it.
        if (k > 0)
            cams->camPos.push_back(
                {180.0f - spots[k].yaw * kRad2Deg * 0.7f, client.CamYPos + spots[k].pitch * 0.06f});
    }
    task.AddComponent<PimpleSwipe>();
    td.tool = ToolTemplate(ToolType::Pimple, TaskType::Pimple);
}

// The spa needle game has no tool: the game manager shows the spa panel instead. The client's
// tangled hair gives way to combed hair at three quarters; a client without hair wears a clay
// mask that comes off instead (so does a client whose hair other tasks work on).
void DressSpaTask(ClientBuild& build, TaskDetails& td) {
    ShowIfFirst(build, td);
    Client& client = *build.client;
    bool hairTasks = false;
    for (TaskType t : build.spec.tasks)
        hairTasks = hairTasks || t == TaskType::HairCut || t == TaskType::HairColor || t == TaskType::Shampoo;
    // The swap replaces the hair mesh, which the other hair tasks of the client work on.
    if (build.hair && !hairTasks) {
        HairOptions hair;
        hair.style = build.spec.hair.style;
        hair.vertexCount = build.spec.hair.vertices;
        hair.head = build.head->shape;
        hair.color = HairColour(build.spec.hair.colour);
        SpaHairPair pair = BuildSpaHairPair(hair);
        // The client's own hair is the tangled one until the spa is done.
        build.hair->SetSharedMesh(pair.dirty);
        client.DirtHair = build.hair->gameObject();
        snip::SkinnedMeshRenderer* styled =
            SkinnedProp(build, build.neck, "SpaHair", pair.styled, "Hair", Color::White());
        styled->transform()->SetLocalPosition(build.headInNeck);
        styled->gameObject()->SetActive(false);
        client.SetHair = styled->gameObject();
    } else {
        snip::SkinnedMeshRenderer* mask = SkinnedProp(
            build, build.neck, "ClayMask", BuildFaceMask(build.head->shape), "Standard", Color::White());
        mask->transform()->SetLocalPosition(build.headInNeck);
        client.DirtHair = mask->gameObject();
    }
}

}  // namespace snipwell::content
