/*
 * Loads, repairs, upgrades and saves the training centre's record. LoadData has to run first,
 * because the upgrades work on MyData and write the whole of it back through SaveData. Prices and
 * the multiplier grow by compound percentages in RaisedByPercent, while the service time shrinks
 * by the same kind of step.
 */
#include "idle/idle_game_data.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/data_asset.h"
#include "monetisation/firebase_remote_parameters.h"

namespace snipwell {
namespace {

// Exponents far beyond any balance a player can reach, but far enough from the int32 edge that
// sums and products of two such amounts cannot wrap.
constexpr int32_t kLowestExp = -400;
constexpr int32_t kHighestExp = 100000000;

void KeepUsable(IdleCurrency& field, const IdleCurrency& fallback, const std::string& key, const char* name) {
    if (IsUsableAmount(field)) return;
    snip::Log::Warning("The training record under \"" + key + "\" holds an unusable " + name +
                       "; the default is used");
    field = fallback;
}

}  // namespace

// Infinity would pass the test for zero or more, so isfinite has to reject it along with NaN.
bool IsUsableAmount(const IdleCurrency& amount) {
    return std::isfinite(amount.Value) && amount.Value >= 0.0 && amount.Exp >= kLowestExp &&
           amount.Exp <= kHighestExp;
}

// A ratio of 20 gives a share of 0.2, so 200 becomes 200 + 40 = 240.
IdleCurrency RaisedByPercent(const IdleCurrency& value, float ratio) {
    const float share = ratio / 100.0f;
    return value + value * share;
}

void IdleGameData::LoadData() {
    MyData = LoadRecord<SaveIdleData>(SAVE_KEY, [this] {
        DefaultData.EarningUpdate = IdleCurrency(FirebaseRemoteParameters::TrainingStartPrice);
        DefaultData.SpeedUpdate = IdleCurrency(FirebaseRemoteParameters::TrainingStartPrice);
        return SaveIdleData(DefaultData);
    });
    loaded = true;
    KeepUsable(MyData.EarningUpdate, DefaultData.EarningUpdate, SAVE_KEY, "earning upgrade price");
    KeepUsable(MyData.SpeedUpdate, DefaultData.SpeedUpdate, SAVE_KEY, "speed upgrade price");
    KeepUsable(MyData.Earning, DefaultData.Earning, SAVE_KEY, "earning multiplier");
    // Written as a negated range so that NaN, which fails both comparisons, also lands here.
    if (!(MyData.Speed >= 0.0f && MyData.Speed <= kMaxSpeed)) {
        snip::Log::Warning("The training record under \"" + SAVE_KEY + "\" holds a service time of " +
                           std::to_string(MyData.Speed) + " s; the default is used");
        MyData.Speed = DefaultData.Speed;
    }
}

void IdleGameData::SaveData() const {
    SaveRecord(SAVE_KEY, MyData);
}

void IdleGameData::UpdateEarning() {
    MyData.Earning = RaisedByPercent(MyData.Earning, EarningIncreaseRatio);
    MyData.EarningUpdate = RaisedByPercent(MyData.EarningUpdate, EarningUpdateRatio);
    SaveData();
}

// Each step takes a share of what is left: at 10 percent, 6 s becomes 5.4 s and then 4.86 s.
void IdleGameData::UpdateSpeed() {
    const float share = SpeedIncreaseRatio / 100.0f;
    MyData.Speed = MyData.Speed - MyData.Speed * share;
    MyData.SpeedUpdate = RaisedByPercent(MyData.SpeedUpdate, SpeedUpdateRatio);
    SaveData();
}

// Uses the same formula as UpdateEarning, so the amount shown matches what a purchase adds.
IdleCurrency IdleGameData::NextUpdateEarning() const {
    return RaisedByPercent(MyData.Earning, EarningIncreaseRatio) - MyData.Earning;
}

}  // namespace snipwell
