#pragma once
// A level: the customer component on the root of a client template. The game manager makes one
// from the template of the saved level index (GameManager::LoadClient) and destroys it when the
// next one comes (GameManager::NewClient).
//
// The client walks in and waits at the reception (arriving, waiting), goes to the chair when the
// player taps play (going to the chair), runs its tasks in order (working; the task sequence
// moves it on), stands up and shows its verdict (finishing, verdict), and walks out once the
// level-end screen has paid (leaving). It also keeps the two task mechanics that live on the
// client itself: the wax strip and the pimple squeeze.
//
// Screens are reached through ILevelScreens, the work-area blink and recolouring through an
// IClientPresentation on the client's object, the haptics and sound managers through their
// Instance, and the apron record through the world's services (IAprons); each call is skipped
// while there is nothing to reach.
//
// The animator, particle-system, hair-colour and soft-body fields name their types by forward
// declaration: a handle needs its type complete only where it is used.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "game/enums.h"
#include "game/task_details.h"

namespace snip {
class Animator;
class ParticleSystem;
}  // namespace snip

namespace snipwell {

class HairColor;
class IClientPresentation;
class ILevelScreens;
class KidFemale;
class SkinMeshDeform;

/// Where a level stands, in the order a level passes through them. The level-end payout happens
/// between Verdict and Leaving, on the level-end screen.
enum class LevelState : int32_t {
    Arriving,
    Waiting,
    GoingToChair,
    Working,
    Finishing,
    Verdict,
    Leaving,
};

/// "Arriving", "Waiting", ... for log lines.
const char* LevelStateName(LevelState state);

class Client : public snip::Behaviour {
  public:
    Client() = default;
    ~Client() override;

    /// The client's own transform, taken when it starts.
    snip::Handle<snip::Transform> myTrans;
    /// Kid clients bring an adult companion.
    Gender gender = Gender::Boy;
    /// Body clients are worked on standing, in a towel, without a chair.
    CutType cutType = CutType::Face;
    /// Played after a rewarded video; pays more, no lip-sync, no camera tilt for body work.
    bool IsSpecialClient = false;
    /// Two tools and the surprise screen; success decided by the surprise counter.
    bool IsSurpriseMeLevel = false;
    /// The two tool templates of a surprise level (entries 0 and 1).
    std::vector<snip::Prefab> SurpriseTools;
    /// The tasks in play order.
    std::vector<snipwell::TaskDetails> Task;
    /// Index into Task of the current task.
    int32_t currentTask = 0;
    /// Body, clothes, apron, jeans and body-hair animators (the last four optional).
    snip::Handle<snip::Animator> anim;
    snip::Handle<snip::Animator> cloth;
    snip::Handle<snip::Animator> Apron;
    snip::Handle<snip::Animator> Jeans;
    snip::Handle<snip::Animator> Bodyhair;
    /// The template of a kid's companion; its root carries a KidFemale.
    snip::Prefab kidFemale;
    /// Beards that follow the expressions; optional.
    snip::Handle<snip::SkinnedMeshRenderer> BeardSM;
    snip::Handle<snip::SkinnedMeshRenderer> AfterBeardSM;
    /// Read by the haircut.
    int32_t HoldCutCount = 0;
    float CuttingRatio = 0.0f;
    /// The hair colour of colour tasks, also the spray colour.
    snip::Color PaintColor;
    /// The mesh that takes PaintColor when a colour task completes itself; optional.
    snip::Handle<snip::MeshFilter> PaintMF;
    snip::Handle<snip::SkinnedMeshRenderer> PaintSMR;
    /// Body-work props; optional.
    snip::Handle<snip::SkinnedMeshRenderer> Bodyhair1;
    snip::Handle<snip::SkinnedMeshRenderer> Bodyhair2;
    snip::Handle<snip::SkinnedMeshRenderer> towel;
    /// The applied wax strip.
    snip::Handle<snip::SkinnedMeshRenderer> OutSideWaxMesh;
    /// Wax visuals: the spread wax, the blackheads under it, the area outline, the reddened skin.
    snip::Handle<snip::GameObject> WaxMesh;
    snip::Handle<snip::GameObject> BlackHeads;
    snip::Handle<snip::GameObject> Outline;
    snip::Handle<snip::GameObject> RedMesh;
    /// The red mesh's colour and material, taken when a wax task starts.
    snip::Color WaxRedColor;
    std::shared_ptr<snip::Material> WaxRedMat;
    /// Spa task: dirty hair before, styled hair after.
    snip::Handle<snip::GameObject> DirtHair;
    snip::Handle<snip::GameObject> SetHair;
    /// One pimple and its pus per entry.
    std::vector<snip::Handle<snip::SkinnedMeshRenderer>> Pimple;
    std::vector<snip::Handle<snip::SkinnedMeshRenderer>> PimplePus;
    /// Per-pimple pop effect and redness effect.
    std::vector<snip::Handle<snip::ParticleSystem>> pimplePS;
    std::vector<snip::Handle<snip::ParticleSystem>> RedPimplePS;
    /// The face: blend shapes 0 to 2 the expressions, 3 the open mouth.
    snip::Handle<snip::SkinnedMeshRenderer> faceSkin;
    /// Turned by task cameras and tools.
    snip::Handle<snip::Transform> Neck;
    /// What tools look at.
    snip::Handle<snip::Transform> LookMeTras;
    /// Main camera local x and y at the chair.
    float CamXPos = 0.0f;
    float CamYPos = 0.0f;
    /// Yaw at the chair in degrees: of the pivot for face work, of the client for body work.
    float CamYEular = 180.0f;
    /// Camera field of view at the chair, degrees.
    float CamFOV = 60.0f;
    /// Neck roll at the chair, degrees.
    float NeckAngle = 0.0f;
    /// Work-area highlight and normal colour.
    snip::Color HightLightColor;
    snip::Color StartColor;
    /// A finger is down.
    bool IsToolSelect = false;
    /// Half-period of the work-area blink, seconds.
    float BlinkTime = 0.5f;
    /// The request shown in the task popup.
    std::string TaskDetails;
    /// Progress at which the Next button shows.
    float NextBtnProgress = 0.75f;
    /// Progress at which the task completes itself.
    float AutoCompletePer = 0.98f;
    /// Soft-body meshes pushed by tools.
    std::vector<snip::Handle<SkinMeshDeform>> DeformGO;
    /// The companion instance.
    snip::Handle<KidFemale> KF;
    /// The work-area highlight is active.
    bool IsBlink = false;
    /// Wax peeling progress, 0..1.
    float waxValue = 0.0f;
    /// Pimple state: one-stage variant index, swelling, one-stage done flag, squeeze stage, current pimple.
    int32_t pimpleIndex = 0;
    float pimpleValue = 0.0f;
    bool IsPimpleDone = false;
    int32_t pBCount = 0;
    int32_t pimpleCount = 0;
    /// On a surprise level, every hair-colour component of the scene.
    std::vector<snip::Handle<HairColor>> hairColors;
    /// Lip-sync and expression state.
    bool IsLip = false;
    bool IsExpressionRunning = false;
    /// Push strength of the soft-body meshes.
    float DeformForce = 0.15f;
    /// Push alternation: a push lands on every second tool contact.
    bool IsDeform = false;

    /// The current task (entry currentTask of Task), or null when currentTask is outside Task.
    snipwell::TaskDetails* CurrentTaskDetails();
    const snipwell::TaskDetails* CurrentTaskDetails() const;
    /// Where the level stands.
    LevelState State() const { return state; }

    // ---- lifecycle ----
    /// Arrival set-up, then the arrival routine (walk in, wait at the reception).
    void Start() override;
    /// A kid's companion goes with the client, however the client leaves.
    void OnDestroy() override;

    // ---- level flow ----
    /// Triggers `animation` on the body animator and on the clothes, apron, jeans and body-hair
    /// animators that are present, each at speed 1.5.
    void ChangeAnim(const std::string& animation);
    /// The home screen's play: the chair routine. Only while waiting at the reception.
    void GoToChair();
    /// The gameplay screen's Next between tasks: shows the next task, starts it and moves the
    /// camera to its TaskCamPos entry. Only while working and before the last task.
    void NextTask();
    /// The task completed itself: its work area hides; a hair-colour task recolours.
    void AutoComplete();
    /// The last Next: the completion routine (stand up, the verdict). Only while working.
    void LevelComplete();
    /// The rewarded skip: completes every task's visuals at once; currentTask stays. Only while
    /// working.
    void SkipThisLevel();
    /// The home screen's skip: the client stands up, walks out and the next client comes. Only
    /// while waiting at the reception.
    void SkipLevel();
    /// After the payout: the client (and a kid's companion) walks out; NextClient 1 s later.
    /// Only once the verdict is shown.
    void GoToNextClient();
    /// The game manager's NewClient; a kid's companion is destroyed.
    void NextClient();
    /// Ends the work-area highlight.
    void StopBlinking();
    /// Asks every loop-threshold listener on an active object of the scene (the haircut) to size
    /// its sweep again from the game manager's loop lengths. Called after a trimmer size change.
    void SetTrimmerSize();
    /// Sets the paint colour of every hair-colour component in hairColors.
    void SetPaintColor(const snip::Color& color);
    /// A tool touches the client at world point `p`: every second call pushes each soft-body mesh
    /// of DeformGO there with DeformForce.
    void DeformMesh(const snip::Vector3& p);
    /// Hides the outline (a hair plucked, a pimple locked on).
    void PluckDone();
    /// The spa task is 75 % through: the dirty hair gives way to the styled hair.
    void SpaDone();

    // ---- wax strip ----
    /// The wax is spread: outline and wax hide, the strip and the reddened skin show.
    void WaxDone();
    /// One leftward frame of strip swipe `swipe` (1..4): a step of the strip coming off, within
    /// that swipe's limit; the fourth swipe completes the strip.
    void RemoveWaxingSwipe(int32_t swipe);
    /// The fourth swipe was released: the strip comes off at once unless it already has.
    void FinishAllWaxSwipe();
    /// A drag step of 0.03 of the strip (a variant the level flow does not use).
    void RemoveWaxByDrag();
    /// Morphs the strip's blend shapes 1 to 3 from 0 to 99 in steps of 0.1 s (unused variant).
    void RemoveWaxing();

    // ---- pimple squeeze ----
    /// One tool frame on the current pimple: true a pressed frame that moved, false a frame
    /// without a finger. Two stages of 99 pop the pimple.
    void PimplePress(bool IsPress);
    /// A pimple is done: the camera steps back, then the next pimple or the end of the task.
    void PimpleDone();
    /// Frames the next pimple (its PimpleCamPos entry) and brings the tool and hint back.
    void SetNewPimplePos();
    /// The rewarded skip on a pimple task: every pimple and its pus hide.
    void PimpleSkip();
    /// One frame of the one-stage pimple variant (unused by the level flow).
    void PimpleRemove();

    // ---- presentation: face expressions and lip-sync ----
    // They change blend-shape weights only. An expression is skipped while another runs or while
    // the current task has NoFaceExpression; it rises to 90, holds a second, falls back and rests
    // at 10. A special client does not lip-sync.
    /// Expression 0 (happy) on the face and the beards.
    void Smile();
    /// Expression 1 (sad).
    void Sad();
    /// Expression 2 (angry).
    void Angry();
    /// The mouth opens and closes at random 0.1 to 0.3 s intervals until StopLipSyncing.
    void StartLipSyncing();
    /// The mouth closes at once and stays closed.
    void StopLipSyncing();

  private:
    snip::Routine IeExpression(int32_t index);
    snip::Routine IeLipSync();
    /// Starts the expression routine for `face` unless one runs or the task forbids it.
    void PlayExpression(FaceExpression face);
    /// Writes `weight` to shape `index` of the face and of each beard present.
    void WriteExpression(int32_t index, float weight);
    snip::RoutineId lipRoutine = 0;

  private:
    snip::Routine IeArrive();
    snip::Routine IeGoToChair();
    snip::Routine IeLevelComplete();
    snip::Routine IeSkipLevel();
    snip::Routine IeMouthRelax();
    snip::Routine IeRemoveWaxing();

    /// The part of the chair routine after the camera moves: clothes off, apron and task props on.
    void Dress();
    /// Hides the red mesh and takes its material and opaque colour for the strip.
    void ReadyRedMesh();
    /// Hides a task's work area (its skinned mesh's renderer, else its plain mesh's object).
    void HideWorkArea(const snipwell::TaskDetails& task);
    /// One 0.02 step of the strip, written to the current task object's animator.
    void StepWax();
    /// The red mesh fades as the strip comes off.
    void FadeRedMesh();
    /// Writes the strip's peel value to the current task object's animator.
    void WriteWaxValue(float value);
    /// The strip is off: strip, blackheads hidden, the screens told.
    void FinishStrip();
    /// Writes `weight` to blend shape `index` of `renderer` when it has that shape.
    void SetShape(const snip::Handle<snip::SkinnedMeshRenderer>& renderer, int index, float weight,
                  const char* what);
    /// Pops pimple `index`: hides it, plays its effect, drops its pus, hides the tool.
    void PopPimple(size_t index);
    /// Acts the verdict on the companion (a kid) or the client.
    void ActVerdict(bool liked, bool byCompanion);
    /// Logs `text` once per client for the same `key` (data faults seen every frame).
    void WarnOnce(const std::string& key, const std::string& text);
    /// True when the level stands at `expected`; otherwise a warning naming `operation`.
    bool Expect(LevelState expected, const char* operation);
    ILevelScreens* Screens() const;
    IClientPresentation* Presentation() const;

    LevelState state = LevelState::Arriving;
    snip::RoutineId mouthRoutine = 0;
    std::set<std::string> warned;
};

}  // namespace snipwell
