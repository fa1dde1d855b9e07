#pragma once
// The training centre's economy: the earning multiplier every client's pay is multiplied by, the
// base service time added to each station kind's own, and the prices of the two global upgrades
// that raise the one and shorten the other. One asset per process (DataAssets), shared by the
// training scene and the salon's home screen. The record follows the data-asset rule
// (game/data_asset.h):
//   {"EarningUpdate":{"Value":0.2,"Exp":3},"SpeedUpdate":{...},"Earning":{...},"Speed":6,"IsFirstUpdate":true}

#include <string>

#include "engine/storage/json_fields.h"
#include "idle/idle_currency.h"

namespace snipwell {

/// The saved record of the training centre.
struct SaveIdleData {
    /// Price of the next earning upgrade.
    IdleCurrency EarningUpdate;
    /// Price of the next speed upgrade.
    IdleCurrency SpeedUpdate;
    /// Multiplier of every client's pay.
    IdleCurrency Earning;
    /// Base service time in seconds, added to each kind's own time.
    float Speed = 0.0f;
    /// True until the first item has been placed.
    bool IsFirstUpdate = false;

    SaveIdleData() = default;
    SaveIdleData(const SaveIdleData& other) = default;
    SaveIdleData& operator=(const SaveIdleData& other) = default;

    SNIP_JSON_FIELDS(SaveIdleData, EarningUpdate, SpeedUpdate, Earning, Speed, IsFirstUpdate)
};

class IdleGameData {
  public:
    /// The name the build's asset is defined and looked up under in DataAssets.
    static constexpr const char* kAssetName = "IdleGameData";
    /// The longest base service time a record may hold; beyond it a station would never finish.
    static constexpr float kMaxSpeed = 86400.0f;

    /// Percent by which one earning upgrade raises Earning.
    float EarningIncreaseRatio = 0.0f;
    /// Percent by which one speed upgrade shortens Speed.
    float SpeedIncreaseRatio = 0.0f;
    /// Percent by which the earning upgrade's price rises per purchase.
    float EarningUpdateRatio = 0.0f;
    /// Percent by which the speed upgrade's price rises per purchase.
    float SpeedUpdateRatio = 0.0f;
    /// The live record.
    SaveIdleData MyData;
    /// The record of a new game; its two prices come from the remote start price when used.
    SaveIdleData DefaultData;
    /// The record's key in the preference store.
    std::string SAVE_KEY;

    /// Replaces MyData from the store. A new game copies DefaultData after setting both its
    /// upgrade prices to the remote "Training_start_price". Stored values a station cannot use
    /// (a negative price or multiplier, a service time outside 0..kMaxSpeed) take the default's
    /// value, with a warning.
    void LoadData();
    /// Writes MyData under SAVE_KEY at once.
    void SaveData() const;
    /// True once LoadData has run in this process (the home screen reads the prices before the
    /// training centre was ever opened).
    bool IsLoaded() const { return loaded; }

    /// Earning grows by EarningIncreaseRatio percent and its price by EarningUpdateRatio; saves.
    void UpdateEarning();
    /// Speed shrinks by SpeedIncreaseRatio percent (in floats) and its price grows by
    /// SpeedUpdateRatio; saves.
    void UpdateSpeed();
    /// What the next earning upgrade would add to Earning.
    IdleCurrency NextUpdateEarning() const;

  private:
    bool loaded = false;
};

/// `value` raised by `ratio` percent: value + value x (ratio / 100), the ratio divided as a float
/// and multiplied in by the float rule of the money type.
IdleCurrency RaisedByPercent(const IdleCurrency& value, float ratio);

/// True when `amount` is one a price, pay or multiplier can be: a finite mantissa at or above zero
/// and an exponent a sum of such amounts cannot run out of.
bool IsUsableAmount(const IdleCurrency& amount);

}  // namespace snipwell
