/*
 * Builds client, companion and tool templates in code. Each template function returns a prefab
 * that pairs a name with a lambda, and the objects come into being when that lambda runs with a
 * world and a parent. ClientTemplate ties the rest together: it fills a Client's references with
 * parts from the file-local helpers, and hands over tools and the companion as prefabs rather than
 * building them along with the client.
 */
#include "tests/game/client_template.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/client.h"
#include "game/client_look.h"
#include "game/kid_female.h"
#include "grooming/tool.h"

namespace snipwell::test {
namespace {

using snip::GameObject;
using snip::Transform;
using snip::Vector3;
using snip::World;

// Object, mesh and material all take `name`. Valid blend shape indices run from 0 to `shapes` - 1,
// and 0 gives a mesh without any.
snip::SkinnedMeshRenderer* SkinnedBox(World& w, const std::string& name, Transform* parent, int shapes) {
    GameObject* g = w.CreateGameObject(name, parent);
    auto* r = g->AddComponent<snip::SkinnedMeshRenderer>();
    r->SetSharedMesh(BoxMesh(name, shapes));
    r->SetSharedMaterial(snip::Material::Create("Standard", name));
    return r;
}

snip::Animator* AnimatedPart(World& w, const std::string& name, Transform* parent) {
    return w.CreateGameObject(name, parent)->AddComponent<snip::Animator>();
}

// With playOnAwake and loop both off, the effect stays still until something plays it, then runs
// once for half a second.
snip::ParticleSystem* Effect(World& w, const std::string& name, Transform* parent) {
    auto* ps = w.CreateGameObject(name, parent)->AddComponent<snip::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    return ps;
}

}  // namespace

std::shared_ptr<snip::Mesh> BoxMesh(const std::string& name, int blendShapes) {
    auto mesh = snip::Mesh::Create(name);
    std::vector<Vector3> corners;
    // The bits of k pick the sign on each axis: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
    // (binary 101) is (0.05, -0.05, 0.05). The triangle indices below rely on this numbering.
    for (int k = 0; k < 8; ++k)
        corners.emplace_back((k & 1) ? 0.05f : -0.05f, (k & 2) ? 0.05f : -0.05f, (k & 4) ? 0.05f : -0.05f);
    mesh->SetVertices(corners);
    // Two triangles per side, wound so that (b - a) x (c - a) points out of the box. The first, 0
    // 2 1, lies on the z = -0.05 side: y cross x gives -z. Keep that order when editing, or a side
    // faces inwards.
    const std::vector<int> triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    mesh->SetTriangles(triangles);
    // A blend shape holds one offset per vertex, so the 8 must match the number of corners. All
    // shapes share these offsets, so only their index and weight tell them apart, not the way they
    // deform the box.
    const std::vector<Vector3> up(8, Vector3{0.0f, 0.01f, 0.0f});
    for (int s = 0; s < blendShapes; ++s) mesh->AddBlendShapeFrame("shape " + std::to_string(s), 100.0f, up);
    return mesh;
}

// Name and task are captured by value because the lambda runs after this function has returned,
// when a reference to either parameter could dangle.
snip::Prefab ToolTemplate(const std::string& name, TaskType task) {
    return {name, [name, task](World& w, Transform* parent) {
                GameObject* g = w.CreateGameObject(name, parent);
                g->AddComponent<Tool>()->taskType = task;
                return g;
            }};
}

snip::Prefab CompanionTemplate() {
    return {"Companion", [](World& w, Transform* parent) {
                GameObject* g = w.CreateGameObject("Companion", parent);
                auto* kf = g->AddComponent<KidFemale>();
                kf->Female = AnimatedPart(w, "Female", g->transform());
                kf->Cloth = AnimatedPart(w, "Female cloth", g->transform());
                kf->Jeans = AnimatedPart(w, "Female jeans", g->transform());
                return g;
            }};
}

// The lambda holds its own copy of the recipe, so changing the caller's recipe afterwards does not
// affect the template, and each run builds a separate client from the same settings.
snip::Prefab ClientTemplate(const ClientRecipe& recipe) {
    return {
        recipe.name, [recipe](World& w, Transform* parent) {
            GameObject* root = w.CreateGameObject(recipe.name, parent);
            Transform* r = root->transform();
            // The component is added before its fields are filled, so code running inside
            // AddComponent would find the references below still unset.
            auto* c = root->AddComponent<Client>();
            // Exactly one presentation goes on the root, beside the Client. The recording one only
            // counts the calls it gets.
            if (recipe.realLook) {
                root->AddComponent<ClientLook>();
            } else {
                root->AddComponent<RecordingPresentation>();
            }
            c->gender = recipe.gender;
            c->cutType = recipe.cutType;
            c->IsSpecialClient = recipe.special;
            c->IsSurpriseMeLevel = recipe.surprise;
            if (recipe.surprise)
                c->SurpriseTools = {ToolTemplate("Surprise tool 0", TaskType::HairCut),
                                    ToolTemplate("Surprise tool 1", TaskType::HairColor)};

            c->anim = AnimatedPart(w, "Body", r);
            c->cloth = AnimatedPart(w, "Cloth", r);
            c->Apron = AnimatedPart(w, "Apron", r);
            // The apron needs an animator and a skinned mesh on the same object. SkinnedBox would
            // create a second object, so the renderer is added by hand.
            auto* apronMesh = c->Apron->gameObject()->AddComponent<snip::SkinnedMeshRenderer>();
            apronMesh->SetSharedMesh(BoxMesh("Apron", 0));
            apronMesh->SetSharedMaterial(snip::Material::Create("Standard", "Template apron"));
            if (recipe.jeans) c->Jeans = AnimatedPart(w, "Jeans", r);
            if (recipe.bodyHairAnimator) c->Bodyhair = AnimatedPart(w, "Bodyhair", r);
            // Both conditions must hold: `companion` is true by default, yet a Boy recipe still
            // gets no companion.
            if (recipe.gender == Gender::Kid && recipe.companion) c->kidFemale = CompanionTemplate();

            c->faceSkin = SkinnedBox(w, "Face", r, 4);
            c->Neck = w.CreateGameObject("Neck", r)->transform();
            c->LookMeTras = w.CreateGameObject("LookMe", r)->transform();
            c->Bodyhair1 = SkinnedBox(w, "Bodyhair1", r, 0);
            c->Bodyhair2 = SkinnedBox(w, "Bodyhair2", r, 0);
            c->towel = SkinnedBox(w, "Towel", r, 0);
            // Body props are left showing on body templates only; the client hides them on arrival.
            for (snip::SkinnedMeshRenderer* prop : {c->Bodyhair1.Get(), c->Bodyhair2.Get(), c->towel.Get()})
                prop->gameObject()->SetActive(recipe.cutType == CutType::Body);
            c->OutSideWaxMesh = SkinnedBox(w, "OutSideWax", r, 4);
            // Hidden from the start, like Outline and SetHair below, while WaxMesh, BlackHeads,
            // RedMesh and DirtHair are left active.
            c->OutSideWaxMesh->gameObject()->SetActive(false);
            c->WaxMesh = w.CreateGameObject("WaxMesh", r);
            c->BlackHeads = w.CreateGameObject("BlackHeads", r);
            c->Outline = w.CreateGameObject("Outline", r);
            c->Outline->SetActive(false);
            GameObject* red = w.CreateGameObject("RedMesh", r);
            red->AddComponent<snip::MeshFilter>()->SetSharedMesh(BoxMesh("RedMesh", 0));
            auto* redRenderer = red->AddComponent<snip::MeshRenderer>();
            auto redMaterial = snip::Material::Create("Standard", "Red skin");
            redMaterial->SetColor(kTemplateRed);
            redRenderer->SetSharedMaterial(redMaterial);
            c->RedMesh = red;
            c->DirtHair = w.CreateGameObject("DirtHair", r);
            c->SetHair = w.CreateGameObject("SetHair", r);
            c->SetHair->SetActive(false);

            // The four lists grow together, so index k names the same pimple in Pimple, PimplePus,
            // pimplePS and RedPimplePS. Keep one push to each per pass. With 0 pimples all four
            // get nothing.
            for (int k = 0; k < recipe.pimples; ++k) {
                const std::string n = std::to_string(k);
                snip::SkinnedMeshRenderer* pimple = SkinnedBox(w, "Pimple " + n, r, 3);
                // The burst is not stored in any field of the client; it can be reached only as a
                // child of its pimple.
                Effect(w, "Pimple " + n + " burst", pimple->transform());
                c->Pimple.emplace_back(pimple);
                snip::SkinnedMeshRenderer* pus = SkinnedBox(w, "Pus " + n, r, 2);
                auto* body = pus->gameObject()->AddComponent<snip::Rigidbody>();
                // Kinematic, so gravity and forces leave the pus where it was placed.
                body->isKinematic = true;
                c->PimplePus.emplace_back(pus);
                c->pimplePS.emplace_back(Effect(w, "Pop " + n, r));
                c->RedPimplePS.emplace_back(Effect(w, "Redness " + n, r));
            }

            for (size_t k = 0; k < recipe.tasks.size(); ++k) {
                const std::string n = std::to_string(k);
                TaskDetails t;
                t.taskType = recipe.tasks[k];
                GameObject* props = w.CreateGameObject("Task " + n, r);
                props->AddComponent<snip::Animator>();
                props->SetActive(k == 0);
                t.Task = props;
                t.tool = ToolTemplate("Tool " + n, recipe.tasks[k]);
                // Work areas alternate between the two kinds, so both are exercised.
                if (recipe.workAreas && k % 2 == 0) {
                    // With three tasks, 0 and 2 come here and 1 takes the branch below. A task
                    // gets ExtraSMesh or ExtraMesh, not both, and neither when workAreas is false.
                    t.ExtraSMesh = SkinnedBox(w, "Area " + n, r, 0);
                } else if (recipe.workAreas) {
                    GameObject* area = w.CreateGameObject("Area " + n, r);
                    area->AddComponent<snip::MeshFilter>()->SetSharedMesh(BoxMesh("Area " + n, 0));
                    area->AddComponent<snip::MeshRenderer>();
                    // The task keeps the mesh filter; the renderer sits on the same object and is
                    // given no material here.
                    t.ExtraMesh = area->GetComponent<snip::MeshFilter>();
                }
                // The details are copied into the list, so every field of `t` has to be set before
                // this point.
                c->Task.push_back(t);
            }
            // An unset optional adds no component at all, whereas a set but empty list adds the
            // component with no entries. The same goes for the pimple cameras.
            if (recipe.taskCams) root->AddComponent<TaskCamPos>()->Pos = *recipe.taskCams;
            if (recipe.pimpleCams) root->AddComponent<PimpleCamPos>()->camPos = *recipe.pimpleCams;

            c->CamXPos = recipe.camXPos;
            c->CamYPos = recipe.camYPos;
            c->CamYEular = recipe.camYEular;
            c->CamFOV = recipe.camFOV;
            c->NeckAngle = recipe.neckAngle;
            c->NextBtnProgress = recipe.nextBtnProgress;
            c->AutoCompletePer = recipe.autoCompletePer;
            // Here TaskDetails is the client's text member, not the type of the same name used for
            // `t` in the loop above.
            c->TaskDetails = recipe.taskText;
            return root;
        }};
}

}  // namespace snipwell::test
