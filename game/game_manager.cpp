/*
 * Drives a level from start-up to its client, tools, cameras and chairs. Awake binds the data
 * asset, Start settles the loop lengths and play order, and then either the onboarding or a
 * delayed call leads to LoadClient. LoadClient sets currentClient, which LoadTool, SetLoopCount,
 * SetAfterBeforeCam and SetChair read, so their result depends on the client loaded last. Each of
 * them copes with there being no client.
 */
#include "game/game_manager.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/data_assets.h"
#include "game/number_text.h"
#include "game/onboard_screen.h"
#include "game/rotator.h"
#include "game/ui_manager.h"
#include "grooming/render_cam_pos.h"
#include "grooming/sound_manager.h"
#include "monetisation/firebase_remote_parameters.h"
#include "sdk/qorvel_sdk_settings.h"

namespace snipwell {
namespace {

// The warning in SetToolLoop spells out these three numbers, so a change here needs the same
// change there.
constexpr int32_t kDefaultToolLoop1 = 500;
constexpr int32_t kDefaultToolLoop2 = 800;
constexpr int32_t kDefaultToolLoop3 = 1100;

/// Moves only the y of a camera's local position.
void SetLocalY(const snip::Handle<snip::Camera>& camera, float y) {
    snip::Camera* c = camera.Get();
    if (!c) return;
    snip::Vector3 p = c->transform()->localPosition();
    p.y = y;
    c->transform()->SetLocalPosition(p);
}

void SetOrthographicSize(const snip::Handle<snip::Camera>& camera, float size) {
    if (snip::Camera* c = camera.Get()) c->SetOrthographicSize(size);
}

/// L minus the truncation toward zero of L * fraction, in single precision.
int32_t Reduce(int32_t length, float fraction) {
    // The part taken off is rounded down for positive lengths: 505 at 0.1 loses 50, not 50.5, and
    // gives 455.
    return length - static_cast<int32_t>(static_cast<float>(length) * fraction);
}

}  // namespace

GameManager::~GameManager() = default;

// A second manager is only warned about, not removed: it still binds its own Data and runs the
// rest of Awake.
void GameManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance.Get() != this) {
        snip::Log::Warning("A second GameManager ('" + gameObject()->name +
                           "') was created while one is live; the first one stays GameManager::Instance");
    }
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
    InitializeGameAnalytics();
    AdCount = FirebaseRemoteParameters::AdsCount;
}

void GameManager::InitializeGameAnalytics() {
    // The keys are the SDK settings record's, as the SDK's own GameAnalytics manager reads them;
    // whichever of the two comes first initialises the service.
    if (!snip::Resources::Contains(Qorvel::kSettingsResourcePath)) {
        snip::Log::Info(
            "GameAnalytics: the build has no SDK settings record; the service stays uninitialised");
        return;
    }
    // The record's presence is tested above because the settings are dereferenced here without a
    // null test.
    const std::shared_ptr<Qorvel::QorvelSDKSettings> settings = Qorvel::QorvelSDKSettings::Load();
    if (!settings->GameAnalytics) {
        snip::Log::Info("GameAnalytics is switched off in the SDK settings; the service stays uninitialised");
        return;
    }
    gameObject()->world()->GetSystem<snip::GameAnalyticsService>().Initialize(snip::GameAnalyticsKeys{
        settings->gameAnalyticsAndroidGameKey, settings->gameAnalyticsAndroidSecretKey});
}

void GameManager::Start() {
    SetToolLoop();
    // The data asset outlives a scene, so the plain order is rebuilt at each start; otherwise
    // entries from an earlier remote order would remain wherever the new text is shorter or
    // rejected.
    Data->SetLevelSequence();
    Data->UpdateLevelSequence(FirebaseRemoteParameters::Level_Sequence);
    // IsOnBoard is true once the onboarding has been completed, not while it runs. In this branch
    // currentClient stays null until the delayed call comes, and the onboarding camera is
    // destroyed because only a first run needs it.
    if (Data->MyData.IsOnBoard) {
        Invoke(&GameManager::LoadClient, 1.0f);
        if (snip::GameObject* cam = OnBoardCam.Get()) cam->world()->Destroy(cam);
    } else {
        snip::SetActive(OnBoardCam, true);
        UIManager* ui = UIManager::Instance.Get();
        if (OnBoardScreen* onBoard = ui ? ui->OnBoardScreen.Get() : nullptr)
            onBoard->SetOnBoard();
        else
            snip::Log::Warning(
                "GameManager: a first run, but the UI manager has no onboarding screen to show");
        if (snip::Behaviour* canvas = mainScreenCanvas.Get()) canvas->SetEnabled(false);
    }
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->StartBG();
}

void GameManager::LoadClient() {
    // A garbage-collected runtime would collect here; C++ frees every object when its owner lets
    // it go, so there is nothing left to reclaim.
    if (snip::ReflectionProbe* probe = reflection.Get()) probe->RenderProbe();

    if (snip::Transform* pivot = MainCamParent.Get()) {
        // The rotation is replaced, not added to, and the Rotator is switched off, so every client
        // starts from the same view however far the pivot had turned before.
        if (auto* rotator = pivot->gameObject()->GetComponent<Rotator>()) rotator->SetEnabled(false);
        pivot->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }

    // An entry that names no client moves the level on once; the next entry is not tested again,
    // and ClientAt plays the plain order if it names none either.
    SaveData& record = Data->MyData;
    const int32_t n = static_cast<int32_t>(Data->Clients.size());
    if (!Data->NamesClient(record.Client)) {
        const int32_t from = record.Client;
        // With 5 clients, index 4 holding entry 9 moves to 0, as 5 is past the last level; index 1
        // holding entry 9 moves to 2.
        record.Client = Data->NextLevelIndex(from);
        const std::string entry = from >= 0 && static_cast<size_t>(from) < Data->LevelSequence.size()
                                      ? std::to_string(Data->LevelSequence[static_cast<size_t>(from)])
                                      : std::string("missing");
        snip::Log::Info("Level index " + std::to_string(from) + " has the sequence entry " + entry +
                        ", which names no client of 1.." + std::to_string(n) + "; the level index becomes " +
                        std::to_string(record.Client));
    }
    // Saving comes before the client is made, so a repaired index is stored even if the template
    // then fails to give a client.
    Data->SaveData();

    // Cleared first, so that a failed load leaves null, which the other methods test for, and not
    // a handle to the previous client.
    currentClient.Reset();
    if (const snip::Prefab* prefab = Data->ClientAt(record.Client)) {
        snip::World& world = *gameObject()->world();
        if (snip::GameObject* made = snip::Instantiate(world, *prefab)) {
            if (auto* client = made->GetComponent<Client>()) {
                currentClient = client;
            } else {
                // An object the manager cannot name would never be destroyed by NewClient.
                snip::Log::Error("Client template '" + prefab->name +
                                 "' has no Client component; it is removed");
                world.Destroy(made);
            }
        }
    }
    SetAfterBeforeCam();
}

void GameManager::NewClient() {
    // The old object has to go before LoadClient resets the handle, since nothing here could reach
    // it afterwards. The level index is not advanced: LoadClient plays whatever index the record
    // holds, so a move to another level must be written to the record before this call.
    if (Client* client = currentClient.Get()) client->gameObject()->world()->Destroy(client->gameObject());
    LoadClient();
    snip::SetActive(MainCam, true);
}

void GameManager::CompleteOnBoard() {
    if (snip::Behaviour* canvas = mainScreenCanvas.Get()) canvas->SetEnabled(true);
    if (snip::GameObject* cam = OnBoardCam.Get()) {
        cam->SetActive(false);
        cam->world()->Destroy(cam);
    }
    LoadClient();
    // LoadClient has already saved the record, but with the flag still false, so a second save is
    // needed. Setting the flag last means that a run which ends during the load shows the
    // onboarding again.
    Data->MyData.IsOnBoard = true;
    Data->SaveData();
}

snip::Handle<Tool> GameManager::InstantiateTool(const snip::Prefab& prefab, const char* role) {
    snip::World& world = *gameObject()->world();
    snip::GameObject* made = snip::Instantiate(world, prefab);
    if (!made) return {};
    Tool* tool = made->GetComponent<Tool>();
    if (!tool) {
        snip::Log::Error(std::string(role) + " template '" + prefab.name +
                         "' has no Tool component; it is removed");
        // The caller gets only a Tool handle, so an object without a Tool would stay in the world
        // with no one to remove it.
        world.Destroy(made);
        return {};
    }
    return tool;
}

void GameManager::LoadTool() {
    Client* client = currentClient.Get();
    if (!client) {
        snip::Log::Warning("LoadTool: there is no current client");
        return;
    }
    // A surprise client is handled before its task list is looked at. This branch and the spa
    // branch leave CurrentTool as it was; only an ordinary task writes it.
    if (client->IsSurpriseMeLevel) {
        // The count is checked before either tool is made, so a short list never leaves one tool
        // alone in the scene. Entries after the second are ignored.
        if (client->SurpriseTools.size() < 2) {
            snip::Log::Error("Surprise client '" + client->gameObject()->name + "' has " +
                             std::to_string(client->SurpriseTools.size()) + " surprise tools; it needs two");
            return;
        }
        tool1 = InstantiateTool(client->SurpriseTools[0], "Surprise tool 0");
        tool2 = InstantiateTool(client->SurpriseTools[1], "Surprise tool 1");
        if (Tool* t = tool2.Get()) t->gameObject()->SetActive(false);
        return;
    }
    const TaskDetails* task = client->CurrentTaskDetails();
    if (!task) {
        snip::Log::Warning("LoadTool: client '" + client->gameObject()->name + "' has no task " +
                           std::to_string(client->currentTask) + " (it has " +
                           std::to_string(client->Task.size()) + ")");
        return;
    }
    if (task->taskType == TaskType::Spa) {
        snip::SetActive(spaController, true);
        return;
    }
    CurrentTool = InstantiateTool(task->tool, "Task tool");
}

void GameManager::SetToolLoop() {
    const std::string& text = FirebaseRemoteParameters::Tool_Loop_Controls;
    const std::vector<std::string> items = SplitText(text, ',');
    int32_t lengths[3] = {0, 0, 0};
    bool usable = items.size() == 3;
    // The loop stops at the first bad item, and one bad item discards all three: "500,50,1100"
    // fails on 50, which is below 100, and gives 500, 800, 1100. The fields are written only after
    // this decision, so remote and built-in lengths never mix.
    for (size_t k = 0; usable && k < 3; ++k)
        usable = ParseInt32(items[k], lengths[k]) && lengths[k] >= kMinToolLoop;
    if (!usable) {
        // A short slice makes a sweep of a dense mesh take so many frames that the tool hardly
        // cuts (at 1 a level never ends); the built-in lengths always work.
        snip::Log::Warning("Tool_Loop_Controls \"" + text + "\" is not three whole numbers of at least " +
                           std::to_string(kMinToolLoop) + "; the loop lengths are 500, 800, 1100");
        lengths[0] = kDefaultToolLoop1;
        lengths[1] = kDefaultToolLoop2;
        lengths[2] = kDefaultToolLoop3;
    }
    ToolLoop1 = lengths[0];
    ToolLoop2 = lengths[1];
    ToolLoop3 = lengths[2];
}

void GameManager::SetLoopCount(int32_t size) {
    // From the remote lengths every time, so one size never compounds with an earlier one.
    SetToolLoop();
    // From 500, 800, 1100, size 0 gives 400, 640, 880 and size 1 gives 450, 720, 990. The minimum
    // applies to the remote length before this cut, so a remote 100 becomes 80 at size 0.
    const float fraction = size == 0 ? 0.2f : (size == 1 ? 0.1f : 0.0f);
    if (fraction > 0.0f) {
        ToolLoop1 = Reduce(ToolLoop1, fraction);
        ToolLoop2 = Reduce(ToolLoop2, fraction);
        ToolLoop3 = Reduce(ToolLoop3, fraction);
    }
    snip::Log::Info("1." + std::to_string(ToolLoop1) + ",2." + std::to_string(ToolLoop2) + ",3." +
                    std::to_string(ToolLoop3));
    // Called last so that the new lengths are already in the fields. Without a client they are
    // still kept.
    if (Client* client = currentClient.Get()) client->SetTrimmerSize();
}

void GameManager::SetAfterBeforeCam() {
    Client* client = currentClient.Get();
    if (!client) return;
    snip::Camera* after = AfterCam.Get();
    snip::GameObject* framing = nullptr;
    if (after) {
        if (snip::Transform* child = after->transform()->GetChild(0)) framing = child->gameObject();
    }

    // A client with its own RenderCamPos decides everything: all three cameras share its size and
    // height, the framing object is hidden, and the early return keeps the values below from
    // overwriting them.
    if (const auto* own = client->gameObject()->GetComponent<RenderCamPos>()) {
        for (const auto* cam : {&CurrentCam, &BeforeCam, &AfterCam}) {
            SetOrthographicSize(*cam, own->oSize);
            SetLocalY(*cam, own->yPos);
        }
        if (framing) framing->SetActive(false);
        return;
    }

    // Shown again explicitly, because a previous client with a RenderCamPos may have left it
    // hidden.
    if (framing) framing->SetActive(true);
    SetLocalY(AfterCam, -0.05f);
    const bool body = client->cutType == CutType::Body;
    const float camY = body ? -0.6f : -0.24f;
    const float size = body ? 0.3f : 0.18f;
    const float framingScale = body ? 0.27f : 0.13f;
    SetLocalY(BeforeCam, camY);
    SetLocalY(CurrentCam, camY);
    for (const auto* cam : {&CurrentCam, &BeforeCam, &AfterCam}) SetOrthographicSize(*cam, size);
    if (framing) framing->transform()->SetLocalScale({framingScale, framingScale, framingScale});
    // Has to follow the general heights, as it overwrites them: the target camera goes from -0.05
    // to -0.3 and the other two from -0.24 to -0.7. The size of 0.18 and the framing scale stay,
    // and a body cut keeps its own heights whatever the gender.
    if (!body && client->gender == Gender::Kid) {
        SetLocalY(AfterCam, -0.3f);
        SetLocalY(BeforeCam, -0.7f);
        SetLocalY(CurrentCam, -0.7f);
    }
}

void GameManager::SetChair() {
    // With no current client the test fails and the chair from the decoration record is shown.
    if (const Client* client = currentClient.Get(); client && client->cutType == CutType::Body) {
        snip::SetActive(NewChairBox, false);
        snip::SetActive(OldChairBox, false);
        return;
    }
    SetDecorChair();
}

void GameManager::SetDecorChair() {
    // A missing chair record counts as not bought. The two objects get opposite states, so one
    // chair replaces the other.
    const bool bought = ChairDData && ChairDData->MyData.Level > 0;
    snip::SetActive(NewChairBox, bought);
    snip::SetActive(OldChairBox, !bought);
}

// Decor and BackDecor undo each other. Both set the two cameras outright, so calling one twice
// changes nothing more.
void GameManager::Decor() {
    snip::SetActive(DCam, true);
    snip::SetActive(MainCam, false);
}

void GameManager::BackDecor() {
    snip::SetActive(DCam, false);
    snip::SetActive(MainCam, true);
}

void GameManager::HomeCam() {
    // The decoration camera is left as it is; BackDecor or NewClient brings the main camera back.
    snip::SetActive(MainCam, false);
}

void GameManager::ChangeFaceToCustom(const std::shared_ptr<snip::Texture>& /*faceTexture*/) {}

}  // namespace snipwell
