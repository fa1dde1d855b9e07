/*
 * Checks how the head of a pimple tool passes between two parents: touching a trigger tagged
 * "Thread" hangs it on that pimple, and DonePimple, or the pimple being hidden, puts it back under
 * the tool. SetUp builds tool, head and box and runs one frame, and Touch then carries the head
 * onto a spot. Open comes in between: it ends the plucking and switches the box on again, but the
 * head stays on the pimple.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "grooming/pimple_collider.h"
#include "tests/grooming/skin_fixture.h"

namespace snipwell::test {
namespace {

using snip::Vector3;

const Vector3 kSpot{10.0f, 0.0f, 0.0f};

// A pimple tool: the tool > "Head" (the head, at (0, 0.02, 0.1) turned 30 degrees) > "Box" (the
// PimpleCollider's trigger box). Pimple 0 of the client, made a "Thread" trigger, sits at kSpot.
class PimpleTest : public SkinTest {
  protected:
    void SetUp() override {
        SkinTest::SetUp();
        AtWork({TaskType::Pimple}, 2);
        tool = PrepareTool();
        ASSERT_NE(tool, nullptr);
        tool->transform()->SetPosition(kSpot + Vector3{0, 5, 0});  // away from the pimples
        snip::GameObject* head = world->CreateGameObject("Head", tool->transform());
        head->transform()->SetLocalPosition(kStartPos);
        head->transform()->SetLocalEulerAngles({0, 30, 0});
        tool->MainTool = head->transform();
        collider = Head<PimpleCollider>("Box", head->transform());
        collider->tool = tool;
        pimple = MakeThread(Part("Pimple 0"), kSpot);
        Tick();  // the collider's Start
    }
    snip::GameObject* MakeThread(snip::GameObject* g, Vector3 at) {
        g->tag = "Thread";
        g->transform()->SetPosition(at);
        auto* box = g->AddComponent<snip::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.01f, 0.01f, 0.01f};
        return g;
    }
    // Goes through MainTool rather than the tool's children, so it also finds the head while that
    // hangs on a pimple.
    snip::Transform* HeadT() const { return tool->MainTool.Get(); }
    snip::BoxCollider* Box() const { return collider->gameObject()->GetComponent<snip::BoxCollider>(); }
    /// Brings the head onto the pimple at world `at`.
    void Touch(Vector3 at) {
        // Shifting the tool by the head's current offset lands the head on `at`: with an unturned,
        // unscaled tool the offset is (0, 0.02, 0.1), so for kSpot the tool goes to (10, -0.02,
        // -0.1). This works only while the head is the tool's child.
        tool->transform()->SetPosition(at - (HeadT()->position() - tool->transform()->position()));
        PhysicsTick();
    }

    const Vector3 kStartPos{0, 0.02f, 0.1f};
    Tool* tool = nullptr;
    snip::Handle<PimpleCollider> collider;
    snip::GameObject* pimple = nullptr;
};

TEST_F(PimpleTest, TouchingAPimpleLocksTheHeadOnItAndShowsTheHintHalfASecondLater) {
    EXPECT_EQ(collider->Parent.Get(), tool->transform());
    const int hints = s.screens->Count("ShowPimpleTutorial");
    Touch(kSpot);
    EXPECT_TRUE(tool->IsPlucking);
    EXPECT_FALSE(Box()->enabled());
    EXPECT_EQ(HeadT()->parent(), pimple->transform());
    EXPECT_EQ(Pulses(snip::HapticPattern::HeavyImpact), 1);
    AdvanceSeconds(0.45);
    EXPECT_EQ(s.screens->Count("ShowPimpleTutorial"), hints);
    // 0.45 + 0.1 = 0.55 s, so the two checks bracket the half second.
    AdvanceSeconds(0.1);
    EXPECT_EQ(s.screens->Count("ShowPimpleTutorial"), hints + 1);
    // The position is now in the pimple's space, the head being its child, so it can't be compared
    // with kStartPos.
    const Vector3 at = HeadT()->localPosition();
    EXPECT_NEAR(at.y, -35.0f, 1e-3f);
    EXPECT_NEAR(at.z, 7.0f, 1e-3f);
    const Vector3 angles = HeadT()->localEulerAngles();
    EXPECT_NEAR(angles.x, 11.0f, 1e-2f);
    EXPECT_NEAR(angles.y, 180.0f, 1e-2f);
}

TEST_F(PimpleTest, TheColliderIsOffWhileLockedSoASecondPimpleDoesNothing) {
    Touch(kSpot);
    // Placed right at the head, so an enabled box would overlap it and could lock on a second
    // time.
    snip::GameObject* other = MakeThread(Part("Pimple 1"), HeadT()->position());
    Tick(10);
    EXPECT_EQ(HeadT()->parent(), pimple->transform());
    EXPECT_EQ(Pulses(snip::HapticPattern::HeavyImpact), 1);
    (void)other;
}

TEST_F(PimpleTest, LetGoTheToolFollowsAgainAndThePimpleItSitsOnIsNotTakenAgain) {
    Touch(kSpot);
    AdvanceSeconds(0.6);
    collider->Open();
    EXPECT_FALSE(tool->IsPlucking);
    EXPECT_TRUE(Box()->enabled());
    Tick(10);
    EXPECT_FALSE(tool->IsPlucking) << "the head still sits on this pimple";
    EXPECT_EQ(Pulses(snip::HapticPattern::HeavyImpact), 1);
}

TEST_F(PimpleTest, DonePimplePutsTheHeadBackAtItsStartPose) {
    Touch(kSpot);
    AdvanceSeconds(0.6);
    collider->Open();
    collider->DonePimple();
    EXPECT_EQ(HeadT()->parent(), tool->transform());
    EXPECT_NEAR(glm::distance(HeadT()->localPosition(), kStartPos), 0.0f, 1e-5f);
    // 30 is the turn given in SetUp; while locked the head stood at 180.
    EXPECT_NEAR(HeadT()->localEulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(PimpleTest, APoppedPimpleGivesTheHeadBackForTheNext) {
    Touch(kSpot);
    AdvanceSeconds(0.6);
    collider->Open();
    // The head is the pimple's child, so it goes inactive along with it and has to be brought back
    // from there.
    pimple->SetActive(false);  // popped, with the head on it
    Tick();
    EXPECT_EQ(HeadT()->parent(), tool->transform());
    EXPECT_NEAR(glm::distance(HeadT()->localPosition(), kStartPos), 0.0f, 1e-5f);
    // The next pimple locks the head again.
    snip::GameObject* next = MakeThread(Part("Pimple 1"), kSpot + Vector3{0.5f, 0, 0});
    Touch(kSpot + Vector3{0.5f, 0, 0});
    EXPECT_EQ(HeadT()->parent(), next->transform());
    EXPECT_TRUE(tool->IsPlucking);
}

TEST_F(PimpleTest, AHeadLeftOnAPimpleWhenTheToolGoesGoesToo) {
    Touch(kSpot);
    // Taken before the Destroy, because HeadT reads the tool; the handle turns false once the head
    // is gone.
    snip::Handle<snip::GameObject> head(HeadT()->gameObject());
    world->Destroy(tool->gameObject());
    Tick();
    ASSERT_TRUE(head) << "the head sits on the pimple, not on the tool";
    pimple->SetActive(false);  // the rewarded skip hides the pimples
    Tick(2);
    EXPECT_FALSE(head);
}

TEST_F(PimpleTest, HidingTheToolBeforeAnyLockLeavesTheHeadOnIt) {
    // Hiding the tool makes the head and its box inactive too, as a popped pimple does, but here
    // the head has not left the tool and must keep its pose.
    tool->gameObject()->SetActive(false);
    Tick();
    tool->gameObject()->SetActive(true);
    Tick();
    EXPECT_EQ(HeadT()->parent(), tool->transform());
    EXPECT_NEAR(glm::distance(HeadT()->localPosition(), kStartPos), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace snipwell::test
