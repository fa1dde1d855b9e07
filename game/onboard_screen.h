#pragma once
// The first-run onboarding: a few words from the barber and a confirmation button; confirming
// hands over to the game manager, which loads the first level and records that it was shown.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace snip {
class Button;
class Canvas;
}  // namespace snip

namespace snipwell {

class OnBoardScreen : public snip::Behaviour {
public:
    snip::Handle<snip::Canvas> canvas;
    snip::Handle<snip::GameObject> Text1;
    snip::Handle<snip::GameObject> Text2;
    snip::Handle<snip::GameObject> Text3;
    snip::Handle<snip::Button> SureBtn;

    /// Shows the onboarding: the canvas and the first text, the button 1.5 s later. The game
    /// manager's start calls it, through the UI manager, on a first run.
    void SetOnBoard();
    /// The confirmation: ends the onboarding and lets the game manager load the first level.
    void btnSure();
    /// The closing words, then the end of the onboarding 2 s later (not called by the level flow).
    snip::Routine IeFinalText();
    /// The onboarding camera and texts after a first purchase (not called by the level flow).
    void ShowBarberAfterPurchase();

    void Awake() override;
    void OnDestroy() override;

private:
    snip::Routine IeShowSure(float delay);

    snip::EventToken sureClick = 0;
};

}  // namespace snipwell
