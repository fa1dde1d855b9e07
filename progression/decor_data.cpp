#include "progression/decor_data.h"

#include "engine/core/log.h"
#include "game/data_asset.h"

namespace snipwell {

void DecorData::LoadData() {
    MyData = LoadRecord(SAVE_KEY, DefaultData);
    // A level below the first model would index before the models; it only ever grows from 0.
    if (MyData.Level < 0) {
        snip::Log::Warning("Decoration '" + decorName + "': stored level " + std::to_string(MyData.Level) +
                           " is below 0; it reads as 0");
        MyData.Level = 0;
    }
}

void DecorData::SaveData() const {
    SaveRecord(SAVE_KEY, MyData);
}

std::optional<int32_t> DecorData::PriceAt(int32_t level) const {
    if (level < 0 || static_cast<size_t>(level) >= BuyCost.size()) return std::nullopt;
    return BuyCost[static_cast<size_t>(level)];
}

}  // namespace snipwell
