#pragma once
// The intro shown while the SDK comes up: cards fly up from below one after another, then the
// game's logo rises and fades in, with the studio logo beside it when the settings ask for it.
// It plays each time its object becomes active.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace Qorvel {

class IntroAnimationController : public snip::Behaviour {
  public:
    /// Frame rate the intro asks the application for.
    static constexpr int kTargetFrameRate = 120;
    /// Where the cards start, below their anchors.
    static constexpr float kCardStartDrop = 2000.0f;
    /// How far below its anchor the logo starts.
    static constexpr float kLogoStartDrop = 20.0f;
    /// Each card rests this much lower than the one before it.
    static constexpr float kCardStep = 40.0f;
    /// The wait between cards shortens by this much after each card.
    static constexpr float kDelayShrink = 0.04f;
    /// Pause between the last card and the logo.
    static constexpr float kLogoPause = 0.25f;

    /// The frame rate last asked for; -1 until an intro played. The player reads it.
    static inline int targetFrameRate = -1;

    std::vector<snip::Handle<snip::Image>> cards;
    snip::Handle<snip::Image> logo;
    snip::Handle<snip::Image> studioLogo;
    /// Seconds a card takes to fly in.
    float cardMoveDuration = 0.4f;
    /// Seconds before the next card starts, for the first card.
    float cardMoveDelay = 0.3f;
    float logoAppearenceDuration = 1.0f;
    /// Kept for the scene data; not read.
    snip::Handle<snip::GameObject> eyeBlink;

    /// Smoothstep applied twice: the cards' ease.
    static float CardEase(float t);

    void OnEnable() override;

  private:
    snip::Routine IeIntro();
};

}  // namespace Qorvel
