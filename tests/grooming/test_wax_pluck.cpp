#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "grooming/pluck_swipe.h"
#include "grooming/plucker.h"
#include "tests/grooming/skin_fixture.h"

namespace snipwell::test {
namespace {

using snip::Vector3;

const Vector3 kSpot{10.0f, 0.0f, 0.0f};

// Tweezers on the current tool: MainTool > "Tweezers" (the model, blend shape 0 closes it) >
// "Tips" (the Plucker's trigger box).
class PluckTest : public SkinTest {
  protected:
    void SetUp() override {
        SkinTest::SetUp();
        AtWork({TaskType::Wax});
        tool = PrepareTool();
        ASSERT_NE(tool, nullptr);
        tool->transform()->SetPosition(kSpot);
        tool->pluckCount = 0;
        plucker = GiveTweezers(*tool);
        tweezers = tool->MainTool->gameObject()->GetComponent<snip::SkinnedMeshRenderer>();
        Tick();  // the plucker's Start
        ASSERT_TRUE(Part("Outline")->activeSelf());
    }
    float Closed() const { return tweezers->GetBlendShapeWeight(0); }

    Tool* tool = nullptr;
    snip::Handle<snip::SkinnedMeshRenderer> tweezers;
    snip::Handle<Plucker> plucker;
};

TEST_F(PluckTest, TouchingAHairTakesItAlongClosesTheTweezersAndFreezesTheTool) {
    snip::GameObject* hair = Thread("Hair", kSpot);
    PhysicsTick();
    EXPECT_EQ(plucker->Firsthair.Get(), hair);
    EXPECT_EQ(hair->transform()->parent(), tweezers->transform());
    EXPECT_FALSE(hair->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_LT(glm::distance(hair->transform()->position(), kSpot), 1e-5f) << "taken where it was";
    EXPECT_FALSE(plucker->gameObject()->GetComponent<snip::BoxCollider>()->enabled());
    EXPECT_TRUE(tool->IsPlucking);
    EXPECT_FALSE(Part("Outline")->activeSelf());
    // Closing: 20 more every 0.01 s wait (one frame each at this step), up to 100.
    std::vector<float> weights = {Closed()};
    for (int k = 0; k < 5; ++k) {
        Tick();
        weights.push_back(Closed());
    }
    EXPECT_EQ(weights, (std::vector<float>{20, 40, 60, 80, 100, 100}));
}

TEST_F(PluckTest, ASecondHairIsIgnoredWhileTheTweezersAreClosed) {
    snip::GameObject* first = Thread("Hair", kSpot);
    PhysicsTick();
    snip::GameObject* second = Thread("Hair 2", kSpot + Vector3{0.002f, 0, 0});
    Tick(10);
    EXPECT_EQ(plucker->Firsthair.Get(), first);
    EXPECT_EQ(second->transform()->parent(), nullptr);
    EXPECT_TRUE(second->transform()->GetChild(0)->gameObject()->activeSelf());

    // Open again: the held hair goes, the tweezers open and the second hair is taken.
    plucker->Open();
    EXPECT_FALSE(first->activeSelf());
    std::vector<float> weights;
    for (int k = 0; k < 5; ++k) {
        weights.push_back(Closed());
        Tick();
    }
    EXPECT_EQ(weights.front(), 80.0f);
    EXPECT_EQ(plucker->Firsthair.Get(), second);
}

TEST_F(PluckTest, OpeningLeavesTheTweezersOpenWhenNoHairIsNear) {
    Thread("Hair", kSpot);
    Tick(8);
    plucker->Open();
    Tick(8);
    EXPECT_EQ(Closed(), 0.0f);
    EXPECT_TRUE(plucker->gameObject()->GetComponent<snip::BoxCollider>()->enabled());
}

TEST_F(PluckTest, DownwardFramesPullTheHairOutAndTheSecondHairCompletesTheTask) {
    world->CreateGameObject("Swipes")->AddComponent<PluckSwipe>();
    // The tool at its place before the camera (its parent), the tweezers' tips on the hair.
    tool->transform()->SetLocalPosition({0, 0, 0.5f});
    auto swipe = [&](float dy, int frames) {
        snip::Vector2 p{540, 900};
        HoldAt(p);
        for (int k = 0; k < frames; ++k) {
            p.y += dy;
            HoldAt(p);
        }
        Lift(p);
    };
    swipe(-10, 4);
    EXPECT_EQ(tool->transform()->localPosition(), Vector3(0, 0, 0.5f)) << "nothing held, nothing pulled";

    Thread("Hair", plucker->transform()->position());
    PhysicsTick();
    ASSERT_TRUE(tool->IsPlucking);
    swipe(+10, 4);
    swipe(0, 4);
    EXPECT_EQ(tool->transform()->localPosition(), Vector3(0, 0, 0.5f));
    const int64_t light = Pulses(snip::HapticPattern::LightImpact);
    swipe(-10, 3);
    EXPECT_EQ(Pulses(snip::HapticPattern::LightImpact) - light, 4);
    const Vector3 pulled = tool->transform()->localPosition();
    EXPECT_NEAR(pulled.y, -0.0075f, 1e-6f);
    EXPECT_NEAR(pulled.z, 0.5f - 0.0075f, 1e-6f);

    // Out at a relative height of -0.03 (12 steps, give or take the rounding): the tweezers open
    // and the tool is free again, so more downward frames pull nothing.
    swipe(-10, 12);
    EXPECT_LT(tool->transform()->localPosition().y, -0.0299f);
    EXPECT_GT(tool->transform()->localPosition().y, -0.0351f);
    EXPECT_EQ(tool->pluckCount, 1);
    EXPECT_FALSE(tool->IsPlucking);
    EXPECT_FALSE(plucker->Firsthair->activeSelf());
    Tick(6);
    EXPECT_EQ(Closed(), 0.0f);
    EXPECT_FALSE(s.sequence->IsConfetti100);

    // The finger brings the tool back up; the second hair out completes the task.
    tool->transform()->SetLocalPosition({0, 0, 0.5f});
    Thread("Hair 2", plucker->transform()->position());
    PhysicsTick();
    ASSERT_TRUE(tool->IsPlucking);
    swipe(-10, 14);
    EXPECT_EQ(tool->pluckCount, 2);
    EXPECT_TRUE(s.sequence->IsConfetti100);
    EXPECT_FALSE(tool->gameObject()->activeSelf());
}

}  // namespace
}  // namespace snipwell::test
