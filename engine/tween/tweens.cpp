/*
 * Turns a request such as a move, shake or fade into a tween core or an accessor pair, and passes
 * control calls on to the tween runner of the target's world. The cores built here go through
 * Launch, which finds the world, fills in duration and target, and gives the core to the
 * TweenSystem. A core reads the transform's start state only when it starts, or earlier when it is
 * turned around by ApplyFrom, and each later value is computed from that captured state. Calls
 * that stop, pause or query tweens look the system up without creating one, so a world that never
 * tweened reports zero or false.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

namespace snip {
namespace detail {

// The target's own world wins, so a tween runs in the world its object lives in even when another
// one is current. GetSystem creates the runner on first use, which is why control calls use
// ExistingSystemFor instead.
TweenSystem* SystemFor(Object* target) {
    World* w = nullptr;
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        w = g->world();
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        w = c->gameObject() ? c->gameObject()->world() : nullptr;
    }
    // Reached for a null target, for an object that is neither a GameObject nor a Component, and
    // for a component without a game object or world.
    if (!w) w = World::Current();
    if (!w) {
        Log::Error("A tween needs a world; make one before tweening");
        return nullptr;
    }
    return &w->GetSystem<TweenSystem>();
}

// Takes ownership of the core. A null target is allowed: the tween then stays unbound, cannot be
// found by target and does not end with any object. With no world the core is destroyed on return
// and the caller gets an inactive handle.
Tween Launch(Object* target, std::unique_ptr<TweenCore> core, float duration) {
    TweenSystem* system = SystemFor(target);
    if (!system) return {};
    // The negated comparison also catches NaN, which a plain `duration < 0` test would let
    // through.
    if (!(duration >= 0.0f)) {
        Log::Warning("A tween duration must not be negative; using 0");
        duration = 0.0f;
    }
    // ShakeTween and PunchTween read this duration once they run, to work out how many swings fit,
    // so it is set here and not by their constructors.
    core->duration = duration;
    if (target) {
        core->target = Handle<Object>(target);
        core->hasTarget = true;
    }
    return system->Adopt(std::move(core));
}

namespace {

/// A rotation: the shortest way between two rotations, or along the Euler angles as given.
class RotationTween final : public TweenCore {
public:
    // Stores only the request. The rotation itself is read in Startup or ApplyFrom, so changes
    // made during a delay still count.
    RotationTween(Transform* t, bool isLocal, const Vector3& toEuler, RotateMode rotateMode)
        : transform(t), local(isLocal), given(toEuler), mode(rotateMode) {}

    void Startup() override {
        // After ApplyFrom the transform already shows the given rotation. Reading it again here
        // would make start and end the same, and the tween would not move.
        if (captured) return;
        Capture();
        // With a start of y = 30 and a given y = 90, a relative tween ends at 120 and an absolute
        // one at 90.
        endEuler = relative ? startEuler + given : given;
        endRotation = math::Euler(endEuler);
        captured = true;
    }
    // Swaps the roles: the present rotation becomes the end and the given one the start. At y = 30
    // with a given y = 90 it plays from 90 back to 30, or from 120 to 30 when relative. `relative`
    // is read here and not again in Startup, so it has to be set before this call.
    bool ApplyFrom() override {
        Capture();
        // The end values must be saved first, because startEuler is overwritten two lines below.
        endEuler = startEuler;
        endRotation = startRotation;
        startEuler = relative ? endEuler + given : given;
        startRotation = math::Euler(startEuler);
        captured = true;
        Set(startRotation);
        return true;
    }
    // `cycle` counts how many whole start-to-end changes to add on top, so both modes can continue
    // from where the previous loop ended.
    void SetProgress(float eased, int64_t cycle, int exactEnd) override {
        Quaternion q;
        // Interpolating the angles as numbers keeps full turns: from 0 to 720, progress 0.25 gives
        // 180. As quaternions both ends would be the same rotation and nothing would turn.
        if (mode == RotateMode::FastBeyond360) {
            Vector3 e = exactEnd == 1 ? endEuler : exactEnd == 0 ? startEuler : startEuler + (endEuler - startEuler) * eased;
            // From 0 to 90 at progress 0.5 and cycle 2 this gives 45 + 180 = 225.
            e += (endEuler - startEuler) * static_cast<float>(cycle);
            // In the first cycle the exact ends use the stored quaternions, so a captured rotation
            // comes back without a round trip through Euler angles.
            q = exactEnd == 1 && cycle == 0 ? endRotation : exactEnd == 0 && cycle == 0 ? startRotation : math::Euler(e);
        } else {
            // glm's slerp takes the short way and extrapolates for eases that overshoot.
            q = exactEnd == 1 ? endRotation : exactEnd == 0 ? startRotation : glm::slerp(startRotation, endRotation, eased);
            if (cycle != 0) {
                // `step` is the rotation that carries start onto end when multiplied from the
                // left. One step applied to the start gives the end, so cycle 1 begins exactly
                // where cycle 0 stopped.
                Quaternion step = endRotation * glm::inverse(startRotation);
                for (int64_t i = 0; i < cycle && i < 64; ++i) q = step * q;
            }
        }
        Set(q);
    }

private:
    // Keeps the rotation in both forms, since one mode interpolates quaternions and the other
    // angles. The transform must still exist when this runs.
    void Capture() {
        startRotation = local ? transform->localRotation() : transform->rotation();
        startEuler = math::ToEuler(startRotation);
    }
    void Set(const Quaternion& q) {
        // The transform can be gone by the time a value is written; the write is then dropped.
        if (Transform* t = transform.Get()) {
            if (local) {
                t->SetLocalRotation(q);
            } else {
                t->SetRotation(q);
            }
        }
    }

    Handle<Transform> transform;
    bool local;
    Vector3 given;
    RotateMode mode;
    bool captured = false;
    Quaternion startRotation = math::Identity();
    Quaternion endRotation = math::Identity();
    Vector3 startEuler{0, 0, 0};
    Vector3 endEuler{0, 0, 0};
};

// Selects the local value an OffsetTween moves. Rotation offsets are Euler angles added to the
// starting angles.
enum class Channel { Rotation, Position, Scale };

/// Offsets added to a transform's local value along a path of points, ending at the start value.
class OffsetTween : public TweenCore {
public:
    // Linear replaces the usual default ease so that the path is travelled evenly in time; any
    // other ease would bunch the swings together at one end.
    OffsetTween(Transform* t, Channel ch) : transform(t), channel(ch) { ease = Ease::Linear; }

    // Build runs here and not in the constructor: the duration is not known at construction, and a
    // virtual call from a base constructor would not reach the derived class.
    void Startup() override {
        Transform* t = transform.Get();
        startRotation = t->localRotation();
        startEuler = t->localEulerAngles();
        startPosition = t->localPosition();
        startScale = t->localScale();
        Build();
    }
    // The cycle is ignored because a loop ends where it began, so incremental loops have no change
    // to add up.
    void SetProgress(float eased, int64_t /*cycle*/, int exactEnd) override {
        Transform* t = transform.Get();
        if (!t) return;
        if (exactEnd >= 0) {
            // Both ends are the start value, restored exactly.
            Restore(*t);
            return;
        }
        // The offset is added to the captured start, not to the current value, so errors do not
        // build up from frame to frame. Anything else that writes the same channel while this runs
        // is overwritten.
        Vector3 o = Offset(eased);
        switch (channel) {
            case Channel::Rotation: t->SetLocalRotation(math::Euler(startEuler + o)); break;
            case Channel::Position: t->SetLocalPosition(startPosition + o); break;
            case Channel::Scale: t->SetLocalScale(startScale + o); break;
        }
    }

protected:
    // Left empty by tweens whose path is a plain formula, such as PunchTween.
    virtual void Build() {}
    // Gives the offset at eased progress p. An ease that overshoots can pass values outside 0..1,
    // so an implementation that indexes by p has to clamp it.
    virtual Vector3 Offset(float p) const = 0;

    Handle<Transform> transform;
    Channel channel;

private:
    // Rotation is restored from the quaternion rather than from startEuler, which avoids a
    // conversion that could shift it slightly.
    void Restore(Transform& t) const {
        switch (channel) {
            case Channel::Rotation: t.SetLocalRotation(startRotation); break;
            case Channel::Position: t.SetLocalPosition(startPosition); break;
            case Channel::Scale: t.SetLocalScale(startScale); break;
        }
    }

    Quaternion startRotation = math::Identity();
    Vector3 startEuler{0, 0, 0};
    Vector3 startPosition{0, 0, 0};
    Vector3 startScale{1, 1, 1};
};

// Spreads directions evenly over the unit sphere: a uniform height z with a uniform angle around
// the axis does this without crowding the poles. For z = 0.6 the circle at that height has radius
// 0.8. Each call takes two draws from the generator.
Vector3 RandomDirection() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float phi = Random::Range(0.0f, 360.0f) * math::kDeg2Rad;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

/// A shake: vibrato points a second, each turned back toward where it came from within
/// `randomness` degrees, strength fading along the way when asked.
class ShakeTween final : public OffsetTween {
public:
    // A randomness of 0 makes each point swing straight back along the same line; 180 allows any
    // turn.
    ShakeTween(Transform* t, Channel ch, const Vector3& s, int v, float r, bool fade)
        : OffsetTween(t, ch), strength(s), vibrato(v), randomness(std::clamp(r, 0.0f, 180.0f)), fadeOut(fade) {}

private:
    // Vibrato 10 over 0.5 s gives 5 segments, so 6 points, of which the first and last are zero.
    // The minimum of two segments guarantees one displaced point and keeps the fade divisor at 1
    // or more.
    void Build() override {
        // Points are chosen once, when the shake starts, from the seeded generator.
        const int segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        points.assign(1, Vector3{0, 0, 0});
        Vector3 dir = RandomDirection();
        for (int i = 1; i < segments; ++i) {
            if (i > 1) {
                Vector3 back = -dir;
                // The cross product is perpendicular to `back`, so turning around it tilts `back`
                // by the full random angle instead of partly spinning it in place.
                Vector3 axis = glm::cross(back, RandomDirection());
                // A random direction nearly parallel to `back` gives no usable axis. The world
                // axis used instead is chosen so that it is not itself close to parallel to
                // `back`.
                if (glm::length(axis) < 1e-4f) axis = glm::cross(back, std::fabs(back.x) < 0.9f ? math::Right() : math::Up());
                dir = math::Normalized(math::AngleAxis(Random::Range(-randomness, randomness), axis) * back);
                if (glm::length(dir) < 0.5f) dir = back;
            }
            // With 5 segments the displaced points get 1, 0.75, 0.5 and 0.25 of the strength. The
            // first swing is at full strength and the last still moves.
            const float fade = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(segments - 1) : 1.0f;
            // Strength multiplies per component, so an axis with strength 0 stays still.
            points.push_back(dir * strength * fade);
        }
        points.push_back(Vector3{0, 0, 0});
    }
    // Interpolates linearly between neighbouring points. With 5 segments, p = 0.3 gives x = 1.5,
    // halfway between points 1 and 2.
    Vector3 Offset(float p) const override {
        if (points.size() < 2) return {0, 0, 0};
        const float segments = static_cast<float>(points.size() - 1);
        const float x = std::clamp(p, 0.0f, 1.0f) * segments;
        // At p = 1 x equals the segment count; the cap keeps i on the last segment, with f = 1, so
        // i + 1 stays inside the vector.
        const size_t i = std::min(points.size() - 2, static_cast<size_t>(x));
        const float f = x - static_cast<float>(i);
        return points[i] + (points[i + 1] - points[i]) * f;
    }

    Vector3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
    std::vector<Vector3> points;
};

/// A punch: a swing toward `punch` and back, dying out linearly.
class PunchTween final : public OffsetTween {
public:
    PunchTween(Transform* t, Channel ch, const Vector3& p, int v, float e)
        : OffsetTween(t, ch), punch(p), vibrato(v), elasticity(std::clamp(e, 0.0f, 1.0f)) {}

private:
    Vector3 Offset(float p) const override {
        // Rounded to a whole number so that the sine is back at zero when p reaches 1. Vibrato 10
        // over 0.5 s gives 5 half swings.
        const float halfSwings = std::max(1.0f, std::round(static_cast<float>(vibrato) * duration));
        float s = std::sin(math::kPi * halfSwings * p);
        // Scales only the swings away from the punch direction. With 5 half swings and elasticity
        // 0.5, p = 0.1 gives 0.9 of the punch and p = 0.3 gives -0.35; elasticity 0 removes the
        // backward swing.
        if (s < 0.0f) s *= elasticity;
        return punch * (s * (1.0f - p));
    }

    Vector3 punch;
    int vibrato;
    float elasticity;
};

Tween NoTransform(const char* what) {
    Log::Warning(std::string("Tweens::") + what + " was given no transform; no tween made");
    return {};
}

/// A float read from and written to one channel of a transform.
Tween TransformChannel(Transform* t, float to, float duration, std::function<float(const Transform&)> get,
                std::function<void(Transform&, float)> set) {
    // The accessors hold a handle, not the raw pointer, and dereference it unchecked. They rely on
    // the tween being bound to `t`, because the system kills a tween whose target is gone before
    // stepping it.
    Handle<Transform> h(t);
    return Tweens::To<float>(
        t, [h, get] { return get(*h); }, [h, set](float v) { set(*h, v); }, to, duration);
}

}  // namespace
}  // namespace detail

using detail::Channel;

// ---------------------------------------------------------------- positions

Tween Tweens::Move(Transform* t, const Vector3& to, float duration) {
    if (!t) return detail::NoTransform("Move");
    Handle<Transform> h(t);
    return To<Vector3>(
        t, [h] { return h->position(); }, [h](Vector3 v) { h->SetPosition(v); }, to, duration);
}

Tween Tweens::LocalMove(Transform* t, const Vector3& to, float duration) {
    if (!t) return detail::NoTransform("LocalMove");
    Handle<Transform> h(t);
    return To<Vector3>(
        t, [h] { return h->localPosition(); }, [h](Vector3 v) { h->SetLocalPosition(v); }, to, duration);
}

namespace {

// The setter reads the position afresh and replaces one component, so an X and a Y tween can run
// on the same transform together. A Move tween writes all three and would override them.
template <int Axis>
Tween WorldAxis(Transform* t, float to, float duration) {
    return detail::TransformChannel(
        t, to, duration, [](const Transform& tr) { return tr.position()[Axis]; },
        [](Transform& tr, float v) {
            Vector3 p = tr.position();
            p[Axis] = v;
            tr.SetPosition(p);
        });
}

// Axis is a template argument, so the lambdas can index with it without capturing anything.
template <int Axis>
Tween LocalAxis(Transform* t, float to, float duration) {
    return detail::TransformChannel(
        t, to, duration, [](const Transform& tr) { return tr.localPosition()[Axis]; },
        [](Transform& tr, float v) {
            Vector3 p = tr.localPosition();
            p[Axis] = v;
            tr.SetLocalPosition(p);
        });
}

template <int Axis>
Tween ScaleAxis(Transform* t, float to, float duration) {
    return detail::TransformChannel(
        t, to, duration, [](const Transform& tr) { return tr.localScale()[Axis]; },
        [](Transform& tr, float v) {
            Vector3 s = tr.localScale();
            s[Axis] = v;
            tr.SetLocalScale(s);
        });
}

}  // namespace

// The null test comes first in these one-axis functions so that the warning names the function the
// caller used.
Tween Tweens::MoveX(Transform* t, float to, float d) { return t ? WorldAxis<0>(t, to, d) : detail::NoTransform("MoveX"); }
Tween Tweens::MoveY(Transform* t, float to, float d) { return t ? WorldAxis<1>(t, to, d) : detail::NoTransform("MoveY"); }
Tween Tweens::MoveZ(Transform* t, float to, float d) { return t ? WorldAxis<2>(t, to, d) : detail::NoTransform("MoveZ"); }
Tween Tweens::LocalMoveX(Transform* t, float to, float d) {
    return t ? LocalAxis<0>(t, to, d) : detail::NoTransform("LocalMoveX");
}
Tween Tweens::LocalMoveY(Transform* t, float to, float d) {
    return t ? LocalAxis<1>(t, to, d) : detail::NoTransform("LocalMoveY");
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float d) {
    return t ? LocalAxis<2>(t, to, d) : detail::NoTransform("LocalMoveZ");
}

// ---------------------------------------------------------------- rotations and scales

Tween Tweens::Rotate(Transform* t, const Vector3& toEuler, float duration, RotateMode mode) {
    if (!t) return detail::NoTransform("Rotate");
    // `false` selects world space; LocalRotate passes `true` to the same class.
    return detail::Launch(t, std::make_unique<detail::RotationTween>(t, false, toEuler, mode), duration);
}

Tween Tweens::LocalRotate(Transform* t, const Vector3& toEuler, float duration, RotateMode mode) {
    if (!t) return detail::NoTransform("LocalRotate");
    return detail::Launch(t, std::make_unique<detail::RotationTween>(t, true, toEuler, mode), duration);
}

Tween Tweens::Scale(Transform* t, const Vector3& to, float duration) {
    if (!t) return detail::NoTransform("Scale");
    Handle<Transform> h(t);
    return To<Vector3>(
        t, [h] { return h->localScale(); }, [h](Vector3 v) { h->SetLocalScale(v); }, to, duration);
}

Tween Tweens::Scale(Transform* t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }
Tween Tweens::ScaleX(Transform* t, float to, float d) { return t ? ScaleAxis<0>(t, to, d) : detail::NoTransform("ScaleX"); }
Tween Tweens::ScaleY(Transform* t, float to, float d) { return t ? ScaleAxis<1>(t, to, d) : detail::NoTransform("ScaleY"); }
Tween Tweens::ScaleZ(Transform* t, float to, float d) { return t ? ScaleAxis<2>(t, to, d) : detail::NoTransform("ScaleZ"); }

// ---------------------------------------------------------------- colours

Tween Tweens::Fade(Object* target, std::function<snip::Color()> getter, std::function<void(snip::Color)> setter,
                   float toAlpha, float duration) {
    // Checked before a tween exists, since calling an empty std::function throws.
    if (!getter || !setter) return NoAccessors();
    return To<float>(
        target, [getter] { return getter().a; },
        [getter, setter](float a) {
            // The colour is read again at each step and only alpha replaced, so changes that other
            // code makes to red, green and blue during the fade survive.
            snip::Color c = getter();
            c.a = a;
            setter(c);
        },
        toAlpha, duration);
}

Tween Tweens::NoAccessors() {
    Log::Warning("A tween needs both a getter and a setter; no tween made");
    return {};
}

// ---------------------------------------------------------------- shakes and punches

Tween Tweens::ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // The same strength goes to all three axes; pass a vector to shake them unequally.
    return ShakeRotation(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    if (!t) return detail::NoTransform("ShakeRotation");
    return detail::Launch(
        t, std::make_unique<detail::ShakeTween>(t, Channel::Rotation, strength, vibrato, randomness, fadeOut),
        duration);
}

Tween Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    if (!t) return detail::NoTransform("ShakePosition");
    return detail::Launch(
        t, std::make_unique<detail::ShakeTween>(t, Channel::Position, strength, vibrato, randomness, fadeOut),
        duration);
}

Tween Tweens::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    if (!t) return detail::NoTransform("PunchScale");
    return detail::Launch(t, std::make_unique<detail::PunchTween>(t, Channel::Scale, punch, vibrato, elasticity),
                          duration);
}

Tween Tweens::PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    if (!t) return detail::NoTransform("PunchPosition");
    return detail::Launch(t, std::make_unique<detail::PunchTween>(t, Channel::Position, punch, vibrato, elasticity),
                          duration);
}

Tween Tweens::PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    if (!t) return detail::NoTransform("PunchRotation");
    return detail::Launch(t, std::make_unique<detail::PunchTween>(t, Channel::Rotation, punch, vibrato, elasticity),
                          duration);
}

// ---------------------------------------------------------------- sequences and targets

Sequence Tweens::NewSequence(Object* target) {
    // The duration argument is only a starting value here. If no world exists, the launch returns
    // a null id and the Sequence wraps that.
    Tween t = detail::Launch(target, std::make_unique<detail::SequenceCore>(), 0.0f);
    return Sequence(t.Id());
}

namespace {

// Resolves the world as SystemFor does, but uses FindSystem and logs nothing: asking about tweens
// or stopping them should neither create a runner nor count as an error.
TweenSystem* ExistingSystemFor(Object* target) {
    World* w = nullptr;
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        w = g->world();
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        w = c->gameObject() ? c->gameObject()->world() : nullptr;
    }
    if (!w) w = World::Current();
    return w ? w->FindSystem<TweenSystem>() : nullptr;
}

}  // namespace

// Passing the id lets a game object also match tweens bound to its components. Tweens handed over
// to a sequence are no longer in the system's list, so they are not matched by their own target.
int Tweens::Kill(Object* target, bool complete) {
    if (!target) return 0;
    TweenSystem* s = ExistingSystemFor(target);
    return s ? s->Kill(target->Id(), complete) : 0;
}

// The object is needed to find its world, so the id is resolved first.
int Tweens::Kill(ObjectId target, bool complete) {
    if (Object* o = ObjectRegistry::Lookup(target)) return Kill(o, complete);
    return 0;  // a destroyed target's tweens have already ended
}

int Tweens::Complete(Object* target) {
    if (!target) return 0;
    TweenSystem* s = ExistingSystemFor(target);
    return s ? s->Complete(target->Id()) : 0;
}

// The count includes tweens that were already paused, so it tells how many matched, not how many
// changed.
int Tweens::Pause(Object* target) {
    if (!target) return 0;
    TweenSystem* s = ExistingSystemFor(target);
    return s ? s->Pause(target->Id()) : 0;
}

int Tweens::Play(Object* target) {
    if (!target) return 0;
    TweenSystem* s = ExistingSystemFor(target);
    return s ? s->Play(target->Id()) : 0;
}

bool Tweens::IsTweening(Object* target, bool playingOnly) {
    if (!target) return false;
    TweenSystem* s = ExistingSystemFor(target);
    return s && s->IsTweening(target->Id(), playingOnly);
}

bool Tweens::IsTweening(ObjectId target, bool playingOnly) {
    Object* o = ObjectRegistry::Lookup(target);
    return o && IsTweening(o, playingOnly);
}

// Reaches only the current world; tweens in other worlds keep running.
int Tweens::KillAll(bool complete) {
    World* w = World::Current();
    TweenSystem* s = w ? w->FindSystem<TweenSystem>() : nullptr;
    return s ? s->KillAll(complete) : 0;
}

}  // namespace snip
