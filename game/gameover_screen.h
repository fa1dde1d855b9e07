#pragma once
// The game-over screen, the fail path of a level: an angry client and a restart button that puts
// the current task back to its start. The level index does not change and nothing is paid.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "game/game_data.h"

namespace snip {
class Canvas;
class ParticleSystem;
}  // namespace snip

namespace snipwell {

class GameoverScreen : public snip::Behaviour {
  public:
    GameoverScreen() = default;
    ~GameoverScreen() override;

    snip::Handle<snip::Canvas> canvas;
    /// The angry client's picture.
    snip::Handle<snip::Transform> Angry;
    snip::Handle<snip::ParticleSystem> AngryPS;
    /// The game's data asset (for the level number); the build's GameData when unset.
    std::shared_ptr<GameData> Data;

    void Awake() override;
    /// Joins the UI manager when the scene left it unset.
    void Start() override;
    /// Opens the screen and reports the failed level.
    void ShowScreen();
    /// The restart button: the screen closes and the current task starts again.
    void BtnRestart();
};

}  // namespace snipwell
