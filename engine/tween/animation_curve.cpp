/*
 * Builds curves whose keys stay sorted by unique time and evaluates them by cubic Hermite
 * interpolation. The constructor and the factories insert through AddKey, which keeps that order;
 * Evaluate relies on it for its binary search and for a segment length above zero.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace snip {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; slope 0 is used, and AddKey then lets the second key
    // replace the first.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keyframes.begin(), keyframes.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keyframes.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keyframes.insert(it, key);
    }
    return static_cast<int>(it - keyframes.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keyframes.empty()) return 0.0f;
    // These two exits leave only times strictly between the first and last keys, so both
    // neighbours k0 and k1 exist.
    if (time <= keyframes.front().time) return keyframes.front().value;
    if (time >= keyframes.back().time) return keyframes.back().value;
    // First key strictly after `time`; the segment is [k0, k1].
    auto it = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;  // stepped
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Slopes are per unit of time while s runs 0 to 1, hence the factor dt. Halfway, the weights
    // are 0.5, 0.125, 0.5 and -0.125, so flat keys 0 and 1 give 0.5.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace snip
