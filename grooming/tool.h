#pragma once
// The base component of every grooming tool, on the root of a tool template. The game manager
// makes the tool of each task from its template (TaskDetails::tool, the client's SurpriseTools)
// and keeps it as CurrentTool, or tool1 and tool2 on a surprise level.
//
// The tool follows the finger over the client, waits loadTime with the finger held before it
// works, moves the neck and the camera rig while it is dragged, and starts and stops its sound,
// particles and skin distortion. The task components on the client's meshes read only two
// things of it: IsCanCut (working now) and the world box of DetectMesh (its working volume).
//
// The touch cycle: idle -> pressed on the client (IsTrimmerSelect, the indicator filling) ->
// working loadTime seconds later (IsCanCut) -> released (IsTrimmerSelect false; IsCanCut cleared on
// the next frame without a finger). Lifting the finger before loadTime cancels the start. While
// IsPlucking (a pluck or pimple grip) the whole cycle is frozen.
//
// The pimple tool's clip events reach PimplePush, OpenPimpleTool and PimpleDone through
// OnAnimationEvent, so its animator sits on the tool's own object.

#include <string>
#include <vector>

#include "engine/anim/animation_event_receiver.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "game/enums.h"

namespace snip {
class Animator;
class Camera;
class GameObject;
class Image;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace snip

namespace snipwell {

class Client;
class LookAt;

class Tool : public snip::Behaviour, public snip::AnimationEventReceiver {
  public:
    Tool() = default;
    ~Tool() override;

    /// The client's neck joint; set when created.
    snip::Handle<snip::Transform> CustomerNeck;
    /// The tool object's own transform; set when created.
    snip::Handle<snip::Transform> myTrans;
    /// The camera of the game manager's MainCam; set when created.
    snip::Handle<snip::Camera> cam;
    /// Layers the tool-tip ray ignores; template data.
    snip::LayerMask ignoreLayer;
    /// Layers the finger ray ignores; template data.
    snip::LayerMask ignoreMain;
    /// Start of the tool-tip ray; template data.
    snip::Handle<snip::Transform> raypoint;
    /// The camera rig (MainCam's parent); set when created.
    snip::Handle<snip::Transform> BarberCam;
    /// Its world bounds are the tool's working volume; template data.
    snip::Handle<snip::Renderer> DetectMesh;
    /// Cut-hair particles, played by the haircut; template data.
    snip::Handle<snip::ParticleSystem> HairPs;
    /// The spray or foam stream; template data.
    snip::Handle<snip::ParticleSystem> sprayPS;
    /// Skin effect of the surprise haircut; optional template data.
    snip::Handle<snip::ParticleSystem> SkinDistrotion;
    /// The hold-to-start indicator and its filling image; template data.
    snip::Handle<snip::GameObject> canvas;
    snip::Handle<snip::Image> startProgress;
    /// The tool is working; task components act only while it is true.
    bool IsCanCut = false;
    /// The finger went down on the client and is still held.
    bool IsTrimmerSelect = false;
    /// The visible tool head; carries the Plucker or PimpleCollider where the tool has one.
    snip::Handle<snip::Transform> MainTool;
    /// World z of the camera rig minus world z of the camera.
    float zDiff = 0.0f;
    /// The task this tool serves; template data.
    TaskType taskType = TaskType::HairCut;
    /// Height added to the finger's hit point; template data.
    float HeightDiff = 0.0f;
    /// Tint HairPs with the client's hair start colour; template data.
    bool ChangeParticleColor = false;
    /// The tool's animator, bool parameter "Press"; template data.
    snip::Handle<snip::Animator> toolAnim;
    /// The kind of tool; selects its sound. Template data.
    ToolType toolType = ToolType::Trimmer;
    /// The client in the scene; set when created.
    snip::Handle<Client> customer;
    /// Turns the tool toward the client; template data.
    snip::Handle<LookAt> lookAt;
    /// Visual variants; the selected one is shown. Template data.
    std::vector<snip::Handle<snip::GameObject>> toolsOption;
    /// Preference key of the selected variant index (the tool set's name + "_item").
    std::string ItemKey;
    /// The gameplay screen offers trimmer sizes for this tool; template data.
    bool IsCanChangeSize = false;
    /// Skin distortion shown while pressing; its material has the float "_BumpAmt". Optional.
    snip::Handle<snip::GameObject> DeformGO;
    /// The first enabling has happened.
    bool IsOnce = false;
    /// Seconds the finger must stay down before the tool works.
    float loadTime = 1.5f;
    /// The last ray hit.
    snip::RaycastHit hit;
    /// The last finger hit point (the pimple task).
    snip::Vector3 lastPos{0, 0, 0};
    /// Gripped by a pluck or a pimple; the tool ignores the finger entirely.
    bool IsPlucking = false;
    /// The client's camera field of view, taken on the first frame.
    float fov = 60.0f;
    /// Plucks completed with this tool.
    int32_t pluckCount = 0;

    /// The resting place relative to the camera (the tool is the camera's child).
    static inline const snip::Vector3 kRestPosition{0.0f, -0.1f, 0.5f};

    // ---- lifecycle ----
    /// Binds the client, the cameras and the variant, and attaches the tool to the main camera.
    void Awake() override;
    /// Placement (the first enabling beside the rest, by level kind) and the distortion strength.
    void OnEnable() override;
    /// Stops the tool's sound and puts the tool at rest.
    void OnDisable() override;
    /// Spray colour and the client's field of view.
    void Start() override;
    /// The finger handling.
    void Update() override;

    // ---- operations ----
    /// Run loadTime seconds after a press: the indicator hides and the tool works.
    void StartTrimmer();
    /// One frame of the finger moving down during a pluck: the tool pulls; the first pluck opens
    /// the plucker, the second completes the task.
    void Plucking();
    /// Clip events of the pimple tool.
    void PimplePush();
    void PimpleDone();
    void OpenPimpleTool();
    /// Sets the start colour of sprayPS (the surprise screen's colour pick).
    void UpdateSprayColor(const snip::Color& color);
    /// A UI raycast at the finger position hits at least one UI element.
    bool IsPointerOverUIObject() const;

    /// Runs the clip operations above by name.
    bool OnAnimationEvent(const snip::AnimationEvent& event) override;

  private:
    /// Logs `text` once per tool for `key` (data faults met every frame).
    void WarnOnce(const std::string& key, const std::string& text);
    void Press();
    void Hold();
    void Release();
    void NeckFollow();
    /// Tweens the field of view of the main and the tool camera to `to` over `seconds`.
    void ZoomTo(float to, float seconds, bool stopRunning);
    void SetLocal(const snip::Vector3& position);

    std::vector<std::string> warned;
};

}  // namespace snipwell
