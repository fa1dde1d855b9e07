#pragma once
// The player's progress record: balance, the three settings switches, the level index and the
// onboarding flag. Stored as one compact JSON text under GameData's SAVE_KEY:
//   {"money":{"Value":0.1,"Exp":4},"Sound":true,"Music":true,"Haptic":true,"Client":3,"IsOnBoard":true}

#include <cstdint>

#include "engine/storage/json_fields.h"
#include "idle/idle_currency.h"

namespace snipwell {

struct SaveData {
    IdleCurrency money;
    bool Sound = false;
    bool Music = false;
    bool Haptic = false;
    /// The level index: zero-based position in GameData::LevelSequence of the level played next.
    /// Players and analytics see Client + 1.
    int32_t Client = 0;
    bool IsOnBoard = false;

    SaveData() = default;
    /// Copies every field, the balance as a whole.
    SaveData(const SaveData& other) = default;
    SaveData& operator=(const SaveData& other) = default;

    SNIP_JSON_FIELDS(SaveData, money, Sound, Music, Haptic, Client, IsOnBoard)
};

}  // namespace snipwell
