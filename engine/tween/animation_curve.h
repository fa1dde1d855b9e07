#pragma once
// A designer's curve: keyframes joined by cubic Hermite segments, as the scene data stores ease
// curves. Values before the first key are the first key's, after the last the last key's.

#include <vector>

namespace snip {

/// One key: where (time), what (value), and the slopes arriving (inTangent) and leaving
/// (outTangent), in value per unit of time. An infinite tangent holds the value until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// A curve through `keys`, sorted by time (keys at the same time keep the last one).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// A smooth S from (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The same value everywhere between t0 and t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    /// Value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;
    /// Inserts a key in time order (replacing a key at the same time); returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

    const std::vector<Keyframe>& keys() const { return keyframes; }
    int length() const { return static_cast<int>(keyframes.size()); }
    /// Time of the first and last keys (0 without keys).
    float StartTime() const { return keyframes.empty() ? 0.0f : keyframes.front().time; }
    float EndTime() const { return keyframes.empty() ? 0.0f : keyframes.back().time; }

private:
    std::vector<Keyframe> keyframes;
};

}  // namespace snip
