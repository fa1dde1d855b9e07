#pragma once
// Flips through sprites on a UI image, 0.05 s each, then rests waitTIme seconds and starts over,
// for as long as the object is active.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/sprite.h"

namespace snip {
class Image;
}

namespace snipwell {

class SpriteAnimation : public snip::Behaviour {
  public:
    /// Seconds each sprite shows.
    static constexpr float kFrameSeconds = 0.05f;

    /// The image drawn on; designer data.
    snip::Handle<snip::Image> image;
    /// Pause after the last sprite, seconds.
    float waitTIme = 0.0f;
    /// The frames in order; designer data.
    std::vector<snip::Sprite> sprites;

    void Start() override;

  private:
    snip::Routine IePlay();
};

}  // namespace snipwell
