#pragma once
// Easing functions: map a tween's linear progress 0..1 to the eased progress. Every ease gives 0
// at 0 and 1 at 1; Back and Elastic overshoot in between.

namespace snip {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

/// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// How far the Back eases overshoot by default.
inline constexpr float kDefaultOvershoot = 1.70158f;

class Eases {
public:
    /// Eased progress of `t` (0..1; values outside are clamped) under `ease`; `overshoot` is the
    /// Back eases' overshoot.
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
    /// The ease's name as written in code ("OutQuad"), for logs.
    static const char* Name(Ease ease);
};

}  // namespace snip
