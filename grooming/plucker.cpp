/*
 * Grabs a hair on contact and animates the tweezers closing and opening. OnTriggerEnter parents
 * the hair to the model, switches the trigger box off and sets the tool's IsPlucking, which
 * PluckSwipe needs before it pulls. Open reverses the box and the blend shape and hides the hair,
 * but leaves IsPlucking to others. Both directions run through RunPinch, which keeps a single
 * routine alive in pinch.
 */
#include "grooming/plucker.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/ui_manager.h"
#include "grooming/sound_manager.h"
#include "grooming/tool.h"

namespace snipwell {

Plucker::~Plucker() = default;

snip::BoxCollider* Plucker::Box() const {
    return gameObject()->GetComponent<snip::BoxCollider>();
}

Plucker* Plucker::On(snip::Transform& mainTool) {
    // Each variant of the tweezers carries its own; the one shown holds the hair.
    Plucker* plucker = mainTool.gameObject()->GetComponentInChildren<Plucker>();
    // The second search includes inactive variants, so callers still get a head while the tool is
    // hidden.
    return plucker ? plucker : mainTool.gameObject()->GetComponentInChildren<Plucker>(true);
}

void Plucker::Start() {
    snip::Transform* parent = transform()->parent();
    pluckerSkin = parent ? parent->gameObject()->GetComponent<snip::SkinnedMeshRenderer>() : nullptr;
    if (!pluckerSkin)
        snip::Log::Warning("Plucker on '" + gameObject()->name +
                           "' has no tweezers model on its parent; they will not close");
}

void Plucker::OnTriggerEnter(snip::Collider& other) {
    if (!isActiveAndEnabled() || !other.CompareTag("Thread")) return;
    snip::BoxCollider* box = Box();
    // Closed tweezers hold one hair: their box is off until they open (a contact reported in the
    // same step as the grab is not a second hair).
    if (box && !box->enabled()) return;
    Tool* t = tool.Get();
    // This check comes before any change, so a head without a tool leaves the hair, the box and
    // the blend shape untouched.
    if (!t) {
        snip::Log::Warning("Plucker on '" + gameObject()->name + "' has no tool; the hair is left");
        return;
    }
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayToolSound(ToolType::Plucker);
    snip::GameObject* hair = other.gameObject();
    Firsthair = hair;
    // Under the model, the hair travels with the tweezers while they are pulled.
    hair->transform()->SetParent(transform()->parent(), true);
    if (snip::Transform* first = hair->transform()->GetChild(0)) first->gameObject()->SetActive(false);
    if (box) box->SetEnabled(false);
    // This marks the hair as held: without it PluckSwipe ignores the downward swipe.
    t->IsPlucking = true;
    if (GameManager* manager = GameManager::Instance.Get())
        if (Client* client = manager->currentClient.Get()) client->PluckDone();
    RunPinch(IeSetPlucker());
    if (UIManager* ui = UIManager::Instance.Get())
        if (GameplayScreen* screen = ui->gameplayScreen.Get()) screen->ShowPluckTutorial();
}

void Plucker::Open() {
    if (snip::BoxCollider* box = Box()) box->SetEnabled(true);
    if (snip::GameObject* hair = Firsthair.Get()) hair->SetActive(false);
    RunPinch(IeOpen());
}

void Plucker::RunPinch(snip::Routine routine) {
    StopRoutine(pinch);
    // An inactive object starts no routine: pinch becomes 0 and the blend shape keeps its last
    // weight.
    pinch = gameObject()->activeInHierarchy() ? StartRoutine(std::move(routine)) : 0;
}

snip::Routine Plucker::IeSetPlucker() {
    // Weights go 20, 40, 60, 80, 100 with 0.01 s after each, so closing takes about 0.05 s. The
    // handle is read again at each step because the model may go during a wait.
    for (int step = 1; step <= 5; ++step) {
        if (snip::SkinnedMeshRenderer* skin = pluckerSkin.Get())
            skin->SetBlendShapeWeight(0, kStepWeight * static_cast<float>(step));
        co_await snip::Wait(kStepSeconds);
    }
}

snip::Routine Plucker::IeOpen() {
    // Starts one step below closed: 80, 60, 40, 20, 0. If opening interrupts a closing that has
    // reached 40, the weight first jumps to 80.
    for (int step = 4; step >= 0; --step) {
        if (snip::SkinnedMeshRenderer* skin = pluckerSkin.Get())
            skin->SetBlendShapeWeight(0, kStepWeight * static_cast<float>(step));
        co_await snip::Wait(kStepSeconds);
    }
}

}  // namespace snipwell
