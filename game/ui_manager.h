#pragma once
// The hub of the game scene's user interface: it holds every screen, loads the progress record as
// the scene is created, shows the balance, turns the progress the tools report into the two mood
// bars and emoji, takes the verdict of a finished level, shows the client's speech bubble and
// carries out the rewarded skip. One per game scene, reached through Instance.
//
// The level's moments live in the task sequence on the same object: SetProgress draws the bars and
// hands the good share to TaskSequence::SetProgress, which decides the Next and the auto-complete
// moments once per task and calls back here (ILevelScreens) for what is shown at each. So the
// per-task flags IsConfetti75, IsConfetti100 and IsSkip are the task sequence's, not this class's.
//
// The screens it holds are called directly through its handles; the salon rating, not part of
// the scene yet, is found on the world's services (ISalonRating) and skipped while none is
// installed.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/ui/sprite.h"
#include "game/game_data.h"
#include "game/level_screens.h"
#include "idle/idle_currency.h"

namespace snip {
class Canvas;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace snip

namespace snipwell {

class ApronUnlockScreen;
class DecorScreen;
class GameCompleteScreen;
class GameoverScreen;
class GameplayScreen;
class MainScreen;
class OnBoardScreen;
class PopupScreen;
class ReviewScreen;
class SalonRatingScreen;
class SettingScreen;
class StarRatingScreen;
class SurpriseScreen;
class ToolUnlockScreen;
class ToolsScreen;

class UIManager : public snip::Behaviour, public ILevelScreens {
  public:
    UIManager() = default;
    ~UIManager() override;

    /// The live manager: set when one is created while none is live; null once it is destroyed.
    static inline snip::Handle<UIManager> Instance;
    /// The game's data asset; the build's GameData when the scene leaves it unset.
    std::shared_ptr<GameData> Data;
    /// The screens of the game scene.
    snip::Handle<MainScreen> mainScreen;
    snip::Handle<GameplayScreen> gameplayScreen;
    snip::Handle<GameoverScreen> gameoverScreen;
    snip::Handle<GameCompleteScreen> gameCompleteScreen;
    snip::Handle<ToolUnlockScreen> toolUnlockScreen;
    snip::Handle<SettingScreen> settingScreen;
    snip::Handle<DecorScreen> decorScreen;
    snip::Handle<ReviewScreen> reviewScreen;
    snip::Handle<snipwell::OnBoardScreen> OnBoardScreen;
    snip::Handle<ToolsScreen> toolsScreen;
    snip::Handle<PopupScreen> popupScreen;
    snip::Handle<SurpriseScreen> surpriseScreen;
    snip::Handle<SalonRatingScreen> salonRatingScreen;
    snip::Handle<StarRatingScreen> starRatingScreen;
    snip::Handle<ApronUnlockScreen> apronUnlockScreen;
    /// The notice that no video is available; slides in from above.
    snip::Handle<snip::RectTransform> NoAdPopup;
    /// The balance label; its parent object is the money panel.
    snip::Handle<snip::Text> tMoney;
    /// The coin icon that pulses when a task completes itself.
    snip::Handle<snip::Transform> MoneyIcon100;
    /// The last good (>= 0) and bad (<= 0) progress of the current task.
    float GoodProgress = 0.0f;
    float BadProgress = 0.0f;
    /// The percentages at which an emoji may still show; an entry goes once it has shown.
    std::vector<int32_t> PositivePerList;
    std::vector<int32_t> NagativePerList;
    /// Plays while the good progress grows.
    snip::Handle<snip::ParticleSystem> HappyPS;
    /// The two full-screen gameplay backdrops faded in at the chair.
    snip::Handle<snip::Image> GPFadeImage;
    snip::Handle<snip::Image> GPFadeImage1;
    /// The client's two speech bubbles (each with a horizontal layout) and their texts.
    snip::Handle<snip::GameObject> SucessSpeechBubble;
    snip::Handle<snip::GameObject> FailSpeechBubble;
    snip::Handle<snip::Text> tSucess;
    snip::Handle<snip::Text> tFail;
    /// Backdrop colours of the main camera at the chair.
    std::vector<snip::Color> BackColors;
    /// The previous bad and good progress.
    float lastProg = 0.0f;
    float lastHProg = 0.0f;
    /// The shampoo bar (its parent is the bar's panel) and the shampoo task's own Next button.
    snip::Handle<snip::Image> ShampooBarProgress;
    snip::Handle<snip::GameObject> ShampooNextBtn;
    /// Small and big confetti.
    snip::Handle<snip::ParticleSystem> ConfettiPS;
    snip::Handle<snip::ParticleSystem> ConfettiPS100;
    /// The surprise counter: surprise levels whose speech bubble has shown since the last reset.
    int32_t GCount = 0;
    /// The work-area hint was shown in this task.
    bool IsHATutShown = false;
    /// The wrong-move effect is running.
    bool IsEffectRunning = false;
    /// Read by the wrong-move effect, without effect.
    std::shared_ptr<snip::Material> wall;
    /// The red frame of the wrong-move effect.
    snip::Handle<snip::GameObject> OutlineRed;

    /// The canvas of the balance, the speech bubbles, tap to continue and the no-ad notice. It is
    /// enabled by the first of them to show, so the salon shows no overlay before there is one.
    snip::Handle<snip::Canvas> overlay;

    // ---- lifecycle ----
    /// Takes Instance, loads the progress record, shows the balance.
    void Awake() override;

    /// Enables the overlay canvas (ShowOverlay is called by everything shown on it).
    void ShowOverlay();

    // ---- money ----
    /// Adds `Money` (negative amounts as they are) to the balance and shows it; does not save.
    void UpdateMoney(int32_t Money);
    void UpdateMoney(const IdleCurrency& Money);

    // ---- progress ----
    /// A tool's report: above 0 the good share 0..1, at or below 0 a bad share of size -progress.
    void SetProgress(float progress);
    /// The per-task progress state back to a new task (Next and the level-end screen do it).
    void ResetTaskState();

    // ---- ILevelScreens: verdict, bubbles, moments ----
    void ShowTaskPopup(const std::string& task) override;
    std::vector<snip::Color> GetBackColors() const override;
    void FadeGameplayImages(float alpha, float seconds) override;
    /// On a surprise level GCount < 3, else the bad bar at most the remote fail percentage.
    bool IsSucess() override;
    void ShowSpeechBubble() override;
    void HideSpeechBubbles() override;
    void WaxDone() override;
    void PimpleDone() override;
    void ShowPimpleTutorial() override;
    void ShowMatchStyle() override;
    void StartGame() override;
    void ShowGameCompleteScreen() override;
    void SetSqueezeHintShown(bool shown) override;
    void SetNextShown(bool shown) override;
    void BtnNext() override;
    void OnNextBtnProgress(TaskType task) override;
    void OnAutoCompletePer(TaskType task) override;
    void OnSkipLevel(TaskType task) override;
    void OnLevelFinished() override;

    // ---- tasks ----
    /// 2 s after PimpleDone: the task's progress becomes 1.
    void IPimpleDone();
    /// The shampoo's end: progress 0, the good bar empty, the gameplay screen's Next.
    void ShampooFinish();
    void ShowShampooBar();
    void ShowShampooAddTut();
    /// Shows the rub hint and hides it 3 s later.
    void ShowRubHandTut();
    void HideTut();
    /// Once per task: the hints hide 3 s later.
    void ShowHighlightAreaTutForCut();
    /// The rewarded skip is granted: the level ends 2 s later. False when the level is no longer
    /// being worked on (the skip is not carried out).
    bool SkipLevel();
    /// The gameplay screen's Next.
    void AutoNext();

    // ---- small screens ----
    /// Slides the no-ad notice in, and out again 2 s later.
    void ShowNoAdPopup();
    /// Camera shake, warning haptic and a blinking red frame; ignored while it runs.
    void ShowWrongEffect();
    void GameFail();
    void GameComplete();
    /// The surprise counter starts again once it is above 2.
    void NextClient();

    /// Clears Instance (test fixtures).
    static void ResetStatics();

  private:
    /// Shows the emoji for `percent` (positive or negative) unless one is showing.
    void ShowEmoji(bool IsPositive, int32_t percent);
    snip::Routine IeEmoji(bool girls, snip::Sprite sprite);
    snip::Routine IeWrongEffect();
    void ShowMoney();
    void RefitSpeechBubbles();
    void HideNoAdPopup();
    void ClearEffect();
};

}  // namespace snipwell
