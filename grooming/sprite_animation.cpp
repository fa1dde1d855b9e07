#include "grooming/sprite_animation.h"

#include "engine/ui/image.h"

namespace snipwell {

void SpriteAnimation::Start() { StartRoutine(IePlay()); }

snip::Routine SpriteAnimation::IePlay() {
    while (true) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (snip::Image* img = image.Get()) img->sprite = sprites[i];
            co_await snip::Wait(kFrameSeconds);
        }
        // Wait(0) still yields a frame, so an empty list with no pause cannot spin.
        co_await snip::Wait(waitTIme);
    }
}

}  // namespace snipwell
