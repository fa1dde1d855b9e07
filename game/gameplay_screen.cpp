/*
 * Drives the in-level HUD from the target-style prompt to the payout. ShowMatchStyle either shows
 * the prompt, whose OK button leads to StartGame, or goes to StartGame directly; StartGame then
 * sets up the slider, rotator, trimmer picker and hint routines for the client's current task.
 * Next and skip are handed on to the task sequence and the UI manager, and tap-to-continue turns
 * the happy bar into money for the level-end screen. Scene objects are reached through handles
 * that may be empty, so a step whose target is absent is skipped.
 */
#include "game/gameplay_screen.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/client.h"
#include "game/data_assets.h"
#include "game/game_complete_screen.h"
#include "game/game_manager.h"
#include "game/rotator.h"
#include "game/surprise_screen.h"
#include "game/task_sequence.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "monetisation/analytics_texts.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/firebase_remote_parameters.h"
#include "monetisation/level_analytics.h"
#include "monetisation/real_ads_manager.h"
#include "progression/salon_rating.h"

namespace snipwell {
namespace {

/// Levels (by index) below this one skip the target-style prompt.
constexpr int32_t kMatchStyleFromLevel = 6;
/// Levels (by index) below this one show the slider hint.
constexpr int32_t kSliderHintBelowLevel = 10;
/// The only level (by index) that shows the closer-view hint.
constexpr int32_t kCloserViewLevel = 1;
// Degrees added to the camera pivot's y angle by one slider event, however far the slider is from
// its centre.
constexpr float kSliderStep = 3.0f;
// Also an index into TrimmerSizesSprites, so the default picture needs a list of at least three
// sprites.
constexpr int32_t kDefaultTrimmerSize = 2;

// Looked up afresh at each call and null when there is no manager or no client. Do not hold the
// result across a step that may replace the client, such as the tool load in StartGame.
Client* CurrentClient() {
    GameManager* manager = GameManager::Instance.Get();
    return manager ? manager->currentClient.Get() : nullptr;
}

void PlayBtnSound() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
}

void LightHaptic() {
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
}

/// The money panel: the balance label's parent.
void SetMoneyPanelShown(bool shown) {
    UIManager* ui = UIManager::Instance.Get();
    snip::Text* label = ui ? ui->tMoney.Get() : nullptr;
    // The label's parent is switched, not the label, so the whole panel goes with it. A label
    // without a parent is left as it is.
    if (label && label->transform()->parent()) label->transform()->parent()->gameObject()->SetActive(shown);
}

}  // namespace

GameplayScreen::~GameplayScreen() = default;

void GameplayScreen::SetSliderShown(bool shown) {
    if (snip::Slider* slider = rSlider.Get()) slider->gameObject()->SetActive(shown);
}

// Switches the hand's parent when it has one, so what sits beside the hand shows and hides with
// it; a hand at the root is switched itself. The hand's own active flag therefore says little, and
// OnRSliderValueChange asks for activeInHierarchy instead.
void GameplayScreen::SetSliderHintShown(bool shown) {
    snip::GameObject* hand = SliderHandTut.Get();
    if (!hand) return;
    snip::Transform* parent = hand->transform()->parent();
    (parent ? parent->gameObject() : hand)->SetActive(shown);
}

// ---- the target-style prompt ----

void GameplayScreen::ShowMatchStyle() {
    // Loaded at first use when the scene left it unset. The asset has to exist, because the level
    // index is read from it below.
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
    SetMoneyPanelShown(false);
    if (ISalonRating* rating = snip::FindService<ISalonRating>(*this)) rating->SetCanvasShown(false);
    GameManager* manager = GameManager::Instance.Get();
    if (manager && manager->AfterCam) manager->AfterCam->gameObject()->SetActive(true);
    if (snip::Image* bar = HappyProgressBar.Get()) bar->SetFillAmount(0.0f);
    if (snip::Image* bar = AngryProgressBar.Get()) bar->SetFillAmount(0.0f);
    SetSliderShown(false);
    // Widened before the multiplication: a multiplier of 30,000,000 gives 3,000,000,000, which
    // does not fit in 32 bits.
    if (snip::Text* t = t95Money.Get())
        t->text = std::to_string(int64_t{FirebaseRemoteParameters::EarnMultiplier} * 100);
    snip::SetActive(NextBtnGO, false);

    const Client* client = CurrentClient();
    const bool surprise = client && client->IsSurpriseMeLevel;
    // Index 5 goes straight to StartGame and index 6 gets the prompt, unless the client is a
    // surprise one. With no prompt there is no picture to fly, so the corner slot is shown at
    // once, and StartGame is what enables the canvas.
    if (Data->MyData.Client < kMatchStyleFromLevel || surprise) {
        snip::SetActive(AfterImageRef, true);
        StartGame();
        return;
    }
    snip::SetActive(TopPanel, true);
    snip::SetActive(AfterImageRef, false);
    // Without a client this is false, so the face picture is the fallback.
    const bool body = client && client->cutType == CutType::Body;
    snip::SetActive(BodyRawImage, body);
    snip::SetActive(FaceRawImage, !body);
    snip::SetActive(MatchThisStyleGO, true);
    snip::SetActive(AfterImageGO, true);
    // Position and scale are set at each showing because BtnOK's tweens left the picture at the
    // corner slot's place and size.
    if (snip::GameObject* picture = AfterImageGO.Get()) {
        if (auto* rect = dynamic_cast<snip::RectTransform*>(picture->transform()))
            rect->SetAnchoredPosition({0.0f, -800.0f});
        picture->transform()->SetLocalScale({2.5f, 2.5f, 2.5f});
    }
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
}

void GameplayScreen::BtnOK() {
    // A second tap while the picture flies to its corner must not start the task twice.
    if (!MatchThisStyleGO || !MatchThisStyleGO->activeSelf()) {
        snip::Log::Warning("GameplayScreen::BtnOK ignored: the target-style prompt is not showing");
        return;
    }
    snip::SetActive(MatchThisStyleGO, false);
    snip::GameObject* picture = AfterImageGO.Get();
    snip::Transform* slot = AfterImageRef.Get();
    if (picture && slot) {
        // The slot is only a target here: ShowMatchStyle hid it, but its transform can still be
        // read. Move takes its world position while Scale takes its local scale, and both last one
        // second so they end together.
        snip::Tweens::Move(picture->transform(), slot->position(), 1.0f);
        snip::Tweens::Scale(picture->transform(), slot->localScale(), 1.0f);
    }
    // The task does not wait for the flight; the picture is still moving while the HUD and the
    // tool are set up.
    StartGame();
}

// ---- a task's start ----

void GameplayScreen::StartGame() {
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
    Client* client = CurrentClient();
    GameManager* manager = GameManager::Instance.Get();
    const TaskDetails* task = client ? client->CurrentTaskDetails() : nullptr;
    // Leaving here, before LevelStart, keeps a start with nothing to work on out of the analytics.
    if (!client || !manager || !task) {
        snip::Log::Warning("GameplayScreen::StartGame: there is no current task to start");
        return;
    }
    const int32_t levelIndex = Data->MyData.Client;
    LevelAnalytics::LevelStart(levelIndex);

    const bool surprise = client->IsSurpriseMeLevel;
    UIManager* ui = UIManager::Instance.Get();
    SurpriseScreen* surpriseScreen = ui ? ui->surpriseScreen.Get() : nullptr;
    if (surprise) {
        snip::SetActive(TopPanel, false);
        if (surpriseScreen) surpriseScreen->Open();
    } else {
        snip::SetActive(TopPanel, true);
        if (surpriseScreen) surpriseScreen->Close();
    }
    // The first task keeps the view as it stands. Later ones begin with the slider centred and the
    // pivot at 180 degrees, undoing the turns made during the task before.
    if (client->currentTask > 0) {
        if (snip::Slider* slider = rSlider.Get()) slider->SetValue(0.0f);
        if (snip::Transform* cam = BarberCam.Get()) cam->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }
    snip::SetActive(NextBtnGO, false);

    const TaskType type = task->taskType;
    const bool rotate = task->IsNeedToRotate;
    const bool autoRotate = task->AutoRotate;
    // A routine left from the task before would go on with its waits and hide the new task's hints
    // too early.
    if (taskHintRoutine) StopRoutine(taskHintRoutine);
    // Its first step loads the task's tool; `task` and `client` may not outlive it.
    taskHintRoutine = StartRoutine(IeTaskHint(levelIndex, type));
    // From here on the client is only tested for being there; the rest works from the type and
    // flags copied out of the task above.
    client = CurrentClient();
    if (!client) return;

    if (rotate) {
        SetSliderShown(true);
        // An earlier slider hint still in its waits is stopped first, so two routines never move
        // or hide the same hand.
        if (levelIndex < kSliderHintBelowLevel || surprise) {
            if (sliderHintRoutine) StopRoutine(sliderHintRoutine);
            sliderHintRoutine = StartRoutine(IeSliderHint());
        }
        snip::SetActive(DummyPlaneCollider, false);
    } else {
        SetSliderShown(false);
        snip::SetActive(DummyPlaneCollider, true);
    }
    // The speed is written only for a task that turns by itself. For other tasks the rotator is
    // switched off, so its old speed does not matter.
    if (Rotator* rotator = BarberCamRot.Get()) {
        if (autoRotate) rotator->speedMultiplier = 2.0f;
        rotator->SetEnabled(autoRotate);
    }
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    snip::SetActive(TrimmerSizePopup, false);
    // Must stay after the start of IeTaskHint, whose first step calls LoadTool. Read earlier, this
    // would be the previous task's tool, and the size picker would follow the wrong
    // IsCanChangeSize.
    Tool* tool = manager->CurrentTool.Get();
    if (tool && (type == TaskType::HairCut || type == TaskType::BeardCut) && tool->IsCanChangeSize) {
        // The picker shows the default size; the loop lengths keep the last size picked.
        currentTrimmerSize = kDefaultTrimmerSize;
        if (snip::Image* selected = SelectedTrimmerSize.Get();
            selected && TrimmerSizesSprites.size() > static_cast<size_t>(kDefaultTrimmerSize))
            selected->sprite = TrimmerSizesSprites[kDefaultTrimmerSize];
        snip::SetActive(TrimmerSizePopup, true);
    }
    snip::SetActive(SkipBtnGO, true);
}

// Loads the tool, shows the hint that suits the task and takes it down after 2 s. The level index
// is a parameter, so the closer-view test uses the level the task started in even if the saved
// index moves during the waits.
snip::Routine GameplayScreen::IeTaskHint(int32_t levelIndex, TaskType task) {
    // Kept ahead of the first wait because StartGame reads CurrentTool right after starting this
    // routine.
    if (GameManager* manager = GameManager::Instance.Get()) manager->LoadTool();
    if (task == TaskType::Spa) {
        // The spa hint has a routine of its own because it stays for 5 s, longer than the 2 s the
        // other hints get here.
        if (spaHintRoutine) StopRoutine(spaHintRoutine);
        spaHintRoutine = StartRoutine(IeSpaHint());
    } else if (task == TaskType::Shampoo) {
        snip::SetActive(RubTut, true);
    } else {
        GameManager* manager = GameManager::Instance.Get();
        Tool* tool = manager ? manager->CurrentTool.Get() : nullptr;
        // Decided by the loaded tool's type, not by `task`: with no tool there is no drag hint,
        // and a pimple tool has its own hint through ShowPimpleTutorial.
        if (tool && tool->taskType != TaskType::Pimple) snip::SetActive(DragTut, true);
    }
    co_await snip::Wait(2.0f);
    snip::SetActive(RubTut, false);
    snip::SetActive(DragTut, false);
    // Counted from the start of the routine, this hint appears at 7 s (2 + 5) and goes at 9 s.
    if (levelIndex == kCloserViewLevel) {
        co_await snip::Wait(5.0f);
        snip::SetActive(CloserViewTut, true);
        co_await snip::Wait(2.0f);
        snip::SetActive(CloserViewTut, false);
    }
}

snip::Routine GameplayScreen::IeSpaHint() {
    snip::SetActive(SpaTut, true);
    co_await snip::Wait(5.0f);
    snip::SetActive(SpaTut, false);
}

snip::Routine GameplayScreen::IeSliderHint() {
    co_await snip::Wait(10.0f);
    SetSliderHintShown(true);
    if (snip::GameObject* hand = SliderHandTut.Get()) {
        // Each showing sweeps from the same place; the last sweep ended at the far end.
        snip::Transform* t = hand->transform();
        // Taken once only. At a later showing the hand stands where the last sweep left it, and
        // reading x again would make that the new start.
        if (!handRestKnown) {
            handRestX = t->localPosition().x;
            handRestKnown = true;
        }
        // A sweep still running would overwrite the position set on the next line.
        snip::Tweens::Kill(t, false);
        t->SetLocalPosition({handRestX, t->localPosition().y, t->localPosition().z});
        // Three one-second legs, out, back and out again, fill the 3 s wait below and leave the
        // hand at x 390.
        snip::Tweens::LocalMoveX(t, 390.0f, 1.0f).SetLoops(3, snip::LoopType::Yoyo);
    }
    co_await snip::Wait(3.0f);
    SetSliderHintShown(false);
}

// ---- the rotate slider and the trimmer sizes ----

void GameplayScreen::OnRSliderValueChange() {
    snip::Slider* slider = rSlider.Get();
    snip::Transform* cam = BarberCam.Get();
    if (slider && cam) {
        // Only the sign of the value counts: 0.2 and 1.0 both turn a pivot at 180 degrees to 177,
        // and -0.5 turns it to 183. The turning speed thus depends on how often the slider reports
        // a change.
        const float step =
            slider->value() > 0.0f ? -kSliderStep : (slider->value() < 0.0f ? kSliderStep : 0.0f);
        // At exactly 0 the pivot stays put, so centring the slider, as BtnSliderUp and StartGame
        // do, adds no turn of its own.
        if (step != 0.0f) {
            snip::Vector3 e = cam->localEulerAngles();
            e.y += step;
            cam->SetLocalEulerAngles(e);
        }
    }
    if (snip::GameObject* hand = SliderHandTut.Get(); hand && hand->activeInHierarchy())
        SetSliderHintShown(false);
}

void GameplayScreen::BtnSliderUp() {
    // Returns the slider to its centre on release, so the next drag starts from no turn.
    if (snip::Slider* slider = rSlider.Get()) slider->SetValue(0.0f);
}

void GameplayScreen::BtnTrimmerSize() {
    PlayBtnSound();
    snip::Transform* list = TrimmerSizeSelection.Get();
    if (!list) return;
    // Works as a toggle on the current height. A list caught part way, say at 0.4, counts as open
    // and closes; only one at 0 opens.
    snip::Tweens::ScaleY(list, list->localScale().y > 0.0f ? 0.0f : 1.0f, 0.3f);
}

void GameplayScreen::BtnSelectTrimmerSize(int32_t size) {
    PlayBtnSound();
    // Sizes are positions in the button list, so three buttons allow 0 to 2. A size outside it
    // returns before the picker or the loop lengths change.
    if (size < 0 || static_cast<size_t>(size) >= TrimmerSizeButtons.size()) {
        snip::Log::Warning("GameplayScreen::BtnSelectTrimmerSize: there is no size " + std::to_string(size) +
                           " among " + std::to_string(TrimmerSizeButtons.size()) + " size buttons");
        return;
    }
    currentTrimmerSize = size;
    // All highlights go off before the chosen one goes on, which leaves at most one lit whatever
    // was picked before.
    for (const snip::Handle<snip::Image>& button : TrimmerSizeButtons)
        if (snip::Image* image = button.Get()) image->SetEnabled(false);
    if (snip::Image* chosen = TrimmerSizeButtons[static_cast<size_t>(size)].Get()) chosen->SetEnabled(true);
    // The sprite list may be shorter than the button list. The old picture then stays, but the
    // size still takes effect through SetLoopCount below.
    if (snip::Image* selected = SelectedTrimmerSize.Get();
        selected && static_cast<size_t>(size) < TrimmerSizesSprites.size())
        selected->sprite = TrimmerSizesSprites[static_cast<size_t>(size)];
    if (snip::Transform* list = TrimmerSizeSelection.Get()) snip::Tweens::ScaleY(list, 0.0f, 0.3f);
    if (GameManager* manager = GameManager::Instance.Get()) manager->SetLoopCount(size);
}

// ---- Next, skip, tap to continue ----

void GameplayScreen::BtnNext() {
    snip::SetActive(TrimmerSizePopup, false);
    // Hidden before anything else, so one showing of the button gives one press.
    snip::SetActive(NextBtnGO, false);
    PlayBtnSound();
    LightHaptic();
    TaskSequence* sequence = TaskSequence::Instance.Get();
    if (!sequence) {
        snip::Log::Warning("GameplayScreen::BtnNext: there is no task sequence");
        return;
    }
    // A press outside a task's work (a late tap) leaves the task's state alone.
    const Client* client = CurrentClient();
    // The progress is cleared before the sequence is told, since its BtnNext may already start the
    // next task. The sequence is called whether or not the client is working.
    if (client && client->State() == LevelState::Working) {
        if (UIManager* ui = UIManager::Instance.Get()) {
            ui->GoodProgress = 0.0f;
            ui->BadProgress = 0.0f;
            ui->IsHATutShown = false;
        }
    }
    sequence->BtnNext();
}

void GameplayScreen::BtnSkipLevel() {
    PlayBtnSound();
    LightHaptic();
    RealAdsManager* ads = RealAdsManager::Instance.Get();
    if (!ads) {
        snip::Log::Warning("GameplayScreen::BtnSkipLevel: there is no ad manager; the level is not skipped");
        return;
    }
    // The video may outlast this screen. The handle is then empty and the answer is dropped, where
    // a plain `this` would dangle.
    snip::Handle<GameplayScreen> self(this);
    ads->ShowRewardAd("SkipLevel", [self](bool granted) {
        if (GameplayScreen* screen = self.Get()) screen->OnSkipReward(granted);
    });
}

void GameplayScreen::OnSkipReward(bool granted) {
    if (!granted) {
        // Without the reward the level goes on and the button stays available for another try.
        snip::SetActive(SkipBtnGO, true);
        return;
    }
    UIManager* ui = UIManager::Instance.Get();
    // A level that ended while the video played is not skipped, and no skip is reported.
    if (!ui || !ui->SkipLevel()) return;
    // Reached only once the UI manager has accepted the skip; hiding the button earlier would take
    // it away from a level that goes on.
    snip::SetActive(SkipBtnGO, false);
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
    const std::string number = AnalyticsTexts::LevelNumber(Data->MyData.Client);
    FireBaseAnalyticsIntegration::RewardVideoEvent_Firebase("SkipLevel");
    FireBaseAnalyticsIntegration::SkipLevel_RV_Firebase(number);
    FacebookAnalyticsIntegration::SkipLevel_RV_Facebook(number);
}

void GameplayScreen::btnTaptoContinue() {
    PlayBtnSound();
    snip::SetActive(TTCbtnGO, false);
    const Client* client = CurrentClient();
    // A surprise client pays the full 100 percent whatever the bar shows. With a multiplier of 3,
    // a happy bar at 0.75 earns 225 and a surprise level earns 300.
    int32_t percent = 100;
    if (!(client && client->IsSurpriseMeLevel)) {
        const float fill = HappyProgressBar ? HappyProgressBar->fillAmount() : 0.0f;
        // The cast drops the fraction, so a fill of 0.756 counts as 75. A missing bar counts as 0
        // and earns nothing.
        percent = static_cast<int32_t>(fill * 100.0f);
    }
    // In 64 bits, held at the 32-bit top: the multiplier is a remote value.
    const int32_t earned = static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{FirebaseRemoteParameters::EarnMultiplier} * percent, 0, std::numeric_limits<int32_t>::max()));
    // The clamp above has already turned a negative multiplier into 0, so the end screen is never
    // handed a negative sum.
    UIManager* ui = UIManager::Instance.Get();
    if (GameCompleteScreen* end = ui ? ui->gameCompleteScreen.Get() : nullptr) {
        end->GameComplete(earned);
    } else {
        snip::Log::Warning("GameplayScreen::btnTaptoContinue: no level-end screen takes the " +
                           std::to_string(earned) + " earned");
    }
}

void GameplayScreen::ShowGameCompleteScreen() {
    if (UIManager* ui = UIManager::Instance.Get()) ui->ShowOverlay();
    snip::SetActive(TTCbtnGO, true);
}

// ---- hints ----

void GameplayScreen::ShowWaxTutorial() {
    // The delay only leads to showing the hint. DisableTut does not touch the swipe hints, so
    // hiding them is up to other callers.
    Invoke(&GameplayScreen::ShowWaxTutNow, 1.0f);
}
void GameplayScreen::ShowPluckTutorial() {
    Invoke(&GameplayScreen::ShowPluckTutNow, 1.0f);
}
void GameplayScreen::ShowPimpleTutorial() {
    Invoke(&GameplayScreen::ShowPimpleTutNow, 1.0f);
}
void GameplayScreen::ShowWaxTutNow() {
    snip::SetActive(SwipeWaxTut, true);
}
void GameplayScreen::ShowPluckTutNow() {
    snip::SetActive(SwipePluckTut, true);
}
void GameplayScreen::ShowPimpleTutNow() {
    snip::SetActive(SwipePimpleTut, true);
}

void GameplayScreen::DisableTut() {
    // Takes the hints down ahead of IeTaskHint's 2 s without stopping that routine, so the
    // closer-view hint of its level still comes.
    snip::SetActive(RubTut, false);
    snip::SetActive(DragTut, false);
}

void GameplayScreen::BtnCloseView() {
    PlayBtnSound();
    snip::SetActive(CloseViewGO, true);
}

void GameplayScreen::BtnBackCloseView() {
    PlayBtnSound();
    snip::SetActive(CloseViewGO, false);
}

void GameplayScreen::HighLightArea() {
    PlayBtnSound();
}

// ---- a failed level ----

void GameplayScreen::LevelFail() {
    // StartGame sets the rotator again from the next task's AutoRotate flag.
    if (Rotator* rotator = BarberCamRot.Get()) rotator->SetEnabled(false);
}

void GameplayScreen::OnReStartGame() {
    const Client* client = CurrentClient();
    const TaskDetails* task = client ? client->CurrentTaskDetails() : nullptr;
    // Only a task with the slider can have been turned by the player, so for others the pivot is
    // left alone.
    if (task && task->IsNeedToRotate) {
        if (snip::Slider* slider = rSlider.Get()) slider->SetValue(0.0f);
        if (snip::Transform* cam = BarberCam.Get()) cam->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }
    snip::SetActive(NextBtnGO, false);
    if (snip::Image* bar = HappyProgressBar.Get()) bar->SetFillAmount(0.0f);
    if (snip::Image* bar = AngryProgressBar.Get()) bar->SetFillAmount(0.0f);
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    // Raised once the HUD is back to its starting state, so listeners find empty bars. The tool is
    // looked up and shown afterwards, which keeps it visible even if a listener hid or replaced
    // it.
    GameManager::OnRestart.Raise();
    GameManager* manager = GameManager::Instance.Get();
    if (Tool* tool = manager ? manager->CurrentTool.Get() : nullptr) tool->gameObject()->SetActive(true);
}

}  // namespace snipwell
