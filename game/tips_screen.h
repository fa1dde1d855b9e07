#pragma once
// The day's tip: "DAY n" and a coin amount, with a video button and a skip button. The screen is
// wired for the editor only; no game code opens it. A granted video pays the tip, flies the
// coins and closes the screen a second later.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/game_data.h"

namespace snip {
class Canvas;
class ParticleSystem;
class Text;
}  // namespace snip

namespace snipwell {

class PSAnim;

class TipsScreen : public snip::Behaviour {
  public:
    TipsScreen() = default;
    ~TipsScreen() override;

    /// The game's data asset; the build's GameData when the scene leaves it unset.
    std::shared_ptr<GameData> Data;
    snip::Handle<snip::Canvas> canvas;
    snip::Handle<snip::Text> tDay;
    snip::Handle<snip::Text> tCoins;
    /// The tip.
    int32_t Coins = 0;
    snip::Handle<snip::GameObject> VideoBtn;
    snip::Handle<snip::GameObject> SkipBtn;
    /// The coin flight played when the tip is paid.
    snip::Handle<PSAnim> moneyPS;
    snip::Handle<snip::ParticleSystem> ConfettiPS;

    void Awake() override;

    /// Shows the day and the tip with both buttons, and plays the confetti.
    void SetUI();
    /// The video button; the video itself is not asked for here.
    void BtnVideoTip();
    /// Closes the screen.
    void BtnSkipTips();
    /// A granted video: pays the tip and closes the screen a second later.
    void OnReward();

  private:
    snip::Routine IeReward();
};

}  // namespace snipwell
