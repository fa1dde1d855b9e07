#pragma once
// The decoration view's overlay, opened by the home screen's Decorate button: the Back button
// (Continue after the swipe hint), the first-time hint that asks for the sofa and hides Back
// until the sofa was tapped, a swipe hint shown once, and the not-enough-cash message.
//
// It is the game's decorations as the home screen and the decoration camera see them: it installs
// itself on its world's services as IDecorations when created and removes itself when destroyed.
//
// Preference keys (integers, 0 when absent): "DT" the first-time hint has been shown, "ST" the
// swipe hint has been shown.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/scene/prefab.h"
#include "progression/decorations.h"

namespace snip {
class Canvas;
}  // namespace snip

namespace snipwell {

class DecorScreen : public snip::Behaviour, public IDecorations {
  public:
    snip::Handle<snip::Canvas> canvas;
    /// The swipe hint is running (taps on decorations are ignored meanwhile).
    bool IsSwipeTut = false;
    snip::Handle<snip::GameObject> SwipeTut;
    /// Not used.
    snip::Handle<snip::GameObject> ZoomTut;
    /// The first-time hint.
    snip::Handle<snip::GameObject> DT1;
    snip::Handle<snip::GameObject> BackBtnGO;
    snip::Handle<snip::GameObject> ContinueBtnGO;
    /// The not-enough-cash message; a copy floats over the overlay for a second.
    snip::Prefab NEC;

    /// Seconds the not-enough-cash message stays.
    static constexpr float kNotEnoughCashSeconds = 1.0f;

    // ---- lifecycle ----
    /// Installs itself as the world's IDecorations.
    void Awake() override;
    /// Joins the UI manager when the scene left its decoration screen unset.
    void Start() override;
    void OnDestroy() override;

    // ---- operations ----
    /// Opens the overlay: the decoration chair, the canvas, the first-time hint (once) or the
    /// swipe hint; the waiting client is hidden.
    void SetDecor();
    /// Closes the overlay (ignored while the first-time hint shows): back to the home screen,
    /// whose decorations hear that the view closed.
    void BtnBack();
    /// After the hinted sofa: the hint goes, Back comes, the swipe hint once.
    void UpdateDecor();
    /// The not-enough-cash message at (0, 300) over the overlay, for a second.
    void NotEnoughCash();
    /// Back at once when the swipe hint was shown before, else the swipe hint.
    void ShowT();

    // ---- IDecorations ----
    bool CheckDecorUpgrades(const std::vector<snip::Handle<snip::Behaviour>>& decorations) override;
    void OpenDecorScreen() override { SetDecor(); }
    bool IsFirstTutorialShown() const override;

  private:
    snip::Routine IeSwipeTut();
    void SetClientShown(bool shown);
};

}  // namespace snipwell
