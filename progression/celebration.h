#pragma once
// What the two celebration screens (the new star, the apron offer) share: the opening with its
// confetti and tweens (the headline bouncing in, the rays turning, the star pulsing), the closing,
// and the feedback of their buttons.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace snip {
class Canvas;
class ParticleSystem;
}  // namespace snip

namespace snipwell::celebration {

/// Seconds from opening to the no-thanks button, and from a won video to the close.
inline constexpr float kNoThanksDelay = 2.0f;
inline constexpr float kCloseDelay = 1.0f;

/// Shows `canvas` with the claim button only, plays the confetti and its sound, and starts the
/// tweens, bound to `owner`: the headline scales from 0 to 1 (1 s, out-bounce, after 0.5 s), the
/// rays turn a full turn every 3 s and the star pulses to 1.1 and back every second, endlessly.
void Open(snip::Behaviour& owner, const snip::Handle<snip::Canvas>& canvas,
          const snip::Handle<snip::Transform>& awesome, const snip::Handle<snip::Transform>& rays,
          const snip::Handle<snip::Transform>& star, const snip::Handle<snip::GameObject>& noThanks,
          const snip::Handle<snip::GameObject>& claim, const snip::Handle<snip::ParticleSystem>& confetti);
/// Hides `canvas` and stops the rays and the star.
void Close(const snip::Handle<snip::Canvas>& canvas, const snip::Handle<snip::Transform>& rays,
           const snip::Handle<snip::Transform>& star);
/// The button sound and a medium haptic impulse.
void ButtonFeedback();

}  // namespace snipwell::celebration
