#pragma once
// A picture of the intro: a sprite name and a tint whose alpha fades it. It sits at its object's
// local position, whose origin is the picture's anchor.

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Qorvel {

class IntroImage : public snip::Behaviour {
  public:
    snip::Color color = snip::Color::White();
    /// Sprite name; empty draws a plain rectangle of the tint.
    std::string sprite;
};

}  // namespace Qorvel
