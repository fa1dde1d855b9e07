/*
 * OnEnable moves the pictures to their starting places and starts IeIntro, which then sends them
 * to their resting places on timed waits. The reset on each activation is what lets the intro
 * replay. Handles are checked before use, so an unset picture is skipped.
 */
#include "sdk/intro_animation_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/sprite.h"
#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel {
namespace {

// Sets x to 0 and keeps z: a drop of 2000 gives (0, -2000, z).
void PlaceBelowAnchor(snip::Image& image, float drop) {
    snip::Transform* t = image.transform();
    const snip::Vector3 p = t->localPosition();
    t->SetLocalPosition({0.0f, -drop, p.z});
}

/// Fades `image` from clear to opaque over `duration`.
void FadeIn(snip::Image& image, float duration) {
    // Cleared before the tween starts, so that the fade runs from 0 to 1. The handle lets the
    // image disappear halfway through.
    image.color.a = 0.0f;
    snip::Handle<snip::Image> handle(&image);
    snip::Tweens::Fade(
        &image, [handle] { return handle ? handle->color : snip::Color::Clear(); },
        [handle](snip::Color c) {
            if (handle) handle->color = c;
        },
        1.0f, duration);
}

}  // namespace

float IntroAnimationController::CardEase(float t) {
    auto smooth = [](float x) {
        x = std::clamp(x, 0.0f, 1.0f);
        return x * x * (3.0f - 2.0f * x);
    };
    return smooth(smooth(t));
}

void IntroAnimationController::OnEnable() {
    targetFrameRate = kTargetFrameRate;
    if (snip::Image* l = logo.Get()) {
        l->gameObject()->SetActive(false);
        PlaceBelowAnchor(*l, kLogoStartDrop);
    }
    for (const auto& card : cards)
        if (snip::Image* c = card.Get()) PlaceBelowAnchor(*c, kCardStartDrop);
    StartRoutine(IeIntro());
}

snip::Routine IntroAnimationController::IeIntro() {
    float offset = 0.0f;
    float delay = cardMoveDelay;
    // An empty handle still uses up its step and its wait, so the other cards keep their places
    // and timing.
    for (size_t i = 0; i < cards.size(); ++i) {
        if (snip::Image* card = cards[i].Get()) {
            snip::Transform* t = card->transform();
            snip::Tweens::LocalMove(t, {0.0f, -offset, t->localPosition().z}, cardMoveDuration)
                .SetEase(&CardEase);
        }
        // The move itself is not awaited, so cards overlap in flight. From the default 0.3 the
        // waits run 0.3, 0.26, 0.22; the ninth would be -0.02 and is clamped to 0.
        co_await snip::Wait(std::max(0.0f, delay));
        offset += kCardStep;
        delay -= kDelayShrink;
    }
    co_await snip::Wait(kLogoPause);
    if (snip::Image* l = logo.Get()) {
        l->gameObject()->SetActive(true);
        snip::Transform* t = l->transform();
        snip::Tweens::LocalMove(t, {0.0f, 0.0f, t->localPosition().z}, logoAppearenceDuration);
        FadeIn(*l, logoAppearenceDuration);
    }
    auto settings = QorvelSDKSettings::Load();
    if (settings->StudioLogo)
        if (snip::Image* studio = studioLogo.Get()) {
            studio->sprite = snip::SpriteRegistry::Get(settings->studioLogoSprite);
            FadeIn(*studio, logoAppearenceDuration);
        }
}

}  // namespace Qorvel
