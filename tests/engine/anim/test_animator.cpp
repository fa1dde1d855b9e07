/*
 * Drives animators through a test world frame by frame and checks which clip state they are in,
 * which clip events fire, and what they record. The tests build a controller from clips, states
 * and transitions, attach it to an animator inside a build block, write parameters, then tick the
 * world. A parameter write takes effect on the next tick, so the order of writes and ticks
 * matters. One tick is 1/60 s, and the expected frame numbers and playhead values follow from
 * that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

using Kind = AnimatorCall::Kind;

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    return c;
}

class AnimatorTest : public WorldTest {
  protected:
    /// The pimple tool: idles, and on "Press" plays a 1 s clip that pushes, lets go and finishes.
    std::shared_ptr<AnimatorController> PimpleTool() {
        auto press = Clip("PimplePress", 1.0f);
        // The events are added out of time order on purpose: they still have to arrive as push at
        // 0.25 s, open at 0.5 s, done at 1 s. The last one sits exactly on the clip's length, so
        // it must fire in the same frame that ends the clip.
        press->AddEvent(0.5f, "OpenPimpleTool").AddEvent(0.25f, "PimplePush").AddEvent(1.0f, "PimpleDone");
        auto c = std::make_shared<AnimatorController>();
        // No default state is set, and the tests expect the animator to begin in the state added
        // first, so Idle has to stay in front.
        c->AddState("Idle", Clip("Idle", 1.0f, true)).AddState("Press", press);
        // The trigger and the state share the name "Press": the first argument here is the
        // parameter, the second the target state. The exit transition needs no parameter and
        // leaves Press once its clip has run out.
        c->AddTriggerTransition("Press", "Press").AddExitTransition("Press", "Idle");
        return c;
    }
    Animator* MakeAnimator(std::shared_ptr<const AnimatorController> controller) {
        // The controller is assigned between BeginBuild and EndBuild so that it is already in
        // place when the component wakes. The world owns the animator, and callers only borrow the
        // pointer.
        world->BeginBuild();
        auto* a = Make("tool")->AddComponent<Animator>();
        a->runtimeAnimatorController = std::move(controller);
        world->EndBuild();
        return a;
    }
    /// Records at which frame each named event arrives.
    void Listen(Animator* a, const std::vector<std::string>& names) {
        // The lambda copies the name, because the handler runs in later ticks, long after the
        // caller's list of names is gone.
        for (const std::string& n : names)
            a->AddEventHandler(n, [this, n](const AnimationEvent&) {
                // Entries look like "PimplePush@16". The number is the absolute frame count, so a
                // test that runs several cases in one world must subtract its own starting frame.
                fired.push_back(n + "@" + std::to_string(Time::frameCount()));
            });
    }
    std::vector<std::string> fired;
};

TEST_F(AnimatorTest, HistoryRecordsEveryWriteInOrderWithItsFrame) {
    // With no controller there are no declared parameters to check against, so this covers plain
    // storage and recording of the writes.
    Animator* a = MakeAnimator(nullptr);
    a->SetTrigger("walk");
    Tick();
    a->SetSpeed(1.5f);
    a->SetBool("Press", true);
    a->SetInteger("task", 2);
    a->SetFloat("value", 0.04f);
    a->ResetTrigger("walk");
    // Values of every kind are recorded as floats: a set trigger or a true bool as 1, a reset
    // trigger as 0, the integer 2 as 2.0. The last field is the frame: 0 for the write before the
    // tick, 1 for those after it.
    const std::vector<AnimatorCall> expected = {
        {Kind::SetTrigger, "walk", 1.0f, 0}, {Kind::SetSpeed, "", 1.5f, 1},
        {Kind::SetBool, "Press", 1.0f, 1},   {Kind::SetInteger, "task", 2.0f, 1},
        {Kind::SetFloat, "value", 0.04f, 1}, {Kind::ResetTrigger, "walk", 0.0f, 1},
    };
    EXPECT_EQ(a->History(), expected);
    EXPECT_TRUE(a->GetBool("Press"));
    EXPECT_EQ(a->GetInteger("task"), 2);
    EXPECT_FLOAT_EQ(a->GetFloat("value"), 0.04f);
    EXPECT_FALSE(a->GetTrigger("walk"));
    EXPECT_EQ(a->speed(), 1.5f);
    EXPECT_EQ(a->CallsOf(Kind::SetTrigger).size(), 1u);
    // Reading a parameter that was never written gives false.
    EXPECT_FALSE(a->GetBool("never set"));
}

TEST_F(AnimatorTest, TriggerPlaysItsClipAndEventsFireOnTheFrameTheyArePassed) {
    // At frame f the playhead is at (f - 1) / 60 s x speed. At speed 1, 0.25 s takes 15 frames,
    // hence frame 16. At speed 2 it takes 7.5 frames, so the event is first passed on the 8th,
    // hence frame 9.
    struct Case {
        float animatorSpeed;
        std::vector<std::string> fired;
        int64_t backToIdle;
    };
    // Triggered before frame 2: the clip starts in frame 2 and advances 1/60 s x speed per frame.
    const Case cases[] = {
        {1.0f, {"PimplePush@16", "OpenPimpleTool@31", "PimpleDone@61"}, 61},
        {2.0f, {"PimplePush@9", "OpenPimpleTool@16", "PimpleDone@31"}, 31},
    };
    for (const Case& c : cases) {
        fired.clear();
        Animator* a = MakeAnimator(PimpleTool());
        a->SetSpeed(c.animatorSpeed);
        Listen(a, {"PimplePush", "OpenPimpleTool", "PimpleDone"});
        // Both cases run in the same world, so the second one starts at a later frame than zero
        // and needs its own base.
        const int64_t start = world->FrameCount();
        Tick();
        EXPECT_TRUE(a->IsInState("Idle"));
        a->SetTrigger("Press");
        Tick();
        EXPECT_TRUE(a->IsInState("Press"));
        EXPECT_FALSE(a->GetTrigger("Press")) << "the transition consumed the trigger";
        // This reaches frame 72, past frame 61 where the slower case ends its clip.
        Tick(70);
        std::vector<std::string> relative;
        for (const std::string& f : fired) {
            // Keeps the name with its "@" and replaces the absolute frame by the one counted from
            // the start of this case.
            auto at = f.find('@');
            relative.push_back(f.substr(0, at + 1) + std::to_string(std::stoll(f.substr(at + 1)) - start));
        }
        EXPECT_EQ(relative, c.fired) << "speed " << c.animatorSpeed;
        // Idle, Press, Idle. This has to be an ASSERT because the next lines index the third
        // entry.
        ASSERT_EQ(a->StateHistory().size(), 3u);
        EXPECT_EQ(a->StateHistory()[2].state, "Idle");
        EXPECT_EQ(a->StateHistory()[2].frame - start, c.backToIdle) << "back to idle when the clip ends";
        world->DestroyImmediate(a->gameObject());
    }
}

TEST_F(AnimatorTest, BoolAndIntParametersSelectStatesWithoutRestarting) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Released").AddState("Pressed").AddState("idle").AddState("cut").AddState("wash");
    c->AddBoolTransition("Press", true, "Pressed").AddBoolTransition("Press", false, "Released");
    c->defaultState = "Released";
    Animator* tool = MakeAnimator(c);
    tool->SetBool("Press", true);
    // The bool holds for five ticks, yet the history may only contain Released and Pressed; a
    // transition taken again each frame would add more entries.
    Tick(5);
    EXPECT_TRUE(tool->IsInState("Pressed"));
    EXPECT_EQ(tool->StateHistory().size(), 2u) << "a bool that stays true does not restart the state";
    tool->SetBool("Press", false);
    Tick();
    EXPECT_TRUE(tool->IsInState("Released"));

    auto barber = std::make_shared<AnimatorController>();
    barber->AddState("idle").AddState("cut").AddState("wash");
    barber->AddIntTransition("task", 0, "idle")
        .AddIntTransition("task", 1, "cut")
        .AddIntTransition("task", 2, "wash");
    Animator* figure = MakeAnimator(barber);
    // Starting with 2 makes each step a real change of state, and ending with 0 shows that the
    // figure returns to idle. The states were added in task order, so the task number is also the
    // index into the list.
    for (int task : {2, 1, 0}) {
        figure->SetInteger("task", task);
        Tick();
        EXPECT_EQ(figure->CurrentStateName(), barber->states[static_cast<size_t>(task)].name);
    }
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryLoop) {
    auto loop = Clip("Blink", 0.5f, true);
    loop->AddEvent(0.0f, "Open").AddEvent(0.25f, "Close");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Blink", loop);
    Animator* a = MakeAnimator(c);
    int open = 0, close = 0;
    a->AddEventHandler("Open", [&](const AnimationEvent&) { ++open; });
    a->AddEventHandler("Close", [&](const AnimationEvent&) { ++close; });
    // One second is two rounds of the 0.5 s clip. Open falls on both ends of that span and on the
    // seam, Close at 0.25 and 0.75 s. The normalized time counts finished loops and does not wrap,
    // hence 2.0.
    AdvanceSeconds(1.0);
    EXPECT_EQ(open, 3) << "at 0, 0.5 and 1.0 s";
    EXPECT_EQ(close, 2);
    EXPECT_NEAR(a->CurrentNormalizedTime(), 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, AHandlerThatChangesStateEndsTheOldStatesEvents) {
    auto first = Clip("First", 1.0f);
    // Both events share one time, so they come up in the same frame with Leave first. Its handler
    // switches the state, and Stay must then be dropped although its time was reached too.
    first->AddEvent(0.1f, "Leave").AddEvent(0.1f, "Stay");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("First", first).AddState("Other", Clip("Other", 1.0f));
    Animator* a = MakeAnimator(c);
    Handle<Animator> handle(a);
    a->AddEventHandler("Leave", [handle](const AnimationEvent&) { handle->Play("Other"); });
    int stayed = 0;
    a->AddEventHandler("Stay", [&](const AnimationEvent&) { ++stayed; });
    AdvanceSeconds(0.5);
    EXPECT_TRUE(a->IsInState("Other"));
    EXPECT_EQ(stayed, 0);
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsParametersAndWaits) {
    Animator* a = MakeAnimator(PimpleTool());
    Tick();
    a->SetEnabled(false);
    a->SetTrigger("Press");
    // The trigger set while disabled has to survive these frames unconsumed; the first tick after
    // enabling then takes the transition.
    Tick(30);
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_NEAR(a->CurrentStateTime(), 1.0f / 60.0f, 1e-5f) << "no time passed while disabled";
    a->SetEnabled(true);
    Tick();
    EXPECT_TRUE(a->IsInState("Press"));
}

TEST_F(AnimatorTest, ATimeParameterScrubsTheClip) {
    auto strip = Clip("WaxStrip", 2.0f);
    strip->AddEvent(0.8f, "Halfway");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Strip", strip);
    // The state's position now comes from "value" as a fraction of the clip, not from elapsed
    // time. No transition uses that parameter here, so it is added to the controller explicitly.
    c->states[0].timeParameter = "value";
    c->AddParameter("value", AnimatorControllerParameterType::Float);
    Animator* a = MakeAnimator(c);
    int halfway = 0;
    a->AddEventHandler("Halfway", [&](const AnimationEvent&) { ++halfway; });
    // The event at 0.8 s of 2 s lies at 0.4. Only the step from 0.3 to 0.5 crosses it forward;
    // going back to 0.3 crosses it in reverse, and 0.35 stops short.
    for (float v : {0.1f, 0.3f, 0.5f, 0.3f, 0.35f}) {
        a->SetFloat("value", v);
        Tick();
    }
    EXPECT_NEAR(a->CurrentNormalizedTime(), 0.35f, 1e-4f) << "the playhead is where the parameter says";
    EXPECT_EQ(halfway, 1) << "only passing forward over an event fires it";
}

TEST_F(AnimatorTest, ContentMistakesAreReportedOnce) {
    auto c = PimpleTool();
    Animator* a = MakeAnimator(c);
    a->SetTrigger("Pres");
    a->SetTrigger("Pres");
    a->SetBool("Press", true);
    a->Play("Jump");
    a->SetTrigger("Press");
    // Long enough for the whole 1 s press clip, so all three of its events come up without a
    // handler and each is reported.
    Tick(70);
    EXPECT_EQ(log.Count("parameter 'Pres' does not exist"), 1);
    EXPECT_EQ(log.Count("parameter 'Press' has another type"), 1);
    EXPECT_EQ(log.Count("no state 'Jump'"), 1);
    EXPECT_EQ(log.Count("has no handler"), 3) << "each unhandled event once";
    EXPECT_EQ(a->CallsOf(Kind::Play, "Jump").size(), 1u) << "still recorded";
}

}  // namespace
}  // namespace snip::test
