/*
 * Runs the overlay of the decoration view from opening to closing. SetDecor shows the canvas and
 * hides the client, then starts either the first-time hint or, through ShowT, the swipe hint or
 * the plain Back button. UpdateDecor ends the first-time hint and leads on to the swipe hint if
 * that is still due. BtnBack undoes the opening and hands control to the home screen. Two stored
 * preferences decide which hints are still to come.
 */
#include "progression/decor_screen.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "game/kid_female.h"
#include "game/main_screen.h"
#include "game/ui_manager.h"
#include "grooming/sound_manager.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "progression/decor_items.h"

namespace snipwell {
namespace {

constexpr const char* kFirstHintKey = "DT";
constexpr const char* kSwipeHintKey = "ST";

}  // namespace

void DecorScreen::Awake() {
    gameObject()->world()->Services().Set<IDecorations>(this);
}

void DecorScreen::Start() {
    // Fills the reference only when it is empty, so a screen assigned in the scene is kept.
    if (UIManager* ui = UIManager::Instance.Get(); ui && !ui->decorScreen) ui->decorScreen = this;
}

void DecorScreen::OnDestroy() {
    gameObject()->world()->Services().Remove<IDecorations>(this);
}

bool DecorScreen::IsFirstTutorialShown() const {
    const snip::GameObject* hint = DT1.Get();
    return hint && hint->activeSelf();
}

bool DecorScreen::CheckDecorUpgrades(const std::vector<snip::Handle<snip::Behaviour>>& decorations) {
    bool any = false;
    for (const snip::Handle<snip::Behaviour>& handle : decorations) {
        auto* item = dynamic_cast<DecorItems*>(handle.Get());
        if (!item || !item->Data) continue;
        // Runs for every valid decoration even after one was found, because it refreshes that
        // decoration's own IsUpdateAvailable; stopping at the first hit would leave the later
        // flags stale.
        item->CheckUpdate();
        any = any || item->Data->IsUpdateAvailable;
    }
    return any;
}

void DecorScreen::SetClientShown(bool shown) {
    GameManager* gm = GameManager::Instance.Get();
    Client* client = gm ? gm->currentClient.Get() : nullptr;
    if (!client) return;
    client->gameObject()->SetActive(shown);
    // KF is switched separately along with the client's own object, so both vanish and return
    // together.
    snip::SetActive(client->KF, shown);
}

void DecorScreen::SetDecor() {
    snip::Log::Info("Decoration view opened");
    if (GameManager* gm = GameManager::Instance.Get()) gm->SetDecorChair();
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    if (snip::PlayerPrefs::GetInt(kFirstHintKey, 0) == 0) {
        snip::SetActive(DT1, true);
        snip::SetActive(BackBtnGO, false);
        // Stored as soon as the hint appears, not when it is finished: if the game is closed
        // during the hint, the next opening goes to ShowT instead.
        snip::PlayerPrefs::SetInt(kFirstHintKey, 1);
    } else {
        ShowT();
    }
    SetClientShown(false);
}

void DecorScreen::ShowT() {
    if (snip::PlayerPrefs::GetInt(kSwipeHintKey, 0) != 0)
        snip::SetActive(BackBtnGO, true);
    else
        StartRoutine(IeSwipeTut());
}

// Takes about three seconds: Continue and the hint appear after 1 s, and the hint goes at 3 s. The
// preference is written only at the end, so a hint cut short by closing the game is shown again.
// Continue stays in Back's place until BtnBack swaps them.
snip::Routine DecorScreen::IeSwipeTut() {
    IsSwipeTut = true;
    snip::SetActive(BackBtnGO, false);
    co_await snip::Wait(1.0f);
    snip::SetActive(SwipeTut, true);
    snip::SetActive(ContinueBtnGO, true);
    co_await snip::Wait(2.0f);
    snip::SetActive(SwipeTut, false);
    snip::PlayerPrefs::SetInt(kSwipeHintKey, 1);
    IsSwipeTut = false;
}

void DecorScreen::UpdateDecor() {
    snip::SetActive(DT1, false);
    snip::SetActive(BackBtnGO, true);
    // While the swipe hint is still due, the routine hides the Back button shown just above.
    if (snip::PlayerPrefs::GetInt(kSwipeHintKey, 0) == 0) StartRoutine(IeSwipeTut());
}

void DecorScreen::BtnBack() {
    if (IsFirstTutorialShown()) return;
    FireBaseAnalyticsIntegration::ShopExitEvent();
    FacebookAnalyticsIntegration::ShopExit_Facebook();
    // The manager and the home screen are each checked where they are used, so the overlay still
    // closes when one of them is missing.
    GameManager* gm = GameManager::Instance.Get();
    if (gm) {
        snip::SetActive(gm->OldMirror, false);
        snip::SetActive(gm->NewMirror, false);
    }
    snip::SetActive(ContinueBtnGO, false);
    snip::SetActive(BackBtnGO, true);
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    if (gm) gm->SetChair();
    UIManager* ui = UIManager::Instance.Get();
    MainScreen* home = ui ? ui->mainScreen.Get() : nullptr;
    if (home) {
        if (snip::Canvas* c = home->canvas.Get()) c->SetEnabled(true);
    } else {
        snip::Log::Warning("DecorScreen: no home screen to go back to");
    }
    if (gm) gm->BackDecor();
    // Comes after the home canvas is back on and BackDecor has run, so the home screen hears of
    // the closing last.
    if (home) home->DecorViewClosed();
    SetClientShown(true);
    snip::Log::Info("Decoration view closed");
}

void DecorScreen::NotEnoughCash() {
    snip::Canvas* c = canvas.Get();
    if (!c || !NEC.IsValid()) return;
    snip::GameObject* message = snip::Instantiate(*gameObject()->world(), NEC, c->transform());
    if (!message) return;
    // Only a rect transform has an anchored position; a message with a plain transform stays where
    // it was created.
    if (auto* rect = dynamic_cast<snip::RectTransform*>(message->transform())) rect->SetAnchoredPosition({0, 300});
    message->transform()->SetLocalScale({1, 1, 1});
    message->SetActive(true);
    gameObject()->world()->Destroy(message, kNotEnoughCashSeconds);
}

}  // namespace snipwell
