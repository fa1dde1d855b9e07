#pragma once
// The world's tween runner: owns every tween and steps them in the AfterUpdate phase of the frame
// (after Update, delayed calls and routines, before LateUpdate), in creation order. Made on first
// use by World::GetSystem<TweenSystem>(); the Tweens functions find it for their target.

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace snip {

class TweenSystem final : public WorldSystem {
public:
    TweenSystem() = default;
    ~TweenSystem() override;

    void AfterUpdate() override;

    /// Takes a new tween; it first steps in the next frame.
    Tween Adopt(std::unique_ptr<detail::TweenCore> core);
    /// Hands a tween that has not stepped yet over to a sequence; null when it is not here.
    std::unique_ptr<detail::TweenCore> Extract(detail::TweenCore* core);

    /// Kills every tween bound to `target` (an object's id also matches tweens of its components);
    /// with complete=true they jump to their end first. Returns how many.
    int Kill(ObjectId target, bool complete = false);
    /// Completes every tween bound to `target`; returns how many.
    int Complete(ObjectId target);
    /// Pauses or resumes every tween bound to `target`; returns how many.
    int Pause(ObjectId target);
    int Play(ObjectId target);
    /// True when a live tween is bound to `target` (and, when asked, playing).
    bool IsTweening(ObjectId target, bool playingOnly = false) const;
    /// Kills every tween of this world; returns how many.
    int KillAll(bool complete = false);
    /// Live top-level tweens and sequences (tweens inside a sequence are not counted).
    int ActiveCount() const;

    /// The world this system belongs to.
    World& GetWorld() const { return *world; }

private:
    std::vector<detail::TweenCore*> Matching(ObjectId target) const;

    std::vector<std::unique_ptr<detail::TweenCore>> tweens;  // creation order; null where extracted
};

}  // namespace snip
