#pragma once
// Random clothes colours, one component per outfit: on its first frame each sets "_Color" of its
// materials to entries drawn uniformly from the game data's colour lists. The materials should be
// the client's own instances, or every client wearing the asset changes with them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "game/game_data.h"

namespace snipwell {

/// Sets "_Color" of `material` to a uniformly drawn entry of `colors`. A missing material or an
/// empty list is logged (naming `what` on `owner`) and changes nothing.
void PaintClothes(const std::shared_ptr<snip::Material>& material, const std::vector<snip::Color>& colors,
                  const std::string& what, const std::string& owner);

/// The game data a clothes component reads: its own when set, else the build's one.
std::shared_ptr<GameData> ClothesData(const std::shared_ptr<GameData>& own);

class ShirtColor : public snip::Behaviour {
  public:
    ShirtColor() = default;
    ~ShirtColor() override;

    /// The shirt's material.
    std::shared_ptr<snip::Material> ShirtMat;
    /// The colour lists; taken from DataAssets when unset.
    std::shared_ptr<GameData> Data;

    /// Draws the shirt's colour from ShirtColors.
    void Start() override;
};

}  // namespace snipwell
