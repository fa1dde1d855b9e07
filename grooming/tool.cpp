/*
 * Turns finger input into tool work. Awake binds the client, the cameras and the variant; Update
 * then sends each frame to Press, Hold, Release or an idle branch. Press schedules StartTrimmer
 * and sets IsTrimmerSelect, which lets Hold ease the tool along the surface under the finger;
 * Release cancels the schedule and returns the tool to rest. Plucking and the clip events are
 * driven from outside Update. Handles are tested before use, so an absent client, camera or effect
 * skips its own step, in several cases with a single warning.
 */
#include "grooming/tool.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/storage/player_prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/ui_manager.h"
#include "grooming/look_at.h"
#include "grooming/pimple_collider.h"
#include "grooming/plucker.h"
#include "grooming/sound_manager.h"
#include "monetisation/firebase_remote_parameters.h"

namespace snipwell {

namespace {

// Where the first enabling puts the tool, beside the rest, so it does not hide the client's face.
constexpr float kFirstOffsetX = 0.08f;
// The hit point of a press is lifted so the tool lands on the surface, not in it.
constexpr float kPressLift = 0.05f;
// Fraction of the client's field of view used while pressing: 60 degrees narrows to 48.
constexpr float kZoomFactor = 0.8f;
constexpr float kZoomInSeconds = 2.0f;
constexpr float kZoomOutSeconds = 1.0f;
// Independent of loadTime: with the default loadTime of 1.5 s the image is full after 1 s and
// stays full for another half second until StartTrimmer hides the indicator.
constexpr float kFillSeconds = 1.0f;
// Per-frame smoothing toward the finger (no time scaling, as the feel was tuned per frame).
constexpr float kFollow = 0.2f;
// Limits both rays cast in Hold; the ray in Press is cast without it.
constexpr float kRayLength = 10.0f;
constexpr float kNeckHighY = 0.07f;
constexpr float kNeckYawPerX = -20.0f;
constexpr float kRigTurnDegrees = 1.5f;
constexpr float kRigTurnSplitX = 500.0f;
// Added to the scale per held frame, not per second: 1000 frames add 0.1.
constexpr float kWaxGrowth = 0.0001f;
const snip::Vector3 kPluckStep{0.0f, -0.0025f, -0.0025f};
constexpr float kPluckOutY = -0.03f;
constexpr float kPimplePushZ = 0.05f;
const snip::Vector3 kColourHeadPressed{0.0f, -0.127f, -0.1f};
const snip::Vector3 kColourHeadResting{0.0f, -0.127f, 0.0f};
const char* const kBumpAmt = "_BumpAmt";
const char* const kPress = "Press";

}  // namespace

Tool::~Tool() = default;

// The key alone decides whether a message was already given; a different text under a used key is
// dropped. Give each separate fault its own key.
void Tool::WarnOnce(const std::string& key, const std::string& text) {
    if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
    warned.push_back(key);
    snip::Log::Warning("Tool '" + gameObject()->name + "': " + text);
}

void Tool::SetLocal(const snip::Vector3& position) { transform()->SetLocalPosition(position); }

void Tool::Awake() {
    snip::World* w = gameObject()->world();
    if (w) customer = w->FindObjectOfType<Client>();
    if (!customer) WarnOnce("client", "there is no client in the scene; the tool works on nothing");
    myTrans = transform();

    // The steps below tolerate a scene without a game manager: mainCam stays null, cam and
    // BarberCam stay unset, and Press then returns before it starts anything.
    GameManager* m = GameManager::Instance.Get();
    snip::Transform* mainCam = m ? m->MainCam.Get() : nullptr;
    if (mainCam) {
        cam = mainCam->gameObject()->GetComponent<snip::Camera>();
        BarberCam = mainCam->parent();
        // SetLocal and kRestPosition are relative to this parent, so the tool has to hang on the
        // camera before its placement makes sense.
        transform()->SetParent(mainCam, true);
    } else {
        WarnOnce("camera", "there is no game manager with a main camera; the tool stays where it was made");
    }
    if (Client* c = customer.Get()) {
        CustomerNeck = c->Neck;
        if (LookAt* look = lookAt.Get()) look->LookTrans = c->LookMeTras;
        if (ChangeParticleColor)
            if (snip::ParticleSystem* p = HairPs.Get()) p->main.startColor = c->StartColor;
    }

    // An empty key means the tool has no stored variant, and toolsOption is left untouched.
    if (!ItemKey.empty()) {
        int32_t i = snip::PlayerPrefs::GetInt(ItemKey, 0);
        if (i < 0 || i >= static_cast<int32_t>(toolsOption.size())) {
            // The stored choice comes from a tool set whose rows no longer match this tool's
            // variants: the first variant is shown rather than none.
            snip::Log::Warning("Tool '" + gameObject()->name + "': stored variant " + std::to_string(i) + " under '" +
                               ItemKey + "' is not one of its " + std::to_string(toolsOption.size()) +
                               " variants; variant 0 is shown");
            i = 0;
        }
        // Tested again because the list may be empty: a stored 0 fails the first test as 0 >= 0,
        // becomes 0 once more, and must still not index the list.
        if (i < static_cast<int32_t>(toolsOption.size())) {
            if (snip::GameObject* option = toolsOption[static_cast<size_t>(i)].Get()) {
                option->SetActive(true);
                // A variant's own animator takes over only where the template already names one; a
                // variant without an animator leaves the template's in use, so Press keeps driving
                // a valid target.
                if (toolAnim)
                    if (auto* own = option->GetComponent<snip::Animator>()) toolAnim = own;
            }
        }
    }
}

void Tool::OnEnable() {
    // Only the first enabling uses the sideways offset, x -0.08 on a surprise level and 0.08
    // otherwise; later ones go straight to the rest position.
    if (!IsOnce) {
        const Client* c = customer.Get();
        const bool surprise = c && c->IsSurpriseMeLevel;
        SetLocal({surprise ? -kFirstOffsetX : kFirstOffsetX, kRestPosition.y, kRestPosition.z});
        IsOnce = true;
    } else {
        SetLocal(kRestPosition);
    }
    transform()->SetLocalRotation(snip::math::Identity());

    if (snip::GameObject* deform = DeformGO.Get()) {
        if (auto* r = deform->GetComponentInChildren<snip::Renderer>(true)) {
            std::shared_ptr<snip::Material> mat = r->material();
            const float b = mat->GetFloat(kBumpAmt);
            mat->SetFloat(kBumpAmt, b + b * (FirebaseRemoteParameters::Deform_Multiplier / 100.0f));
        } else {
            WarnOnce("deform", "DeformGO has no renderer to strengthen");
        }
        // Hidden until a press shows it, and Press does so only when Deform_OnOff is set.
        deform->SetActive(false);
    }
}

void Tool::OnDisable() {
    if (SoundManager* s = SoundManager::Instance.Get()) s->StopToolSound();
    SetLocal(kRestPosition);
}

void Tool::Start() {
    const Client* c = customer.Get();
    // Without a client fov keeps its default of 60, which the zoom in Press and Release then works
    // from.
    if (!c) return;
    if (toolType == ToolType::HairSpray)
        if (snip::ParticleSystem* p = sprayPS.Get()) p->main.startColor = c->PaintColor;
    fov = c->CamFOV;
}

// Without a world the answer is false, so the press goes on to the physics ray instead of being
// blocked.
bool Tool::IsPointerOverUIObject() const {
    snip::World* w = gameObject()->world();
    if (!w) return false;
    const snip::Vector3 finger = snip::Input::mousePosition();
    return !w->GetSystem<snip::EventSystem>().RaycastAll({finger.x, finger.y}).empty();
}

// The four branches exclude each other, so a frame does one thing only. Release runs on every lift
// seen here, even when Press turned the touch down, so its steps must be harmless for a touch that
// started nothing.
void Tool::Update() {
    if (IsPlucking) return;
    if (snip::Input::GetMouseButtonDown(0)) {
        Press();
    } else if (snip::Input::GetMouseButton(0)) {
        // A touch that began on the UI or beside every collider never set the flag, so dragging it
        // onto the client later does not move the tool.
        if (IsTrimmerSelect) Hold();
    } else if (snip::Input::GetMouseButtonUp(0)) {
        Release();
    } else {
        IsCanCut = false;
        if (taskType == TaskType::Pimple)
            if (Client* c = customer.Get()) c->PimplePress(false);
    }
}

// Handles both cameras alike and skips an absent one. With stopRunning set, tweens already on the
// camera are killed first, so that an earlier zoom does not compete with the new one.
void Tool::ZoomTo(float to, float seconds, bool stopRunning) {
    snip::Camera* cams[2] = {cam.Get(), nullptr};
    if (GameManager* m = GameManager::Instance.Get()) cams[1] = m->ToolCam.Get();
    for (snip::Camera* c : cams) {
        if (!c) continue;
        if (stopRunning) snip::Tweens::Kill(c);
        // The tween outlives this call, so its callbacks hold a handle and test it on each use; a
        // raw pointer could dangle if the camera were destroyed midway.
        snip::Handle<snip::Camera> h(c);
        snip::Tweens::Float(
            c, [h] { return h ? h->fieldOfView() : 0.0f; },
            [h](float v) {
                if (snip::Camera* target = h.Get()) target->SetFieldOfView(v);
            },
            to, seconds)
            .SetEase(snip::Ease::Linear);
    }
}

// All refusals come before the first change of state: a press over the UI, without a camera or
// without a hit starts no zoom, sound or timer.
void Tool::Press() {
    if (IsPointerOverUIObject()) return;
    const snip::Camera* c = cam.Get();
    if (!c) return;
    const snip::Vector3 finger = snip::Input::mousePosition();
    snip::RaycastHit pressHit;
    if (!snip::Physics::Raycast(c->ScreenPointToRay(finger), pressHit)) return;
    hit = pressHit;

    // Release repeats this condition, so a tool that does not zoom in is not zoomed out either.
    if (FirebaseRemoteParameters::Camera_ZoomInOut && toolType != ToolType::HairSpray)
        ZoomTo(kZoomFactor * fov, kZoomInSeconds, true);
    transform()->SetPosition(pressHit.point + snip::Vector3(0.0f, kPressLift, 0.0f));

    if (snip::Image* fill = startProgress.Get()) {
        // Emptied and its old tween killed first, so a quick second press fills from 0 and not
        // from where the last one stopped.
        fill->SetFillAmount(0.0f);
        snip::Tweens::Kill(fill);
        snip::Handle<snip::Image> h(fill);
        snip::Tweens::Float(
            fill, [h] { return h ? h->fillAmount() : 0.0f; },
            [h](float v) {
                if (snip::Image* target = h.Get()) target->SetFillAmount(v);
            },
            1.0f, kFillSeconds)
            .SetEase(snip::Ease::Linear);
    }
    if (snip::GameObject* indicator = canvas.Get()) indicator->SetActive(true);
    // Release cancels this call by the same method pointer; the two have to name the same method
    // or a short tap would still start the tool.
    Invoke(&Tool::StartTrimmer, loadTime);

    if (SoundManager* s = SoundManager::Instance.Get()) s->PlayToolSound(toolType);
    IsTrimmerSelect = true;
    if (taskType == TaskType::HairColor)
        if (snip::Transform* head = MainTool.Get()) head->SetLocalPosition(kColourHeadPressed);
    if (snip::Animator* a = toolAnim.Get()) a->SetBool(kPress, true);
    if (FirebaseRemoteParameters::Deform_OnOff)
        if (snip::GameObject* deform = DeformGO.Get()) deform->SetActive(true);
}

// Tilts the neck by one degree per held frame, the direction chosen by the tool's height and by
// the side of the rig the camera is on. A low tool with zDiff at 0 or more matches no branch, and
// the neck keeps its pose.
void Tool::NeckFollow() {
    snip::Transform* neck = CustomerNeck.Get();
    snip::Transform* rig = BarberCam.Get();
    const snip::Camera* c = cam.Get();
    if (!neck || !rig || !c) return;
    const snip::Vector3 local = transform()->localPosition();
    zDiff = rig->position().z - c->transform()->position().z;
    const snip::Vector3 e = neck->localEulerAngles();
    const float az = e.z;
    float r = 0.0f;
    bool apply = false;
    if (local.y >= kNeckHighY && zDiff >= 0.0f) {
        r = std::clamp(az + 1.0f, 0.0f, 25.0f);
        apply = true;
    } else if (local.y >= kNeckHighY) {
        r = az - 1.0f;
        // Angles above 180 become their negative equivalent so the limit can be compared: 340
        // gives 339, then -21, which is above -25 and applied; 335 gives 334, then -26, and the
        // neck stops.
        if (r > 180.0f) r -= 360.0f;
        apply = r > -25.0f;
    } else if (zDiff < 0.0f) {
        r = az + 1.0f;
        if (r > 180.0f) r -= 360.0f;
        apply = r < 35.0f;
    }
    // The x angle follows the tool's sideways position directly, without a step limit: a local x
    // of 0.1 gives -2 degrees. The y angle is kept.
    if (apply) neck->SetLocalEulerAngles({local.x * kNeckYawPerX, e.y, r});
}

// Runs once per held frame, so its steps are per frame. The neck moves first, then the finger ray
// either places the tool or, when it hits nothing, may turn the camera rig; wax growth happens in
// both cases.
void Tool::Hold() {
    Client* client = customer.Get();
    const TaskDetails* task = client ? client->CurrentTaskDetails() : nullptr;
    if (task && task->IsNeckMovementNeed) NeckFollow();

    const snip::Camera* c = cam.Get();
    const snip::Vector3 finger = snip::Input::mousePosition();
    snip::RaycastHit fingerHit;
    // The mask is inverted: the layers in ignoreMain are left out and all others can be hit.
    if (c && snip::Physics::Raycast(c->ScreenPointToRay(finger), fingerHit, kRayLength, ~ignoreMain.value)) {
        hit = fingerHit;
        const snip::Vector3 p = fingerHit.point;
        if (taskType == TaskType::Pimple) {
            const snip::Vector3 d = p - lastPos;
            // Compares squared length, so 1e-10 means a move of 0.00001 units. A finger resting on
            // one spot does not count as pressing the pimple.
            if (client && glm::dot(d, d) >= 1e-10f) client->PimplePress(true);
            lastPos = p;
        }
        snip::Transform* own = transform();
        const snip::Vector3 goal(p.x, p.y + HeightDiff, p.z);
        // Covers a fifth of the remaining way: a gap of 1 becomes 0.8, then 0.64 on the next
        // frame.
        own->SetPosition(own->position() + (goal - own->position()) * kFollow);

        const snip::Transform* tip = raypoint.Get();
        snip::RaycastHit tipHit;
        // Cast after the easing step, from the tip along the tool's forward axis. A hit replaces
        // the eased position with the surface point, and that same point is where the client's
        // mesh is deformed.
        if (tip && snip::Physics::Raycast(tip->position(), own->forward(), tipHit, kRayLength, ~ignoreLayer.value)) {
            own->SetPosition(tipHit.point);
            if (client) client->DeformMesh(tipHit.point);
        }
    } else if (task && task->IsNeedToRotate) {
        if (snip::Transform* rig = BarberCam.Get()) {
            snip::Vector3 e = rig->localEulerAngles();
            // A screen x of exactly 500 counts as the left side and turns by +1.5 degrees; at 60
            // frames per second that makes 90 degrees a second.
            e.y += finger.x <= kRigTurnSplitX ? kRigTurnDegrees : -kRigTurnDegrees;
            rig->SetLocalEulerAngles(e);
        }
    }

    // DetectMesh's bounds are the working volume, so scaling it up widens the area the wax reaches
    // the longer the finger is held.
    if (task && task->taskType == TaskType::Wax)
        if (snip::Renderer* volume = DetectMesh.Get()) {
            snip::Transform* t = volume->transform();
            t->SetLocalScale(t->localScale() + snip::Vector3(kWaxGrowth, kWaxGrowth, kWaxGrowth));
        }
}

// IsCanCut is left alone here and falls in Update's idle branch, while the pending start is
// cancelled at once.
void Tool::Release() {
    Client* client = customer.Get();
    const TaskDetails* task = client ? client->CurrentTaskDetails() : nullptr;
    if (task && task->IsNeckMovementNeed)
        if (snip::Transform* neck = CustomerNeck.Get())
            snip::Tweens::LocalRotate(neck, {0.0f, 0.0f, 0.0f}, 1.0f).SetEase(snip::Ease::Linear);

    if (snip::GameObject* indicator = canvas.Get()) indicator->SetActive(false);
    IsTrimmerSelect = false;
    if (SoundManager* s = SoundManager::Instance.Get()) s->StopToolSound();
    CancelInvoke(&Tool::StartTrimmer);
    SetLocal(kRestPosition);

    if (taskType == TaskType::HairColor) {
        if (snip::Transform* head = MainTool.Get()) head->SetLocalPosition(kColourHeadResting);
        if (snip::ParticleSystem* p = sprayPS.Get()) p->Stop();
    }
    if (FirebaseRemoteParameters::Camera_ZoomInOut && toolType != ToolType::HairSpray)
        ZoomTo(fov, kZoomOutSeconds, false);
    if (snip::Animator* a = toolAnim.Get()) a->SetBool(kPress, false);
    if (snip::GameObject* deform = DeformGO.Get()) deform->SetActive(false);
}

// Scheduled by Press, so a hold shorter than loadTime ends in Release and never marks the task as
// started.
void Tool::StartTrimmer() {
    if (snip::GameObject* indicator = canvas.Get()) indicator->SetActive(false);
    IsCanCut = true;
    if (Client* c = customer.Get())
        if (TaskDetails* task = c->CurrentTaskDetails()) task->IsGameStart = true;
    if (taskType == TaskType::Shampoo || taskType == TaskType::HairColor)
        if (snip::ParticleSystem* p = sprayPS.Get()) p->Play();
}

// Each call lowers the tool by 0.0025 and returns until local y reaches -0.03, about 12 calls from
// y 0. Only the call that gets there counts as a pluck.
void Tool::Plucking() {
    SetLocal(transform()->localPosition() + kPluckStep);
    if (transform()->localPosition().y > kPluckOutY) return;
    // Holds the count before this pluck: 0 opens the plucker and unfreezes Update, 1 or more
    // reports full progress and switches the tool off.
    const int32_t old = pluckCount++;
    UIManager* ui = UIManager::Instance.Get();
    GameplayScreen* screen = ui ? ui->gameplayScreen.Get() : nullptr;
    if (screen && screen->SwipePluckTut) screen->SwipePluckTut->SetActive(false);
    if (old == 0) {
        IsPlucking = false;
        // The plucked hair lets go of the tweezers.
        if (snip::Transform* head = MainTool.Get()) {
            if (Plucker* plucker = Plucker::On(*head))
                plucker->Open();
            else
                WarnOnce("plucker", "the head has no Plucker; the hair stays in the tweezers");
        }
    } else {
        if (ui) ui->SetProgress(1.0f);
        else WarnOnce("progress", "there is no UI manager; the pluck task cannot complete");
        gameObject()->SetActive(false);
    }
}

void Tool::PimplePush() {
    if (SoundManager* s = SoundManager::Instance.Get()) s->PlayToolSound(ToolType::Pimple);
    snip::Transform* head = MainTool.Get();
    snip::Transform* holder = head ? head->parent() : nullptr;
    if (!holder) {
        WarnOnce("push", "the pimple tool has no MainTool with a parent to push");
        return;
    }
    holder->SetLocalPosition(holder->localPosition() + snip::Vector3(0.0f, 0.0f, kPimplePushZ));
}

// A missing head and a head without a PimpleCollider end in the same warning.
void Tool::PimpleDone() {
    snip::Transform* head = MainTool.Get();
    if (PimpleCollider* collider = head ? PimpleCollider::On(*head) : nullptr)
        collider->DonePimple();
    else
        WarnOnce("pimpledone", "the head has no PimpleCollider to finish the pimple");
}

void Tool::OpenPimpleTool() {
    snip::Transform* head = MainTool.Get();
    if (PimpleCollider* collider = head ? PimpleCollider::On(*head) : nullptr)
        collider->Open();
    else
        WarnOnce("pimpleopen", "the head has no PimpleCollider to open");
}

// Replaces the colour Start took from the client. For a hair spray it has to come after Start,
// which would otherwise overwrite it with PaintColor.
void Tool::UpdateSprayColor(const snip::Color& color) {
    if (snip::ParticleSystem* p = sprayPS.Get()) p->main.startColor = color;
}

// The strings must match the event names in the clip exactly, so renaming a method here does not
// rename its event. False tells the caller that the name was not handled.
bool Tool::OnAnimationEvent(const snip::AnimationEvent& event) {
    if (event.functionName == "PimplePush") PimplePush();
    else if (event.functionName == "PimpleDone") PimpleDone();
    else if (event.functionName == "OpenPimpleTool") OpenPimpleTool();
    else return false;
    return true;
}

}  // namespace snipwell
