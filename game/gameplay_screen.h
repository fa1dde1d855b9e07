#pragma once
// The HUD shown while a client is worked on: the target-style prompt, the start of every task
// with its hints, the rotate slider, the trimmer size picker, the Next, skip and tap-to-continue
// buttons and the mood bars. One per game scene, reached through UIManager::Instance.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/sprite.h"
#include "game/enums.h"
#include "game/game_data.h"

namespace snip {
class Canvas;
class Image;
class Slider;
class Text;
}  // namespace snip

namespace snipwell {

class Rotator;

class GameplayScreen : public snip::Behaviour {
  public:
    GameplayScreen() = default;
    ~GameplayScreen() override;

    std::shared_ptr<GameData> Data;
    /// The HUD.
    snip::Handle<snip::Canvas> canvas;
    /// The camera pivot (the game manager's MainCamParent) and its turntable rotator.
    snip::Handle<snip::Transform> BarberCam;
    snip::Handle<Rotator> BarberCamRot;
    /// Top bar with the mood bars.
    snip::Handle<snip::GameObject> TopPanel;
    /// Good and bad mood bars (filled images).
    snip::Handle<snip::Image> HappyProgressBar;
    snip::Handle<snip::Image> AngryProgressBar;
    /// The rotate slider, value -1..1.
    snip::Handle<snip::Slider> rSlider;
    /// Mood faces at the bars.
    snip::Handle<snip::Image> HappySmile;
    snip::Handle<snip::Image> AngrySmile;
    snip::Handle<snip::GameObject> NextBtnGO;
    /// Hints.
    snip::Handle<snip::GameObject> MatchStyleTut;
    snip::Handle<snip::GameObject> ShampooAddTut;
    snip::Handle<snip::GameObject> RubTut;
    snip::Handle<snip::GameObject> DragTut;
    snip::Handle<snip::GameObject> SliderHandTut;
    snip::Handle<snip::GameObject> CloserViewTut;
    snip::Handle<snip::GameObject> SwipeWaxTut;
    snip::Handle<snip::GameObject> SwipePluckTut;
    snip::Handle<snip::GameObject> SwipePimpleTut;
    snip::Handle<snip::GameObject> SpaTut;
    /// The closer-view overlay.
    snip::Handle<snip::GameObject> CloseViewGO;
    /// A touch plane active when the client cannot be rotated.
    snip::Handle<snip::GameObject> DummyPlaneCollider;
    /// The spa panel.
    snip::Handle<snip::GameObject> SpaController;
    /// The rewarded skip button.
    snip::Handle<snip::GameObject> SkipBtnGO;
    /// t95Money shows the earn multiplier x 100.
    snip::Handle<snip::Text> t75Money;
    snip::Handle<snip::Text> t95Money;
    snip::Handle<snip::Text> tDay;
    /// Emoji pop-up for boys.
    snip::Handle<snip::Transform> EmojiTrans;
    snip::Handle<snip::Image> iEmoji;
    snip::Handle<snip::Text> tEmojiText;
    snip::Sprite Positive25, Positive50, Positive75, Nagative5, Nagative15, Nagative30;
    /// An emoji is showing.
    bool IsEmojiRunning = false;
    /// Emoji pop-up for girls and kids.
    snip::Handle<snip::Transform> GEmojiTrans;
    snip::Handle<snip::Image> GiEmoji;
    snip::Handle<snip::Text> GtEmojiText;
    snip::Sprite GPositive25, GPositive50, GPositive75, GNagative5, GNagative15, GNagative30;
    /// The target-style pictures for body and face clients.
    snip::Handle<snip::GameObject> BodyRawImage;
    snip::Handle<snip::GameObject> FaceRawImage;
    /// The size list, opened by scaling its y to 1.
    snip::Handle<snip::Transform> TrimmerSizeSelection;
    std::vector<snip::Handle<snip::Image>> TrimmerSizeButtons;
    std::vector<snip::Sprite> TrimmerSizesSprites;
    snip::Handle<snip::Image> SelectedTrimmerSize;
    snip::Handle<snip::GameObject> TrimmerSizePopup;
    /// Tap-to-continue button.
    snip::Handle<snip::GameObject> TTCbtnGO;
    /// 0, 1 or 2.
    int32_t currentTrimmerSize = 2;
    /// The target-style prompt and its picture, and the corner slot where the picture rests.
    snip::Handle<snip::GameObject> MatchThisStyleGO;
    snip::Handle<snip::GameObject> AfterImageGO;
    snip::Handle<snip::Transform> AfterImageRef;

    // ---- operations ----
    void ShowMatchStyle();
    void BtnOK();
    void StartGame();
    void BtnNext();
    void OnRSliderValueChange();
    void BtnSliderUp();
    void BtnTrimmerSize();
    void BtnSelectTrimmerSize(int32_t size);
    void BtnSkipLevel();
    void btnTaptoContinue();
    void ShowGameCompleteScreen();
    void ShowWaxTutorial();
    void ShowPluckTutorial();
    void ShowPimpleTutorial();
    void DisableTut();
    void BtnCloseView();
    void BtnBackCloseView();
    void HighLightArea();
    /// The level failed: the pivot's rotator stops.
    void LevelFail();
    /// The failed level restarts from the current task: bars empty, the HUD back, tools reset.
    void OnReStartGame();

  private:
    snip::Routine IeTaskHint(int32_t levelIndex, TaskType task);
    snip::Routine IeSliderHint();
    snip::Routine IeSpaHint();
    void ShowWaxTutNow();
    void ShowPluckTutNow();
    void ShowPimpleTutNow();
    /// The rewarded skip's answer: the skip runs when the video was watched to its reward.
    void OnSkipReward(bool granted);
    void SetSliderShown(bool shown);
    void SetSliderHintShown(bool shown);

    snip::RoutineId taskHintRoutine = 0;
    snip::RoutineId sliderHintRoutine = 0;
    snip::RoutineId spaHintRoutine = 0;
    /// Where the slider hint's hand starts its sweep (taken the first time it shows).
    float handRestX = 0.0f;
    bool handRestKnown = false;
};

}  // namespace snipwell
