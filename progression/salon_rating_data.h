#pragma once
// The salon's star rating: its designer values, the XP arithmetic and the saved record. XP fills
// a bar towards a target; each filled bar is one XP cycle worth half a star, and the target grows
// by AddNextXpTargetValue with every cycle. One asset is shared by the rating panel and by all
// who award XP.
//
// Invariants after every change: CurrentXpTarget = StartXpTarget + CurrentXpCycle x
// AddNextXpTargetValue (never stored, always recomputed) and StarValue = CurrentXpCycle x 0.5 +
// xpValue / CurrentXpTarget x 0.5 in floats. The whole stars shown anywhere are StarValue cut to
// an integer.

#include <cstdint>
#include <string>

#include "engine/storage/json_fields.h"

namespace snipwell {

/// The saved rating.
struct SaveSalonRating {
    /// XP collected within the current cycle.
    int32_t xpValue = 0;
    /// Completed cycles (half stars).
    int32_t CurrentXpCycle = 0;
    /// The rating in stars, fractional.
    float StarValue = 0.0f;

    SaveSalonRating() = default;
    SaveSalonRating(const SaveSalonRating& other) = default;
    SaveSalonRating& operator=(const SaveSalonRating& other) = default;

    SNIP_JSON_FIELDS(SaveSalonRating, xpValue, CurrentXpCycle, StarValue)
};

class SalonRatingData {
  public:
    /// The build's asset in DataAssets.
    static constexpr const char* kAssetName = "SalonRatingData";

    /// XP needed for the first cycle; at least 1.
    int32_t StartXpTarget = 100;
    /// XP needed for the current cycle; computed, never stored.
    int32_t CurrentXpTarget = 100;
    /// Growth of the target per completed cycle; 0 or more.
    int32_t AddNextXpTargetValue = 50;
    /// XP of a level finished with a satisfied client, and with a dissatisfied one.
    int32_t SucessXp = 50;
    int32_t FailXp = 20;
    /// XP for one decoration bought with money.
    int32_t DecorXp = 30;
    /// The live record.
    SaveSalonRating MyData;
    /// The record of a new game; designer data.
    SaveSalonRating DefualtData;
    /// The record's key in the preference store; distinct from every other key.
    std::string SAVE_KEY = "SalonRating";

    /// Replaces MyData from the store (a copy of DefualtData for a new game), then recomputes the
    /// target and the stars from the cycle and the XP. A negative XP or cycle (a damaged record)
    /// counts as 0 with a warning.
    void LoadData();
    /// Adds `value` XP; a filled bar completes one cycle (at most one per call, the excess carried)
    /// and plays the star sound. True when a cycle completed. Does not save.
    bool UpdateXpValue(int32_t value);
    /// Writes MyData under SAVE_KEY at once.
    void SaveData() const;
    /// CurrentXpTarget from the invariant.
    void SetTartgetXpValue();

    /// The target of cycle `cycle` for these designer values, held within 1..int32 max.
    int32_t TargetOf(int32_t cycle) const;
    /// Whole stars of the live record.
    int32_t WholeStars() const;

  private:
    void SetStarValue();
};

}  // namespace snipwell
