#pragma once
// What the hair tasks (haircut, shampoo, hair colour) ask of the screens: the progress bar, the
// shampoo bar and its Next button, the hints, the confetti and the surprise screen's work flag.
// A connection set here wins (tests, the surprise screen); otherwise each call goes to
// UIManager::Instance and its gameplay screen. Without a UI manager every call is skipped except
// the two that keep a level moving: good progress then goes straight to the task sequence, and
// the shampoo's finish to its Next. The surprise screen's flag has no other way than its hook.

#include <functional>

namespace snipwell {

struct HairTaskUi {
    /// UIManager::SetProgress: p > 0 good progress 0..1, p <= 0 bad progress of size -p.
    static inline std::function<void(float)> SetProgress;
    /// GameplayScreen::DisableTut: hides the rub and drag hints.
    static inline std::function<void()> DisableTut;
    /// UIManager::ShowShampooBar: bar fill 0 and the bar's panel shown.
    static inline std::function<void()> ShowShampooBar;
    /// Writes the fill of UIManager::ShampooBarProgress.
    static inline std::function<void(float)> SetShampooBarFill;
    /// Hides the panel of the shampoo bar (the parent of ShampooBarProgress).
    static inline std::function<void()> HideShampooBar;
    /// Shows or hides UIManager::ShampooNextBtn.
    static inline std::function<void(bool)> SetShampooNextShown;
    /// Adds a click handler to UIManager::ShampooNextBtn.
    static inline std::function<void(std::function<void()>)> AddShampooNextClick;
    /// Plays UIManager::ConfettiPS.
    static inline std::function<void()> PlayConfetti;
    /// UIManager::ShampooFinish: ends the shampoo task.
    static inline std::function<void()> ShampooFinish;
    /// UIManager::ShowRubHandTut: the rub hint, hidden again after 3 s.
    static inline std::function<void()> ShowRubHandTut;
    /// Shows the gameplay screen's rotate slider.
    static inline std::function<void()> ShowRotateSlider;
    /// SurpriseScreen::IsAction: the player is cutting or colouring right now.
    static inline std::function<void(bool)> SetSurpriseAction;

    /// Every connection back to none (tests).
    static void Reset();

    // The calls the task components make; each is skipped while its connection is unset.
    static void Progress(float p);
    static void HideTutorials();
    static void ShampooBarShown();
    static void ShampooBarFill(float fill);
    static void ShampooBarHidden();
    static void ShampooNextShown(bool shown);
    static void OnShampooNext(std::function<void()> handler);
    static void Confetti();
    static void FinishShampoo();
    static void RubHint();
    static void RotateSlider();
    static void SurpriseAction(bool action);
};

}  // namespace snipwell
