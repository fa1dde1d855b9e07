#include "grooming/pimple_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "game/level_screens.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/tool.h"

namespace snipwell {

PimpleCollider::~PimpleCollider() = default;

snip::BoxCollider* PimpleCollider::Box() const {
    return gameObject()->GetComponent<snip::BoxCollider>();
}

snip::Transform* PimpleCollider::Head() const {
    return transform()->parent();
}

PimpleCollider* PimpleCollider::On(snip::Transform& mainTool) {
    return mainTool.gameObject()->GetComponentInChildren<PimpleCollider>(true);
}

void PimpleCollider::Start() {
    snip::Transform* head = Head();
    if (!head) {
        snip::Log::Warning("PimpleCollider on '" + gameObject()->name + "' has no tool head above it");
        return;
    }
    Parent = head->parent();
    startpos = head->localPosition();
    startAngle = head->localEulerAngles();
}

void PimpleCollider::OnDisable() {
    snip::Transform* head = Head();
    if (head && lockedOn && head->parent() == lockedOn.Get()) Invoke(&PimpleCollider::DonePimple, 0.0f);
}

void PimpleCollider::OnTriggerEnter(snip::Collider& other) {
    if (!isActiveAndEnabled() || !other.CompareTag("Thread")) return;
    snip::BoxCollider* box = Box();
    // Locked on, the box is off; a contact reported in the same step is not a second pimple.
    if (box && !box->enabled()) return;
    snip::Transform* head = Head();
    Tool* t = tool.Get();
    if (!head || !t) {
        snip::Log::Warning("PimpleCollider on '" + gameObject()->name +
                           "' has no tool or head; the pimple is left");
        return;
    }
    snip::Transform* pimple = other.transform();
    // Let go by the tool's animation, the head still sits on the pimple it squeezes; taking it
    // again would freeze the tool before the squeeze could start.
    if (pimple == lockedOn.Get()) return;
    if (box) box->SetEnabled(false);
    lockedOn = pimple;
    t->IsPlucking = true;
    head->SetParent(pimple, true);
    snip::Tweens::LocalMove(head, kLockPosition, kLockSeconds);
    snip::Tweens::LocalRotate(head, kLockAngles, kLockSeconds, snip::RotateMode::Fast);
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerHeavyImpact();
    Invoke(&PimpleCollider::FitTool, kLockSeconds);
}

void PimpleCollider::FitTool() {
    if (ILevelScreens* screens = FindLevelScreens(*gameObject()->world())) screens->ShowPimpleTutorial();
    if (GameManager* manager = GameManager::Instance.Get())
        if (Client* client = manager->currentClient.Get()) client->PluckDone();
}

void PimpleCollider::Open() {
    if (Tool* t = tool.Get()) t->IsPlucking = false;
    if (snip::BoxCollider* box = Box()) box->SetEnabled(true);
}

void PimpleCollider::DonePimple() {
    snip::Transform* head = Head();
    const bool onPimple = head && lockedOn && head->parent() == lockedOn.Get();
    lockedOn = {};
    if (!head) return;
    // The lock's tweens may still run when the pimple pops at once.
    snip::Tweens::Kill(head);
    if (!Parent) {
        // The tool went while its head sat on a pimple (a skipped task): the head goes with it.
        if (onPimple) gameObject()->world()->Destroy(head->gameObject());
        return;
    }
    head->SetParent(Parent.Get(), true);
    head->SetLocalPosition(startpos);
    head->SetLocalEulerAngles(startAngle);
}

}  // namespace snipwell
