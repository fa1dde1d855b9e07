/*
 * Turns an XP award into a delayed, stepwise rise of the saved rating and redraws the panel as it
 * climbs. AwardLevelXp and the S shortcut both go through UpdateXpValue, which starts IeUpdateXp;
 * each step of that routine changes the record, redraws it and saves it, in that order. Once the
 * count is over, CheckStartComplete compares the record with lastSt and curCycle, which Awake
 * takes from the loaded record. Gains may overlap: every routine adds its own steps to the shared
 * Data, while the one label shows the text of the latest gain.
 */
#include "progression/salon_rating_screen.h"

#include <algorithm>
#include <string>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "progression/apron_unlock_screen.h"
#include "progression/star_rating_screen.h"

namespace snipwell {
namespace {

// The level's award waits for the client to stand up; the shortcut's for the key to be let go.
constexpr int32_t kLevelWait = 2;
constexpr int32_t kShortcutXp = 300;
constexpr int32_t kShortcutWait = 1;

// Where the gain label starts, where it floats to, and its timing.
constexpr snip::Vector2 kLabelStart{0.0f, 500.0f};
constexpr snip::Vector3 kLabelEnd{80.0f, 1030.0f, 0.0f};
constexpr float kLabelMove = 2.5f;
// The fade starts at 2.0 s and lasts 0.5 s, so it ends at 2.5 s together with the move; changing
// one of these times means adjusting the others.
constexpr float kLabelFadeDelay = 2.0f;
constexpr float kLabelFade = 0.5f;

}  // namespace

SalonRatingScreen::~SalonRatingScreen() = default;

void SalonRatingScreen::Awake() {
    if (!Data) Data = DataAssets::Get<SalonRatingData>(SalonRatingData::kAssetName);
    // The record must be loaded before SetUI draws it and before the two baselines are read, or
    // the first gain could celebrate a star that was earned in an earlier run.
    Data->LoadData();
    SetUI();
    lastSt = Data->WholeStars();
    curCycle = Data->MyData.CurrentXpCycle;
    // A rating already installed (a test's stand-in) keeps its place.
    snip::ServiceLocator& services = gameObject()->world()->Services();
    if (!services.Find<ISalonRating>()) services.Set<ISalonRating>(this);
}

void SalonRatingScreen::Start() {
    if (UIManager* ui = UIManager::Instance.Get(); ui && !ui->salonRatingScreen) ui->salonRatingScreen = this;
}

void SalonRatingScreen::OnDestroy() {
    gameObject()->world()->Services().Remove<ISalonRating>(this);
}

void SalonRatingScreen::Update() {
    if (DevShortcut && snip::Input::GetKeyDown(snip::Key::S)) UpdateXpValue(kShortcutXp, kShortcutWait);
}

void SalonRatingScreen::SetUI() {
    if (!Data) return;
    const SaveSalonRating& r = Data->MyData;
    // 150 XP towards a target of 600 fills a quarter of the bar.
    if (snip::Image* bar = Progress.Get())
        bar->SetFillAmount(static_cast<float>(r.xpValue) / static_cast<float>(Data->CurrentXpTarget));
    if (snip::Text* t = tXpValue.Get())
        t->text = std::to_string(r.xpValue) + "/<color=\"white\" > " + std::to_string(Data->CurrentXpTarget);
    const int32_t k = Data->WholeStars();
    // This also guards the index below: k is the star in progress, so with five images a k of 5
    // has no image to fill. An empty Stars list hides the panel at once.
    if (static_cast<size_t>(k) >= Stars.size()) {
        // A salon with every star full no longer shows the panel.
        if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
        return;
    }
    for (int32_t i = 0; i < k; ++i)
        if (snip::Image* star = Stars[static_cast<size_t>(i)].Get()) star->SetFillAmount(1.0f);
    // With StarValue 2.5 and two whole stars, images 0 and 1 are full and image 2 is filled to
    // 0.5. Images after k are not written and keep the fill they had.
    if (snip::Image* star = Stars[static_cast<size_t>(k)].Get())
        star->SetFillAmount(r.StarValue - static_cast<float>(k));
}

// Without data this gives 0, which UpdateXpValue ignores, so AwardLevelXp then does nothing.
int32_t SalonRatingScreen::LevelXp(bool liked) const {
    if (!Data) return 0;
    return liked ? Data->SucessXp : Data->FailXp;
}

void SalonRatingScreen::AwardLevelXp(bool liked) {
    UpdateXpValue(LevelXp(liked), kLevelWait);
}

int32_t SalonRatingScreen::DecorXp() const {
    return Data ? Data->DecorXp : 0;
}

void SalonRatingScreen::SetCanvasShown(bool shown) {
    snip::Canvas* c = canvas.Get();
    if (!c) return;
    c->SetEnabled(shown);
    // Shown again by a screen, the panel still hides itself once every star is full.
    if (shown && Data && static_cast<size_t>(Data->WholeStars()) >= Stars.size()) c->SetEnabled(false);
}

// Returns before any XP is added, since the routine changes the record only after its waits. Zero
// and negative values are dropped, and a negative wait counts as 0.
void SalonRatingScreen::UpdateXpValue(int32_t value, int32_t wait) {
    if (value <= 0) return;
    if (snip::Text* label = taddValue.Get()) {
        // The fade is attached to the label and the move to its transform, so an earlier gain's
        // animation takes two kills to stop.
        snip::Tweens::Kill(label);
        snip::Tweens::Kill(label->transform());
        label->text = "+" + std::to_string(value) + " XP";
    }
    StartRoutine(IeUpdateXp(value, std::max(wait, 0)));
}

snip::Routine SalonRatingScreen::IeUpdateXp(int32_t value, int32_t wait) {
    co_await snip::Wait(static_cast<float>(wait));
    if (snip::Text* label = taddValue.Get()) {
        // The previous gain's fade ended at alpha 0; without this reset the next label would float
        // up unseen.
        label->color.a = 1.0f;
        if (auto* rt = dynamic_cast<snip::RectTransform*>(label->transform()))
            rt->SetAnchoredPosition(kLabelStart);
        snip::Tweens::LocalMove(label->transform(), kLabelEnd, kLabelMove).SetEase(snip::Ease::Linear);
        // The tween may outlive the label, so its two functions hold a handle and check it on each
        // call instead of keeping a raw pointer.
        snip::Handle<snip::Text> h(label);
        snip::Tweens::Fade(
            label, [h] { return h ? h->color : snip::Color::White(); },
            [h](snip::Color c) {
                if (h) h->color = c;
            },
            0.0f, kLabelFade)
            .SetDelay(kLabelFadeDelay)
            .SetEase(snip::Ease::Linear);
    }
    // In steps of 10, each saved as it shows: a game closed halfway keeps what it has shown.
    int64_t added = 0;
    // 300 XP makes 30 steps of 0.1 s, about 3 s of counting. The 64-bit counter can pass a value
    // close to the int32_t maximum without overflowing.
    while (added < value) {
        added += kStepXp;
        co_await snip::Wait(kStepSeconds);
        // Data is a public field that may be cleared while the routine sleeps, so it is tested
        // after each wait; leaving here also skips the celebration.
        if (!Data) co_return;
        if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get())
            haptics->TriggerMediumImpact();
        Data->UpdateXpValue(kStepXp);
        SetUI();
        Data->SaveData();
    }
    // Checked once after the last step, so a gain that crosses two stars opens a single screen,
    // for the higher one.
    CheckStartComplete();
    Data->SaveData();
}

// A new whole star takes precedence and returns before the cycle is looked at. If one gain moves
// the cycle from 0 to 3 and also adds a star, curCycle stays 0, and the apron offer comes after
// the next gain if the cycle is still 3 and no further star was reached.
void SalonRatingScreen::CheckStartComplete() {
    if (!Data) return;
    UIManager* ui = UIManager::Instance.Get();
    const int32_t k = Data->WholeStars();
    if (lastSt < k) {
        // Stored before the screen is looked up, so a missing screen is logged once for this star
        // and not after every gain.
        lastSt = k;
        snip::Log::Info("New Star");
        if (StarRatingScreen* stars = ui ? ui->starRatingScreen.Get() : nullptr)
            stars->ShowStarScreen(k);
        else
            snip::Log::Warning("SalonRatingScreen: no star rating screen to celebrate star " +
                               std::to_string(k));
        return;
    }
    const int32_t cycle = Data->MyData.CurrentXpCycle;
    // Even cycles leave curCycle alone: from 1, cycle 2 does nothing here, and cycle 3 is both
    // different and odd, so it opens the offer.
    if (curCycle != cycle && cycle % 2 == 1) {
        curCycle = cycle;
        snip::Log::Info("half Star");
        if (ApronUnlockScreen* aprons = ui ? ui->apronUnlockScreen.Get() : nullptr)
            aprons->ShowApron();
        else
            snip::Log::Warning("SalonRatingScreen: no apron unlock screen for the half star");
    }
}

}  // namespace snipwell
