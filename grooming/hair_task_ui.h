#pragma once
// What the hair tasks (haircut, shampoo, hair colour) ask of the screens: the progress bar, the
// shampoo bar and its Next button, the hints, the confetti and the surprise screen's work flag.
// Each call goes to UIManager::Instance and its gameplay and surprise screens. Without a UI
// manager every call is skipped except the two that keep a level moving: good progress then goes
// straight to the task sequence, and the shampoo's finish to its Next.
//
// A HairTaskUi installed on the world's services (`world.Services().Set<HairTaskUi>(...)`) takes
// the calls instead; tests derive from this class, override the calls they watch and keep the
// screens' way for the rest.

#include <functional>

#include "engine/core/component.h"

namespace snipwell {

class HairTaskUi {
  public:
    HairTaskUi() = default;
    virtual ~HairTaskUi() = default;
    HairTaskUi(const HairTaskUi&) = delete;
    HairTaskUi& operator=(const HairTaskUi&) = delete;

    /// The one installed on the world of `caller`, else the screens' way. Valid for this call.
    static HairTaskUi& For(const snip::Component& caller);

    /// UIManager::SetProgress: p > 0 good progress 0..1, p <= 0 bad progress of size -p.
    virtual void Progress(float p);
    /// GameplayScreen::DisableTut: hides the rub and drag hints.
    virtual void HideTutorials();
    /// UIManager::ShowShampooBar: bar fill 0 and the bar's panel shown.
    virtual void ShampooBarShown();
    /// Writes the fill of UIManager::ShampooBarProgress.
    virtual void ShampooBarFill(float fill);
    /// Hides the panel of the shampoo bar (the parent of ShampooBarProgress).
    virtual void ShampooBarHidden();
    /// Shows or hides UIManager::ShampooNextBtn.
    virtual void ShampooNextShown(bool shown);
    /// Adds a click handler to UIManager::ShampooNextBtn.
    virtual void OnShampooNext(std::function<void()> handler);
    /// Plays UIManager::ConfettiPS.
    virtual void Confetti();
    /// UIManager::ShampooFinish: ends the shampoo task.
    virtual void FinishShampoo();
    /// UIManager::ShowRubHandTut: the rub hint, hidden again after 3 s.
    virtual void RubHint();
    /// Shows the gameplay screen's rotate slider.
    virtual void RotateSlider();
    /// SurpriseScreen::UpdateTimer: the player is cutting or colouring right now.
    virtual void SurpriseAction(bool action);
};

}  // namespace snipwell
