/*
 * Recolours an outfit from the game data's lists. ShirtColor's Start resolves the data through
 * ClothesData and passes the shirt list to PaintClothes, which draws one entry and writes it into
 * the material.
 */
#include "grooming/shirt_color.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/data_assets.h"

namespace snipwell {

void PaintClothes(const std::shared_ptr<snip::Material>& material, const std::vector<snip::Color>& colors,
                  const std::string& what, const std::string& owner) {
    if (!material) {
        snip::Log::Warning("'" + owner + "' has no " + what + " material; its colour stays");
        return;
    }
    if (colors.empty()) {
        snip::Log::Warning("The game data has no colours for the " + what + " of '" + owner +
                           "'; its colour stays");
        return;
    }
    // The upper bound is exclusive: three colours give 0, 1 or 2. The empty list is turned away
    // above because it has no valid index.
    const int pick = snip::Random::Range(0, static_cast<int>(colors.size()));
    material->SetColor("_Color", colors[static_cast<size_t>(pick)]);
}

std::shared_ptr<GameData> ClothesData(const std::shared_ptr<GameData>& own) {
    return own ? own : DataAssets::Get<GameData>(GameData::kAssetName);
}

ShirtColor::~ShirtColor() = default;

void ShirtColor::Start() {
    // The resolved data is held only for this call; the Data field stays unset if it was.
    const std::shared_ptr<GameData> data = ClothesData(Data);
    if (!data) {
        snip::Log::Warning("ShirtColor on '" + gameObject()->name +
                           "' finds no game data; the shirt keeps its colour");
        return;
    }
    PaintClothes(ShirtMat, data->ShirtColors, "shirt", gameObject()->name);
}

}  // namespace snipwell
