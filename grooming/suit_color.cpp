/*
 * Resolves the game data once in Start and hands each material with its colour list to
 * PaintClothes; without data nothing is painted.
 */
#include "grooming/suit_color.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "grooming/shirt_color.h"

namespace snipwell {

SuitColor::~SuitColor() = default;

void SuitColor::Start() {
    const std::shared_ptr<GameData> data = ClothesData(Data);
    if (!data) {
        snip::Log::Warning("SuitColor on '" + gameObject()->name +
                           "' finds no game data; the suit keeps its colours");
        return;
    }
    const std::string& who = gameObject()->name;
    PaintClothes(SuitMat, data->SuitColors, "suit", who);
    PaintClothes(SuitShirtMat, data->ShirtColors, "suit shirt", who);
    // Only the tie is tested here, since an outfit may lack one; the other two materials are
    // passed on as they are.
    if (SuiTieMat) PaintClothes(SuiTieMat, data->SuitTieColors, "tie", who);
}

}  // namespace snipwell
