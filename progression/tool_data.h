#pragma once
// One tool variant's data asset (a trimmer in blue, the gold razor, ...): the tool set it belongs
// to, its picture, how a locked variant is unlocked, and its saved lock state. The record follows
// the scheme of every data asset (game/data_asset.h): {"IsUnlock":true} under SAVE_KEY, a copy of
// DefaultData for a new player.
//
// It is also what the level-complete meter fills towards (IUnlockableTool).

#include <cstdint>
#include <string>

#include "engine/storage/json_fields.h"
#include "engine/ui/sprite.h"
#include "progression/tool_unlocks.h"

namespace snipwell {

/// The saved record of one tool variant.
struct SaveToolData {
    bool IsUnlock = false;

    SaveToolData() = default;
    SaveToolData(const SaveToolData& other) = default;
    SaveToolData& operator=(const SaveToolData& other) = default;

    SNIP_JSON_FIELDS(SaveToolData, IsUnlock)
};

class ToolData final : public IUnlockableTool {
  public:
    /// The tool set this variant belongs to; also the shown name and the analytics value.
    std::string ToolSetName;
    /// The variant's picture.
    snip::Sprite ToolSprite;
    /// How a locked variant unlocks: above 0 with money (at the remote price, whatever the
    /// number), below 0 by a rewarded video, 0 with no button shown (a tap still asks for a video).
    int32_t unlockCash = 0;
    /// The live record.
    SaveToolData MyData;
    /// What a new player starts with (free variants are unlocked here); designer data.
    SaveToolData DefaultData;
    /// The record's key in the preference store; distinct from every other key.
    std::string SAVE_KEY;

    ToolData() = default;
    ToolData(const ToolData&) = default;
    ToolData& operator=(const ToolData&) = default;

    /// Replaces MyData from the store (a copy of DefaultData for a new player).
    void LoadData();
    /// Writes MyData under SAVE_KEY at once.
    void SaveData() const;

    bool IsUnlock() const override { return MyData.IsUnlock; }
    snip::Sprite Picture() const override { return ToolSprite; }
};

/// A designer's note of which tool comes at which level; nothing in the game reads it.
struct ToolUnlock {
    snip::Sprite Tool_;
    std::string ToolName;
    int32_t LevelToUnlock = 0;
};

}  // namespace snipwell
