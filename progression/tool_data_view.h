#pragma once
// A tool card of the tools screen: one visual variant of a tool set, with its picture, its lock
// state and, for a locked variant, a coin or a video button. A tap on the card selects an
// unlocked variant, buys a coin variant at the remote price ToolUnlockCost, or asks for a
// rewarded video for the others. The row (ToolSet) shows the selected marker on the chosen card
// and redraws every card when the screen opens.
//
// A purchase saves the progress record before the variant's record: a game killed between the
// two keeps the money spent, never a free tool.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/game_data.h"
#include "progression/tool_data.h"

namespace snip {
class Image;
class Text;
}  // namespace snip

namespace snipwell {

class ToolSet;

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
    /// The game's data asset, whose balance pays for coin variants; the build's GameData when the
    /// scene leaves it unset.
    std::shared_ptr<GameData> gameData;

    /// Seconds between the card's start and its first redraw.
    static constexpr float kFirstDrawDelay = 1.0f;
    /// What the analytics call the screen of a tool's video or purchase.
    static constexpr const char* kPlacement = "ToolUnlockScreen";

    /// Loads the variant's record.
    void Awake() override;
    /// Finds the row, shows the picture and redraws a second later.
    void Start() override;
    /// Redraws the card: the marker hidden, the buttons by lock state and unlock mode.
    void SetUI();
    /// The card's tap: selects, buys or asks for a video (see the file comment).
    void BtnSelectTool();
    /// The card's video answered: watched to the end unlocks and selects the variant.
    void OnReward(bool isreward);

  private:
    bool IsUnlocked() const { return !Data || Data->MyData.IsUnlock; }
    void Select();
    /// The coin purchase: false when the balance is short of the price.
    bool Buy();
};

}  // namespace snipwell
