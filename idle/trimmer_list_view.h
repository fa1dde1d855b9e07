#pragma once
// A trimmer list entry: the trimmer's name and picture, and whether it is owned (the preference
// "Trimmer" + ID). No screen of the game shows one: buying charges nothing and no other part of
// the game reads the preference.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace snip {
class Image;
class Text;
}  // namespace snip

namespace snipwell {

struct TrimmerData;

class TrimmerListView : public snip::Behaviour {
  public:
    std::shared_ptr<TrimmerData> data;
    snip::Handle<snip::Text> tName;
    snip::Handle<snip::Image> iTrimmer;
    snip::Handle<snip::Text> tUnlockCost;
    /// First child: the buy state; second child: the owned state.
    snip::Handle<snip::Transform> BuyBtn;

    /// Name and picture; the owned or buy state from the preference.
    void Start() override;
    /// Marks the trimmer owned when it is not (nothing is charged, the entry is not redrawn).
    void BtnBuy();
    void SelectTrimmer() {}

    /// The preference key of this entry's trimmer.
    std::string OwnedKey() const;
};

}  // namespace snipwell
