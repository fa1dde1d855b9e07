#pragma once
// A tool card of the tools screen: one visual variant of a tool set, with its picture, its lock
// state and, for a locked variant, a coin or a video button. The row (ToolSet) shows the selected
// marker on the chosen card and redraws every card when the screen opens.
//
// This holds what the row needs of a card (the marker and the redraw) and the variant's data asset
// with its saved lock state; the card's tap, purchase and reward handlers come with the tools
// screen.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/storage/json_fields.h"
#include "engine/ui/sprite.h"

namespace snip {
class Image;
class Text;
}  // namespace snip

namespace snipwell {

class ToolSet;

/// The saved record of one tool variant.
struct SaveToolData {
    bool IsUnlock = false;

    SaveToolData() = default;
    SaveToolData(const SaveToolData& other) = default;
    SaveToolData& operator=(const SaveToolData& other) = default;

    SNIP_JSON_FIELDS(SaveToolData, IsUnlock)
};

/// One tool variant's data asset.
class ToolData {
  public:
    /// The tool set this variant belongs to; also the shown name and the analytics value.
    std::string ToolSetName;
    /// The variant's picture.
    snip::Sprite ToolSprite;
    /// How a locked variant unlocks: above 0 with money (at the remote price), below 0 by a
    /// rewarded video, 0 with no button shown.
    int32_t unlockCash = 0;
    /// The live record.
    SaveToolData MyData;
    /// What a new player starts with (free variants are unlocked here); designer data.
    SaveToolData DefaultData;
    /// The record's key in the preference store.
    std::string SAVE_KEY;

    /// Replaces MyData from the store (a copy of DefaultData for a new player).
    void LoadData();
    /// Writes MyData under SAVE_KEY at once.
    void SaveData() const;
};

class ToolDataView : public snip::Behaviour {
  public:
    /// The variant's index within its set.
    int32_t itemNo = 0;
    /// The variant's data asset.
    std::shared_ptr<ToolData> Data;
    snip::Handle<snip::Image> ToolImage;
    /// The selected marker.
    snip::Handle<snip::GameObject> SelectMark;
    snip::Handle<snip::GameObject> VideoBtn;
    snip::Handle<snip::GameObject> CoinBtn;
    /// The coin button's price label.
    snip::Handle<snip::Text> tCoins;
    /// The row, found on the parent when the card starts.
    snip::Handle<ToolSet> toolSet;

    /// Seconds between the card's start and its first redraw.
    static constexpr float kFirstDrawDelay = 1.0f;

    /// Loads the variant's record.
    void Awake() override;
    /// Finds the row, shows the picture and redraws a second later.
    void Start() override;
    /// Redraws the card: the marker hidden, the buttons by lock state and unlock mode.
    void SetUI();
};

}  // namespace snipwell
