/*
 * Builds the game scene in code and drives the GameManager through start-up, level choice, tool
 * lengths, camera framing, tools and chairs. Clients and tools are described by small structs and
 * turned into prefabs, which DefineGame puts into the GameData asset. Order matters: define the
 * game and store the progress record before BuildSalon, because that loads the record, and add the
 * start screens before it too, so that they live in another scene. Cases then either step frames
 * until the delayed first load has happened or call the manager directly. The manager is reached
 * through a static Instance, and records pass through PlayerPrefs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/sounds/sound_manager_prefab.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/reflection_probe.h"
#include "engine/scene/resources.h"
#include "engine/services/analytics_gameanalytics.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/canvas.h"
#include "game/client.h"
#include "game/data_asset.h"
#include "game/data_assets.h"
#include "game/dont_destroy_obj_on_load.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/loop_threshold_listener.h"
#include "game/onboard_screen.h"
#include "game/rotator.h"
#include "game/save_data.h"
#include "game/ui_manager.h"
#include "grooming/render_cam_pos.h"
#include "grooming/sound_manager.h"
#include "grooming/tool.h"
#include "monetisation/firebase_remote_parameters.h"
#include "progression/decor_data.h"
#include "sdk/qorvel_sdk_settings.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

using snip::Camera;
using snip::GameObject;
using snip::Handle;
using snip::LogLevel;
using snip::Transform;
using snip::Vector3;
using snip::World;

// Stands in for the main screen's canvas: the manager only switches its enabled flag.
class CanvasStandIn : public snip::Behaviour {};

// A haircut-like component: records the loop lengths it sees when asked to size its sweep.
class SweepListener : public snip::Behaviour, public LoopThresholdListener {
  public:
    // The value of the first loop length at each call, in order of the calls.
    std::vector<int32_t> seen;
    // Reads the length from the manager at the moment of the call. If the manager asked its
    // listeners before storing the new lengths, the old value would be recorded here.
    void SetLoopThreshold() override { seen.push_back(GameManager::Instance->ToolLoop1); }
};

// A client's own framing (a RenderCamPos on the template).
struct Framing {
    float oSize = 0.0f;
    float yPos = 0.0f;
};

// A description of one client template. The constructor isn't explicit and needs no more than a
// name, so tables can write {"Face"}; the members below it are set one at a time by the cases that
// need them.
struct ClientKind {
    ClientKind(std::string clientName, Gender g = Gender::Boy, CutType c = CutType::Face,
               std::optional<Framing> f = std::nullopt)
        : name(std::move(clientName)), gender(g), cutType(c), framing(f) {}

    std::string name;
    Gender gender = Gender::Boy;
    CutType cutType = CutType::Face;
    std::optional<Framing> framing;
    bool surprise = false;
    std::vector<snip::Prefab> surpriseTools;
    std::vector<TaskType> tasks;
    // Matched with the tasks by position and allowed to be shorter; a task beyond its end keeps an
    // unset tool.
    std::vector<snip::Prefab> taskTools;
    // False makes a template object that lacks the Client component, for the case where the
    // manager has to reject it.
    bool withClient = true;
};

// The name and settings are captured by value, because the prefab is instantiated long after this
// function has returned. Without a Tool the object is still created, which lets a case check that
// the manager clears it away again.
snip::Prefab ToolPrefab(const std::string& name, TaskType task, bool withTool = true) {
    return {name, [name, task, withTool](World& w, Transform* parent) {
                GameObject* g = w.CreateGameObject(name, parent);
                if (withTool) g->AddComponent<Tool>()->taskType = task;
                return g;
            }};
}

snip::Prefab ClientPrefab(const ClientKind& kind) {
    return {kind.name, [kind](World& w, Transform* parent) {
                GameObject* g = w.CreateGameObject(kind.name, parent);
                if (!kind.withClient) return g;
                auto* c = g->AddComponent<Client>();
                c->gender = kind.gender;
                c->cutType = kind.cutType;
                c->IsSurpriseMeLevel = kind.surprise;
                c->SurpriseTools = kind.surpriseTools;
                // Tasks are added in the given order, since the client's currentTask is an index
                // into this list.
                for (size_t k = 0; k < kind.tasks.size(); ++k) {
                    TaskDetails t;
                    t.taskType = kind.tasks[k];
                    if (k < kind.taskTools.size()) t.tool = kind.taskTools[k];
                    c->Task.push_back(t);
                }
                // The component is added only for a client with its own framing, so its presence
                // on the template is what sets such a client apart from one framed by kind.
                if (kind.framing) {
                    auto* r = g->AddComponent<RenderCamPos>();
                    r->oSize = kind.framing->oSize;
                    r->yPos = kind.framing->yPos;
                }
                return g;
            }};
}

// Names count from 1 while level indexes count from 0, so in plain order level index 1 brings
// "Client 2".
std::vector<ClientKind> NumberedClients(int n) {
    std::vector<ClientKind> out;
    for (int k = 1; k <= n; ++k) out.push_back({"Client " + std::to_string(k)});
    return out;
}

void DefineGame(const std::vector<ClientKind>& clients) {
    // The maker holds its own copy of the list, so the caller's vector may go out of scope. The
    // order of the clients here is the order that level indexes and sequence entries refer to.
    DataAssets::Define<GameData>(GameData::kAssetName, [clients] {
        GameData d;
        for (const ClientKind& c : clients) d.Clients.push_back(ClientPrefab(c));
        return d;
    });
}

// The game scene as the designer lays it out, with every reference the manager reads.
struct Salon {
    // Kept so that a case can unload the scene. The members below are handles, which test false
    // once their object is destroyed; several cases rely on that, for example for the onboarding
    // camera.
    snip::Scene* scene = nullptr;
    Handle<GameManager> manager;
    Handle<Transform> pivot;
    Handle<Rotator> rotator;
    Handle<Transform> mainCam;
    Handle<Transform> dCam;
    Handle<GameObject> onBoardCam;
    Handle<GameObject> oldChair;
    Handle<GameObject> newChair;
    Handle<GameObject> spa;
    Handle<snip::ReflectionProbe> probe;
    Handle<Camera> after;
    Handle<Camera> before;
    Handle<Camera> current;
    Handle<GameObject> framing;
    Handle<CanvasStandIn> canvas;
};

Handle<Camera> RenderCamera(World& w, const std::string& name, Vector3 localPosition) {
    GameObject* g = w.CreateGameObject(name);
    auto* cam = g->AddComponent<Camera>();
    cam->orthographic = true;
    g->transform()->SetLocalPosition(localPosition);
    return cam;
}

// The new scene is made active before any object is created, so that the objects belong to it and
// go when it is unloaded. Everything is made and wired between BeginBuild and EndBuild, which
// gives the manager its references by the time the build closes.
Salon BuildSalon(World& w, const std::string& sceneName = "Barber") {
    Salon s;
    s.scene = &w.CreateScene(sceneName, 2);
    w.SetActiveScene(*s.scene);
    w.BeginBuild();
    // The UI manager loads the record as the scene is made; these salons have none.
    DataAssets::Get<GameData>(GameData::kAssetName)->LoadData();

    GameObject* pivot = w.CreateGameObject("MainCamParent");
    // The pivot starts turned by 30 degrees with its rotator running. A load is expected to stop
    // the rotator and leave the pivot at 180, and a pivot already standing there would hide a
    // missing step.
    pivot->transform()->SetLocalEulerAngles({0, 30, 0});
    s.pivot = pivot->transform();
    s.rotator = pivot->AddComponent<Rotator>();
    s.rotator->yForceDirection = 1.0f;
    GameObject* mainCam = w.CreateGameObject("MainCam", pivot->transform());
    mainCam->AddComponent<Camera>();
    mainCam->tag = "MainCamera";
    s.mainCam = mainCam->transform();
    GameObject* dCam = w.CreateGameObject("DCam");
    dCam->AddComponent<Camera>();
    dCam->SetActive(false);
    s.dCam = dCam->transform();
    s.onBoardCam = w.CreateGameObject("OnBoardCam");
    s.onBoardCam->SetActive(false);
    s.oldChair = w.CreateGameObject("OldChairBox");
    s.newChair = w.CreateGameObject("NewChairBox");
    s.spa = w.CreateGameObject("SpaController");
    s.spa->SetActive(false);
    s.probe = w.CreateGameObject("Reflection")->AddComponent<snip::ReflectionProbe>();
    // The three render cameras get different positions, so a case can tell whether framing changed
    // the height alone or disturbed the other axes too.
    s.after = RenderCamera(w, "AfterCam", {0.4f, 1.0f, -2.0f});
    // A child of the camera, because the manager is expected to show, hide and scale it along with
    // the framing.
    s.framing = w.CreateGameObject("Framing", s.after->transform());
    s.before = RenderCamera(w, "BeforeCam", {-0.4f, 1.0f, -2.5f});
    s.current = RenderCamera(w, "CurrentCam", {1.2f, 1.0f, 3.0f});
    s.canvas = w.CreateGameObject("MainScreen")->AddComponent<CanvasStandIn>();

    GameObject* managerObject = w.CreateGameObject("GameManager");
    auto* m = managerObject->AddComponent<GameManager>();
    m->MainCamParent = s.pivot;
    m->MainCam = s.mainCam;
    m->DCam = s.dCam;
    m->OnBoardCam = s.onBoardCam;
    m->OldChairBox = s.oldChair;
    m->NewChairBox = s.newChair;
    m->reflection = s.probe;
    for (int k = 0; k < 6; ++k)
        m->ShopPoints.emplace_back(w.CreateGameObject("Point " + std::to_string(k))->transform());
    m->AfterCam = s.after;
    m->BeforeCam = s.before;
    m->CurrentCam = s.current;
    m->mainScreenCanvas = s.canvas;
    m->spaController = s.spa;
    s.manager = m;
    w.EndBuild();
    return s;
}

/// Stores a progress record as an earlier run left it.
void StoreRecord(bool onBoard, int32_t levelIndex) {
    // Starts from the record of a new player, so the members not set here hold valid values and
    // only the two of interest differ.
    SaveData record = GameData::NewPlayerRecord();
    record.IsOnBoard = onBoard;
    record.Client = levelIndex;
    SaveRecord(GameData().SAVE_KEY, record);
}

nlohmann::json StoredRecord() {
    const std::string text = snip::PlayerPrefs::GetString(GameData().SAVE_KEY, "");
    // Gives a null JSON value when nothing has been stored, which lets a case assert that no save
    // has taken place yet.
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
}

std::vector<Client*> LiveClients(World& w) {
    std::vector<Client*> out;
    for (Client* c : w.FindObjectsOfType<Client>(true))
        if (!c->gameObject()->IsPendingDestroy()) out.push_back(c);
    return out;
}

// Writes the plain order from 1 to n, with one entry exchanged if asked. The position counts from
// 0: Sequence(3) is "1,2,3", and Sequence(47, 46, 48) ends in 48 instead of 47.
std::string Sequence(int n, int replaceAt = -1, int replaceWith = 0) {
    std::string s;
    for (int k = 0; k < n; ++k) {
        if (k) s += ",";
        s += std::to_string(k == replaceAt ? replaceWith : k + 1);
    }
    return s;
}

class GameManagerTest : public GameTest {
  protected:
    /// What the start step reaches besides the salon: the UI manager's onboarding screen and
    /// the sound manager. Made in the first scene, so they outlive the salon's.
    struct StartScreens {
        Handle<snip::Canvas> onBoardCanvas;
        Handle<snip::AudioSource> music;
    };
    // Call this before BuildSalon, while the first scene is still active. The canvas starts
    // switched off, so finding it on later means that the start step showed it.
    StartScreens AddStartScreens() {
        world->BeginBuild();
        GameObject* canvasObject = Make("OnBoardCanvas");
        auto* canvas = canvasObject->AddComponent<snip::Canvas>();
        canvas->SetEnabled(false);
        auto* onBoard = canvasObject->AddComponent<OnBoardScreen>();
        onBoard->canvas = canvas;
        Make("UIManager")->AddComponent<UIManager>()->OnBoardScreen = onBoard;
        world->EndBuild();
        SoundManager* sound = content::AddSoundManager(*world);
        // If no sound manager could be made, the music handle stays empty, and a case that needs
        // it has to test it first.
        return {canvas, sound ? sound->BgMusic : Handle<snip::AudioSource>{}};
    }
};

// ---- start-up ----

TEST_F(GameManagerTest, LaterRunLoadsTheSavedLevelOneSecondAfterTheSceneStarts) {
    DefineGame(NumberedClients(3));
    StoreRecord(true, 1);
    const StartScreens screens = AddStartScreens();
    Salon s = BuildSalon(*world);

    Tick();  // Start
    // Taken after the first tick because the delay counts from the start step, which runs in that
    // tick.
    const double started = world->TimeSeconds();
    EXPECT_FALSE(screens.onBoardCanvas->enabled()) << "no onboarding";
    ASSERT_TRUE(screens.music);
    EXPECT_TRUE(screens.music->isPlaying()) << "the start step starts the background music";
    EXPECT_TRUE(s.canvas->enabled());
    EXPECT_FALSE(s.onBoardCam) << "a later run has no onboarding camera";

    // Steps until one frame short of a full second, checking after each frame that no client has
    // come. The 1e-9 absorbs rounding in the summed time, which could otherwise make the loop run
    // one frame too many. The single tick after the loop then lands on the second itself and must
    // bring the client.
    while (world->TimeSeconds() + 1e-9 < started + 1.0 - kStep) {
        Tick();
        ASSERT_FALSE(s.manager->currentClient)
            << "loaded early, at " << world->TimeSeconds() - started << " s";
    }
    Tick();
    ASSERT_TRUE(s.manager->currentClient);
    EXPECT_NEAR(world->TimeSeconds() - started, 1.0, 1e-6);
    EXPECT_EQ(s.manager->currentClient->gameObject()->name, "Client 2");
    EXPECT_EQ(s.probe->renderCount(), 1);
    EXPECT_FALSE(s.rotator->enabled());
    EXPECT_NEAR(snip::math::Angle(s.pivot->localRotation(), snip::math::Euler(0, 180, 0)), 0.0f, 0.01f);
    AdvanceSeconds(3.0);
    EXPECT_EQ(LiveClients(*world).size(), 1u) << "one delayed load only";
}

// Goes through both halves of a first run and then a second run on the same stored record. In the
// first run the client depends on the end of the onboarding and not on the one-second delay, which
// is why five idle seconds must bring nothing.
TEST_F(GameManagerTest, FirstRunWaitsForTheOnboardingThenLoadsAtOnceAndStoresIt) {
    DefineGame(NumberedClients(3));
    const StartScreens screens = AddStartScreens();
    Salon s = BuildSalon(*world);

    Tick();
    EXPECT_TRUE(screens.onBoardCanvas->enabled()) << "the onboarding shows";
    EXPECT_TRUE(screens.music->isPlaying());
    EXPECT_TRUE(s.onBoardCam->activeSelf());
    EXPECT_FALSE(s.canvas->enabled());
    AdvanceSeconds(5.0);
    EXPECT_TRUE(LiveClients(*world).empty());
    EXPECT_TRUE(StoredRecord().is_null()) << "nothing is saved before the onboarding ends";

    s.manager->CompleteOnBoard();
    ASSERT_TRUE(s.manager->currentClient) << "the first client comes at once";
    EXPECT_EQ(s.manager->currentClient->gameObject()->name, "Client 1");
    EXPECT_TRUE(s.canvas->enabled());
    EXPECT_FALSE(s.onBoardCam->activeSelf());
    EXPECT_EQ(StoredRecord()["IsOnBoard"], true);
    EXPECT_EQ(StoredRecord()["Client"], 0);
    Tick();
    // The call above only switched the camera off, so its handle was still valid then. The object
    // itself is gone one frame later.
    EXPECT_FALSE(s.onBoardCam);

    // The next start of the game scene is a later run.
    world->UnloadScene(*s.scene);
    // The stored record survives this restart and now says that the onboarding is done. The game
    // has to be defined again before the next salon is built.
    RestartProcess();
    DefineGame(NumberedClients(3));
    // Switched off by hand, so that a second showing couldn't be mistaken for what remained of the
    // first.
    screens.onBoardCanvas->SetEnabled(false);
    Salon again = BuildSalon(*world, "Barber again");
    AdvanceSeconds(1.1);
    EXPECT_FALSE(screens.onBoardCanvas->enabled()) << "the onboarding shows once";
    EXPECT_TRUE(again.manager->currentClient);
}

TEST_F(GameManagerTest, CreationTakesInstanceAndInitialisesAnalyticsBeforeAnyStart) {
    DefineGame(NumberedClients(1));
    const snip::GameAnalyticsService& analytics = world->GetSystem<snip::GameAnalyticsService>();
    // Without the SDK settings record the service stays uninitialised, and says why; so it does
    // when the record switches GameAnalytics off.
    snip::Resources::Remove(Qorvel::kSettingsResourcePath);
    auto settings = std::make_shared<Qorvel::QorvelSDKSettings>();
    settings->gameAnalyticsAndroidGameKey = "game";
    settings->gameAnalyticsAndroidSecretKey = "secret";
    // The first pass has no settings record at all. The second has one with keys but with the
    // GameAnalytics flag still unset, so the keys alone must not initialise the service.
    for (bool registered : {false, true}) {
        if (registered)
            snip::Resources::Register<Qorvel::QorvelSDKSettings>(Qorvel::kSettingsResourcePath, settings);
        Salon off = BuildSalon(*world);
        EXPECT_FALSE(analytics.IsInitialized());
        // The manager must go before the next salon is built, since Instance stays with the first
        // one that is alive.
        world->UnloadScene(*off.scene);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GameAnalytics: the build has no SDK settings record"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GameAnalytics is switched off in the SDK settings"));

    // The registered record is the same object as this pointer, so the change reaches the next
    // manager without registering it again.
    settings->GameAnalytics = true;
    // Set before the salon is built because the manager copies the number as it is created; a
    // later change wouldn't show in AdCount.
    FirebaseRemoteParameters::AdsCount = 4;
    Salon s = BuildSalon(*world, "Barber again");
    EXPECT_EQ(GameManager::Instance, s.manager);
    EXPECT_TRUE(analytics.IsInitialized()) << "with the record's keys";
    EXPECT_EQ(s.manager->AdCount, 4);
    EXPECT_EQ(world->FrameCount(), 0) << "all of it at creation";
    snip::Resources::Remove(Qorvel::kSettingsResourcePath);
}

TEST_F(GameManagerTest, InstanceIsTheFirstLiveManagerUntilItsSceneGoes) {
    DefineGame(NumberedClients(1));
    Salon first = BuildSalon(*world, "Barber");
    Salon second = BuildSalon(*world, "Second");
    EXPECT_EQ(GameManager::Instance, first.manager);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the first one stays GameManager::Instance"));

    // The second manager is still alive at this point, yet Instance isn't handed on to it. It
    // stays empty until the third one is created.
    world->UnloadScene(*first.scene);
    EXPECT_FALSE(GameManager::Instance) << "a manager destroyed with its scene counts as none";
    Salon third = BuildSalon(*world, "Barber again");
    EXPECT_EQ(GameManager::Instance, third.manager);
    EXPECT_NE(GameManager::Instance, second.manager)
        << "only a manager created while none is live takes over";
}

// ---- level index and the client it names ----

struct RepairCase {
    // The saved and expected indexes count positions from 0, while the entries in the remote order
    // number the clients from 1. With the order "3,1,2", index 0 therefore means the third client.
    const char* what;
    int clients;
    std::string remote;
    int32_t savedIndex;
    int32_t expectedIndex;
    const char* expectedClient;  // null: no client can be made
};

void PrintTo(const RepairCase& c, std::ostream* os) {
    *os << c.what;
}

class LevelIndexRepairTest : public GameManagerTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(LevelIndexRepairTest, LoadsTheNamedClientAndSavesTheIndex) {
    const RepairCase& c = GetParam();
    DefineGame(NumberedClients(c.clients));
    FirebaseRemoteParameters::Level_Sequence = c.remote;
    // Written by hand without most members: only a save by the manager brings them back.
    snip::PlayerPrefs::SetString(GameData().SAVE_KEY,
                                 R"({"IsOnBoard":true,"Client":)" + std::to_string(c.savedIndex) + "}");
    Salon s = BuildSalon(*world);
    AdvanceSeconds(1.1);

    // The same index must stand in memory and in the stored record; otherwise a repaired index
    // would have to be repaired again at the next start.
    EXPECT_EQ(s.manager->Data->MyData.Client, c.expectedIndex);
    const nlohmann::json stored = StoredRecord();
    EXPECT_EQ(stored["Client"], c.expectedIndex);
    EXPECT_TRUE(stored.contains("Haptic")) << "the record is saved at every load";
    const std::vector<Client*> clients = LiveClients(*world);
    if (c.expectedClient) {
        ASSERT_EQ(clients.size(), 1u);
        EXPECT_EQ(clients[0]->gameObject()->name, c.expectedClient);
        EXPECT_EQ(s.manager->currentClient.Get(), clients[0]);
    } else {
        EXPECT_TRUE(clients.empty());
        EXPECT_FALSE(s.manager->currentClient);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "GameData has no clients"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameManager, LevelIndexRepairTest,
    ::testing::Values(
        RepairCase{"LastOfTheIdentityOrder", 47, Sequence(47), 46, 46, "Client 47"},
        RepairCase{"EntryAboveNAtTheLastIndexWrapsToEntryZero", 47, Sequence(47, 46, 48), 46, 0, "Client 1"},
        RepairCase{"EntryAboveNMovesOnOnce", 5, "5,9,2,3,4", 1, 2, "Client 2"},
        RepairCase{"EntryZeroMovesOnOnce", 4, "2,3,0,1", 2, 3, "Client 1"},
        RepairCase{"NegativeEntryMovesOnOnce", 3, "-1,3,2", 0, 1, "Client 3"},
        // The index after a bad entry is not tested again; the plain order stands in for it.
        RepairCase{"TwoBadEntriesInARowPlayThePlainOrder", 4, "2,9,9,1", 1, 2, "Client 3"},
        RepairCase{"IndexPastTheOrderRestarts", 3, Sequence(3), 10, 0, "Client 1"},
        RepairCase{"NegativeIndexRestarts", 3, Sequence(3), -5, 0, "Client 1"},
        RepairCase{"IndexAtTheTopOfTheRangeRestarts", 3, Sequence(3), 2147483647, 0, "Client 1"},
        RepairCase{"NoClientsLoadNothing", 0, "", 0, 0, nullptr}),
    [](const ::testing::TestParamInfo<RepairCase>& param) { return std::string(param.param.what); });

TEST_F(GameManagerTest, AStoredLevelIndexThatNamesNoLevelIsRefusedWhereItIsRead) {
    DefineGame(NumberedClients(3));
    struct Case {
        int32_t stored;
        int32_t loaded;
    };
    // With three clients the usable indexes are 0 to 2. The first number past the end is refused
    // just like the extremes of the type, and -1 shows that negative values aren't wrapped round
    // to the last level.
    const Case cases[] = {{2147483647, 0}, {3, 0}, {-1, 0}, {-2147483648, 0}, {2, 2}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        log.Clear();
        StoreRecord(true, c.stored);
        const auto data = DataAssets::Get<GameData>(GameData::kAssetName);
        data->LoadData();
        EXPECT_EQ(data->MyData.Client, c.loaded);
        // The warning must appear exactly when the index was changed, so a usable index has to
        // load silently.
        EXPECT_EQ(log.Contains(LogLevel::Warning, "names no level"), c.stored != c.loaded);
    }
}

TEST_F(GameManagerTest, TheNextLevelIndexNeverStepsPastTheRange) {
    DefineGame(NumberedClients(3));
    const auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    // With three clients, 2 is the last index and wraps to 0. Adding one to 2147483647 would
    // overflow a signed integer, which C++ leaves undefined, so the range has to be checked before
    // the step.
    const std::pair<int32_t, int32_t> steps[] = {{0, 1},          {1, 2},           {2, 0},
                                                 {2147483647, 0}, {-2147483648, 0}, {-1, 0}};
    for (const auto& [from, to] : steps) EXPECT_EQ(data->NextLevelIndex(from), to) << from;
}

// ---- loop lengths ----

TEST_F(GameManagerTest, ToolLoopControlsFallBackUnlessThreePlayableWholeNumbers) {
    struct Case {
        const char* remote;
        int32_t loop1, loop2, loop3;
        bool usable;
    };
    // The three lengths are taken together or not at all: in "300,99,900" the 99 is too short, and
    // the result is 500, 800 and 1100, not a mix with the two good numbers. 100 is still accepted.
    // Blanks around a number and a leading plus are allowed, while "9e2" is refused as no whole
    // number.
    const Case cases[] = {
        {"500,800,1100", 500, 800, 1100, true},
        {"300,600,900", 300, 600, 900, true},
        {" 107 , 108 ,+109 ", 107, 108, 109, true},
        {"100,100,100", 100, 100, 100, true},
        // So short a slice that a level would hardly move, or never end at 1.
        {"1,1,1", 500, 800, 1100, false},
        {"300,99,900", 500, 800, 1100, false},
        {"300,600", 500, 800, 1100, false},
        {"300,600,900,1200", 500, 800, 1100, false},
        {"a,b,c", 500, 800, 1100, false},
        {"300,x,900", 500, 800, 1100, false},
        {"300,600,9e2", 500, 800, 1100, false},
        {"300,,900", 500, 800, 1100, false},
        {"", 500, 800, 1100, false},
        {"0,600,900", 500, 800, 1100, false},
        {"300,-600,900", 500, 800, 1100, false},
    };
    DefineGame(NumberedClients(1));
    Salon s = BuildSalon(*world);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.remote + "\"");
        // Start from other values, so a fallback that leaves them alone is caught.
        s.manager->ToolLoop1 = s.manager->ToolLoop2 = s.manager->ToolLoop3 = 1;
        // Drops the warning of the row before, which would otherwise count for this one.
        log.Clear();
        FirebaseRemoteParameters::Tool_Loop_Controls = c.remote;
        s.manager->SetToolLoop();
        EXPECT_EQ(s.manager->ToolLoop1, c.loop1);
        EXPECT_EQ(s.manager->ToolLoop2, c.loop2);
        EXPECT_EQ(s.manager->ToolLoop3, c.loop3);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "Tool_Loop_Controls"), !c.usable);
    }
}

TEST_F(GameManagerTest, TrimmerSizesStartFromTheRemoteLengthsEachTime) {
    DefineGame(NumberedClients(1));
    StoreRecord(true, 0);
    Salon s = BuildSalon(*world);
    auto* listener = world->CreateGameObject("Hair")->AddComponent<SweepListener>();
    GameObject* hiddenHair = world->CreateGameObject("Hidden hair");
    auto* hidden = hiddenHair->AddComponent<SweepListener>();
    hiddenHair->SetActive(false);
    AdvanceSeconds(1.1);
    ASSERT_TRUE(s.manager->currentClient);

    struct Step {
        int32_t size;
        int32_t loop1, loop2, loop3;
        const char* line;
    };
    // Size 0 takes a fifth off each length and size 1 a tenth; the other sizes tried, -1, 2 and 7,
    // leave them whole, so 500 becomes 400, 450 or 500. Size 1 stands twice in a row to show that
    // the reduction starts from the remote lengths again: applied to the already shortened 450 it
    // would give 405.
    const Step steps[] = {
        {0, 400, 640, 880, "1.400,2.640,3.880"},   {2, 500, 800, 1100, "1.500,2.800,3.1100"},
        {1, 450, 720, 990, "1.450,2.720,3.990"},   {1, 450, 720, 990, "1.450,2.720,3.990"},
        {0, 400, 640, 880, "1.400,2.640,3.880"},   {-1, 500, 800, 1100, "1.500,2.800,3.1100"},
        {7, 500, 800, 1100, "1.500,2.800,3.1100"},
    };
    std::vector<int32_t> expectedSeen;
    for (const Step& step : steps) {
        SCOPED_TRACE("size " + std::to_string(step.size));
        log.Clear();
        s.manager->SetLoopCount(step.size);
        EXPECT_EQ(s.manager->ToolLoop1, step.loop1);
        EXPECT_EQ(s.manager->ToolLoop2, step.loop2);
        EXPECT_EQ(s.manager->ToolLoop3, step.loop3);
        // The log line writes each length behind its number and a dot, so "1.400" means that loop
        // 1 is 400 and is no decimal fraction.
        EXPECT_EQ(InfoLines().back(), step.line);
        // One entry is expected for each call, including the repeated size, so the listeners are
        // asked even when the length hasn't changed.
        expectedSeen.push_back(step.loop1);
    }
    EXPECT_EQ(listener->seen, expectedSeen) << "every size change reaches the haircut after the new lengths";
    EXPECT_TRUE(hidden->seen.empty()) << "hair on an inactive object is not asked";

    // Truncation toward zero in single precision, from whatever the remote lengths are.
    FirebaseRemoteParameters::Tool_Loop_Controls = "1001,2999,107";
    // The figures show that the part taken off is truncated, not the result. A fifth of 1001 is
    // 200.2, cut to 200, which leaves 801; truncating 800.8 would give 800. In the same way 2999
    // loses 599 and 107 loses 21.
    s.manager->SetLoopCount(0);
    EXPECT_EQ(InfoLines().back(), "1.801,2.2400,3.86");
    // The remote lengths are the base again, not the 801, 2400 and 86 just stored: a tenth of each
    // is cut to 100, 299 and 10, which leaves 901, 2700 and 97.
    s.manager->SetLoopCount(1);
    EXPECT_EQ(InfoLines().back(), "1.901,2.2700,3.97");
}

// ---- framing of the render cameras ----

TEST_F(GameManagerTest, RenderCamerasAreFramedByTheClientKindOrItsOwnFraming) {
    struct Case {
        ClientKind client;
        float afterY, beforeY, currentY, size;
        bool framingShown;
        float framingScale;
    };
    // The clients are played in this order on the same cameras, so each row also has to undo the
    // one before. The row with its own framing hides the framing object and gives all three
    // cameras one height, and the next row must show the object again. That client is a kid with a
    // face cut, yet its own numbers win over those of its kind.
    const Case cases[] = {
        {{"Body boy", Gender::Boy, CutType::Body}, -0.05f, -0.6f, -0.6f, 0.3f, true, 0.27f},
        {{"Face boy", Gender::Boy, CutType::Face}, -0.05f, -0.24f, -0.24f, 0.18f, true, 0.13f},
        {{"Own framing", Gender::Kid, CutType::Face, Framing{0.45f, 1.25f}},
         1.25f,
         1.25f,
         1.25f,
         0.45f,
         false,
         0.13f},
        {{"Face girl", Gender::Girl, CutType::Face}, -0.05f, -0.24f, -0.24f, 0.18f, true, 0.13f},
        {{"Face kid", Gender::Kid, CutType::Face}, -0.3f, -0.7f, -0.7f, 0.18f, true, 0.13f},
        {{"Body kid", Gender::Kid, CutType::Body}, -0.05f, -0.6f, -0.6f, 0.3f, true, 0.27f},
    };
    std::vector<ClientKind> clients;
    for (const Case& c : cases) clients.push_back(c.client);
    DefineGame(clients);
    Salon s = BuildSalon(*world);
    Tick();
    s.manager->HomeCam();

    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.client.name);
        // Sets the index directly and loads at once, which avoids both the delayed first load and
        // the stepping from level to level.
        s.manager->Data->MyData.Client = static_cast<int32_t>(k);
        s.manager->NewClient();
        Tick();
        const std::vector<Client*> live = LiveClients(*world);
        ASSERT_EQ(live.size(), 1u) << "the previous client is gone";
        EXPECT_EQ(live[0]->gameObject()->name, c.client.name);
        EXPECT_TRUE(s.mainCam->gameObject()->activeSelf());

        EXPECT_NEAR(s.after->transform()->localPosition().y, c.afterY, 1e-6f);
        EXPECT_NEAR(s.before->transform()->localPosition().y, c.beforeY, 1e-6f);
        EXPECT_NEAR(s.current->transform()->localPosition().y, c.currentY, 1e-6f);
        for (const Handle<Camera>& cam : {s.after, s.before, s.current})
            EXPECT_NEAR(cam->orthographicSize(), c.size, 1e-6f);
        EXPECT_EQ(s.framing->activeSelf(), c.framingShown);
        // The scale is compared only while the object is shown, so the scale given in the row with
        // its own framing is never tested.
        if (c.framingShown) {
            EXPECT_NEAR(s.framing->transform()->localScale().x, c.framingScale, 1e-6f);
        }
        // Only the height moves.
        EXPECT_EQ(s.after->transform()->localPosition().x, 0.4f);
        // Compared exactly and without a tolerance, because a value that nobody writes must come
        // back unchanged.
        EXPECT_EQ(s.before->transform()->localPosition().z, -2.5f);
        EXPECT_EQ(s.current->transform()->localPosition().x, 1.2f);
    }
}

// ---- tools ----

TEST_F(GameManagerTest, LoadToolMakesTheToolsOfTheCurrentTask) {
    const snip::Prefab trimmer = ToolPrefab("Trimmer", TaskType::HairCut);
    const snip::Prefab spray = ToolPrefab("Spray", TaskType::HairColor);
    const snip::Prefab empty = ToolPrefab("No tool", TaskType::Shampoo, false);
    ClientKind surprise{"Surprise"};
    surprise.surprise = true;
    surprise.surpriseTools = {trimmer, spray};
    surprise.tasks = {TaskType::HairCut};
    ClientKind spa{"Spa"};
    spa.tasks = {TaskType::Spa};
    ClientKind plain{"Plain"};
    plain.tasks = {TaskType::HairCut, TaskType::HairColor, TaskType::Shampoo};
    plain.taskTools = {trimmer, spray, empty};
    // The position in this list is the level index used below: 0 is the surprise client, 1 the spa
    // client and 2 the plain one with three tasks.
    DefineGame({surprise, spa, plain});
    StoreRecord(true, 0);
    Salon s = BuildSalon(*world);
    AdvanceSeconds(1.1);

    GameManager& m = *s.manager;
    // A surprise level gets both of its tools at once in tool1 and tool2, with the second one
    // inactive. The task list plays no part here: it holds a single task without a tool.
    m.LoadTool();
    ASSERT_TRUE(m.tool1 && m.tool2);
    EXPECT_EQ(m.tool1->gameObject()->name, "Trimmer");
    EXPECT_TRUE(m.tool1->gameObject()->activeSelf());
    EXPECT_EQ(m.tool2->gameObject()->name, "Spray");
    EXPECT_FALSE(m.tool2->gameObject()->activeSelf());
    EXPECT_FALSE(m.CurrentTool) << "a surprise level has no CurrentTool";

    m.Data->MyData.Client = 1;
    m.NewClient();
    m.LoadTool();
    // The spa task switches on the spa controller in the scene and makes no tool, so CurrentTool
    // stays empty.
    EXPECT_TRUE(s.spa->activeSelf());
    EXPECT_FALSE(m.CurrentTool);

    m.Data->MyData.Client = 2;
    m.NewClient();
    Handle<Client> client = m.currentClient;
    for (int task = 0; task < 2; ++task) {
        client->currentTask = task;
        m.LoadTool();
        ASSERT_TRUE(m.CurrentTool);
        // Ties the tool to the client's task list and not to the previous tool: task 0 must bring
        // the hair cut tool and task 1 the hair colour tool.
        EXPECT_EQ(m.CurrentTool->taskType, client->Task[static_cast<size_t>(task)].taskType);
        world->Destroy(m.CurrentTool->gameObject());  // as the gameplay screen does between tasks
        Tick();
    }

    // A template without a Tool, or a task past the list: nothing is left behind.
    client->currentTask = 2;
    m.LoadTool();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Task tool template 'No tool' has no Tool component"));
    // The client has tasks 0 to 2, so this index is one past the end of its list.
    client->currentTask = 3;
    m.LoadTool();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no task 3"));
    // Destroyed objects go during a frame, so the object made from the template without a Tool can
    // be looked for only after this tick.
    Tick();
    EXPECT_FALSE(m.CurrentTool);
    EXPECT_EQ(world->Find("No tool"), nullptr);
}

TEST_F(GameManagerTest, ClientTemplateWithoutAClientIsRemoved) {
    ClientKind broken{"Broken"};
    broken.withClient = false;
    DefineGame({broken});
    StoreRecord(true, 0);
    Salon s = BuildSalon(*world);
    AdvanceSeconds(1.1);
    EXPECT_FALSE(s.manager->currentClient);
    EXPECT_EQ(world->Find("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Client template 'Broken' has no Client component"));
    // Both calls run with no current client. The first must log a warning and return, and the
    // second must come back without touching one.
    s.manager->LoadTool();
    s.manager->SetLoopCount(0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LoadTool: there is no current client"));
}

// ---- chairs and cameras ----

TEST_F(GameManagerTest, ChairFollowsTheChairRecordAndBodyClientsHaveNone) {
    ClientKind body{"Body", Gender::Boy, CutType::Body};
    DefineGame({{"Face"}, body});
    StoreRecord(true, 0);
    snip::PlayerPrefs::SetString("ChairDecor", R"({"Level":1})");
    Salon s = BuildSalon(*world);
    auto chair = std::make_shared<DecorData>();
    chair->SAVE_KEY = "ChairDecor";
    s.manager->ChairDData = chair;
    AdvanceSeconds(1.1);

    struct Case {
        int32_t client;
        int32_t level;
        bool newShown, oldShown;  // SetChair
        bool decorNew, decorOld;  // SetDecorChair
    };
    // SetChair looks at the client as well as the record: the body client at index 1 gets no chair
    // at either level. SetDecorChair goes by the level alone, so it shows one even for that
    // client.
    const Case cases[] = {
        {0, 0, false, true, false, true},
        {0, 1, true, false, true, false},
        {1, 1, false, false, true, false},
        {1, 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("client " + std::to_string(c.client) + ", chair level " + std::to_string(c.level));
        s.manager->Data->MyData.Client = c.client;
        s.manager->NewClient();
        // Changes the level in memory only; the stored text still says 1, which matters for the
        // check after the loop.
        chair->MyData.Level = c.level;
        s.manager->SetChair();
        // These have to be checked before SetDecorChair, which switches the same two objects.
        EXPECT_EQ(s.newChair->activeSelf(), c.newShown);
        EXPECT_EQ(s.oldChair->activeSelf(), c.oldShown);
        s.manager->SetDecorChair();
        EXPECT_EQ(s.newChair->activeSelf(), c.decorNew);
        EXPECT_EQ(s.oldChair->activeSelf(), c.decorOld);
    }

    // The chair record is read from the store like every record.
    chair->LoadData();
    // The last row left the level at 0, so a 1 can only have come from the stored text.
    EXPECT_EQ(chair->MyData.Level, 1);
    s.manager->ChairDData = nullptr;
    // The record removed just before stood at level 1 and would have shown the new chair. The old
    // chair therefore proves that the missing record was noticed.
    s.manager->SetDecorChair();
    EXPECT_TRUE(s.oldChair->activeSelf()) << "no chair record: the old chair";

    s.manager->Decor();
    EXPECT_TRUE(s.dCam->gameObject()->activeSelf());
    EXPECT_FALSE(s.mainCam->gameObject()->activeSelf());
    s.manager->BackDecor();
    EXPECT_FALSE(s.dCam->gameObject()->activeSelf());
    EXPECT_TRUE(s.mainCam->gameObject()->activeSelf());
}

// ---- small components ----

TEST_F(GameManagerTest, RotatorTurnsByItsAmountEveryFrameAboutTheChosenSpace) {
    struct Case {
        const char* what;
        int32_t spacePivot;
        bool worldPivote;
        snip::Space expectedSpace;
        float dt;
    };
    // The first two rows differ only in frame length and expect the same turn, since the amount is
    // per frame and not per second. A spacePivot of 1 means the object's own space and 0 the
    // world's, unless worldPivote is set, which overrides it.
    const Case cases[] = {
        {"own space", 1, false, snip::Space::Self, 1.0f / 60.0f},
        {"own space, slow frames", 1, false, snip::Space::Self, 0.1f},
        {"world space", 0, false, snip::Space::World, 1.0f / 60.0f},
        {"worldPivote forces world space", 1, true, snip::Space::World, 1.0f / 60.0f},
    };
    const Vector3 perFrame{0.5f, 2.0f, 1.0f};
    const float multiplier = 1.5f;
    const int frames = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = world->CreateGameObject(c.what);
        g->transform()->SetLocalEulerAngles({70, 0, 0});  // tilted, so the two spaces differ
        auto* r = g->AddComponent<Rotator>();
        r->xForceDirection = perFrame.x;
        r->yForceDirection = perFrame.y;
        r->zForceDirection = perFrame.z;
        r->speedMultiplier = multiplier;
        r->spacePivot = c.spacePivot;
        r->worldPivote = c.worldPivote;
        world->StepFrames(frames, c.dt);

        // Own space turns after the present rotation, world space before it.
        const snip::Quaternion step = snip::math::Euler(perFrame * multiplier);
        snip::Quaternion expected = snip::math::Euler(70, 0, 0);
        // The steps are multiplied one by one as the component would do it. Turning once by ten
        // times the angles would give another rotation, because turns about several axes don't
        // simply add up.
        for (int k = 0; k < frames; ++k)
            expected = c.expectedSpace == snip::Space::Self ? expected * step : step * expected;
        EXPECT_LT(snip::math::Angle(g->transform()->rotation(), expected), 0.01f);
        world->DestroyImmediate(g);
    }
}

// No frame is stepped between adding the component and unloading the scene, so the object has to
// be moved as the component is created. The child carries no such component and is kept because it
// hangs below its parent, while the unrelated object goes with the scene.
TEST_F(GameManagerTest, DontDestroyObjOnLoadKeepsItsObjectAcrossSceneChanges) {
    snip::Scene& scene = world->CreateScene("Splash", 1);
    world->SetActiveScene(scene);
    GameObject* keeper = world->CreateGameObject("Keeper");
    keeper->AddComponent<DontDestroyObjOnLoad>();
    Handle<GameObject> child = world->CreateGameObject("Child", keeper->transform());
    Handle<GameObject> other = world->CreateGameObject("Other");
    world->UnloadScene(scene);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->scene(), &world->PersistentScene());
    EXPECT_FALSE(other);
}

}  // namespace
}  // namespace snipwell::test
