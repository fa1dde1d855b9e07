/*
 * Plays child tweens and callbacks from one play head. The Sequence handle checks an addition,
 * takes the tween out of its system and gives it to the core with a start time. When stepped,
 * ApplyAt turns loop time into a play-head position and walks the sorted timeline, moving children
 * with Goto and running the calls passed. Content must be complete before the first step, because
 * the handle then refuses additions.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace snip {
namespace detail {
namespace {

constexpr double kTimeEpsilon = 1e-6;

}  // namespace

SequenceCore::~SequenceCore() = default;

// The furthest end among pauses, tweens and calls. A trailing pause has no item, so intervalEnd
// holds it: a 1 s tween and a 0.5 s pause give 1.5, where the next Append starts.
double SequenceCore::LoopDuration() const {
    double d = intervalEnd;
    for (const Item& item : items) d = std::max(d, item.start + item.tween->FullDuration());
    for (const Cue& cue : cues) d = std::max(d, cue.time);
    return d;
}

void SequenceCore::Add(double start, std::unique_ptr<TweenCore> tween) {
    tween->parent = this;
    // Tweens and calls share one counter, so ties in time keep the order added across both kinds.
    items.push_back({start, std::move(tween), nextOrder++});
    timeline.clear();
}

void SequenceCore::AddCue(double time, std::function<void()> fn) {
    cues.push_back({time, std::move(fn), nextOrder++});
    timeline.clear();
}

const std::vector<SequenceCore::Entry>& SequenceCore::Timeline() {
    // Additions clear the list, so a size that differs from the content means it must be rebuilt.
    if (timeline.size() != items.size() + cues.size()) {
        timeline.clear();
        for (size_t i = 0; i < items.size(); ++i) timeline.push_back({items[i].start, items[i].order, false, i});
        for (size_t i = 0; i < cues.size(); ++i) timeline.push_back({cues[i].time, cues[i].order, true, i});
        std::sort(timeline.begin(), timeline.end(), [](const Entry& a, const Entry& b) {
            return a.time != b.time ? a.time < b.time : a.order < b.order;
        });
    }
    return timeline;
}

bool SequenceCore::Contains(const TweenCore* core) const {
    for (const TweenCore* p = this; p; p = p->parent)
        if (p == core) return true;
    return false;
}

void SequenceCore::ApplyAt(double inLoop, int64_t loopIndex, bool exact) {
    const double d = LoopDuration();
    const bool backward = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    double p = std::clamp(inLoop, 0.0, d);
    // With d = 3, one second into a yoyo's way back is position 2.
    if (backward) p = d - p;
    if (exact) {
        // An exact end skips the ease, so the play head lands on d or 0 without rounding.
        p = ((inLoop >= d) != backward) ? d : 0.0;
    } else if (d > 0.0 && (ease != Ease::Linear || curve || easeFunction)) {
        p = d * static_cast<double>(EaseAt(static_cast<float>(p / d)));
    }
    if (loopIndex != lastLoop) {
        // A new loop starts from its own beginning: the start, or the end for a yoyo's way back.
        lastLoop = loopIndex;
        lastPosition = backward ? d + 1.0 : -1.0;
        cueMark = -1.0;
    }
    const bool forward = p >= lastPosition;

    auto run = [&](const Entry& e) {
        if (e.cue) {
            // Calls run when the play head passes them going forward.
            const Cue& cue = cues[e.index];
            // cueMark is the furthest point already served in this loop, so an ease that dips back
            // and comes forward again does not repeat a call.
            if (forward && cue.time > cueMark && cue.time <= p + kTimeEpsilon && cue.fn) {
                std::function<void()> call = cue.fn;
                call();
            }
            return;
        }
        TweenCore* child = items[e.index].tween.get();
        if (!child->TargetsAlive()) return;  // its target is gone: the rest of the timeline goes on
        const double local = p - items[e.index].start;
        if (local >= -kTimeEpsilon) {
            // For a 1 s tween placed at 2, position 2.5 means 0.5 and position 4 means 1, its end.
            child->Goto(std::clamp(local, 0.0, child->FullDuration()));
        } else if (child->started) {
            child->Goto(0.0);  // rewound past its start by a new loop or a yoyo
        }
    };
    const std::vector<Entry>& order = Timeline();
    if (forward) {
        for (size_t i = 0; i < order.size() && Alive(); ++i) run(order[i]);
    } else {
        // Going back, entries run last to first, so the earlier of two tweens on one value has the
        // final word.
        for (size_t i = order.size(); i > 0 && Alive(); --i) run(order[i - 1]);
    }
    lastPosition = p;
    // A call within the tolerance ahead of the play head has run: never run it again this loop.
    if (forward) cueMark = std::max(cueMark, p + kTimeEpsilon);
}

void SequenceCore::OnKilled() {
    // Children end with the sequence, without their own onKill calls.
    for (Item& item : items) item.tween->Kill(false);
}

}  // namespace detail

using detail::SequenceCore;
using detail::TweenCore;

SequenceCore* Sequence::SequenceForEdit() const {
    auto* seq = dynamic_cast<SequenceCore*>(Core());
    if (!seq) return nullptr;
    if (seq->started || seq->stepped) {
        Log::Warning("A sequence cannot change once it has started; the addition is ignored");
        return nullptr;
    }
    return seq;
}

Sequence Sequence::Place(double start, Tween tween, bool isJoin) const {
    SequenceCore* seq = SequenceForEdit();
    if (!seq) return *this;
    TweenCore* c = detail::TweenRegistry::Lookup(tween.Id());
    if (!c || c->killed) {
        Log::Warning("Only a live tween can be added to a sequence; ignored");
        return *this;
    }
    if (c->parent) {
        Log::Warning("This tween already belongs to a sequence; ignored");
        return *this;
    }
    // Tweens with a parent were turned away above, so this catches the sequence itself or its
    // outermost container.
    if (seq->Contains(c)) {
        Log::Warning("A sequence cannot contain itself; ignored");
        return *this;
    }
    if (c->started || c->stepped) {
        Log::Warning("A tween that has already started cannot join a sequence; ignored");
        return *this;
    }
    if (c->system != seq->system || !c->system) {
        Log::Warning("A tween of another world cannot join this sequence; ignored");
        return *this;
    }
    if (c->loops < 0) {
        Log::Warning("A tween inside a sequence cannot loop forever; it plays once");
        c->loops = 1;
    }
    std::unique_ptr<TweenCore> owned = c->system->Extract(c);
    if (!owned) return *this;
    start = std::max(0.0, start);
    seq->Add(start, std::move(owned));
    // Join leaves lastPlaced alone, so several joins in a row share one start.
    if (!isJoin) seq->lastPlaced = start;
    return *this;
}

Sequence Sequence::Append(Tween tween) const {
    auto* seq = dynamic_cast<SequenceCore*>(Core());
    return Place(seq ? seq->LoopDuration() : 0.0, tween, false);
}

Sequence Sequence::Join(Tween tween) const {
    auto* seq = dynamic_cast<SequenceCore*>(Core());
    return Place(seq ? seq->lastPlaced : 0.0, tween, true);
}

Sequence Sequence::Insert(float time, Tween tween) const { return Place(time, tween, false); }

Sequence Sequence::AppendInterval(float seconds) const {
    if (SequenceCore* seq = SequenceForEdit()) {
        const double at = seq->LoopDuration();
        seq->intervalEnd = at + std::max(0.0f, seconds);
        // The start of the pause, so a Join after it plays during the pause.
        seq->lastPlaced = at;
    }
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    if (SequenceCore* seq = SequenceForEdit()) {
        // The call takes no time: a tween appended next starts at the same moment, after it in
        // order.
        const double at = seq->LoopDuration();
        seq->AddCue(at, std::move(fn));
        seq->lastPlaced = at;
    }
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> fn) const {
    if (SequenceCore* seq = SequenceForEdit()) {
        // lastPlaced is left alone, so a later Join ignores this call.
        seq->AddCue(std::max(0.0f, time), std::move(fn));
    }
    return *this;
}

}  // namespace snip
