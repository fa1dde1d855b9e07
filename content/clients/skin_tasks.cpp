// The skin tasks of a client, on the task's work area: waxing (a strip on the forehead, chest or
// back, or two stray brow hairs plucked with tweezers), pimples on the face, chest or back, and the
// spa's clay mask. Each puts its props under the task's object, which is shown only while the task
// is current, and sets the client's fields the level flow shows and hides.
//
// The head's props sit under the task object at the head's place in the client's space; the
// neck does not move during these tasks, so they stay on the skin.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/clients/client_build.h"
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
const Color kClay{0.62f, 0.78f, 0.52f, 1.0f};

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

// ---------------------------------------------------------------- places on the skin

/// A place on the skin in the client's space: where, and the turn that faces +z out of the skin.
struct SkinPlace {
    Vector3 at;
    Vector3 euler;
};

SkinPlace OnFace(const ClientBuild& build, float yaw, float pitch) {
    const FaceRig& face = build.headModel->rig;
    const Vector3 dir = FaceRig::Direction(yaw, pitch);
    return {HeadAt(build) + face.Surface(dir), Facing(face.SurfaceNormal(dir))};
}

SkinPlace OnTorso(const ClientBuild& build, float angle, float t) {
    const BodyRig& rig = build.bodyModel->rig;
    return {rig.Torso(angle, t, 0.001f), Facing(rig.TorsoNormal(angle, t))};
}

/// The torso's angle at the middle of a body area: the chest faces the front, the back behind.
float TorsoAngle(WorkArea area) {
    return area == WorkArea::Chest ? 0.0f : kPi;
}
/// Height of the work on the torso (0 hips .. 1 neck).
float TorsoHeight(WorkArea area) {
    return area == WorkArea::Chest ? 0.72f : 0.62f;
}

/// Where a patch of skin work sits, and the patch's size for the area.
SkinPlace PatchPlace(const ClientBuild& build, WorkArea area, WaxPatchOptions& o) {
    if (area == WorkArea::Face) {
        // The forehead.
        o.width = 0.07f;
        o.height = 0.03f;
        o.columns = 24;
        o.rows = 10;
        o.curvature = 0.09f;
        return OnFace(build, 0.0f, 0.5f);
    }
    o.width = area == WorkArea::Chest ? 0.18f : 0.2f;
    o.height = area == WorkArea::Chest ? 0.1f : 0.12f;
    o.columns = 30;
    o.rows = 18;
    o.curvature = 0.16f;
    return OnTorso(build, TorsoAngle(area), TorsoHeight(area));
}

// ---------------------------------------------------------------- the wax strip

void DressStripWax(ClientBuild& build, TaskDetails& td, WorkArea area) {
    Client& client = *build.client;
    GameObject& task = *td.Task.Get();
    td.IsNeckMovementNeed = false;
    WaxPatchOptions o;
    o.thickness = area == WorkArea::Face ? 0.0025f : 0.004f;
    o.color = Color(0.93f, 0.66f, 0.2f, 0.92f);
    const SkinPlace place = PatchPlace(build, area, o);
    GameObject* patch = Group(build, task.transform(), "WaxPatch", place.at, place.euler);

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
constexpr float kPimpleRadius = 4.0f;
constexpr int kUsualPimples = 3;

/// Where pimple k of an area sits: spread over the cheeks, chin and forehead, or round the middle
/// of the chest or back.
SkinPlace PimplePlace(const ClientBuild& build, WorkArea area, size_t k) {
    static const float kFace[][2] = {{0.42f, -0.2f}, {-0.45f, -0.12f}, {0.12f, 0.62f},
                                     {-0.2f, 0.5f},  {0.3f, 0.1f},     {-0.3f, -0.35f}};
    static const float kTorso[][2] = {{0.25f, 0.02f},  {-0.3f, -0.06f}, {0.05f, 0.12f},
                                      {-0.1f, -0.16f}, {0.4f, -0.1f},   {-0.4f, 0.08f}};
    const size_t i = k % 6;
    if (area == WorkArea::Face) return OnFace(build, kFace[i][0], kFace[i][1]);
    return OnTorso(build, TorsoAngle(area) + kTorso[i][0], TorsoHeight(area) + kTorso[i][1]);
}

}  // namespace

void DressWaxTask(ClientBuild& build, TaskDetails& td) {
    ShowIfFirst(build, td);
    // Stray brow hairs are plucked with tweezers; elsewhere a wax strip is spread and pulled.
    const WorkArea area = build.CurrentTask().area;
    if (area == WorkArea::Brows) {
        DressPluck(build, td);
    } else {
        DressStripWax(build, td, area);
    }
}

void DressPimpleTask(ClientBuild& build, TaskDetails& td) {
    ShowIfFirst(build, td);
    Client& client = *build.client;
    GameObject& task = *td.Task.Get();
    td.IsNeckMovementNeed = false;
    const TaskSpec& design = build.CurrentTask();
    const size_t count = static_cast<size_t>(design.count > 0 ? design.count : kUsualPimples);
    const Color skin = build.head->skin;
    auto* cams = build.root->GetComponent<PimpleCamPos>();
    if (!cams) cams = build.root->AddComponent<PimpleCamPos>();
    for (size_t k = 0; k < count; ++k) {
        const std::string n = std::to_string(k);
        const SkinPlace place = PimplePlace(build, design.area, k);
        snip::SkinnedMeshRenderer* pimple =
            SkinnedProp(build, task.transform(), "Pimple " + n, BuildPimple(kPimpleRadius, skin), "Standard",
                        Color::White());
        pimple->transform()->SetLocalPosition(place.at);
        pimple->transform()->SetLocalEulerAngles(place.euler);
        pimple->transform()->SetLocalScale(Vector3(kMillimetre));
        pimple->gameObject()->tag = "Thread";
        auto* box = pimple->gameObject()->AddComponent<snip::BoxCollider>();
        box->isTrigger = true;
        box->size = {kPimpleRadius * 3.0f, kPimpleRadius * 3.0f, kPimpleRadius * 2.0f};
        client.Pimple.emplace_back(pimple);

        snip::SkinnedMeshRenderer* pus = SkinnedProp(
            build, task.transform(), "Pus " + n, BuildPimplePus(kPimpleRadius), "Standard", Color::White());
        pus->transform()->SetLocalPosition(place.at);
        pus->transform()->SetLocalEulerAngles(place.euler);
        pus->transform()->SetLocalScale(Vector3(kMillimetre));
        // It drops off when the pimple pops.
        auto* body = pus->gameObject()->AddComponent<snip::Rigidbody>();
        body->isKinematic = true;
        body->drag = 2.0f;
        client.PimplePus.emplace_back(pus);

        GameObject* effects = Group(build, task.transform(), "Effects " + n, place.at, place.euler);
        client.pimplePS.emplace_back(
            Effect(build, effects->transform(), "Pop " + n, Color(0.98f, 0.94f, 0.7f, 1), true));
        client.RedPimplePS.emplace_back(
            Effect(build, effects->transform(), "Redness " + n, Color(0.9f, 0.3f, 0.3f, 0.5f), false));

        // Each pimple after the first: the rig turns a little toward a face pimple. Body work
        // keeps the chair's view: there the client itself is turned to the side in work and the
        // pivot faces it at 180 (the client's own yaw would swing the camera round to the other
        // side of a chest client).
        if (k > 0) {
            const bool face = design.area == WorkArea::Face;
            const float yaw = face ? (place.euler.y > 180.0f ? place.euler.y - 360.0f : place.euler.y) : 0.0f;
            const float pivot = build.plan.cut == CutType::Body ? 180.0f : client.CamYEular;
            cams->camPos.push_back({pivot - yaw * 0.4f, client.CamYPos});
        }
    }
    task.AddComponent<PimpleSwipe>();
    td.tool = ToolTemplate(ToolType::Pimple, TaskType::Pimple);
}

// The spa needle game has no tool: the game manager shows the spa panel instead. A clay mask on
// the face, chest or back comes off at three quarters (the client's DirtHair). The mask is a prop
// of the task, so it shows only while the spa runs.
void DressSpaTask(ClientBuild& build, TaskDetails& td) {
    ShowIfFirst(build, td);
    Client& client = *build.client;
    GameObject& task = *td.Task.Get();
    const WorkArea area = build.CurrentTask().area;
    if (area == WorkArea::Face) {
        snip::SkinnedMeshRenderer* mask =
            SkinnedProp(build, task.transform(), "ClayMask", BuildFaceMask(build.head->shape, kClay),
                        "Standard", Color::White());
        mask->transform()->SetLocalPosition(HeadAt(build));
        client.DirtHair = mask->gameObject();
    } else {
        WaxPatchOptions o;
        o.thickness = 0.003f;
        o.color = kClay;
        const SkinPlace place = PatchPlace(build, area, o);
        GameObject* mask = Prop(build, task.transform(), "ClayMask", BuildWaxLayer(o).destination, "Standard",
                                Color::White(), place.at, place.euler);
        client.DirtHair = mask;
    }
}

}  // namespace snipwell::content
