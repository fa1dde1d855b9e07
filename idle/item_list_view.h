#pragma once
// One entry of the training centre's selection list: the kind's picture, name, pay per client
// and price, and either the free button (the first placement, which only kind 0 can take) or the
// buy-for-money and buy-by-video buttons.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace snip {
class Image;
class Text;
}  // namespace snip

namespace snipwell {

class ItemData;

class ItemListView : public snip::Behaviour {
  public:
    snip::Handle<snip::Image> ItemImage;
    snip::Handle<snip::Text> tItemName;
    snip::Handle<snip::Text> tEarn;
    snip::Handle<snip::Text> tBuyCost;
    /// The free button's holder: its first child carries the button, its second a marker.
    snip::Handle<snip::Transform> FreeBtn;
    /// The buy-for-money and buy-by-video buttons.
    snip::Handle<snip::GameObject> BuyBtns;
    /// The kind this entry offers.
    std::shared_ptr<ItemData> Data;

    /// Shows `data` (re-read from the store); `IsFirst` offers the free placement instead of the
    /// purchase, to kind 0 only.
    void SetUI(std::shared_ptr<ItemData> data, bool IsFirst);
    /// The item index: the entry's position among its siblings, less the template's.
    int ItemIndex() const;

    void BtnFreeUpgrade();
    /// Buys the kind when the balance covers its price; otherwise nothing happens.
    void BtnBuyUpgrade();
    /// Asks for a rewarded video; a watched one places the kind.
    void BtnVideoUpgrade();
    void OnReward(bool reward);
};

}  // namespace snipwell
