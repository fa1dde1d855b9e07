/*
 * Runs the surprise level's screen from Open to one of two ends. In between, the tool buttons swap
 * which of the manager's two tools is active, colour picks go to both the client and the spray,
 * and Update adds up frame time while IsAction is set until the finish button appears. The level
 * ends either through btnFinish or by Update noticing that the client has left its work; both hide
 * the canvas, destroy the tools and stop the pulse. The manager, client and tools are looked up
 * afresh at each use and may be null.
 */
#include "game/surprise_screen.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/ui_manager.h"
#include "grooming/sound_manager.h"
#include "grooming/tool.h"

namespace snipwell {
namespace {

constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.3f;
constexpr float kRefitDelay = 0.1f;

void Show(Tool* tool, bool shown) {
    if (tool) tool->gameObject()->SetActive(shown);
}

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
}

GameplayScreen* Gameplay() {
    UIManager* ui = UIManager::Instance.Get();
    return ui ? ui->gameplayScreen.Get() : nullptr;
}

void ShowTrimmerSizePopup(bool shown) {
    if (GameplayScreen* g = Gameplay()) snip::SetActive(g->TrimmerSizePopup, shown);
}

GameManager* Manager() {
    return GameManager::Instance.Get();
}

Client* CurrentClient() {
    GameManager* m = Manager();
    return m ? m->currentClient.Get() : nullptr;
}

Tool* Tool1() {
    GameManager* m = Manager();
    return m ? m->tool1.Get() : nullptr;
}

Tool* Tool2() {
    GameManager* m = Manager();
    return m ? m->tool2.Get() : nullptr;
}

}  // namespace

SurpriseScreen::~SurpriseScreen() = default;

void SurpriseScreen::Awake() {
    if (colorPickerImages.size() != sprayColors.size())
        snip::Log::Warning("SurpriseScreen: " + std::to_string(colorPickerImages.size()) +
                           " colour pictures for " + std::to_string(sprayColors.size()) +
                           " spray colours; the extra ones stay as they are");
    // Stops at the shorter list: with five pictures and four colours, pictures 0 to 3 are tinted
    // and picture 4 keeps its own colour.
    for (size_t i = 0; i < colorPickerImages.size() && i < sprayColors.size(); ++i)
        if (snip::Image* image = colorPickerImages[i].Get()) image->color = sprayColors[i];
    MoveTickMark();
}

void SurpriseScreen::MoveTickMark() {
    snip::Transform* tick = tickMark.Get();
    // Checked against the pictures, not the colours, because the lists may differ in length; a
    // pick without a picture leaves the mark where it was.
    if (!tick || currentColorPick < 0 || static_cast<size_t>(currentColorPick) >= colorPickerImages.size())
        return;
    snip::Image* image = colorPickerImages[static_cast<size_t>(currentColorPick)].Get();
    if (!image) return;
    tick->SetParent(image->transform(), false);
    // Local position is relative to the parent, so it is zeroed after the move to the new picture.
    tick->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void SurpriseScreen::TweenPanel(float height) {
    snip::Transform* panel = ColorPicker.Get();
    if (!panel) return;
    // A tap while the panel still moves turns it round instead of racing the running tween.
    snip::Tweens::Kill(panel);
    snip::Tweens::ScaleY(panel, height, kPanelSeconds).SetLink(this);
}

void SurpriseScreen::Open() {
    IsAction = false;
    snip::SetActive(NextBtn, false);
    timer = 0.0f;
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    // The pick is kept from one surprise level to the next, so a new client starts with the colour
    // last chosen. The spray tool gets it later, in BtnSpray.
    if (Client* client = CurrentClient()) {
        if (currentColorPick >= 0 && static_cast<size_t>(currentColorPick) < sprayColors.size())
            client->SetPaintColor(sprayColors[static_cast<size_t>(currentColorPick)]);
    }
    snip::SetActive(SpeechBubble, true);
    if (!SpeechTexts.empty()) {
        const size_t line = static_cast<size_t>(snip::Random::Range(0, static_cast<int>(SpeechTexts.size())));
        if (snip::Text* t = tSpeech.Get()) t->text = SpeechTexts[line];
    } else {
        snip::Log::Warning("SurpriseScreen: no SpeechTexts; the speech bubble keeps its text");
    }
    // The refit waits 0.1 s instead of running here, leaving the text just assigned time to take
    // effect before the layout is switched.
    Invoke(&SurpriseScreen::RefitSpeechBubble, kRefitDelay);
    ShowTrimmerSizePopup(true);
}

void SurpriseScreen::RefitSpeechBubble() {
    // Switching the layout off and on measures the new line.
    snip::GameObject* g = SpeechBubble.Get();
    auto* layout = g ? g->GetComponent<snip::HorizontalLayoutGroup>() : nullptr;
    if (!layout) return;
    layout->SetEnabled(false);
    layout->SetEnabled(true);
}

void SurpriseScreen::BtnColorPick(int32_t colorIndex) {
    ButtonSound();
    // Tested before anything changes: a bad index from a button leaves the pick, the tick mark and
    // the panel as they were.
    if (colorIndex < 0 || static_cast<size_t>(colorIndex) >= sprayColors.size()) {
        snip::Log::Warning("SurpriseScreen: there is no spray colour " + std::to_string(colorIndex));
        return;
    }
    currentColorPick = colorIndex;
    MoveTickMark();
    const snip::Color colour = sprayColors[static_cast<size_t>(colorIndex)];
    if (Client* client = CurrentClient()) client->SetPaintColor(colour);
    if (Tool* spray = Tool2()) spray->UpdateSprayColor(colour);
    TweenPanel(0.0f);
}

void SurpriseScreen::BtnSpray() {
    ShowTrimmerSizePopup(false);
    ButtonSound();
    Show(Tool1(), false);
    Show(Tool2(), true);
    const snip::Transform* panel = ColorPicker.Get();
    // Any height above zero counts as open, so a tap with the panel at 0.4 sends it to 0, and only
    // a fully closed panel opens. Without a panel the target is irrelevant, as TweenPanel returns
    // at once.
    TweenPanel(panel && panel->localScale().y > 0.0f ? 0.0f : 1.0f);
    // Applied again on each switch to the spray, because BtnColorPick passes over a tool2 that
    // does not exist at the time of the pick.
    if (Tool* spray = Tool2();
        spray && currentColorPick >= 0 && static_cast<size_t>(currentColorPick) < sprayColors.size())
        spray->UpdateSprayColor(sprayColors[static_cast<size_t>(currentColorPick)]);
}

void SurpriseScreen::BtnTrimmer() {
    ShowTrimmerSizePopup(true);
    ButtonSound();
    Show(Tool1(), true);
    Show(Tool2(), false);
    TweenPanel(0.0f);
}

void SurpriseScreen::Update() {
    // A level can end without Finish (the rewarded skip): the screen and its tools go with the
    // level's work instead of staying over the level's end.
    if (snip::Canvas* c = canvas.Get(); c && c->enabled()) {
        const Client* client = CurrentClient();
        // Relies on the order of LevelState: the values after Working must be the ones that follow
        // the work. Once the canvas is off the outer test fails, so this cleanup does not repeat
        // every frame.
        if (client && client->State() > LevelState::Working) {
            c->SetEnabled(false);
            DestroyTools();
            IsAction = false;
            IsScale = false;
            StopPulse();
            return;
        }
    }
    if (!IsAction) return;
    timer += snip::Time::deltaTime();
    // The time must exceed the limit: 4.99 s plus a 0.02 s frame gives 5.01 and passes, while
    // exactly 5 does not. As idle frames return above, the button first appears during a frame of
    // work.
    if (timer <= kWorkSeconds) return;
    snip::SetActive(NextBtn, true);
    snip::SetActive(SpeechBubble, false);
    // Later working frames reach this point too; without the flag each would start another endless
    // tween on the same button.
    if (IsScale) return;
    IsScale = true;
    if (snip::GameObject* next = NextBtn.Get())
        snip::Tweens::Scale(next->transform(), kPulseScale, kPulseSeconds)
            .SetLoops(-1, snip::LoopType::Yoyo)
            .SetLink(next);
}

void SurpriseScreen::StopPulse() {
    snip::GameObject* next = NextBtn.Get();
    if (!next) return;
    // Killed before the scale is reset, or the tween would overwrite it. The kill can catch the
    // button anywhere between 1 and 1.1, hence the explicit reset.
    snip::Tweens::Kill(next->transform());
    next->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void SurpriseScreen::btnFinish() {
    ButtonSound();
    snip::SetActive(SpeechBubble, false);
    if (GameplayScreen* g = Gameplay())
        g->BtnNext();
    else
        snip::Log::Warning("SurpriseScreen: no gameplay screen to end the level with");
    // With the canvas off, Update no longer does its own end-of-level cleanup, so the steps below
    // have to cover the tools, both flags and the pulse.
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    DestroyTools();
    IsScale = false;
    // The work is over: a flag left by the last painted frame must not count on, nor pulse again.
    IsAction = false;
    StopPulse();
}

void SurpriseScreen::DestroyTools() {
    GameManager* m = Manager();
    if (!m) return;
    // Goes through the handles' addresses to treat both tools alike; one that is already gone is
    // passed over.
    for (snip::Handle<Tool>* tool : {&m->tool1, &m->tool2})
        if (Tool* t = tool->Get()) gameObject()->world()->Destroy(t->gameObject());
}

void SurpriseScreen::UpdateTimer(bool action) {
    // Leaves the timer alone, so false pauses the count and true resumes it: 3 s of work, a pause
    // and a little over 2 s more bring up the button.
    IsAction = action;
}

void SurpriseScreen::Close() {
    // Touches nothing but the canvas; the next Open resets the timer and IsAction.
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

}  // namespace snipwell
