#pragma once
// A T-shirt in a random colour of the game data's TShirtColors, drawn on the first frame.

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "game/game_data.h"

namespace snipwell {

class TshirtColor : public snip::Behaviour {
  public:
    TshirtColor() = default;
    ~TshirtColor() override;

    /// The T-shirt's material.
    std::shared_ptr<snip::Material> TshirtMat;
    /// The colour lists; taken from DataAssets when unset.
    std::shared_ptr<GameData> Data;

    /// Draws the T-shirt's colour from TShirtColors.
    void Start() override;
};

}  // namespace snipwell
