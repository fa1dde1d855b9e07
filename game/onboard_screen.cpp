/*
 * Runs the onboarding: a canvas with a text, and a confirmation button that appears after a delay.
 * Awake ties the button to btnSure, which hides the canvas and calls CompleteOnBoard on the game
 * manager. SetOnBoard and ShowBarberAfterPurchase both open the canvas and share the delayed
 * reveal, while IeFinalText closes it without a tap.
 */
#include "game/onboard_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/game_manager.h"
#include "grooming/sound_manager.h"

namespace snipwell {
namespace {}  // namespace

void OnBoardScreen::Awake() {
    if (snip::Button* b = SureBtn.Get()) sureClick = b->onClick.Add([this] { btnSure(); });
}

void OnBoardScreen::OnDestroy() {
    // The handler captured this, so it must leave the button's event before the screen is gone;
    // the token kept by Awake tells which handler to remove.
    if (snip::Button* b = SureBtn.Get()) b->onClick.Remove(sureClick);
}

void OnBoardScreen::SetOnBoard() {
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    snip::SetActive(Text1, true);
    StartRoutine(IeShowSure(1.5f));
}

snip::Routine OnBoardScreen::IeShowSure(float delay) {
    co_await snip::Wait(delay);
    if (snip::Button* b = SureBtn.Get()) b->gameObject()->SetActive(true);
}

void OnBoardScreen::btnSure() {
    // Only a showing onboarding can end: a second confirmation would load a second client.
    if (snip::Canvas* c = canvas.Get(); c && !c->enabled()) {
        snip::Log::Warning("OnBoardScreen: the onboarding is not showing; the confirmation is ignored");
        return;
    }
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
    snip::SetActive(Text1, false);
    // The disabled canvas is what makes the check above turn away a second tap.
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    if (snip::Button* b = SureBtn.Get()) b->gameObject()->SetActive(false);
    if (GameManager* gm = GameManager::Instance.Get()) gm->CompleteOnBoard();
}

snip::Routine OnBoardScreen::IeFinalText() {
    snip::SetActive(Text1, false);
    snip::SetActive(Text2, true);
    co_await snip::Wait(2.0f);
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    snip::SetActive(Text2, false);
    if (GameManager* gm = GameManager::Instance.Get()) gm->CompleteOnBoard();
}

void OnBoardScreen::ShowBarberAfterPurchase() {
    GameManager* gm = GameManager::Instance.Get();
    if (gm) {
        if (snip::Transform* d = gm->DCam.Get()) {
            d->gameObject()->SetActive(false);
            // Only the rotation is taken over, and before the onboarding camera is switched on, so
            // it already faces the same way when it becomes active.
            if (snip::GameObject* onboardCam = gm->OnBoardCam.Get())
                onboardCam->transform()->SetRotation(d->rotation());
        }
        snip::SetActive(gm->OnBoardCam, true);
    }
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    snip::SetActive(Text3, true);
    StartRoutine(IeShowSure(3.0f));
}

}  // namespace snipwell
