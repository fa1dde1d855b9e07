#pragma once
// A small salon for tool tests: the game manager with its camera rig (the main camera and the tool
// camera), a client whose head is a box in front of the camera, a sound manager, a button on a
// canvas, and a tool made the way a template makes it. The client and the game manager stay
// disabled, so nothing of the level flow moves the camera or the client: only the tool acts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/sounds/sound_manager_prefab.h"
#include "content/ui_factory.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/client.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/ui_manager.h"
#include "grooming/look_at.h"
#include "grooming/sound_manager.h"
#include "grooming/tool.h"
#include "monetisation/firebase_remote_parameters.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {

/// What a tool template holds besides the Tool; each part is made only when asked.
struct ToolRecipe {
    ToolType toolType = ToolType::Trimmer;
    TaskType taskType = TaskType::HairCut;
    bool deform = false;
    float bumpAmt = 2.0f;
    /// Variants under "Option k", each with its own animator.
    int variants = 0;
    std::string itemKey;

    static ToolRecipe Of(ToolType tool, TaskType task = TaskType::HairCut) {
        ToolRecipe r;
        r.toolType = tool;
        r.taskType = task;
        return r;
    }
    ToolRecipe& WithDeform(float bump) {
        deform = true;
        bumpAmt = bump;
        return *this;
    }
    ToolRecipe& WithVariants(int count, const std::string& key) {
        variants = count;
        itemKey = key;
        return *this;
    }
};

class ToolTest : public GameTest {
  protected:
    static constexpr float kHeadZ = 1.0f;
    static constexpr float kFov = 40.0f;
    /// The middle of the screen looks at the middle of the head.
    static inline const snip::Vector2 kOnHead{540.0f, 960.0f};
    /// High on the head: the tool sits well above the camera's axis.
    static inline const snip::Vector2 kHighOnHead{540.0f, 1250.0f};
    static inline const snip::Vector2 kOnButton{540.0f, 200.0f};
    static inline const snip::Vector2 kBeside{540.0f, 1900.0f};

    void SetUp() override {
        GameTest::SetUp();
        UIManager::ResetStatics();
        DataAssets::Get<GameData>(GameData::kAssetName)->MyData.Sound = true;
        world->BeginBuild();
        sound = content::AddSoundManager(*world);
        rig = Make("MainCamParent")->transform();
        rig->SetPosition({0.0f, 1.5f, 0.0f});
        snip::GameObject* camObject = Make("MainCam", rig);
        camObject->tag = "MainCamera";
        mainCam = camObject->AddComponent<snip::Camera>();
        mainCam->SetFieldOfView(60.0f);
        toolCam = Make("ToolCam", camObject->transform())->AddComponent<snip::Camera>();
        toolCam->SetFieldOfView(60.0f);
        toolCam->cullingMask = 1 << 8;

        snip::GameObject* clientObject = Make("Client");
        client = clientObject->AddComponent<Client>();
        client->CamFOV = kFov;
        client->PaintColor = snip::Color(0.1f, 0.9f, 0.2f, 1.0f);
        client->StartColor = snip::Color(0.5f, 0.4f, 0.3f, 1.0f);
        client->Task.push_back({});
        client->SetEnabled(false);
        snip::GameObject* neck = Make("Neck", clientObject->transform());
        neck->transform()->SetPosition({0.0f, 1.3f, kHeadZ});
        client->Neck = neck->transform();
        snip::GameObject* head = Make("Head", neck->transform());
        head->transform()->SetPosition({0.0f, 1.5f, kHeadZ});
        head->layer = 9;
        head->AddComponent<snip::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        client->LookMeTras = head->transform();

        snip::Canvas* canvas = content::MakeCanvas(*world, "HUD", 5);
        button = content::MakeButton(*world, canvas->transform(), "NextBtn",
                                     content::UiPlace::At({0.5f, 0.1f}, {400, 150}), "Next");

        auto* m = Make("GameManager")->AddComponent<GameManager>();
        m->MainCamParent = rig;
        m->MainCam = camObject->transform();
        m->ToolCam = toolCam;
        m->SetEnabled(false);
        manager = m;
        world->EndBuild();
    }

    /// Makes the tool as its template would, then runs its first frame.
    Tool* MakeTool(const ToolRecipe& r = {}) {
        world->BeginBuild();
        snip::GameObject* root = Make("Tool");
        root->layer = 8;
        auto* t = root->AddComponent<Tool>();
        t->toolType = r.toolType;
        t->taskType = r.taskType;
        t->ignoreLayer = 1 << 8;
        t->ignoreMain = 1 << 8;
        t->lookAt = root->AddComponent<LookAt>();
        snip::GameObject* head = Make("Head", root->transform());
        head->layer = 8;
        t->MainTool = head->transform();
        snip::GameObject* tip = Make("RayPoint", root->transform());
        tip->transform()->SetLocalPosition({0.0f, 0.0f, -0.05f});
        t->raypoint = tip->transform();
        snip::GameObject* volume = Make("Detect", head->transform());
        auto* volumeRenderer = volume->AddComponent<snip::MeshRenderer>();
        t->DetectMesh = volumeRenderer;
        auto* spray = Make("Spray", head->transform())->AddComponent<snip::ParticleSystem>();
        spray->main.playOnAwake = false;
        t->sprayPS = spray;
        auto* hair = Make("HairPs", head->transform())->AddComponent<snip::ParticleSystem>();
        hair->main.playOnAwake = false;
        t->HairPs = hair;
        t->ChangeParticleColor = true;
        snip::GameObject* ring = Make("Canvas", root->transform());
        ring->SetActive(false);
        t->canvas = ring;
        t->startProgress = ring->AddComponent<snip::Image>();
        t->toolAnim = root->AddComponent<snip::Animator>();
        if (r.deform) {
            snip::GameObject* deform = Make("Deform", root->transform());
            auto* dr = deform->AddComponent<snip::MeshRenderer>();
            auto mat = snip::Material::Create("Distort");
            mat->SetFloat("_BumpAmt", r.bumpAmt);
            dr->SetSharedMaterial(mat);
            t->DeformGO = deform;
        }
        for (int k = 0; k < r.variants; ++k) {
            snip::GameObject* option = Make("Option " + std::to_string(k), head->transform());
            option->AddComponent<snip::Animator>();
            option->SetActive(false);
            t->toolsOption.emplace_back(option);
        }
        t->ItemKey = r.itemKey;
        world->EndBuild();
        tool = t;
        Tick();
        return t;
    }

    /// A UI manager with a gameplay screen holding the pluck hint (shown).
    UIManager* AddScreens() {
        world->BeginBuild();
        snip::GameObject* g = Make("UIManager");
        auto* ui = g->AddComponent<UIManager>();
        auto* screen = Make("GameplayScreen")->AddComponent<GameplayScreen>();
        screen->SwipePluckTut = Make("SwipePluckTut");
        ui->gameplayScreen = screen;
        world->EndBuild();
        return ui;
    }

    snip::Vector3 Local() const { return tool->transform()->localPosition(); }
    bool IndicatorShown() const { return tool->canvas->activeSelf(); }
    /// The clips the tool channel started, by name.
    std::vector<std::string> ToolSounds() {
        std::vector<std::string> out;
        auto* backend = world->GetSystem<snip::AudioSystem>().BackendAs<snip::NullAudioBackend>();
        for (const snip::AudioPlayRecord& p : backend->Plays())
            if (p.source == "TrimmerSound") out.push_back(p.clip);
        return out;
    }
    /// Finger down at `at` and held for `frames` frames (the press frame included).
    void PressAndHold(snip::Vector2 at, int frames) {
        Press(at);
        Tick(frames);
    }

    void TearDown() override {
        UIManager::ResetStatics();
        GameTest::TearDown();
    }

    SoundManager* sound = nullptr;
    snip::Transform* rig = nullptr;
    snip::Camera* mainCam = nullptr;
    snip::Camera* toolCam = nullptr;
    snip::Handle<Client> client;
    snip::Button* button = nullptr;
    snip::Handle<GameManager> manager;
    snip::Handle<Tool> tool;
};

}  // namespace snipwell::test
