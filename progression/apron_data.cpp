/*
 * Keeps the saved apron record in line with the aprons the content has, and answers bounds-checked
 * questions about it. The length of materials sets the number of aprons; the unlock flags and the
 * sprites have lengths of their own and are checked separately. LoadData fits the record in memory
 * only, so a correction reaches the store with the next SaveData.
 */
#include "progression/apron_data.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/data_asset.h"

namespace snipwell {

int32_t ApronData::Count() const {
    return static_cast<int32_t>(materials.size());
}

bool ApronData::IsUnlocked(int32_t index) const {
    return index >= 0 && index < Count() && static_cast<size_t>(index) < MyData.ApronUnlock.size() &&
           MyData.ApronUnlock[static_cast<size_t>(index)];
}

std::shared_ptr<snip::Material> ApronData::CurrentMaterial() const {
    const int32_t i = MyData.currentApron;
    if (i < 0 || i >= Count()) return nullptr;
    return materials[static_cast<size_t>(i)];
}

snip::Sprite ApronData::SpriteOf(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= apronSprites.size()) return {};
    return apronSprites[static_cast<size_t>(index)];
}

void ApronData::FitToContent() {
    const size_t n = materials.size();
    std::vector<bool>& unlock = MyData.ApronUnlock;
    if (unlock.size() < n) {
        const size_t had = unlock.size();
        // With 3 saved flags, 5 materials and 4 default flags, apron 3 copies its default and
        // apron 4, which has none, starts locked.
        for (size_t i = had; i < n; ++i)
            unlock.push_back(i < DefualtData.ApronUnlock.size() && DefualtData.ApronUnlock[i]);
        // A new game's list is the defaults' own; only a saved one that is too short is news.
        if (had > 0)
            snip::Log::Info("The apron record knew " + std::to_string(had) + " aprons; the other " +
                            std::to_string(n - had) + " start as in a new game");
    }
    // Without aprons the clamp below would get the range 0 to -1, which std::clamp does not allow.
    if (n == 0) {
        MyData.currentApron = 0;
        return;
    }
    const int32_t clamped = std::clamp<int32_t>(MyData.currentApron, 0, static_cast<int32_t>(n) - 1);
    if (clamped != MyData.currentApron) {
        snip::Log::Warning("The apron record wears apron " + std::to_string(MyData.currentApron) + " of " +
                           std::to_string(n) + "; it wears apron " + std::to_string(clamped));
        MyData.currentApron = clamped;
    }
}

void ApronData::LoadData() {
    MyData = LoadRecord(SAVE_KEY, DefualtData);
    FitToContent();
}

void ApronData::SaveData() const {
    SaveRecord(SAVE_KEY, MyData);
}

}  // namespace snipwell
