/*
 * Blinks the eyes in one endless routine that closes them, waits, opens them and waits a random
 * time, until the renderer is gone.
 */
#include "grooming/customer_anim.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace snipwell {
namespace {

constexpr int kEyesShape = 0;
constexpr float kClosedSeconds = 0.1f;
// Whole seconds between blinks, both ends possible.
constexpr int kShortestGap = 6;
constexpr int kLongestGap = 9;

}  // namespace

CustomerAnim::~CustomerAnim() = default;

void CustomerAnim::Start() {
    if (!skinned) {
        snip::Log::Warning("CustomerAnim on '" + gameObject()->name +
                           "' has no face renderer; the eyes do not blink");
        return;
    }
    StartRoutine(IeBlink());
}

snip::Routine CustomerAnim::IeBlink() {
    while (true) {
        // Tested after each wait, because the renderer may be destroyed while the routine sleeps.
        if (!skinned) co_return;
        skinned->SetBlendShapeWeight(kEyesShape, 100.0f);
        co_await snip::Wait(kClosedSeconds);
        if (!skinned) co_return;
        skinned->SetBlendShapeWeight(kEyesShape, 0.0f);
        // Counted from the opening, with 1 added because the upper end is left out: 6, 7, 8 or 9
        // seconds.
        co_await snip::Wait(static_cast<float>(snip::Random::Range(kShortestGap, kLongestGap + 1)));
    }
}

}  // namespace snipwell
