#pragma once
// A chair without a salon for the hair tasks: a game manager that only holds the tools and the
// loop lengths, a client that only holds its cutting values, one hair mesh of n vertices laid on
// the x axis (vertex i at x = i, so a working box picks vertices by index), and a tool whose
// working volume is a box the test places. The tool's own behaviour is switched off: a test says
// when it works (IsCanCut). Progress and the screens' calls are recorded by a HairTaskUi installed
// on the world.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "grooming/hair_task_ui.h"
#include "grooming/tool.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {

class HairTest : public GameTest {
  protected:
    /// Records what the hair tasks ask of the screens in the fixture's lists; the calls it does
    /// not record go the screens' way.
    class ScreensRecorder final : public HairTaskUi {
      public:
        explicit ScreensRecorder(HairTest& t) : test(&t) {}
        void Progress(float p) override {
            if (test->recording) test->progress.push_back(p);
        }
        void SurpriseAction(bool action) override {
            if (test->recording) test->actions.push_back(action);
        }
        void ShampooBarFill(float fill) override {
            if (test->recording) test->fills.push_back(fill);
        }
        void ShampooNextShown(bool shown) override { Note(shown ? "next shown" : "next hidden"); }
        void FinishShampoo() override { Note("finish"); }
        void ShampooBarShown() override { Note("bar shown"); }
        void ShampooBarHidden() override { Note("bar hidden"); }

      private:
        void Note(const char* what) {
            if (test->recording) test->calls.emplace_back(what);
        }
        HairTest* test;
    };

    void SetUp() override {
        GameTest::SetUp();
        world->Services().Set<HairTaskUi>(std::make_shared<ScreensRecorder>(*this));
        world->BeginBuild();
        auto* m = Make("GameManager")->AddComponent<GameManager>();
        m->SetEnabled(false);  // holds the tools and lengths; the level flow is not under test
        manager = m;
        root = Make("Client");
        auto* c = root->AddComponent<Client>();
        c->SetEnabled(false);
        c->HoldCutCount = 3;
        c->CuttingRatio = 0.5f;
        client = c;
        world->EndBuild();
        Tick();
    }

    /// A mesh of `count` vertices at (i, 0, 0), every colour `colour`.
    static std::shared_ptr<snip::Mesh> LineMesh(int count, snip::Color colour = snip::Color::White()) {
        auto mesh = snip::Mesh::Create("line");
        std::vector<snip::Vector3> v;
        for (int i = 0; i < count; ++i) v.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        mesh->SetVertices(v);
        mesh->SetColors(std::vector<snip::Color>(static_cast<size_t>(count), colour));
        return mesh;
    }

    /// A hair object under the client with a plain mesh of `count` vertices and component T.
    template <typename T>
    T* MakeHair(int count, const std::function<void(T&)>& setUp = {}) {
        world->BeginBuild();
        snip::GameObject* g = Make("Hair", root->transform());
        mesh = LineMesh(count);
        g->AddComponent<snip::MeshFilter>()->SetMesh(mesh);
        T* t = g->AddComponent<T>();
        if (setUp) setUp(*t);
        world->EndBuild();
        Tick();  // its first frame
        return t;
    }

    /// A tool whose working volume covers vertices first..last; it works when `working`.
    Tool* MakeTool(int first, int last, bool working = true, const std::string& name = "Tool") {
        world->BeginBuild();
        snip::GameObject* g = Make(name);
        Tool* t = g->AddComponent<Tool>();
        t->SetEnabled(false);
        snip::GameObject* head = Make("Detect", g->transform());
        auto box = snip::Mesh::Create("box");
        box->SetVertices(std::vector<snip::Vector3>{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        head->AddComponent<snip::MeshFilter>()->SetSharedMesh(box);
        t->DetectMesh = head->AddComponent<snip::MeshRenderer>();
        snip::GameObject* ps = Make("HairPs", g->transform());
        auto* particles = ps->AddComponent<snip::ParticleSystem>();
        particles->main.playOnAwake = false;
        t->HairPs = particles;
        world->EndBuild();
        Cover(*t, first, last);
        t->IsCanCut = working;
        return t;
    }
    /// Moves the tool's working box over vertices first..last.
    static void Cover(Tool& t, int first, int last) {
        snip::Transform* head = t.DetectMesh->transform();
        head->SetPosition({(static_cast<float>(first) + static_cast<float>(last)) * 0.5f, 0.0f, 0.0f});
        head->SetLocalScale({static_cast<float>(last - first) + 0.5f, 1.0f, 1.0f});
    }

    /// The finger goes down (seen next frame) and stays down for `frames` frames.
    void Hold(int frames) {
        Press({540, 960});
        Tick(frames);
    }
    void Lift() {
        Release({540, 960});
        Tick();
    }

    std::vector<snip::Color> MeshColours() const { return mesh->colors(); }
    /// Vertices whose alpha is below `below`.
    int CountAlphaBelow(float below) const {
        int n = 0;
        for (const snip::Color& c : mesh->colors()) n += c.a < below ? 1 : 0;
        return n;
    }

    snip::Handle<GameManager> manager;
    snip::GameObject* root = nullptr;
    snip::Handle<Client> client;
    std::shared_ptr<snip::Mesh> mesh;
    std::vector<float> progress;
    std::vector<bool> actions;
    /// The shampoo bar's fills, and the shampoo's other calls by name.
    std::vector<float> fills;
    std::vector<std::string> calls;
    /// Off, the screens' calls are taken without being kept (frames that must not allocate).
    bool recording = true;
};

}  // namespace snipwell::test
