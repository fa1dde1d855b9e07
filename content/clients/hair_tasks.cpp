// The hair tasks of a client: the haircut, the shampoo and the hair colour. Each puts its task
// components on the client's hair, beard or after-hair meshes and lets them work only while its
// task is current (a HairTaskSwitch on the client), since one hair mesh may serve a colour and
// then a cut and each component binds the first tool it sees.

#include <memory>
#include <string>
#include <vector>

#include "content/clients/client_build.h"
#include "content/clients/foam_settle.h"
#include "content/clients/work_glow.h"
#include "content/meshes/primitives.h"
#include "content/scenes/scene_kit.h"
#include "content/tools/tool_templates.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "grooming/hair_color.h"
#include "grooming/hair_cut.h"
#include "grooming/hair_shampoo.h"
#include "grooming/hair_task_switch.h"
#include "grooming/shampoo_collider.h"
#include "grooming/tool.h"

namespace snipwell::content {
namespace {

// The foam of the lather phase; its red differs from every natural hair colour's.
const snip::Color kFoam{0.97f, 0.97f, 1.0f, 1.0f};

/// The switch of the task being dressed (the next entry of the client's Task list).
HairTaskSwitch* SwitchOf(ClientBuild& build) {
    const auto index = static_cast<int32_t>(build.client->Task.size());
    for (HairTaskSwitch* sw : build.root->GetComponents<HairTaskSwitch>())
        if (sw->taskIndex == index) return sw;
    auto* sw = build.root->AddComponent<HairTaskSwitch>();
    sw->taskIndex = index;
    return sw;
}

/// `part` works only while the task being dressed is current.
void SwitchWithTask(ClientBuild& build, snip::Behaviour* part) {
    part->SetEnabled(false);
    SwitchOf(build)->parts.emplace_back(part);
}

snip::Color NaturalColour(const ClientBuild& build) {
    return HairColour(build.plan.hair.colour);
}

/// True when an earlier task of the client colours this kind of hair.
bool ColouredBefore(const ClientBuild& build, bool beard) {
    for (const TaskDetails& t : build.client->Task)
        if (t.taskType == (beard ? TaskType::BeardColor : TaskType::HairColor)) return true;
    return false;
}

/// True when an earlier task of the client cuts this kind of hair.
bool CutBefore(const ClientBuild& build, bool beard) {
    for (const TaskDetails& t : build.client->Task)
        if (t.taskType == (beard ? TaskType::BeardCut : TaskType::HairCut)) return true;
    return false;
}

snip::SkinnedMeshRenderer* Skinned(ClientBuild& build, const std::string& name,
                                   std::shared_ptr<snip::Mesh> mesh,
                                   std::shared_ptr<snip::Material> material) {
    snip::GameObject* g = build.world.CreateGameObject(name, build.neck);
    g->layer = kClientLayer;
    g->transform()->SetLocalPosition(build.headInNeck);
    auto* r = g->AddComponent<snip::SkinnedMeshRenderer>();
    r->SetSharedMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return r;
}

/// A see-through shell over `target` that the client blinks to show where to work; it glows only
/// in the highlight, over what is left of `left` (all of it when null), and is hidden when the
/// task completes, so it is never the hair itself. No ray and no picture sees it.
snip::SkinnedMeshRenderer* WorkShell(ClientBuild& build, const snip::SkinnedMeshRenderer& target,
                                     const std::string& name, snip::SkinnedMeshRenderer* left) {
    std::shared_ptr<snip::Mesh> shell = target.sharedMesh()->Clone();
    std::vector<snip::Color> colours(static_cast<size_t>(shell->vertexCount()), snip::Color(1, 1, 1, 0));
    shell->SetColors(colours);
    snip::SkinnedMeshRenderer* r =
        Skinned(build, name, shell, SharedMaterial("Transparent", snip::Color::White()));
    r->gameObject()->layer = kIgnoreRaycastLayer;
    r->transform()->SetLocalPosition(target.transform()->localPosition());
    r->transform()->SetLocalScale({1.02f, 1.02f, 1.02f});
    auto* glow = r->gameObject()->AddComponent<WorkGlow>();
    glow->shell = r;
    glow->source = left;
    glow->client = build.client;
    return r;
}

HairCut* AddCut(ClientBuild& build, snip::SkinnedMeshRenderer& mesh, const snip::Color& colour,
                bool afterHair) {
    auto* cut = mesh.gameObject()->AddComponent<HairCut>();
    cut->StartColor = colour;
    cut->IsAfterHair = afterHair;
    SwitchWithTask(build, cut);
    return cut;
}

// The foam blob dropped while lathering: a trigger tagged "SP", three looks and a bubble.
snip::Prefab FoamBlob() {
    return snip::Prefab{
        "FoamBlob", [](snip::World& w, snip::Transform* parent) {
            snip::GameObject* blob = w.CreateGameObject("FoamBlob", parent);
            blob->tag = "SP";
            // Out of the rays' way: the tool's rays would stop on the foam and lift the tool off
            // the hair, each new blob landing on the last one, the heap growing toward the camera.
            // The looks share the layer, which the picture cameras do not draw: the target
            // picture shows the washed hair.
            blob->layer = kIgnoreRaycastLayer;
            auto* trigger = blob->AddComponent<snip::SphereCollider>();
            trigger->isTrigger = true;
            trigger->radius = 0.02f;
            // No body of its own: the water tool's body meets the blobs, and a heap of blobs with
            // bodies would touch one another, hundreds of contacts every step.
            auto* look = blob->AddComponent<ShampooParticle>();
            blob->AddComponent<FoamSettle>();
            const float sizes[] = {0.011f, 0.014f, 0.018f};
            for (int k = 0; k < 3; ++k) {
                snip::GameObject* g =
                    MakeProp(w, blob->transform(), "Look" + std::to_string(k), BuildSphere(sizes[k], 16, 10),
                             {0, 0, 0}, {0, 0, 0}, SharedMaterial("Foam", kFoam));
                g->layer = kIgnoreRaycastLayer;
                g->SetActive(false);
                look->Particles.emplace_back(g);
            }
            snip::GameObject* bubble =
                MakeProp(w, blob->transform(), "Bubble", BuildSphere(0.012f, 10, 6), {0.02f, 0.015f, 0},
                         {0, 0, 0}, SharedMaterial("Transparent", {0.85f, 0.92f, 1.0f, 0.5f}));
            bubble->layer = kIgnoreRaycastLayer;
            bubble->SetActive(false);
            look->bubble = bubble;
            return blob;
        }};
}

// The water tool of the rinse: the tool template, with a ShampooCollider (and a trigger around
// the tool head) added when the template has none, so blobs can be washed away.
snip::Prefab WaterToolFor(snip::Prefab base) {
    return snip::Prefab{base.name, [base](snip::World& w, snip::Transform* parent) -> snip::GameObject* {
                            if (!base.IsValid()) return nullptr;
                            snip::GameObject* root = base.builder(w, parent);
                            if (!root) return nullptr;
                            Tool* tool = root->GetComponent<Tool>();
                            if (tool && !root->GetComponentInChildren<ShampooCollider>(true)) {
                                snip::GameObject* head =
                                    tool->DetectMesh ? tool->DetectMesh->gameObject() : root;
                                auto* rinse = head->AddComponent<ShampooCollider>();
                                rinse->tool = tool;
                                if (!head->GetComponent<snip::Collider>()) {
                                    auto* trigger = head->AddComponent<snip::SphereCollider>();
                                    trigger->isTrigger = true;
                                    trigger->radius = 0.05f;
                                }
                                if (!root->GetComponent<snip::Rigidbody>())
                                    root->AddComponent<snip::Rigidbody>()->isKinematic = true;
                            }
                            return root;
                        }};
}

}  // namespace

void DressCutTask(ClientBuild& build, TaskDetails& td) {
    const bool beard = td.taskType == TaskType::BeardCut;
    td.tool = ToolTemplate(beard ? ToolType::Razor : ToolType::Trimmer, td.taskType);
    snip::SkinnedMeshRenderer* hair = beard ? build.beard : build.hair;
    if (!hair) {
        snip::Log::Warning("Client '" + build.plan.name + "' has a " + (beard ? "beard" : "hair") +
                           " cut without " + (beard ? "a beard" : "hair") + " to cut");
        return;
    }
    const snip::Color colour = ColouredBefore(build, beard) ? build.plan.paint : NaturalColour(build);
    if (build.plan.surprise && !beard) {
        // Free styling: the surprise trimmer cuts and the surprise spray colours the same hair,
        // with no target and no progress; the styled hair stays when the level ends.
        HairCut* cut = AddCut(build, *hair, colour, false);
        cut->IsJustHairCut = true;
        auto* spray = hair->gameObject()->AddComponent<HairColor>();
        spray->IsJustColor = true;
        spray->paintColor = build.plan.paint;
        SwitchWithTask(build, spray);
        build.client->StartColor = colour;
        return;
    }
    AddCut(build, *hair, colour, false);
    // The hint glows over the hair still to cut; painting the hair itself would read as a colour.
    snip::SkinnedMeshRenderer* area = WorkShell(build, *hair, beard ? "BeardCutArea" : "HairCutArea", hair);
    // The end of the cut hides what is left of the hair, as it hides the work area.
    area->gameObject()->GetComponent<WorkGlow>()->hideWith = hair;
    td.ExtraSMesh = area;
    build.client->StartColor = colour;

    // The target style under the hair: cutting into it counts against the player.
    snip::SkinnedMeshRenderer* after = beard ? nullptr : build.afterHair;
    if (beard && !build.client->AfterBeardSM) {
        BeardOptions options;
        options.style = build.plan.beard.style;
        options.vertexCount = build.plan.beard.vertices;
        options.head = build.head ? build.head->shape : HeadShape::Adult();
        options.color = colour;
        options.before = false;
        after =
            Skinned(build, "AfterBeard", BuildBeard(options), SharedMaterial("Hair", snip::Color::White()));
        // On the beard's grid: the same uv (the mouth hole may leave other triangles out).
        if (build.beard) {
            after->sharedMesh()->ShareUVsOf(*build.beard->sharedMesh());
            after->sharedMesh()->ShareTrianglesOf(*build.beard->sharedMesh());
        }
        build.client->AfterBeardSM = after;
    }
    if (after) {
        after->SetEnabled(true);
        AddCut(build, *after, colour, true);
    }
}

void DressShampooTask(ClientBuild& build, TaskDetails& td) {
    td.tool = ToolTemplate(ToolType::Shampoo, td.taskType);
    snip::SkinnedMeshRenderer* hair = build.hair ? build.hair : build.beard;
    if (!hair) {
        snip::Log::Warning("Client '" + build.plan.name + "' has a shampoo without hair to wash");
        return;
    }
    // The lather goes on a layer over the hair on the head: hair hanging down the back is below
    // the chair's view, and the foam would count it. Unlathered, rinsed and before the task the
    // layer is bare (alpha 0); a beard is lathered on itself.
    snip::SkinnedMeshRenderer* lathered = hair;
    snip::Color bare = ColouredBefore(build, hair == build.beard) ? build.plan.paint : NaturalColour(build);
    snip::Color rinsed = bare;
    if (hair == build.hair) {
        HairOptions options;
        options.style = build.plan.hair.style;
        options.vertexCount = build.plan.hair.vertices;
        options.head = build.head ? build.head->shape : HeadShape::Adult();
        lathered =
            Skinned(build, "Lather", BuildLatherCap(options), SharedMaterial("Lather", snip::Color::White()));
        // The layer is on the hair's grid (less what hangs low): the same uv, often the very same
        // triangles.
        lathered->sharedMesh()->ShareUVsOf(*hair->sharedMesh());
        lathered->sharedMesh()->ShareTrianglesOf(*hair->sharedMesh());
        bare = rinsed = snip::Color(0, 0, 0, 0);
    }
    auto* shampoo = lathered->gameObject()->AddComponent<HairShampoo>();
    shampoo->StartColor = bare;
    shampoo->paintColor = kFoam;
    shampoo->FinalColor = rinsed;
    shampoo->WetMat = hair->material();
    shampoo->hairPS = FoamBlob();
    shampoo->WaterTool = WaterToolFor(ToolTemplate(ToolType::Water, TaskType::Shampoo));
    // Under the neck, not the lathered mesh: its children are its foam blobs.
    snip::GameObject* sparkle = build.world.CreateGameObject("Sparkle", build.neck);
    sparkle->transform()->SetLocalPosition(build.headInNeck);
    auto* ps = sparkle->AddComponent<snip::ParticleSystem>();
    ps->main.playOnAwake = false;
    // Small glints about the clean hair (a system's own defaults are metre-wide white puffs).
    ps->main.loop = true;
    ps->main.startLifetime = {0.5f, 1.0f};
    ps->main.startSpeed = {0.02f, 0.08f};
    ps->main.startSize = {0.008f, 0.018f};
    ps->main.startColor = snip::MinMaxGradient(snip::Color(1.0f, 1.0f, 0.85f, 0.9f));
    ps->main.simulationSpace = snip::ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = 80;
    ps->emission.rateOverTime = 40.0f;
    ps->shape.shapeType = snip::ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.11f;
    shampoo->Sparkle = ps;
    SwitchWithTask(build, shampoo);

    // The bottle starts the task's presentation when the task starts, then hides.
    snip::GameObject* bottle = build.world.CreateGameObject("ShampooBottle", build.root->transform());
    bottle->AddComponent<ShampooBottle>();
    bottle->SetActive(false);
    SwitchOf(build)->shows.emplace_back(bottle);
    td.ExtraSMesh = WorkShell(build, *lathered, "ShampooArea", nullptr);
}

void DressColourTask(ClientBuild& build, TaskDetails& td) {
    const bool beard = td.taskType == TaskType::BeardColor;
    td.tool = ToolTemplate(ToolType::HairSpray, td.taskType);
    // After a cut the hair that was cut away is hidden; what is left to colour is the style under it.
    snip::SkinnedMeshRenderer* hair = beard ? build.beard : build.hair;
    if (CutBefore(build, beard)) {
        snip::SkinnedMeshRenderer* after = beard ? build.client->AfterBeardSM.Get() : build.afterHair;
        if (after) hair = after;
    }
    if (!hair) {
        snip::Log::Warning("Client '" + build.plan.name + "' has a colour task without " +
                           (beard ? "a beard" : "hair") + " to colour");
        return;
    }
    auto* colour = hair->gameObject()->AddComponent<HairColor>();
    colour->StartColor = ColouredBefore(build, beard) ? build.plan.paint : NaturalColour(build);
    colour->paintColor = build.plan.paint;
    SwitchWithTask(build, colour);
    build.client->PaintSMR = hair;
    td.ExtraSMesh = WorkShell(build, *hair, beard ? "BeardColourArea" : "HairColourArea", hair);
}

}  // namespace snipwell::content
