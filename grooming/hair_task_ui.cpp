#include "grooming/hair_task_ui.h"

#include <utility>

#include "game/task_sequence.h"

namespace snipwell {

void HairTaskUi::Reset() {
    SetProgress = nullptr;
    DisableTut = nullptr;
    ShowShampooBar = nullptr;
    SetShampooBarFill = nullptr;
    HideShampooBar = nullptr;
    SetShampooNextShown = nullptr;
    AddShampooNextClick = nullptr;
    PlayConfetti = nullptr;
    ShampooFinish = nullptr;
    ShowRubHandTut = nullptr;
    ShowRotateSlider = nullptr;
    SetSurpriseAction = nullptr;
}

void HairTaskUi::Progress(float p) {
    if (SetProgress) {
        SetProgress(p);
        return;
    }
    // Without the HUD only good progress has somewhere to go: the task sequence's thresholds.
    if (p > 0.0f)
        if (TaskSequence* sequence = TaskSequence::Instance.Get()) sequence->SetProgress(p);
}

void HairTaskUi::HideTutorials() {
    if (DisableTut) DisableTut();
}
void HairTaskUi::ShampooBarShown() {
    if (ShowShampooBar) ShowShampooBar();
}
void HairTaskUi::ShampooBarFill(float fill) {
    if (SetShampooBarFill) SetShampooBarFill(fill);
}
void HairTaskUi::ShampooBarHidden() {
    if (HideShampooBar) HideShampooBar();
}
void HairTaskUi::ShampooNextShown(bool shown) {
    if (SetShampooNextShown) SetShampooNextShown(shown);
}
void HairTaskUi::OnShampooNext(std::function<void()> handler) {
    if (AddShampooNextClick) AddShampooNextClick(std::move(handler));
}
void HairTaskUi::Confetti() {
    if (PlayConfetti) PlayConfetti();
}
void HairTaskUi::FinishShampoo() {
    if (ShampooFinish) {
        ShampooFinish();
        return;
    }
    if (TaskSequence* sequence = TaskSequence::Instance.Get()) sequence->BtnNext();
}
void HairTaskUi::RubHint() {
    if (ShowRubHandTut) ShowRubHandTut();
}
void HairTaskUi::RotateSlider() {
    if (ShowRotateSlider) ShowRotateSlider();
}
void HairTaskUi::SurpriseAction(bool action) {
    if (SetSurpriseAction) SetSurpriseAction(action);
}

}  // namespace snipwell
