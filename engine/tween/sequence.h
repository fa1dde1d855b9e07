#pragma once
// A sequence plays tweens, pauses and callbacks on one timeline: appended one after another,
// joined to run together, or inserted at a time. It is itself a tween (delay, loops, callbacks,
// kill), and owns the tweens added to it: they no longer step on their own, and are built before
// the sequence first steps.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace snip {

namespace detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }
    ~SequenceCore() override;

    struct Item {
        double start = 0.0;
        std::unique_ptr<TweenCore> tween;
        uint64_t order = 0;
    };
    struct Cue {
        double time = 0.0;
        std::function<void()> fn;
        uint64_t order = 0;
    };

    double LoopDuration() const override;
    void ApplyAt(double inLoop, int64_t loopIndex, bool exact) override;
    void OnKilled() override;

    /// Adds `tween` to start at `start` seconds into the timeline.
    void Add(double start, std::unique_ptr<TweenCore> tween);
    /// Adds a call at `time` seconds into the timeline.
    void AddCue(double time, std::function<void()> fn);
    /// True when `core` is this sequence or one that contains it.
    bool Contains(const TweenCore* core) const;

    std::vector<Item> items;
    std::vector<Cue> cues;
    double intervalEnd = 0.0;
    /// Where the last tween, callback or interval was placed (Join puts the next one there).
    double lastPlaced = 0.0;

private:
    struct Entry {
        double time;
        uint64_t order;
        bool cue;
        size_t index;
    };
    /// Tweens and calls by time (ties in the order added); fixed once the sequence starts.
    const std::vector<Entry>& Timeline();

    std::vector<Entry> timeline;
    uint64_t nextOrder = 0;
    int64_t lastLoop = -1;
    double lastPosition = -1.0;
    double cueMark = -1.0;
};

}  // namespace detail

/// Handle of a sequence; also a Tween for its settings and control. Add content before the
/// sequence's first step; later additions are refused with a warning.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(detail::TweenId tweenId) : Tween(tweenId) {}

    /// Adds `tween` at the end of the timeline.
    Sequence Append(Tween tween) const;
    /// Adds `tween` at the start of what was added last, so they run together.
    Sequence Join(Tween tween) const;
    /// Adds `tween` at `time` seconds into the timeline.
    Sequence Insert(float time, Tween tween) const;
    /// Adds a pause of `seconds` at the end.
    Sequence AppendInterval(float seconds) const;
    /// Adds a call at the end of the timeline.
    Sequence AppendCallback(std::function<void()> fn) const;
    /// Adds a call at `time` seconds into the timeline.
    Sequence InsertCallback(float time, std::function<void()> fn) const;

private:
    detail::SequenceCore* SequenceForEdit() const;
    Sequence Place(double start, Tween tween, bool isJoin) const;
};

}  // namespace snip
