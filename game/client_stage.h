#pragma once
// The salon as the client's code moves it, shared by game/client.cpp and game/client_skin.cpp:
// the game manager's cameras, way points and tool, and tweens that skip a missing transform
// (a scene without one plays the level without that move).

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/game_manager.h"
#include "game/rotator.h"
#include "grooming/tool.h"

namespace snipwell::client_stage {

using snip::Tweens;
using snip::Vector3;

inline GameManager* Manager() {
    return GameManager::Instance.Get();
}

inline snip::Transform* Pivot() {
    GameManager* m = Manager();
    return m ? m->MainCamParent.Get() : nullptr;
}

inline snip::Transform* MainCamTransform() {
    GameManager* m = Manager();
    return m ? m->MainCam.Get() : nullptr;
}

inline snip::Camera* MainCamera() {
    snip::Transform* t = MainCamTransform();
    return t ? t->gameObject()->GetComponent<snip::Camera>() : nullptr;
}

inline snip::Camera* ToolCamera() {
    GameManager* m = Manager();
    return m ? m->ToolCam.Get() : nullptr;
}

inline Rotator* PivotRotator() {
    snip::Transform* pivot = Pivot();
    return pivot ? pivot->gameObject()->GetComponent<Rotator>() : nullptr;
}

/// Way point `k` of the game manager, or null with a warning when the scene lacks it.
inline snip::Transform* Point(size_t k) {
    GameManager* m = Manager();
    snip::Transform* p = m && k < m->ShopPoints.size() ? m->ShopPoints[k].Get() : nullptr;
    if (!p)
        snip::Log::Warning("The salon has no way point " + std::to_string(k) + "; the move to it is skipped");
    return p;
}

inline void HideTool() {
    GameManager* m = Manager();
    if (Tool* tool = m ? m->CurrentTool.Get() : nullptr) tool->gameObject()->SetActive(false);
}

inline void Linear(snip::Tween tween) {
    tween.SetEase(snip::Ease::Linear);
}

inline void MoveLocalY(snip::Transform* t, float y, float seconds, bool linear) {
    if (!t) return;
    snip::Tween tween = Tweens::LocalMoveY(t, y, seconds);
    if (linear) Linear(tween);
}

inline void MoveLocalZ(snip::Transform* t, float z, float seconds, bool linear) {
    if (!t) return;
    snip::Tween tween = Tweens::LocalMoveZ(t, z, seconds);
    if (linear) Linear(tween);
}

inline void MoveLocal(snip::Transform* t, const Vector3& to, float seconds, bool linear) {
    if (!t) return;
    snip::Tween tween = Tweens::LocalMove(t, to, seconds);
    if (linear) Linear(tween);
}

inline void MoveWorld(snip::Transform* t, const Vector3& to, float seconds, bool linear) {
    if (!t) return;
    snip::Tween tween = Tweens::Move(t, to, seconds);
    if (linear) Linear(tween);
}

inline void TurnWorld(snip::Transform* t, const Vector3& toEuler, float seconds, bool linear) {
    if (!t) return;
    snip::Tween tween = Tweens::Rotate(t, toEuler, seconds);
    if (linear) Linear(tween);
}

inline void TurnLocal(snip::Transform* t, const Vector3& toEuler, float seconds, bool linear) {
    if (!t) return;
    snip::Tween tween = Tweens::LocalRotate(t, toEuler, seconds);
    if (linear) Linear(tween);
}

inline void Zoom(snip::Camera* camera, float fieldOfView, float seconds) {
    if (!camera) return;
    snip::Handle<snip::Camera> h(camera);
    Tweens::Float(
        camera, [h] { return h->fieldOfView(); }, [h](float v) { h->SetFieldOfView(v); }, fieldOfView,
        seconds);
}

inline void SetAnimatorEnabled(const snip::Handle<snip::Animator>& animator, bool enabled) {
    if (snip::Animator* a = animator.Get()) a->SetEnabled(enabled);
}

/// The salon's camera as it stands away from the chair: pivot back, camera centred, normal view.
inline void FrameSalon() {
    snip::Transform* pivot = Pivot();
    MoveLocalY(pivot, 2.0f, 0.5f, true);
    MoveLocalZ(pivot, 2.5f, 0.5f, true);
    MoveLocalY(MainCamTransform(), 0.0f, 0.5f, true);
    Zoom(MainCamera(), 60.0f, 0.5f);
    TurnLocal(pivot, {0.0f, 180.0f, 0.0f}, 0.5f, false);
}

}  // namespace snipwell::client_stage
