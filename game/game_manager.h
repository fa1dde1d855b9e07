#pragma once
// The controller of the game scene's level flow, one per game scene. At its start it reads the
// loop lengths and the level order, then either runs the onboarding (first run) or loads the
// client of the saved level index one second later; it turns the level index into a client, frames
// the before, current and after render cameras, makes the tool of each task, and switches chairs
// and cameras between the salon and the decoration view. Everything reaches it through Instance.
//
// Start-up: every component of the scene is created before any starts, so the progress record is
// loaded (by the UI manager's Awake) before Start reads it. GameManager
// reads Data->MyData only from Start on.
//
// Screens are reached through handles set by the scene (the main screen's canvas, the spa
// panel's object, the finger orbit) and through the UI manager's (the onboarding screen).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/texture.h"
#include "engine/scene/prefab.h"
#include "engine/services/analytics_gameanalytics.h"
#include "game/client.h"
#include "game/game_data.h"
#include "grooming/tool.h"
#include "progression/decor_data.h"

namespace snipwell {

class ApronData;
class GameplayScreen;

class GameManager : public snip::Behaviour {
  public:
    GameManager() = default;
    ~GameManager() override;

    /// The live manager: set when a manager is created while none is live; null once it is
    /// destroyed (with its scene), so the next scene's manager takes over.
    static inline snip::Handle<GameManager> Instance;
    /// The game's data asset; the build's GameData when the scene leaves it unset.
    std::shared_ptr<GameData> Data;
    /// The apron record; the client reads its current apron material from it.
    std::shared_ptr<ApronData> apronData;
    /// The camera pivot (camera rig); carries a Rotator.
    snip::Handle<snip::Transform> MainCamParent;
    /// The main camera, a child of the pivot.
    snip::Handle<snip::Transform> MainCam;
    /// The decoration-view camera.
    snip::Handle<snip::Transform> DCam;
    /// The camera of the onboarding view.
    snip::Handle<snip::GameObject> OnBoardCam;
    /// The two barber chair variants.
    snip::Handle<snip::GameObject> OldChairBox;
    snip::Handle<snip::GameObject> NewChairBox;
    /// The two mirror variants.
    snip::Handle<snip::GameObject> OldMirror;
    snip::Handle<snip::GameObject> NewMirror;
    /// Salon interior parts hidden while a client is worked on.
    snip::Handle<snip::GameObject> NewSaloon;
    snip::Handle<snip::GameObject> OldSaloon;
    /// The barber chair's decoration record; Level above 0 means the new chair was bought.
    std::shared_ptr<DecorData> ChairDData;
    /// The camera that draws the tools; its field of view follows the main camera's.
    snip::Handle<snip::Camera> ToolCam;
    /// Re-rendered at every level load.
    snip::Handle<snip::ReflectionProbe> reflection;
    /// Way points of the salon: 2 the door, 3 the reception stop, 4 the chair, 5 the way out.
    std::vector<snip::Handle<snip::Transform>> ShopPoints;
    /// The level in play; changed only by LoadClient.
    snip::Handle<Client> currentClient;
    /// The tool of the current task; changed only by LoadTool.
    snip::Handle<Tool> CurrentTool;
    /// Raised by the gameplay screen when a failed level is restarted; tools subscribe while
    /// enabled and put their meshes back.
    static inline snip::OwnedEvent<GameplayScreen> OnRestart;
    /// The haircut's vertex sweep lengths for meshes under 3000, under 6000 and from 6000 vertices.
    int32_t ToolLoop1 = 500;
    int32_t ToolLoop2 = 800;
    int32_t ToolLoop3 = 1100;
    /// The two tools of a surprise level.
    snip::Handle<Tool> tool1;
    snip::Handle<Tool> tool2;
    /// Orthographic render cameras of the target style, the client as it came in and the client
    /// now. AfterCam has one child, the framing object of the target picture.
    snip::Handle<snip::Camera> AfterCam;
    snip::Handle<snip::Camera> BeforeCam;
    snip::Handle<snip::Camera> CurrentCam;
    /// The interstitial level count, copied from the remote value when the manager is created.
    int32_t AdCount = 0;

    // ---- screens of the scene ----
    /// The main screen's canvas: disabled while the onboarding runs, enabled when it ends.
    snip::Handle<snip::Behaviour> mainScreenCanvas;
    /// The gameplay screen's spa panel, shown instead of a tool for a spa task.
    snip::Handle<snip::GameObject> spaController;
    /// The main camera's look-at component (the finger orbit); the client disables it when it
    /// arrives and when it reaches the chair.
    snip::Handle<snip::Behaviour> mainCamLookAt;

    // ---- lifecycle ----
    /// Takes Instance when none is live, initialises GameAnalytics, copies the interstitial count.
    void Awake() override;
    /// Loop lengths, level order, then the onboarding or the client one second later.
    void Start() override;

    // ---- level flow ----
    /// Loads the level at the saved level index: repairs an entry that names no client (once),
    /// saves the record, makes the client and frames the render cameras.
    void LoadClient();
    /// Destroys the current client's object, loads the next one and shows the main camera again.
    void NewClient();
    /// Ends the onboarding: main screen shown, onboarding camera gone, the client loaded at once,
    /// IsOnBoard stored true.
    void CompleteOnBoard();
    /// Makes the tool(s) of the current task: both surprise tools (tool2 hidden), the spa panel
    /// for a spa task, or the task's tool as CurrentTool.
    void LoadTool();

    // ---- loop lengths ----
    /// Shortest remote loop length the game can play: a fifth of the designed shortest.
    static constexpr int32_t kMinToolLoop = 100;
    /// Reads ToolLoop1..3 from the remote "Tool_Loop_Controls"; 500, 800, 1100 unless it is
    /// exactly three whole numbers of at least kMinToolLoop.
    void SetToolLoop();
    /// Applies the trimmer size picked on the gameplay screen: 0 takes 20 % off each remote
    /// length, 1 takes 10 %, any other size none; then the haircut sizes its sweep again.
    void SetLoopCount(int32_t size);

    // ---- cameras and chairs ----
    /// Frames the three render cameras for the current client.
    void SetAfterBeforeCam();
    /// No chair for a body-cut client, else the chair the chair record names.
    void SetChair();
    /// The chair the chair record names (the decoration view always shows one).
    void SetDecorChair();
    /// Shows the decoration camera instead of the main one.
    void Decor();
    /// Shows the main camera instead of the decoration one.
    void BackDecor();
    /// Hides the main camera's object.
    void HomeCam();
    /// Has no effect.
    void ChangeFaceToCustom(const std::shared_ptr<snip::Texture>& faceTexture);

  private:
    /// Makes a tool from `prefab`; null, with an error, when it makes no object with a Tool.
    snip::Handle<Tool> InstantiateTool(const snip::Prefab& prefab, const char* role);
    void InitializeGameAnalytics();
};

}  // namespace snipwell
