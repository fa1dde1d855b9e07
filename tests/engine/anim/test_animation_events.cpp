/*
 * Plays a clip with two timed events on an Animator and checks which components receive them, in
 * which frame, and what happens when none does. The fixture builds a tool with a two-state
 * controller; a test fires the trigger, ticks the world past the clip's end, then reads the calls
 * kept by a recording receiver or the messages in the log. Recorded frame numbers come from
 * Time::frameCount(), so the timing test counts from the world's FrameCount() taken before its
 * first tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

/// A component with two named operations, as a tool has them.
class PushAndLetGo : public Behaviour, public AnimationEventReceiver {
  public:
    std::vector<std::string> calls;
    // Makes the Push handler destroy the animator that is dispatching the event, to test removal
    // in the middle of a step.
    bool destroyAnimatorOnPush = false;

    bool OnAnimationEvent(const AnimationEvent& e) override {
        if (e.functionName == "Push") {
            calls.push_back("Push@" + std::to_string(Time::frameCount()) + " " + e.stringParameter);
            if (destroyAnimatorOnPush)
                if (auto* a = gameObject()->GetComponent<Animator>()) gameObject()->world()->Destroy(a);
            // True marks the event as handled and keeps the "has no handler" message out of the
            // log. It does not stop the dispatch: a second receiver on the same object is still
            // called.
            return true;
        }
        if (e.functionName == "LetGo") {
            calls.push_back("LetGo@" + std::to_string(Time::frameCount()));
            return true;
        }
        return false;
    }
};

class AnimationEventTest : public WorldTest {
  protected:
    /// Idle, and on the trigger "Press" a 0.5 s clip that pushes at 0.1 s and lets go at 0.4 s.
    static std::shared_ptr<AnimatorController> PressClip() {
        auto press = std::make_shared<AnimationClip>();
        press->name = "Press";
        press->length = 0.5f;
        // The events go in out of time order, yet events[0] below is Push at 0.1 s, because
        // AddEvent keeps the list sorted by time.
        press->AddEvent(0.4f, "LetGo").AddEvent(0.1f, "Push");
        press->events[0].stringParameter = "hard";
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle").AddState("Press", press);
        c->AddTriggerTransition("Press", "Press").AddExitTransition("Press", "Idle");
        return c;
    }
    GameObject* Tool(bool withAnimatorOnChild = false) {
        world->BeginBuild();
        GameObject* g = Make("tool");
        GameObject* animated = withAnimatorOnChild ? Make("head", g->transform()) : g;
        // Set inside the build scope, so the animator already has its controller when EndBuild
        // wakes it.
        animated->AddComponent<Animator>()->runtimeAnimatorController = PressClip();
        world->EndBuild();
        return g;
    }
};

TEST_F(AnimationEventTest, ClipEventsRunTheNamedOperationOnTheAnimatedObjectsComponents) {
    GameObject* g = Tool();
    auto* first = g->AddComponent<PushAndLetGo>();
    auto* second = g->AddComponent<PushAndLetGo>();
    second->SetEnabled(false);
    auto* a = g->GetComponent<Animator>();
    const int64_t start = world->FrameCount();
    Tick();
    a->SetTrigger("Press");
    Tick(40);
    // Entered and first advanced in frame start+2: 0.1 s is reached in its 6th frame, 0.4 s in its 24th.
    const std::vector<std::string> expected = {"Push@" + std::to_string(start + 7) + " hard",
                                               "LetGo@" + std::to_string(start + 25)};
    EXPECT_EQ(first->calls, expected);
    EXPECT_EQ(second->calls, expected) << "a disabled component still takes the clip's calls";
    EXPECT_EQ(log.Count("has no handler"), 0);
}

TEST_F(AnimationEventTest, OperationsNothingRunsAreReportedOnceAndOnlyTheOwnObjectIsAsked) {
    GameObject* g = Tool(/*withAnimatorOnChild=*/true);
    auto* onRoot = g->AddComponent<PushAndLetGo>();
    auto* a = g->transform()->GetChild(0)->gameObject()->GetComponent<Animator>();
    Tick();
    // The 0.5 s clip takes 30 frames, so 40 ticks bring the animator back to Idle and the second
    // trigger plays it again. The counts of 1 below therefore show that a repeat is not reported.
    for (int k = 0; k < 2; ++k) {
        a->SetTrigger("Press");
        Tick(40);
    }
    EXPECT_TRUE(onRoot->calls.empty()) << "the root is not the animated object";
    EXPECT_EQ(log.Count("event 'Push' of clip 'Press' has no handler"), 1);
    EXPECT_EQ(log.Count("event 'LetGo' of clip 'Press' has no handler"), 1);
}

TEST_F(AnimationEventTest, AReceiverThatRemovesTheAnimatorEndsTheStep) {
    GameObject* g = Tool();
    auto* r = g->AddComponent<PushAndLetGo>();
    r->destroyAnimatorOnPush = true;
    g->GetComponent<Animator>()->SetTrigger("Press");
    Tick(40);
    // LetGo would follow 18 frames after Push, well within the 40 ticks, so a single call shows
    // that the clip went no further.
    ASSERT_EQ(r->calls.size(), 1u);
    EXPECT_EQ(g->GetComponent<Animator>(), nullptr);
}

}  // namespace
}  // namespace snip::test
