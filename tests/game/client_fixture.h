#pragma once
// A salon for level-flow tests: the game manager with every scene reference the client reads, the
// task sequence, and screens that record what the level flow asks of them. The screens do what
// the real ones hand back to the level flow (the match-style prompt starts the task and its tool,
// Next ends in the task sequence, the strip's end reports progress 1), nothing more.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/client.h"
#include "game/data_asset.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/level_screens.h"
#include "game/rotator.h"
#include "game/save_data.h"
#include "game/task_sequence.h"
#include "tests/game/client_template.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {

/// Stands in for the main camera's finger-orbit component: the client only switches it off.
class LookAtStandIn : public snip::Behaviour {};

class RecordingScreens : public snip::Behaviour, public ILevelScreens {
  public:
    struct Call {
        std::string what;
        int64_t frame = 0;
    };

    /// The verdict IsSucess gives.
    bool liked = true;
    std::vector<snip::Color> backColors = {{0.2f, 0.4f, 0.6f, 1.0f}, {0.9f, 0.8f, 0.7f, 1.0f}};
    bool nextShown = false;
    std::string popupText;

    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what ? 1 : 0;
        return n;
    }
    /// Frame of the nth call named `what`; -1 when there is none.
    int64_t FrameOf(const std::string& what, int nth = 0) const {
        // nth counts down on matching entries alone, because && skips the decrement for other
        // names. With the calls A, B, A and nth = 1, the first A lowers it to 0, B leaves it, and
        // the second A returns its frame.
        for (const Call& c : calls)
            if (c.what == what && nth-- == 0) return c.frame;
        return -1;
    }

    void ShowTaskPopup(const std::string& task) override {
        popupText = task;
        Note("ShowTaskPopup");
    }
    std::vector<snip::Color> GetBackColors() const override { return backColors; }
    void FadeGameplayImages(float alpha, float seconds) override {
        Note(alpha > 0.5f ? "Fade in" : "Fade out");
        fadeSeconds = seconds;
    }
    bool IsSucess() override {
        Note("IsSucess");
        return liked;
    }
    void ShowSpeechBubble() override { Note("ShowSpeechBubble"); }
    void HideSpeechBubbles() override { Note("HideSpeechBubbles"); }
    void WaxDone() override {
        Note("WaxDone");
        TaskSequence::Instance->SetProgress(1.0f);
    }
    void PimpleDone() override { Note("PimpleDone"); }
    void ShowPimpleTutorial() override { Note("ShowPimpleTutorial"); }
    void ShowMatchStyle() override {
        Note("ShowMatchStyle");
        StartGame();
    }
    void StartGame() override {
        Note("StartGame");
        GameManager::Instance->LoadTool();
    }
    void ShowGameCompleteScreen() override { Note("ShowGameCompleteScreen"); }
    void SetSqueezeHintShown(bool shown) override {
        Note(shown ? "Squeeze hint shown" : "Squeeze hint hidden");
    }
    void SetNextShown(bool shown) override {
        if (shown != nextShown) Note(shown ? "Next shown" : "Next hidden");
        nextShown = shown;
    }
    void BtnNext() override {
        Note("BtnNext");
        TaskSequence::Instance->BtnNext();
    }
    void OnNextBtnProgress(TaskType) override { Note("NextBtnProgress"); }
    void OnAutoCompletePer(TaskType) override { Note("AutoCompletePer"); }
    void OnSkipLevel(TaskType) override { Note("SkipLevel"); }
    void OnLevelFinished() override { Note("LevelFinished"); }

    std::vector<Call> calls;
    float fadeSeconds = 0.0f;

  private:
    // The frame number comes from the world, so the component must sit on an object in one when a
    // screen method is called.
    void Note(const std::string& what) { calls.push_back({what, gameObject()->world()->FrameCount()}); }
};

// Handles to what BuildClientSalon made, so a test can reach the scene's parts without searching
// by name. screens stays empty when the salon is built without screens, and points follows the
// order of the manager's ShopPoints.
struct Salon {
    snip::Scene* scene = nullptr;
    snip::Handle<GameManager> manager;
    snip::Handle<snip::Transform> pivot;
    snip::Handle<Rotator> rotator;
    snip::Handle<snip::Transform> mainCam;
    snip::Handle<snip::Camera> camera;
    snip::Handle<snip::Camera> toolCam;
    snip::Handle<snip::GameObject> oldChair, newChair, oldMirror, newMirror, newSaloon, oldSaloon, spa;
    snip::Handle<LookAtStandIn> lookAt;
    snip::Handle<TaskSequence> sequence;
    snip::Handle<RecordingScreens> screens;
    std::vector<snip::Handle<snip::Transform>> points;
};

/// Way points: 2 the door, 3 the reception, 4 the chair, 5 the way out.
inline const snip::Vector3 kDoorAt{4.0f, 0.0f, 6.0f};
inline const snip::Vector3 kReceptionAt{1.5f, 0.0f, 3.5f};
inline const snip::Vector3 kChairAt{-2.36f, 0.0f, 1.2f};
inline const snip::Vector3 kWayOutAt{6.0f, 0.0f, 1.0f};
inline constexpr float kChairScale = 1.1f;

inline Salon BuildClientSalon(snip::World& w, bool withScreens = true) {
    Salon s;
    s.scene = &w.CreateScene("Barber", 2);
    w.SetActiveScene(*s.scene);
    w.BeginBuild();
    // The UI manager loads the record as the scene is made; these salons have none.
    DataAssets::Get<GameData>(GameData::kAssetName)->LoadData();

    snip::GameObject* pivot = w.CreateGameObject("MainCamParent");
    pivot->transform()->SetLocalPosition({-2.36f, 2.0f, 2.5f});
    s.pivot = pivot->transform();
    s.rotator = pivot->AddComponent<Rotator>();
    s.rotator->yForceDirection = 1.0f;
    s.rotator->SetEnabled(false);
    snip::GameObject* mainCam = w.CreateGameObject("MainCam", pivot->transform());
    mainCam->tag = "MainCamera";
    s.camera = mainCam->AddComponent<snip::Camera>();
    s.camera->SetFieldOfView(50.0f);
    s.lookAt = mainCam->AddComponent<LookAtStandIn>();
    s.mainCam = mainCam->transform();
    s.toolCam = w.CreateGameObject("ToolCam", mainCam->transform())->AddComponent<snip::Camera>();
    s.oldChair = w.CreateGameObject("OldChairBox");
    s.newChair = w.CreateGameObject("NewChairBox");
    s.oldMirror = w.CreateGameObject("OldMirror");
    s.newMirror = w.CreateGameObject("NewMirror");
    s.newSaloon = w.CreateGameObject("NewSaloon");
    s.oldSaloon = w.CreateGameObject("OldSaloon");
    s.spa = w.CreateGameObject("SpaController");
    s.spa->SetActive(false);

    snip::GameObject* ui = w.CreateGameObject("UIManager");
    s.sequence = ui->AddComponent<TaskSequence>();
    if (withScreens) s.screens = ui->AddComponent<RecordingScreens>();

    auto* m = w.CreateGameObject("GameManager")->AddComponent<GameManager>();
    m->MainCamParent = s.pivot;
    m->MainCam = s.mainCam;
    m->ToolCam = s.toolCam;
    m->OldChairBox = s.oldChair;
    m->NewChairBox = s.newChair;
    m->OldMirror = s.oldMirror;
    m->NewMirror = s.newMirror;
    m->NewSaloon = s.newSaloon;
    m->OldSaloon = s.oldSaloon;
    m->spaController = s.spa;
    m->mainCamLookAt = s.lookAt;
    const snip::Vector3 at[6] = {{}, {}, kDoorAt, kReceptionAt, kChairAt, kWayOutAt};
    const float yaw[6] = {0.0f, 0.0f, 270.0f, 200.0f, 180.0f, 90.0f};
    for (int k = 0; k < 6; ++k) {
        snip::Transform* p = w.CreateGameObject("Point " + std::to_string(k))->transform();
        p->SetPositionAndRotation(at[k], snip::math::Euler(0.0f, yaw[k], 0.0f));
        if (k == 4) p->SetLocalScale({kChairScale, kChairScale, kChairScale});
        m->ShopPoints.emplace_back(p);
        s.points.emplace_back(p);
    }
    s.manager = m;
    w.EndBuild();
    return s;
}

class ClientTest : public GameTest {
  protected:
    /// Defines the game's clients, stores a later run's record at `levelIndex`, builds the salon
    /// and runs until the client has started.
    void Load(const std::vector<ClientRecipe>& recipes, int32_t levelIndex = 0, bool withScreens = true) {
        // The lambda copies the recipes, so it does not depend on the caller's vector still being
        // there when the data is built.
        DataAssets::Define<GameData>(GameData::kAssetName, [recipes] {
            GameData d;
            for (const ClientRecipe& recipe : recipes) d.Clients.push_back(ClientTemplate(recipe));
            return d;
        });
        SaveData record = GameData::NewPlayerRecord();
        record.IsOnBoard = true;
        record.Client = levelIndex;
        SaveRecord(GameData().SAVE_KEY, record);
        s = BuildClientSalon(*world, withScreens);
        // Stops as soon as the manager has a client, and gives up after 200 frames so that a
        // failed load ends in the message below instead of a hang.
        for (int k = 0; k < 200 && !s.manager->currentClient; ++k) Tick();
        ASSERT_TRUE(s.manager->currentClient) << "the client was never loaded";
        client = s.manager->currentClient;
        Tick();  // its Start
        // Taken after the extra frame, so anything recorded in an earlier frame comes out negative
        // from SinceStart.
        startFrame = world->FrameCount();
    }

    void ToWaiting() {
        ASSERT_TRUE(RunUntil([this] { return client && client->State() == LevelState::Waiting; }));
    }
    void ToWork() {
        ToWaiting();
        client->GoToChair();
        ASSERT_TRUE(RunUntil([this] { return client && client->State() == LevelState::Working; }));
    }
    /// Reports `progress` and lets the frame run, as a tool would.
    void Progress(float progress) {
        s.sequence->SetProgress(progress);
        Tick();
    }

    /// The first object named `name` at or below `root`.
    static snip::GameObject* Child(snip::GameObject* root, const std::string& name) {
        // The search is depth first: the object itself, then its children in turn with all that
        // lies below them. With duplicate names the first in that order wins, and the active flag
        // is not looked at.
        if (!root) return nullptr;
        if (root->name == name) return root;
        for (int k = 0; k < root->transform()->childCount(); ++k)
            if (snip::GameObject* g = Child(root->transform()->GetChild(k)->gameObject(), name)) return g;
        return nullptr;
    }
    snip::GameObject* Part(const std::string& name) const { return Child(client->gameObject(), name); }
    static std::vector<std::string> Triggers(const snip::Animator* a) {
        std::vector<std::string> out;
        for (const snip::AnimatorCall& c : a->CallsOf(snip::AnimatorCall::Kind::SetTrigger))
            out.push_back(c.name);
        return out;
    }
    /// Frame of the nth trigger `name` on `a`; -1 when there is none.
    static int64_t TriggerFrame(const snip::Animator* a, const std::string& name, int nth = 0) {
        for (const snip::AnimatorCall& c : a->CallsOf(snip::AnimatorCall::Kind::SetTrigger, name))
            if (nth-- == 0) return c.frame;
        return -1;
    }
    /// Frames from the client's start to `frame`.
    int64_t SinceStart(int64_t frame) const { return frame - startFrame; }
    /// Frames of the fixed step in `seconds`.
    static int64_t Frames(double seconds) { return static_cast<int64_t>(std::llround(seconds / kStep)); }

    Salon s;
    snip::Handle<Client> client;
    int64_t startFrame = 0;
};

}  // namespace snipwell::test
