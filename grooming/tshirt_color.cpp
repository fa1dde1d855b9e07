/*
 * Picks a random colour for the T-shirt once, at start, by handing its material and the game
 * data's T-shirt list to PaintClothes; without game data it only warns.
 */
#include "grooming/tshirt_color.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "grooming/shirt_color.h"

namespace snipwell {

TshirtColor::~TshirtColor() = default;

void TshirtColor::Start() {
    const std::shared_ptr<GameData> data = ClothesData(Data);
    if (!data) {
        snip::Log::Warning("TshirtColor on '" + gameObject()->name +
                           "' finds no game data; the T-shirt keeps its colour");
        return;
    }
    PaintClothes(TshirtMat, data->TShirtColors, "T-shirt", gameObject()->name);
}

}  // namespace snipwell
