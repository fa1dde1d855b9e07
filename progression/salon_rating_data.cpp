#include "progression/salon_rating_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "game/data_asset.h"
#include "grooming/sound_manager.h"

namespace snipwell {
namespace {

constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

}  // namespace

int32_t SalonRatingData::TargetOf(int32_t cycle) const {
    // In 64 bits and held in range: a target of 0 or less would complete a cycle with every
    // step and divide the stars by zero.
    const int64_t target =
        int64_t{StartXpTarget} + int64_t{std::max(cycle, 0)} * std::max(AddNextXpTargetValue, 0);
    return static_cast<int32_t>(std::clamp<int64_t>(target, 1, kMaxInt));
}

void SalonRatingData::SetTartgetXpValue() {
    CurrentXpTarget = TargetOf(MyData.CurrentXpCycle);
}

void SalonRatingData::SetStarValue() {
    MyData.StarValue = static_cast<float>(MyData.CurrentXpCycle) * 0.5f +
                       (static_cast<float>(MyData.xpValue) / static_cast<float>(CurrentXpTarget)) * 0.5f;
}

int32_t SalonRatingData::WholeStars() const {
    const float stars = MyData.StarValue;
    if (!(stars > 0.0f)) return 0;
    if (stars >= static_cast<float>(kMaxInt)) return static_cast<int32_t>(kMaxInt);
    return static_cast<int32_t>(stars);
}

void SalonRatingData::LoadData() {
    MyData = LoadRecord(SAVE_KEY, DefualtData);
    if (MyData.xpValue < 0 || MyData.CurrentXpCycle < 0) {
        snip::Log::Warning("The salon rating record holds a negative XP (" + std::to_string(MyData.xpValue) +
                           ") or cycle (" + std::to_string(MyData.CurrentXpCycle) + "); it counts as 0");
        MyData.xpValue = std::max(MyData.xpValue, 0);
        MyData.CurrentXpCycle = std::max(MyData.CurrentXpCycle, 0);
    }
    SetTartgetXpValue();
    // The stars follow from the cycle and the XP; a stored value that disagrees (or is no number)
    // would show stars that were never earned.
    SetStarValue();
}

bool SalonRatingData::UpdateXpValue(int32_t value) {
    MyData.xpValue = static_cast<int32_t>(std::clamp<int64_t>(int64_t{MyData.xpValue} + value, 0, kMaxInt));
    bool completed = false;
    if (MyData.xpValue >= CurrentXpTarget) {
        if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayStarSound();
        MyData.xpValue -= CurrentXpTarget;
        if (MyData.CurrentXpCycle < kMaxInt) MyData.CurrentXpCycle += 1;
        SetTartgetXpValue();
        completed = true;
    }
    SetStarValue();
    return completed;
}

void SalonRatingData::SaveData() const {
    SaveRecord(SAVE_KEY, MyData);
}

}  // namespace snipwell
