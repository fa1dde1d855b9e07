#pragma once
// A client at work on a skin task in the test salon (tests/game/client_fixture.h), with the
// haptics manager listening and helpers for the finger and for small props: a tool whose working
// volume is a box, trigger boxes tagged "Thread" (hairs, pimples), and the tweezers' head.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/services/haptics.h"
#include "game/game_manager.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/pluck_swipe.h"
#include "grooming/plucker.h"
#include "grooming/spa_tool_controller.h"
#include "grooming/tool.h"
#include "grooming/wax_script.h"
#include "tests/game/client_fixture.h"

namespace snipwell::test {

class SkinTest : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        ResetSkinStatics();
    }
    void TearDown() override {
        ResetSkinStatics();
        ClientTest::TearDown();
    }
    static void ResetSkinStatics() { UIManager::ResetStatics(); }

    /// A client with `tasks` at work on task 0, the haptics manager in the scene.
    void AtWork(std::vector<TaskType> tasks, int pimples = 0) {
        ClientRecipe recipe;
        recipe.tasks = std::move(tasks);
        recipe.pimples = pimples;
        Load({recipe});
        AddManagers();
        ToWork();
    }

    /// The haptics manager, and a UI manager without screens: the task components report their
    /// progress to it, and it hands the good share to the task sequence.
    void AddManagers() {
        world->CreateGameObject("Haptics")->AddComponent<NiceVibrationManager>();
        world->CreateGameObject("HUD")->AddComponent<UIManager>();
    }

    /// The current tool, its own finger handling off (the tests play its part), with a working
    /// volume: a box renderer of `size` at the tool's place.
    Tool* PrepareTool(snip::Vector3 size = {0.1f, 0.1f, 0.1f}) {
        Tool* tool = s.manager->CurrentTool.Get();
        if (!tool) return nullptr;
        tool->SetEnabled(false);
        snip::GameObject* volume = world->CreateGameObject("Volume", tool->transform());
        volume->transform()->SetLocalScale(size);
        volume->AddComponent<snip::MeshFilter>()->SetSharedMesh(UnitCube());
        auto* r = volume->AddComponent<snip::MeshRenderer>();
        r->SetSharedMaterial(snip::Material::Create("Standard", "Volume"));
        tool->DetectMesh = r;
        return tool;
    }

    /// A 1 x 1 x 1 cube about the origin.
    static std::shared_ptr<snip::Mesh> UnitCube() {
        auto mesh = BoxMesh("Cube", 0);
        std::vector<snip::Vector3> v = mesh->vertices();
        for (snip::Vector3& p : v) p *= 10.0f;
        mesh->SetVertices(v);
        return mesh;
    }

    /// A trigger box tagged "Thread" at world `at`, with a first child that hides when it is taken.
    snip::GameObject* Thread(const std::string& name, snip::Vector3 at, snip::Transform* parent = nullptr) {
        snip::GameObject* g = world->CreateGameObject(name, parent);
        g->tag = "Thread";
        g->transform()->SetPosition(at);
        auto* box = g->AddComponent<snip::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.01f, 0.01f, 0.01f};
        world->CreateGameObject(name + " tip", g->transform());
        return g;
    }

    /// A kinematic trigger box on a new child of `parent`; the body lets it meet other triggers.
    template <typename T>
    T* Head(const std::string& name, snip::Transform* parent) {
        snip::GameObject* g = world->CreateGameObject(name, parent);
        auto* box = g->AddComponent<snip::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.01f, 0.01f, 0.01f};
        g->AddComponent<snip::Rigidbody>()->isKinematic = true;
        return g->AddComponent<T>();
    }

    /// Tweezers on `tool`'s new MainTool: the model "Tweezers" (blend shape 0 closes it) with the
    /// Plucker's trigger box "Tips" on a child, as the tweezers' template carries them.
    Plucker* GiveTweezers(Tool& tool) {
        snip::GameObject* mainTool = world->CreateGameObject("MainTool", tool.transform());
        tool.MainTool = mainTool->transform();
        auto* model = mainTool->AddComponent<snip::SkinnedMeshRenderer>();
        model->SetSharedMesh(BoxMesh("Tweezers", 1));
        Plucker* plucker = Head<Plucker>("Tips", mainTool->transform());
        plucker->tool = &tool;
        return plucker;
    }

    /// Places `tool` so that `part` (below it) is at world `at`.
    static void Bring(Tool& tool, const snip::Transform& part, snip::Vector3 at) {
        tool.transform()->SetPosition(at - (part.position() - tool.transform()->position()));
    }

    /// Frames until the physics has stepped once more, where trigger contacts are found (one or
    /// two frames at this step).
    void PhysicsTick() {
        const double step = world->FixedDeltaTime();
        const auto steps = [&] {
            return static_cast<int64_t>(std::floor(world->TimeSeconds() / step + 1e-6));
        };
        const int64_t before = steps();
        do {
            Tick();
        } while (steps() == before);
    }

    /// Patterns played on the haptics service so far.
    int64_t Pulses(snip::HapticPattern pattern) { return world->GetSystem<snip::Haptics>().Count(pattern); }

    /// One frame with the finger held at `p` (pressed first when it is up).
    void HoldAt(snip::Vector2 p) {
        if (!fingerDown)
            Press(p);
        else
            Move(p);
        fingerDown = true;
        Tick();
    }
    void Lift(snip::Vector2 p) {
        Release(p);
        fingerDown = false;
        Tick();
    }

    bool fingerDown = false;
};

}  // namespace snipwell::test
