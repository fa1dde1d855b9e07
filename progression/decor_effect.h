#pragma once
// The reveal of a decoration bought from the list: an effect camera comes on over the view,
// confetti and sparkles burst, and half a second later the new model appears with the decoration
// sound and a success pulse; three seconds after that the camera goes back off.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <vector>

namespace snip {
class ParticleSystem;
}  // namespace snip

namespace snipwell {

class DecorEffect : public snip::Behaviour {
  public:
    /// The object revealed (the decoration's new model).
    snip::Handle<snip::GameObject> Item;
    /// The effect camera's object, shown while the reveal runs.
    snip::Handle<snip::GameObject> cam;
    snip::Handle<snip::ParticleSystem> confetti;
    snip::Handle<snip::ParticleSystem> sparkle;
    /// Hidden while the reveal runs (the price tags, which float for the room's camera).
    std::vector<snip::Handle<snip::GameObject>> hideDuring;

    /// Seconds from the burst to the item's appearance, and from then to the end.
    static constexpr float kRevealDelay = 0.5f;
    static constexpr float kRevealHold = 3.0f;

    /// Activates the effect's object; without effect the item is simply shown, with it the
    /// reveal runs.
    void ShowItem(bool IsEffect);
    /// True while the reveal runs.
    bool IsRevealing() const { return revealing; }

  private:
    snip::Routine IeShowItem();
    bool revealing = false;
};

}  // namespace snipwell
