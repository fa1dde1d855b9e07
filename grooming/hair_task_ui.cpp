/*
 * Forwards the hair tasks' requests to whatever screens exist at the moment of the call. For picks
 * the receiver: a service found through the caller, or else one shared default object. The default
 * methods look up the UI manager afresh each time and keep no pointer between calls, and they
 * check each handle before using it, so a request whose screen or widget is absent is dropped
 * without a report.
 */
#include "grooming/hair_task_ui.h"

#include <utility>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/gameplay_screen.h"
#include "game/surprise_screen.h"
#include "game/task_sequence.h"
#include "game/ui_manager.h"

namespace snipwell {
namespace {

UIManager* Ui() {
    return UIManager::Instance.Get();
}
GameplayScreen* Gameplay() {
    UIManager* ui = Ui();
    return ui ? ui->gameplayScreen.Get() : nullptr;
}

}  // namespace

HairTaskUi& HairTaskUi::For(const snip::Component& caller) {
    // Built on the first call that reaches it and shared by every caller; it has no data members,
    // so nothing carries over from one world to another.
    static HairTaskUi screens;
    HairTaskUi* installed = snip::FindService<HairTaskUi>(caller);
    return installed ? *installed : screens;
}

void HairTaskUi::Progress(float p) {
    if (UIManager* ui = Ui()) {
        ui->SetProgress(p);
    } else if (p > 0.0f) {
        // Without the HUD only good progress has somewhere to go: the task sequence's thresholds.
        if (TaskSequence* sequence = TaskSequence::Instance.Get()) sequence->SetProgress(p);
    }
}

void HairTaskUi::HideTutorials() {
    if (GameplayScreen* g = Gameplay()) g->DisableTut();
}
void HairTaskUi::ShampooBarShown() {
    if (UIManager* ui = Ui()) ui->ShowShampooBar();
}
void HairTaskUi::ShampooBarFill(float fill) {
    if (UIManager* ui = Ui())
        if (snip::Image* bar = ui->ShampooBarProgress.Get()) bar->SetFillAmount(fill);
}
void HairTaskUi::ShampooBarHidden() {
    if (UIManager* ui = Ui()) {
        if (snip::Image* bar = ui->ShampooBarProgress.Get())
            if (snip::Transform* panel = bar->transform()->parent()) panel->gameObject()->SetActive(false);
    }
}
void HairTaskUi::ShampooNextShown(bool shown) {
    if (UIManager* ui = Ui())
        if (snip::GameObject* next = ui->ShampooNextBtn.Get()) next->SetActive(shown);
}
// Handlers add up: nothing here removes one, so registering the same handler twice runs it twice
// per click. Without the button the handler is discarded, not kept for later.
void HairTaskUi::OnShampooNext(std::function<void()> handler) {
    if (UIManager* ui = Ui()) {
        if (snip::GameObject* next = ui->ShampooNextBtn.Get())
            if (auto* button = next->GetComponent<snip::Button>()) button->onClick.Add(std::move(handler));
    }
}
void HairTaskUi::Confetti() {
    if (UIManager* ui = Ui())
        if (snip::ParticleSystem* ps = ui->ConfettiPS.Get()) ps->Play();
}
void HairTaskUi::FinishShampoo() {
    if (UIManager* ui = Ui()) {
        ui->ShampooFinish();
    } else if (TaskSequence* sequence = TaskSequence::Instance.Get()) {
        // Reached only without a UI manager, so a single call never takes both routes.
        sequence->BtnNext();
    }
}
void HairTaskUi::RubHint() {
    if (UIManager* ui = Ui()) ui->ShowRubHandTut();
}
void HairTaskUi::RotateSlider() {
    if (GameplayScreen* g = Gameplay())
        if (snip::Slider* slider = g->rSlider.Get()) slider->gameObject()->SetActive(true);
}
void HairTaskUi::SurpriseAction(bool action) {
    UIManager* ui = Ui();
    // False is passed on too, so callers can report that work has stopped.
    if (SurpriseScreen* surprise = ui ? ui->surpriseScreen.Get() : nullptr) surprise->UpdateTimer(action);
}

}  // namespace snipwell
