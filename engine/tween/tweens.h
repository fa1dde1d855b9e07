#pragma once
// Making tweens: moves, turns, scales, fades and any value through a getter and a setter, shakes
// and punches, sequences; and finding, completing and killing tweens by their target.
//
//   Tweens::LocalMoveX(hand, 390.0f, 1.0f).SetLoops(3, LoopType::Yoyo);
//   Tweens::Scale(button, 1.1f, 0.3f).SetLoops(-1, LoopType::Yoyo);
//   Tweens::Kill(button);
//
// Every tween here is bound to its target (the transform, or the object given) and dies with it.
// The tween's world is its target's; unbound tweens use World::Current().

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace snip {

class TweenSystem;

/// How a rotation tween turns to its end angles.
enum class RotateMode {
    /// The shortest way to the end rotation (never more than half a turn).
    Fast,
    /// Through the Euler angles as given, so (0, 0, 360) from (0, 0, 0) is a full turn.
    FastBeyond360,
};

namespace detail {

/// Arithmetic a tweened value needs: sum, difference, scaling and unclamped interpolation.
template <typename T>
struct TweenMath {
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T Scale(const T& a, float s) { return a * s; }
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
};
template <>
struct TweenMath<Color> {
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

template <typename T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                     std::is_same_v<T, Vector4> || std::is_same_v<T, Color>;

/// A tween of one value read and written through functions.
template <TweenValue T>
class ValueTween final : public TweenCore {
public:
    using M = TweenMath<T>;
    ValueTween(std::function<T()> get, std::function<void(T)> set, T endValue)
        : getter(std::move(get)), setter(std::move(set)), given(endValue) {}

    void Startup() override {
        if (captured) return;
        start = getter();
        end = relative ? M::Add(start, given) : given;
        captured = true;
    }
    bool ApplyFrom() override {
        const T current = getter();
        end = current;
        start = relative ? M::Add(current, given) : given;
        captured = true;
        setter(start);
        return true;
    }
    void SetProgress(float eased, int64_t cycle, int exactEnd) override {
        T value = exactEnd == 1 ? end : exactEnd == 0 ? start : M::Lerp(start, end, eased);
        if (cycle != 0) value = M::Add(value, M::Scale(M::Sub(end, start), static_cast<float>(cycle)));
        setter(value);
    }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T given;
    T start{};
    T end{};
    bool captured = false;
};

/// The tween system of `target`'s world (World::Current() for none); null, with an error, when
/// there is no world.
TweenSystem* SystemFor(Object* target);
/// Hands `core` to the system of `target`'s world and binds it to `target` (when not null).
Tween Launch(Object* target, std::unique_ptr<TweenCore> core, float duration);

}  // namespace detail

class Tweens {
public:
    // ---- transforms (bound to the transform) ----
    /// World position to `to`.
    static Tween Move(Transform* t, const Vector3& to, float duration);
    static Tween MoveX(Transform* t, float to, float duration);
    static Tween MoveY(Transform* t, float to, float duration);
    static Tween MoveZ(Transform* t, float to, float duration);
    /// Local position to `to`.
    static Tween LocalMove(Transform* t, const Vector3& to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween LocalMoveZ(Transform* t, float to, float duration);
    /// World rotation to the Euler angles `toEuler` (degrees).
    static Tween Rotate(Transform* t, const Vector3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
    /// Local rotation to the Euler angles `toEuler` (degrees).
    static Tween LocalRotate(Transform* t, const Vector3& toEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    /// Local scale to `to`, or to (s, s, s).
    static Tween Scale(Transform* t, const Vector3& to, float duration);
    static Tween Scale(Transform* t, float to, float duration);
    static Tween ScaleX(Transform* t, float to, float duration);
    static Tween ScaleY(Transform* t, float to, float duration);
    static Tween ScaleZ(Transform* t, float to, float duration);

    // ---- any value (bound to `target` when given) ----
    /// A float, Vector2/3/4 or Color from its present value (read at the start) to `to`.
    template <detail::TweenValue T>
    static Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
        if (!getter || !setter) return NoAccessors();
        return detail::Launch(target,
                              std::make_unique<detail::ValueTween<T>>(std::move(getter), std::move(setter), to),
                              duration);
    }
    /// The same, unbound (bind it with SetTarget or SetLink when the setter reaches an object).
    template <detail::TweenValue T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
        return To<T>(nullptr, std::move(getter), std::move(setter), to, duration);
    }
    /// A float such as an image's fill amount or a camera's field of view.
    static Tween Float(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
        return To<float>(target, std::move(getter), std::move(setter), to, duration);
    }
    /// A colour's alpha to `toAlpha`, the other channels left as they are each step.
    static Tween Fade(Object* target, std::function<snip::Color()> getter, std::function<void(snip::Color)> setter,
                      float toAlpha, float duration);
    /// A whole colour to `to`.
    static Tween Color(Object* target, std::function<snip::Color()> getter, std::function<void(snip::Color)> setter,
                       const snip::Color& to, float duration) {
        return To<snip::Color>(target, std::move(getter), std::move(setter), to, duration);
    }

    // ---- shakes and punches (bound to the transform; linear unless an ease is set) ----
    /// Shakes the local rotation for `duration` s: `vibrato` shakes per second, each in a random
    /// direction within `randomness` degrees of the way back, up to `strength` degrees on each
    /// axis, fading out when asked; ends exactly at the rotation it started from.
    static Tween ShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    /// The same for the local position (strength in units).
    static Tween ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    /// Springs the local scale, position or Euler angles by `punch` and back, `vibrato` swings a
    /// second, dying out; `elasticity` 0..1 is how far it swings past the start. Ends at the start.
    static Tween PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);

    // ---- sequences ----
    /// A new empty sequence, bound to `target` when given.
    static Sequence NewSequence(Object* target = nullptr);

    // ---- by target ----
    /// Kills the tweens bound to `target` (an object's also those of its components); with
    /// complete=true they first jump to their end. Returns how many.
    static int Kill(Object* target, bool complete = false);
    static int Kill(ObjectId target, bool complete = false);
    /// Completes the tweens bound to `target`; returns how many.
    static int Complete(Object* target);
    static int Pause(Object* target);
    static int Play(Object* target);
    /// True while a live tween is bound to `target` (and playing, when asked).
    static bool IsTweening(Object* target, bool playingOnly = false);
    static bool IsTweening(ObjectId target, bool playingOnly = false);
    /// Kills every tween of the current world; returns how many.
    static int KillAll(bool complete = false);

private:
    static Tween NoAccessors();
};

}  // namespace snip
