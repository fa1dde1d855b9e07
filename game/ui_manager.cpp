/*
 * Turns what the tools report into bars, emoji, bubbles and screens. A report enters at
 * SetProgress, which stores it, draws both bars and hands the good share to TaskSequence; the
 * sequence answers through callbacks such as OnAutoCompletePer, which play the effects. IsSucess
 * and ShowSpeechBubble judge the level from the angry bar's fill or, on a surprise level, from
 * GCount, so those must still hold the level's result when they run. Screen handles are looked up
 * when used and may be empty.
 */
#include "game/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/client.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "game/gameover_screen.h"
#include "game/gameplay_screen.h"
#include "game/main_screen.h"
#include "game/task_sequence.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "monetisation/firebase_remote_parameters.h"
#include "progression/salon_rating.h"

namespace snipwell {
namespace {

/// A verdict bubble is a dislike above this bad bar, whatever the remote fail percentage says.
constexpr float kFailBubbleBar = 0.4f;
/// The bad bar fills this many times as fast as the bad share grows.
constexpr float kBadBarSpeed = 5.0f;
// The third surprise bubble since the last reset is the failing one: GCount 1 and 2 pass, 3 fails.
// The test in NextClient, above 2, has to move with this value.
constexpr int32_t kSurpriseFailCount = 3;

Client* CurrentClient() {
    GameManager* manager = GameManager::Instance.Get();
    return manager ? manager->currentClient.Get() : nullptr;
}

void PlayConfettiSound() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayConfettiSound();
}

void TriggerSuccess() {
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerSuccess();
}

void Play(const snip::Handle<snip::ParticleSystem>& ps) {
    if (snip::ParticleSystem* p = ps.Get()) p->Play();
}

/// A random line of `lines`, or an empty one (with a warning) when the designer gave none.
std::string RandomLine(const std::vector<std::string>& lines, const char* what) {
    // An empty list has to leave here, since there is no index to draw. Below, Range must leave
    // out its upper bound: three lines need an index of 0 to 2.
    if (lines.empty()) {
        snip::Log::Warning(std::string("UIManager: the game data has no ") + what +
                           "; the speech bubble stays empty");
        return {};
    }
    return lines[static_cast<size_t>(snip::Random::Range(0, static_cast<int>(lines.size())))];
}

}  // namespace

UIManager::~UIManager() = default;

void UIManager::ResetStatics() {
    Instance.Reset();
}

void UIManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance.Get() != this) {
        snip::Log::Warning("A second UIManager ('" + gameObject()->name +
                           "') was created while one is live; the first one stays UIManager::Instance");
    }
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
    Data->LoadData();
    // Adding 0 leaves the balance as it is and only draws the label, so it has to come after
    // LoadData.
    UpdateMoney(0);
}

void UIManager::ShowOverlay() {
    if (snip::Canvas* c = overlay.Get()) c->SetEnabled(true);
}

// ---- money ----

void UIManager::UpdateMoney(int32_t Money) {
    UpdateMoney(IdleCurrency(Money));
}

void UIManager::UpdateMoney(const IdleCurrency& Money) {
    if (!Data) return;
    Data->MyData.money = Data->MyData.money + Money;
    ShowMoney();
}

void UIManager::ShowMoney() {
    if (snip::Text* label = tMoney.Get()) label->text = Data->MyData.money.ToShortStringRound(true);
}

// ---- progress ----

void UIManager::SetProgress(float progress) {
    // A NaN would fail the test above 0, be stored as BadProgress and reach the conversion to an
    // integer further down, which is undefined for NaN and infinity.
    if (!std::isfinite(progress)) {
        snip::Log::Warning("UIManager::SetProgress ignored a progress that is not a number");
        return;
    }
    GameplayScreen* screen = gameplayScreen.Get();
    float b = 0.0f;
    float good = 0.0f;
    // One report changes one side, and the other is redrawn from its stored value. Exactly 0
    // counts as a bad report of size 0: it empties the angry bar and leaves GoodProgress alone.
    if (progress > 0.0f) {
        if (progress > lastHProg) {
            if (screen && screen->HappySmile) screen->HappySmile->SetEnabled(true);
            if (snip::ParticleSystem* ps = HappyPS.Get(); ps && !ps->isPlaying()) ps->Play();
        }
        lastHProg = progress;
        GoodProgress = progress;
        b = -BadProgress;
        good = progress;
    } else {
        b = -progress;
        BadProgress = progress;
        lastProg = b;
        good = GoodProgress;
    }
    const float g = std::clamp(good, 0.0f, 1.0f);
    if (screen) {
        if (snip::Image* bar = screen->HappyProgressBar.Get()) bar->SetFillAmount(g);
        // The angry bar runs ahead of the share: a report of -0.1 gives b = 0.1 and a fill of 0.5,
        // and -0.2 already gives 1.
        if (snip::Image* bar = screen->AngryProgressBar.Get())
            bar->SetFillAmount(b < 0.0f ? 0.0f : std::min(b, 1.0f) * kBadBarSpeed);
    }
    Client* client = CurrentClient();
    // From the client's AutoCompletePer on, the bar is drawn full although g may be lower: with a
    // threshold of 0.9, a share of 0.92 shows as 1, while the sequence still receives 0.92.
    if (client && g >= client->AutoCompletePer && screen && screen->HappyProgressBar)
        screen->HappyProgressBar->SetFillAmount(1.0f);
    // The moments of the task (Next, auto-complete) are the task sequence's.
    if (TaskSequence* sequence = TaskSequence::Instance.Get()) sequence->SetProgress(g);

    // The cast cuts off decimals, so 0.259 counts as 25. The match is exact: a jump from 0.2 to
    // 0.3 passes over an entry of 25, which then stays in the list.
    const int32_t p = static_cast<int32_t>(g * 100.0f);
    if (auto it = std::find(PositivePerList.begin(), PositivePerList.end(), p); it != PositivePerList.end()) {
        PositivePerList.erase(it);
        ShowEmoji(true, p);
    }
    const int32_t q = static_cast<int32_t>(std::fabs(BadProgress) * 100.0f);
    if (auto it = std::find(NagativePerList.begin(), NagativePerList.end(), q); it != NagativePerList.end()) {
        NagativePerList.erase(it);
        ShowEmoji(false, q);
    }
}

// Clears the stored shares here and the task state of the sequence together, so both start the
// next task from the same point. It draws nothing; the bars wait for the next report.
void UIManager::ResetTaskState() {
    GoodProgress = 0.0f;
    BadProgress = 0.0f;
    IsHATutShown = false;
    if (TaskSequence* sequence = TaskSequence::Instance.Get()) sequence->ResetTaskState();
}

// No client, or a client whose gender is Boy, gets the plain set; other genders get the G set.
// Percentages outside 25, 50, 75 for good and 5, 15, 25 for bad leave sprite null and show
// nothing.
void UIManager::ShowEmoji(bool IsPositive, int32_t percent) {
    GameplayScreen* screen = gameplayScreen.Get();
    if (!screen || screen->IsEmojiRunning) return;
    Client* client = CurrentClient();
    const bool girls = client && client->gender != Gender::Boy;
    const snip::Sprite* sprite = nullptr;
    if (IsPositive) {
        if (percent == 25) sprite = girls ? &screen->GPositive25 : &screen->Positive25;
        if (percent == 50) sprite = girls ? &screen->GPositive50 : &screen->Positive50;
        if (percent == 75) sprite = girls ? &screen->GPositive75 : &screen->Positive75;
    } else {
        if (percent == 5) sprite = girls ? &screen->GNagative5 : &screen->Nagative5;
        if (percent == 15) sprite = girls ? &screen->GNagative15 : &screen->Nagative15;
        if (percent == 25) sprite = girls ? &screen->GNagative30 : &screen->Nagative30;
    }
    if (!sprite) return;
    StartRoutine(IeEmoji(girls, *sprite));
}

// Takes 1.3 s in all, and IsEmojiRunning stays set throughout, which makes ShowEmoji turn down
// others. Handles are tested again after the waits because the screen or its emoji may be
// destroyed meanwhile, and the sprite is taken by value so the routine does not depend on the
// screen's copy.
snip::Routine UIManager::IeEmoji(bool girls, snip::Sprite sprite) {
    snip::Handle<GameplayScreen> screen = gameplayScreen;
    if (!screen) co_return;
    screen->IsEmojiRunning = true;
    snip::Handle<snip::Transform> trans = girls ? screen->GEmojiTrans : screen->EmojiTrans;
    if (snip::Image* image = (girls ? screen->GiEmoji : screen->iEmoji).Get()) image->sprite = sprite;
    if (snip::Text* text = (girls ? screen->GtEmojiText : screen->tEmojiText).Get()) text->text = sprite.name;
    if (trans) snip::Tweens::Scale(trans.Get(), 1.0f, 0.3f).SetEase(snip::Ease::OutBounce);
    co_await snip::Wait(1.0f);
    if (trans) snip::Tweens::Scale(trans.Get(), 0.0f, 0.3f).SetEase(snip::Ease::OutBounce);
    co_await snip::Wait(0.3f);
    if (screen) screen->IsEmojiRunning = false;
}

// ---- ILevelScreens ----

void UIManager::ShowTaskPopup(const std::string& task) {
    if (MainScreen* home = mainScreen.Get())
        home->ShowTaskPopup(task);
    else
        snip::Log::Warning("UIManager: no main screen shows the client's request");
}

std::vector<snip::Color> UIManager::GetBackColors() const {
    return BackColors;
}

void UIManager::FadeGameplayImages(float alpha, float seconds) {
    for (const snip::Handle<snip::Image>& handle : {GPFadeImage, GPFadeImage1}) {
        snip::Image* image = handle.Get();
        if (!image) continue;
        // The tween outlives this call, so its callbacks hold a handle instead of the bare
        // pointer; if the image is destroyed during the fade, they read a default colour and write
        // nothing.
        snip::Handle<snip::Image> keep(image);
        snip::Tweens::Fade(
            image, [keep] { return keep ? keep->color : snip::Color{}; },
            [keep](snip::Color c) {
                if (keep) keep->color = c;
            },
            alpha, seconds)
            .SetEase(snip::Ease::Linear);
    }
}

// On a normal level a bar exactly at the limit still passes: with Fail_Percentage 50, a fill of
// 0.5 is a success, which is a bad share of 0.1 before kBadBarSpeed. Without a screen or bar the
// fill counts as 0.
bool UIManager::IsSucess() {
    Client* client = CurrentClient();
    if (client && client->IsSurpriseMeLevel) return GCount < kSurpriseFailCount;
    const GameplayScreen* screen = gameplayScreen.Get();
    const float bad = screen && screen->AngryProgressBar ? screen->AngryProgressBar->fillAmount() : 0.0f;
    return bad <= static_cast<float>(FirebaseRemoteParameters::Fail_Percentage) / 100.0f;
}

void UIManager::ShowSpeechBubble() {
    Client* client = CurrentClient();
    bool fail = false;
    std::string line;
    if (client && client->IsSurpriseMeLevel) {
        // Counted before the test, so the bubble being shown is part of the count: the third one
        // finds 3 and fails. IsSucess only reads GCount, so asking for the verdict does not change
        // it.
        GCount += 1;
        fail = GCount >= kSurpriseFailCount;
        line = fail ? RandomLine(Data->SurpriseFailTexts, "SurpriseFailTexts")
                    : RandomLine(Data->SurpriseSucessTexts, "SurpriseSucessTexts");
    } else {
        const GameplayScreen* screen = gameplayScreen.Get();
        const float bad = screen && screen->AngryProgressBar ? screen->AngryProgressBar->fillAmount() : 0.0f;
        fail = bad > kFailBubbleBar;
        line = fail ? RandomLine(Data->FailTexts, "FailTexts") : RandomLine(Data->SucessTexts, "SucessTexts");
    }
    ShowOverlay();
    if (fail) {
        if (snip::Text* t = tFail.Get()) t->text = line;
        snip::SetActive(FailSpeechBubble, true);
    } else {
        if (snip::Text* t = tSucess.Get()) t->text = line;
        snip::SetActive(SucessSpeechBubble, true);
    }
    // The client smiles or looks sad with its bubble.
    if (Client* speaker = CurrentClient()) {
        if (fail)
            speaker->Sad();
        else
            speaker->Smile();
    }
    Invoke(&UIManager::RefitSpeechBubbles, 0.1f);
}

void UIManager::RefitSpeechBubbles() {
    // Switching a layout off and on measures its new text.
    for (const snip::Handle<snip::GameObject>& bubble : {SucessSpeechBubble, FailSpeechBubble}) {
        snip::GameObject* g = bubble.Get();
        snip::HorizontalLayoutGroup* layout = g ? g->GetComponent<snip::HorizontalLayoutGroup>() : nullptr;
        if (!layout) continue;
        layout->SetEnabled(false);
        layout->SetEnabled(true);
    }
}

void UIManager::HideSpeechBubbles() {
    snip::SetActive(SucessSpeechBubble, false);
    snip::SetActive(FailSpeechBubble, false);
}

void UIManager::WaxDone() {
    if (GameplayScreen* screen = gameplayScreen.Get()) snip::SetActive(screen->SwipeWaxTut, false);
    SetProgress(1.0f);
}

void UIManager::PimpleDone() {
    if (GameManager* m = GameManager::Instance.Get(); m && m->MainCamParent)
        snip::Tweens::LocalRotate(m->MainCamParent.Get(), {0.0f, 180.0f, 0.0f}, 1.0f);
    // The camera turn takes 1 s and the report waits 2 s, so the turn is over a second before the
    // task's progress becomes 1.
    Invoke(&UIManager::IPimpleDone, 2.0f);
}

void UIManager::IPimpleDone() {
    SetProgress(1.0f);
}

void UIManager::ShowPimpleTutorial() {
    if (GameplayScreen* screen = gameplayScreen.Get()) screen->ShowPimpleTutorial();
}

void UIManager::ShowMatchStyle() {
    if (GameplayScreen* screen = gameplayScreen.Get()) screen->ShowMatchStyle();
}

void UIManager::StartGame() {
    if (GameplayScreen* screen = gameplayScreen.Get()) {
        screen->StartGame();
    } else if (GameManager* m = GameManager::Instance.Get()) {
        // Without a HUD the task still gets its tool.
        m->LoadTool();
    }
}

void UIManager::ShowGameCompleteScreen() {
    if (GameplayScreen* screen = gameplayScreen.Get()) screen->ShowGameCompleteScreen();
}

void UIManager::SetSqueezeHintShown(bool shown) {
    if (GameplayScreen* screen = gameplayScreen.Get()) snip::SetActive(screen->SwipePimpleTut, shown);
}

void UIManager::SetNextShown(bool shown) {
    if (GameplayScreen* screen = gameplayScreen.Get()) snip::SetActive(screen->NextBtnGO, shown);
}

// With a gameplay screen the call is left to its BtnNext. Without one, the reset is made here
// first, so the sequence moves on with cleared shares.
void UIManager::BtnNext() {
    if (GameplayScreen* screen = gameplayScreen.Get()) {
        screen->BtnNext();
    } else if (TaskSequence* sequence = TaskSequence::Instance.Get()) {
        ResetTaskState();
        sequence->BtnNext();
    }
}

void UIManager::OnNextBtnProgress(TaskType task) {
    Play(ConfettiPS);
    PlayConfettiSound();
    GameplayScreen* screen = gameplayScreen.Get();
    if (!screen) return;
    snip::SetActive(screen->TrimmerSizePopup, false);
    if (task == TaskType::Wax) {
        if (screen->rSlider) screen->rSlider->gameObject()->SetActive(false);
        screen->ShowWaxTutorial();
    }
}

void UIManager::OnAutoCompletePer(TaskType) {
    if (GameplayScreen* screen = gameplayScreen.Get()) {
        snip::SetActive(screen->TrimmerSizePopup, false);
        snip::SetActive(screen->NextBtnGO, false);
    }
    Play(ConfettiPS100);
    TriggerSuccess();
    PlayConfettiSound();
    if (snip::Transform* icon = MoneyIcon100.Get())
        snip::Tweens::Scale(icon, 1.2f, 0.3f).SetLoops(30, snip::LoopType::Yoyo);
}

// The bar is filled directly and not through SetProgress, so a skip does not report progress to
// the sequence and GoodProgress keeps its old value.
void UIManager::OnSkipLevel(TaskType task) {
    GameplayScreen* screen = gameplayScreen.Get();
    if (screen && screen->HappyProgressBar) screen->HappyProgressBar->SetFillAmount(1.0f);
    Play(ConfettiPS100);
    TriggerSuccess();
    PlayConfettiSound();
    if (task == TaskType::Pimple && screen) snip::SetActive(screen->SwipePimpleTut, false);
}

// Hides the gameplay canvas and brings up the rating, the money panel and the overlay. On a normal
// level the verdict is still read from the angry bar's fill, so nothing here may empty that bar
// before IsSucess.
void UIManager::OnLevelFinished() {
    if (GameplayScreen* screen = gameplayScreen.Get(); screen && screen->canvas)
        screen->canvas->SetEnabled(false);
    ISalonRating* rating = snip::FindService<ISalonRating>(*this);
    if (rating) rating->SetCanvasShown(true);
    if (snip::Text* label = tMoney.Get(); label && label->transform()->parent())
        label->transform()->parent()->gameObject()->SetActive(true);
    ShowOverlay();
    const bool liked = IsSucess();
    if (rating) rating->AwardLevelXp(liked);
}

// ---- tasks ----

void UIManager::ShampooFinish() {
    // A report of 0 clears the bad share but redraws the good bar from GoodProgress, so the bar
    // has to be emptied after this call, not before.
    SetProgress(0.0f);
    if (GameplayScreen* screen = gameplayScreen.Get()) {
        // The bar is emptied for the task after the shampoo. A shampoo that ends the level
        // leaves it full: the level's pay is read from it, and a finished wash pays in full.
        const Client* client = CurrentClient();
        // currentTask is an index: with 3 tasks, currentTask 2 is the last, as 2 + 1 >= 3. Without
        // a client the task counts as not last and the bar is emptied.
        const bool last = client && client->currentTask + 1 >= static_cast<int32_t>(client->Task.size());
        if (screen->HappyProgressBar && !last) screen->HappyProgressBar->SetFillAmount(0.0f);
        screen->BtnNext();
    }
}

void UIManager::ShowShampooBar() {
    snip::Image* bar = ShampooBarProgress.Get();
    if (!bar) return;
    bar->SetFillAmount(0.0f);
    if (snip::Transform* panel = bar->transform()->parent()) panel->gameObject()->SetActive(true);
}

void UIManager::ShowShampooAddTut() {
    if (GameplayScreen* screen = gameplayScreen.Get()) snip::SetActive(screen->ShampooAddTut, true);
}

// The timer runs HideTut, which turns off both hints, so a shampoo hint opened within those 3 s
// goes with it.
void UIManager::ShowRubHandTut() {
    if (GameplayScreen* screen = gameplayScreen.Get()) snip::SetActive(screen->RubTut, true);
    Invoke(&UIManager::HideTut, 3.0f);
}

void UIManager::HideTut() {
    if (GameplayScreen* screen = gameplayScreen.Get()) {
        snip::SetActive(screen->ShampooAddTut, false);
        snip::SetActive(screen->RubTut, false);
    }
}

void UIManager::ShowHighlightAreaTutForCut() {
    if (IsHATutShown) return;
    IsHATutShown = true;
    Invoke(&UIManager::HideTut, 3.0f);
}

bool UIManager::SkipLevel() {
    if (TaskSequence* sequence = TaskSequence::Instance.Get()) return sequence->SkipLevel();
    snip::Log::Warning("UIManager::SkipLevel: there is no task sequence to skip");
    return false;
}

void UIManager::AutoNext() {
    if (GameplayScreen* screen = gameplayScreen.Get()) screen->BtnNext();
}

// ---- small screens ----

void UIManager::ShowNoAdPopup() {
    snip::RectTransform* popup = NoAdPopup.Get();
    if (!popup) return;
    ShowOverlay();
    snip::Tweens::LocalMoveY(popup, 1000.0f, 0.5f);
    // A second request while the notice is out drops the pending hide, so the full time counts
    // from the latest request: 0.5 s to slide in and 2 s to read.
    CancelInvoke(&UIManager::HideNoAdPopup);
    Invoke(&UIManager::HideNoAdPopup, 0.5f + 2.0f);
}

void UIManager::HideNoAdPopup() {
    if (snip::RectTransform* popup = NoAdPopup.Get()) snip::Tweens::LocalMoveY(popup, 1500.0f, 0.5f);
}

void UIManager::ShowWrongEffect() {
    // IsEffectRunning outlasts the blinking: the three blinks take 0.6 s and ClearEffect comes 5 s
    // later, so a new effect is turned down for about 5.6 s.
    if (IsEffectRunning) return;
    StartRoutine(IeWrongEffect());
}

snip::Routine UIManager::IeWrongEffect() {
    IsEffectRunning = true;
    (void)wall;  // the effect reads the wall material and leaves it as it is
    GameManager* manager = GameManager::Instance.Get();
    snip::Handle<snip::Transform> cam = manager ? manager->MainCam : snip::Handle<snip::Transform>();
    // The camera comes back to where it rested before the shake, not to a zero rotation: the
    // salon's camera rests turned toward the chair.
    const snip::Quaternion rest = cam ? cam->localRotation() : snip::math::Identity();
    if (cam) snip::Tweens::ShakeRotation(cam.Get(), 0.5f, 1.0f, 10, 90.0f, true);
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerWarning();
    ShowOverlay();
    for (int i = 0; i < 3; ++i) {
        snip::SetActive(OutlineRed, true);
        co_await snip::Wait(0.1f);
        snip::SetActive(OutlineRed, false);
        co_await snip::Wait(0.1f);
    }
    if (cam) cam->SetLocalRotation(rest);
    Invoke(&UIManager::ClearEffect, 5.0f);
}

void UIManager::ClearEffect() {
    IsEffectRunning = false;
}

// Clears the stored shares, switches off the current tool and swaps the gameplay canvas for the
// game-over screen. Unlike GameComplete, it clears only this class's fields and does not itself
// call the sequence's reset.
void UIManager::GameFail() {
    IsHATutShown = false;
    GoodProgress = 0.0f;
    BadProgress = 0.0f;
    GameManager* manager = GameManager::Instance.Get();
    if (Tool* tool = manager ? manager->CurrentTool.Get() : nullptr) tool->gameObject()->SetActive(false);
    if (GameplayScreen* screen = gameplayScreen.Get()) {
        screen->LevelFail();
        if (snip::Canvas* c = screen->canvas.Get()) c->SetEnabled(false);
    }
    if (GameoverScreen* over = gameoverScreen.Get())
        over->ShowScreen();
    else
        snip::Log::Warning("UIManager: no game-over screen to open");
}

void UIManager::GameComplete() { ResetTaskState(); }

void UIManager::NextClient() {
    // A count of 1 or 2 carries over to the next client, so surprise levels add up across clients;
    // 3 has given its failure and starts again at 0.
    if (GCount > 2) GCount = 0;
}

}  // namespace snipwell
