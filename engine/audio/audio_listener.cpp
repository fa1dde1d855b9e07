/*
 * Keeps one process-wide gain in an atomic created on first use, so a mixing thread can read it
 * without a lock; relaxed order is enough because the value guards no other data.
 */
#include "engine/audio/audio_listener.h"

#include <atomic>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/math.h"

namespace snip {

namespace {
std::atomic<float>& Volume() {
    static std::atomic<float> v{1.0f};
    return v;
}
}  // namespace

float AudioListener::volume() {
    return Volume().load(std::memory_order_relaxed);
}

void AudioListener::SetVolume(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("AudioListener: ignored a non-finite volume");
        return;
    }
    Volume().store(math::Clamp01(value), std::memory_order_relaxed);
}

void AudioListener::Reset() {
    Volume().store(1.0f, std::memory_order_relaxed);
}

}  // namespace snip
