#pragma once
// A suit, its shirt and its tie in independent random colours of the game data's SuitColors,
// ShirtColors and SuitTieColors, drawn on the first frame in that order.

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "game/game_data.h"

namespace snipwell {

class SuitColor : public snip::Behaviour {
  public:
    SuitColor() = default;
    ~SuitColor() override;

    /// The jacket's, the shirt's and the tie's materials; a suit worn without a tie leaves
    /// SuiTieMat null.
    std::shared_ptr<snip::Material> SuitMat;
    std::shared_ptr<snip::Material> SuitShirtMat;
    std::shared_ptr<snip::Material> SuiTieMat;
    /// The colour lists; taken from DataAssets when unset.
    std::shared_ptr<GameData> Data;

    /// Draws the three colours.
    void Start() override;
};

}  // namespace snipwell
