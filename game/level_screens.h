#pragma once
// What the level flow asks of the game scene's screens: the home screen's task popup, the
// gameplay HUD and the UI manager. The UI manager implements this on its scene object; the client
// and the task sequence look it up at each use (the first active component implementing it) and
// skip a call when the scene has none, so a level still runs without screens. Every implementer
// is known from its construction to its destruction, so the look-up (several times a frame, at
// each progress report of a tool) tests those few instead of every object of the world.
//
// The screens own everything drawn here (buttons, hints, confetti, bars, sounds and haptics of
// their moments); the level's own state (tasks, tools, cameras, the client) stays with the client
// and the task sequence.

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/enums.h"

namespace snipwell {

class ILevelScreens {
  public:
    virtual ~ILevelScreens();

    // ---- home screen ----
    /// Shows the task popup with the client's request; the client waits at the reception.
    virtual void ShowTaskPopup(const std::string& task) = 0;

    // ---- UI manager ----
    /// The backdrop colours of the main camera at the chair; may be empty.
    virtual std::vector<snip::Color> GetBackColors() const = 0;
    /// Fades both gameplay backdrops to `alpha` (0..1) over `seconds`, linear.
    virtual void FadeGameplayImages(float alpha, float seconds) = 0;
    /// The verdict of the finished level, taken when the client shows it.
    virtual bool IsSucess() = 0;
    /// Shows the client's speech bubble for the verdict.
    virtual void ShowSpeechBubble() = 0;
    /// Hides both speech bubbles.
    virtual void HideSpeechBubbles() = 0;
    /// The wax strip is off: the swipe hint hides and the task's progress becomes 1.
    virtual void WaxDone() = 0;
    /// The last pimple has popped: the pivot turns back and the progress becomes 1 2 s later.
    virtual void PimpleDone() = 0;

    // ---- gameplay screen ----
    /// Shows the squeeze hint 1 s later.
    virtual void ShowPimpleTutorial() = 0;
    /// At the chair: shows the target style, then starts task 0 (StartGame).
    virtual void ShowMatchStyle() = 0;
    /// Starts the current task: its hints and its tool (the game manager's LoadTool).
    virtual void StartGame() = 0;
    /// Shows the tap-to-continue button after the verdict.
    virtual void ShowGameCompleteScreen() = 0;
    /// Shows or hides the squeeze hint at once.
    virtual void SetSqueezeHintShown(bool shown) = 0;
    /// Shows or hides the Next button.
    virtual void SetNextShown(bool shown) = 0;
    /// The Next button's press (its sound and haptic pulse), which ends in TaskSequence::BtnNext.
    virtual void BtnNext() = 0;

    // ---- the screens' part of the task moments ----
    /// The Next threshold, first time in the task: small confetti with its sound, the trimmer
    /// size picker hidden; for a wax task also the rotate slider hidden and the wax hint shown.
    virtual void OnNextBtnProgress(TaskType task) = 0;
    /// The auto-complete threshold, first time in the task: size picker hidden, big confetti, the
    /// success haptic, the confetti sound and the coin icon's pulse.
    virtual void OnAutoCompletePer(TaskType task) = 0;
    /// The rewarded skip is taken: good bar full, big confetti, the success haptic and the
    /// confetti sound; on a pimple task the squeeze hint hides.
    virtual void OnSkipLevel(TaskType task) = 0;
    /// The last Next of the level: the HUD closes, the rating canvas and the money panel show,
    /// and the level's experience is awarded by the verdict.
    virtual void OnLevelFinished() = 0;

  protected:
    ILevelScreens();
    ILevelScreens(const ILevelScreens&);
    ILevelScreens& operator=(const ILevelScreens&) = default;

  private:
    friend ILevelScreens* FindLevelScreens(const snip::World& world);
    /// Every implementer that exists, in no particular order.
    static std::vector<ILevelScreens*>& Live();
};

/// The first active component of `world` implementing ILevelScreens (what
/// World::FindObjectOfType<ILevelScreens> finds), or null. Valid for this call.
ILevelScreens* FindLevelScreens(const snip::World& world);

}  // namespace snipwell
