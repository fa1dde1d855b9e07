#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace snip {

using detail::TweenCore;

TweenSystem::~TweenSystem() {
    // The world is going: tweens end without callbacks, their handles read as inactive.
    for (auto& t : tweens)
        if (t) t->killed = true;
    tweens.clear();
}

Tween TweenSystem::Adopt(std::unique_ptr<TweenCore> core) {
    core->system = this;
    core->createdFrame = world->FrameCount();
    core->id = detail::TweenRegistry::Register(core.get());
    Tween handle(core->id);
    tweens.push_back(std::move(core));
    return handle;
}

std::unique_ptr<TweenCore> TweenSystem::Extract(TweenCore* core) {
    for (auto& t : tweens) {
        if (t.get() == core) return std::move(t);  // the empty slot is swept after the next step
    }
    return nullptr;
}

void TweenSystem::AfterUpdate() {
    const int64_t frame = world->FrameCount();
    const float scaled = world->DeltaTime();
    const float unscaled = world->UnscaledDeltaTime();
    // Tweens made during this step are at the end and were made this frame: they wait a frame.
    for (size_t i = 0; i < tweens.size(); ++i) {
        TweenCore* t = tweens[i].get();
        if (!t || t->killed || t->createdFrame >= frame) continue;
        if (!t->TargetsAlive()) {
            t->Kill(false);  // its target is gone: no callback may reach it
            continue;
        }
        if (t->paused) continue;
        t->stepped = true;
        t->Step(t->unscaled ? unscaled : scaled);
    }
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(),
                                [](const std::unique_ptr<TweenCore>& t) { return !t || t->killed; }),
                 tweens.end());
}

namespace {

bool Matches(const TweenCore& t, ObjectId target) {
    if (!t.hasTarget || t.killed) return false;
    Object* o = t.target.Get();
    if (!o) return false;
    if (o->Id() == target) return true;
    // An object's id also names the tweens of its components (its transform above all).
    auto* c = dynamic_cast<Component*>(o);
    return c && c->gameObject() && c->gameObject()->Id() == target;
}

}  // namespace

std::vector<TweenCore*> TweenSystem::Matching(ObjectId target) const {
    std::vector<TweenCore*> out;
    if (!target) return out;
    for (const auto& t : tweens)
        if (t && Matches(*t, target)) out.push_back(t.get());
    return out;
}

int TweenSystem::Kill(ObjectId target, bool complete) {
    // Completing runs callbacks that may add tweens; work on a snapshot (the memory stays until
    // the next step's sweep, so the pointers hold).
    std::vector<TweenCore*> found = Matching(target);
    int count = 0;
    for (TweenCore* t : found) {
        if (t->killed) continue;
        if (complete) {
            t->CompleteNow();
        } else {
            t->Kill(true);
        }
        ++count;
    }
    return count;
}

int TweenSystem::Complete(ObjectId target) {
    std::vector<TweenCore*> found = Matching(target);
    int count = 0;
    for (TweenCore* t : found) {
        if (t->killed) continue;
        t->CompleteNow();
        ++count;
    }
    return count;
}

int TweenSystem::Pause(ObjectId target) {
    int count = 0;
    for (TweenCore* t : Matching(target)) {
        t->paused = true;
        ++count;
    }
    return count;
}

int TweenSystem::Play(ObjectId target) {
    int count = 0;
    for (TweenCore* t : Matching(target)) {
        t->paused = false;
        ++count;
    }
    return count;
}

bool TweenSystem::IsTweening(ObjectId target, bool playingOnly) const {
    for (TweenCore* t : Matching(target))
        if (t->Alive() && (!playingOnly || !t->paused)) return true;
    return false;
}

int TweenSystem::KillAll(bool complete) {
    std::vector<TweenCore*> all;
    for (const auto& t : tweens)
        if (t && !t->killed) all.push_back(t.get());
    int count = 0;
    for (TweenCore* t : all) {
        if (t->killed) continue;
        if (complete) {
            t->CompleteNow();
        } else {
            t->Kill(true);
        }
        ++count;
    }
    return count;
}

int TweenSystem::ActiveCount() const {
    int count = 0;
    for (const auto& t : tweens)
        if (t && t->Alive()) ++count;
    return count;
}

}  // namespace snip
