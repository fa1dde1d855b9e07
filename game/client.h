#pragma once
// A level: the customer component on the root of a client template. The game manager makes one
// from the template of the saved level index (GameManager::LoadClient) and destroys it when the
// next one comes (GameManager::NewClient).
//
// This is the client's data, in declaration order, with its designer defaults. The arrival, the
// chair, the task sequence, the wax strip and the pimple squeeze are added by the client issue.
//
// The animator, particle-system, hair-colour and soft-body fields name their types by forward
// declaration: those components are built elsewhere, and a handle needs its type complete only
// where it is used.

#include <cstdint>
#include <memory>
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
class KidFemale;
class SkinMeshDeform;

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

    /// Asks every loop-threshold listener on an active object of the scene (the haircut) to size
    /// its sweep again from the game manager's loop lengths. Called after a trimmer size change.
    void SetTrimmerSize();
};

}  // namespace snipwell
