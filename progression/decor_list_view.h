#pragma once
// A list entry for buying a decoration's next level without finding it in the room: its icon, the
// level it stands at, the price of the next step and a buy button. The entry redraws when it is
// shown and after its own purchase.
//
// A purchase saves the progress record before the decoration's, pays salon XP like a purchase in
// the room, shows the new model in the room (through the decoration it names) and plays that
// decoration's reveal. A step that needs a video is bought in the room only: the list shows it
// without a button.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/scene/prefab.h"
#include "progression/decor_data.h"

namespace snip {
class Graphic;
class Image;
class Text;
}  // namespace snip

namespace snipwell {

class DecorEffect;
class DecorItems;

class DecorListView : public snip::Behaviour {
  public:
    /// The decoration's data asset.
    std::shared_ptr<DecorData> Data;
    snip::Handle<snip::Image> icon;
    /// "Level N" and the next step's price.
    snip::Handle<snip::Text> tLevel;
    snip::Handle<snip::Text> tCost;
    /// The buy button's object.
    snip::Handle<snip::GameObject> BuyBTNGO;
    /// Not used.
    int32_t decorType = 0;
    /// The not-enough-cash message; a copy floats under the entry's parent for two seconds.
    snip::Prefab NEC;
    /// The decoration in the room whose models show the level, and its reveal; set by the scene.
    snip::Handle<DecorItems> item;
    snip::Handle<DecorEffect> effect;
    /// The list the entry sits in, closed after a purchase so that the reveal is seen (optional).
    snip::Handle<snip::GameObject> listPanel;

    /// Seconds the not-enough-cash message stays.
    static constexpr float kNotEnoughCashSeconds = 2.0f;

    /// Redraws whenever the list is shown, so it never offers a step already bought.
    void OnEnable() override;

    /// Loads the record and draws the level, the price and the buy button.
    void SetUI();
    /// Buys the next step with money.
    void BtnBuy();
    /// Adds 1 to the level.
    void UpdateDecor();

  private:
    /// The price of the step the entry sells; none at the top level.
    std::optional<int32_t> Price() const;
    /// Tints `graphic` by `tint` over the colour it was designed with.
    void Tint(snip::Graphic* graphic, const snip::Color& tint);

    std::vector<std::pair<snip::Handle<snip::Graphic>, snip::Color>> designed;
};

}  // namespace snipwell
