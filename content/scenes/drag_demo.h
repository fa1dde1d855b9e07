#pragma once
// The first level's hand: a pointing hand over the hair that shows what to do, press, hold until
// the ring is full, then drag across, again and again until the player has cut for a moment. It
// waits while the finger is down, so it never stands in the way of a stroke.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/client.h"

namespace snipwell::content {

class DragDemo : public snip::Behaviour {
  public:
    /// Levels (by index) the hand shows on.
    static constexpr int kLevel = 0;
    /// Seconds of work with the tool after which the player has got it.
    static constexpr float kLearnedAfter = 0.8f;
    /// One press, hold and drag, in seconds.
    static constexpr float kCycle = 3.4f;

    /// The hand's rect (its fingertip at the rect's pivot), hidden while the hand is not shown.
    snip::Handle<snip::RectTransform> hand;
    /// The ring that fills under the fingertip while the hand holds.
    snip::Handle<snip::Image> ring;
    /// What the hand says: "Press and hold", then "Drag".
    snip::Handle<snip::Text> caption;

    void Update() override;

  private:
    void Show(bool shown);
    /// Where the hand starts and ends on the screen: across the top of the area to work.
    bool Path(snip::Vector2& from, snip::Vector2& to) const;

    snip::Handle<Client> client;
    float worked = 0.0f;
    float clock = 0.0f;
};

}  // namespace snipwell::content
