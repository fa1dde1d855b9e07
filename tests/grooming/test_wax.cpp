#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/task_sequence.h"
#include "grooming/wax_script.h"
#include "grooming/wax_strip_peel.h"
#include "grooming/wax_swipe.h"
#include "tests/engine/render/allocation_counter.h"
#include "tests/grooming/skin_fixture.h"

namespace snipwell::test {
namespace {

using snip::Vector3;

// Where the wax layer and the tool meet, away from the salon's furniture.
const Vector3 kSpot{10.0f, 0.0f, 0.0f};
// The full shape lifts every vertex by this and tilts its normal.
const Vector3 kLift{0.0f, 0.0f, 0.1f};

class WaxTest : public SkinTest {
  protected:
    /// A wax layer at kSpot with vertices at `at` (local), the start shape flat and facing +z;
    /// the tool (working) at kSpot with a 0.1 box.
    void Spread(const std::vector<Vector3>& at, int desExtra = 0) {
        AtWork({TaskType::Wax});
        tool = PrepareTool();
        ASSERT_NE(tool, nullptr);
        tool->transform()->SetPosition(kSpot);
        tool->IsCanCut = true;

        auto source = snip::Mesh::Create("WaxSource");
        source->SetVertices(at);
        source->SetNormals(std::vector<Vector3>(at.size(), Vector3{0, 0, 1}));
        auto des = snip::Mesh::Create("WaxFull");
        std::vector<Vector3> lifted;
        for (const Vector3& p : at) lifted.push_back(p + kLift);
        for (int k = 0; k < desExtra; ++k) lifted.push_back(kLift);
        des->SetVertices(lifted);
        des->SetNormals(std::vector<Vector3>(lifted.size(), Vector3{0, 1, 0}));

        snip::GameObject* layer = world->CreateGameObject("WaxLayer", Part("WaxMesh")->transform());
        layer->transform()->SetPosition(kSpot);
        filter = layer->AddComponent<snip::MeshFilter>();
        filter->SetSharedMesh(source);
        layer->AddComponent<snip::MeshRenderer>();
        wax = layer->AddComponent<WaxScript>();
        wax->SourceMesh = source;
        wax->DesMesh = des;
        Tick();  // its Start
    }

    Vector3 Shown(int i) const { return filter->sharedMesh()->vertices()[static_cast<size_t>(i)]; }
    Vector3 ShownNormal(int i) const { return filter->sharedMesh()->normals()[static_cast<size_t>(i)]; }

    Tool* tool = nullptr;
    snip::Handle<WaxScript> wax;
    snip::Handle<snip::MeshFilter> filter;
};

// Two vertices inside the working volume, one far outside.
const std::vector<Vector3> kThree = {{0, 0, 0}, {0.04f, 0.02f, 0}, {1, 0, 0}};

TEST_F(WaxTest, VerticesInsideTheVolumeGatherWaxAndBlendTowardTheFullShape) {
    Spread(kThree);
    for (int k = 0; k < 30; ++k) HoldAt({500, 900});
    const float expected = 30 * kStep * WaxScript::kWaxPerSecond;
    EXPECT_NEAR(wax->progress[0], expected, 1e-5f);
    EXPECT_NEAR(wax->progress[1], expected, 1e-5f);
    EXPECT_EQ(wax->progress[2], 0.0f);
    const float t = wax->progress[0];
    EXPECT_NEAR(Shown(0).z, kLift.z * t, 1e-6f);
    EXPECT_NEAR(Shown(1).x, 0.04f, 1e-6f);
    EXPECT_EQ(Shown(2), kThree[2]);
    // Normals blend like positions and are not made unit again.
    EXPECT_NEAR(ShownNormal(0).y, t, 1e-6f);
    EXPECT_NEAR(ShownNormal(0).z, 1.0f - t, 1e-6f);
    EXPECT_EQ(wax->TotalProgress, 0.0f);
    EXPECT_GT(Pulses(snip::HapticPattern::MediumImpact), 0);
}

TEST_F(WaxTest, AVertexCountsOnlyOnceItsWaxIsAboveOne) {
    Spread(kThree);
    // One frame of 1 / 0.85 s brings the vertex to its full shape.
    Press({500, 900});
    world->StepFrames(1, 1.0f / WaxScript::kWaxPerSecond);
    EXPECT_NEAR(wax->progress[0], 1.0f, 1e-6f);
    EXPECT_NEAR(Shown(0).z, kLift.z, 1e-7f);
    // Exactly 1 is the full shape but not yet waxed; anything above counts.
    wax->progress = {1.0f, 1.0f, 0.0f};
    wax->UpdateMeshOnly();
    EXPECT_EQ(Shown(0), kThree[0] + kLift);
    EXPECT_EQ(wax->TotalProgress, 0.0f);
    wax->progress = {std::nextafter(1.0f, 2.0f), 5.0f, 0.0f};
    wax->UpdateMeshOnly();
    EXPECT_NEAR(wax->TotalProgress, 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(Shown(1), kThree[1] + kLift) << "the blend stops at the full shape";
}

TEST_F(WaxTest, WaxStaysWhereItWasSpreadWhenTheToolMovesAwayOrStopsWorking) {
    Spread(kThree);
    for (int k = 0; k < 40; ++k) HoldAt({500, 900});
    const std::vector<float> spread = wax->progress;
    const Vector3 shown = Shown(0);

    tool->transform()->SetPosition(kSpot + Vector3{5, 0, 0});
    for (int k = 0; k < 40; ++k) HoldAt({500, 900});
    EXPECT_EQ(wax->progress, spread);
    EXPECT_EQ(Shown(0), shown);

    // Back over the wax but not working, or with the finger up: nothing gathers either.
    tool->transform()->SetPosition(kSpot);
    tool->IsCanCut = false;
    for (int k = 0; k < 10; ++k) HoldAt({500, 900});
    tool->IsCanCut = true;
    Lift({500, 900});
    Tick(10);
    EXPECT_EQ(wax->progress, spread);
}

TEST_F(WaxTest, ThreeQuartersWaxedHandsTheTaskToTheStrip) {
    Spread({{0, 0, 0}, {0.02f, 0, 0}, {0, 0.02f, 0}, {1, 0, 0}});
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldAt({500, 900});
            return !Part("WaxMesh")->activeSelf();
        },
        3.0));
    EXPECT_NEAR(wax->TotalProgress, 0.75f, 1e-6f);
    EXPECT_TRUE(Part("OutSideWax")->activeSelf());
    EXPECT_FALSE(s.manager->CurrentTool->gameObject()->activeSelf());
    EXPECT_EQ(s.screens->Count("WaxDone"), 0);
}

TEST_F(WaxTest, SpreadingFramesAllocateNothing) {
    std::vector<Vector3> grid;
    for (int k = 0; k < 400; ++k)
        grid.emplace_back(0.001f * static_cast<float>(k % 20), 0.001f * static_cast<float>(k / 20), 0.0f);
    Spread(grid);
    HoldAt({500, 900});
    // The pulses and the bars are other components' work; the spreading itself is measured.
    NiceVibrationManager::Instance.Reset();
    UIManager::Instance.Reset();
    size_t allocations = 0;
    {
        snip::test::AllocationCounter counter;
        for (int k = 0; k < 20; ++k) wax->Update();
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(wax->progress[0], 0.0f);
}

TEST_F(WaxTest, ShapesThatDoNotPairVertexByVertexAreRefused) {
    Spread(kThree, 1);
    EXPECT_FALSE(wax->initialized);
    EXPECT_TRUE(log.Contains("must pair vertex by vertex"));
    for (int k = 0; k < 10; ++k) HoldAt({500, 900});
    EXPECT_TRUE(wax->progress.empty());
    EXPECT_EQ(filter->sharedMesh()->vertices(), kThree);
}

// ---------------------------------------------------------------- the strip

TEST_F(SkinTest, TheStripShowsItsPeelValueOnItsBlendShapes) {
    AtWork({TaskType::Wax});
    snip::GameObject* g = world->CreateGameObject("Strip");
    auto* strip = g->AddComponent<snip::SkinnedMeshRenderer>();
    strip->SetSharedMesh(BoxMesh("Strip", 4));
    auto* animator = g->AddComponent<snip::Animator>();
    auto* peel = g->AddComponent<WaxStripPeel>();
    peel->source = animator;
    peel->strip = strip;
    struct Case {
        float value;
        float lift, peel1, peel2, peel3;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 0, 0, 0, 0},
                                           {0.05f, 50, 15, 0, 0},
                                           {0.5f, 100, 100, 50, 0},
                                           {0.9f, 100, 100, 100, 70},
                                           {1.4f, 100, 100, 100, 100}}) {
        animator->SetFloat("value", c.value);
        Tick();
        EXPECT_NEAR(strip->GetBlendShapeWeight(0), c.lift, 1e-3f) << c.value;
        EXPECT_NEAR(strip->GetBlendShapeWeight(1), c.peel1, 1e-3f) << c.value;
        EXPECT_NEAR(strip->GetBlendShapeWeight(2), c.peel2, 1e-3f) << c.value;
        EXPECT_NEAR(strip->GetBlendShapeWeight(3), c.peel3, 1e-3f) << c.value;
    }
}

class WaxStripTest : public SkinTest {
  protected:
    void SetUp() override {
        SkinTest::SetUp();
        AtWork({TaskType::Wax});
        Progress(0.75f);  // the strip phase: the strip shows
        ASSERT_TRUE(Part("OutSideWax")->activeSelf());
        // On an object of its own, so that it still hears presses after the strip is off.
        strip = world->CreateGameObject("StripSwipes")->AddComponent<WaxSwipe>();
        Tick();
    }
    /// One press at x = 800 moving `frames` frames by (dx, dy) each, then released.
    void Swipe(int frames, float dx, float dy = 0.0f) {
        snip::Vector2 p{800, 900};
        HoldAt(p);
        for (int k = 0; k < frames; ++k) {
            p.x += dx;
            p.y += dy;
            HoldAt(p);
        }
        Lift(p);
    }

    snip::Handle<WaxSwipe> strip;
};

TEST_F(WaxStripTest, EachLeftwardFramePeelsOneStepWithinItsSwipesLimit) {
    Swipe(5, -10);
    EXPECT_EQ(strip->SwipeCount, 1);
    EXPECT_NEAR(client->waxValue, 0.10f, 1e-5f);
    Swipe(40, -10);  // the first swipe's mark is 0.25, the second's 0.5
    EXPECT_NEAR(client->waxValue, 0.5f, 0.02f);
    EXPECT_LT(client->waxValue, 0.52f);
}

TEST_F(WaxStripTest, RightwardAndVerticalSwipesOnlyPulse) {
    const int64_t before = Pulses(snip::HapticPattern::MediumImpact);
    Swipe(10, +12);
    Swipe(10, 0, -12);
    Swipe(10, 0, +12);
    EXPECT_EQ(client->waxValue, 0.0f);
    EXPECT_EQ(strip->SwipeCount, 3);
    EXPECT_EQ(Pulses(snip::HapticPattern::MediumImpact) - before, 3 * 11);  // every held frame
}

TEST_F(WaxStripTest, TheFourthReleaseFinishesTheStripAndAFifthPressNeverDoes) {
    for (int k = 0; k < 3; ++k) Swipe(2, -5);
    EXPECT_EQ(s.screens->Count("WaxDone"), 0);
    Swipe(1, -5);  // however short the fourth swipe
    EXPECT_EQ(s.screens->Count("WaxDone"), 1);
    EXPECT_FALSE(Part("OutSideWax")->activeSelf());
    EXPECT_FALSE(Part("BlackHeads")->activeSelf());
    EXPECT_LT(client->waxValue, 1.0f);  // pulled off at once, not peeled
    // The strip is not yet marked off (waxValue < 1), so another finish would report again.
    Swipe(1, -5);
    Swipe(0, 0);
    EXPECT_EQ(strip->SwipeCount, 6);
    EXPECT_EQ(s.screens->Count("WaxDone"), 1);
}

TEST_F(WaxStripTest, PressesCountFromTheEnabling) {
    Swipe(0, 0);
    Swipe(0, 0);
    strip->SetEnabled(false);
    strip->SetEnabled(true);
    EXPECT_EQ(strip->SwipeCount, 0);
    for (int k = 0; k < 3; ++k) Swipe(0, 0);
    EXPECT_EQ(s.screens->Count("WaxDone"), 0);
    Swipe(0, 0);
    EXPECT_EQ(s.screens->Count("WaxDone"), 1);
}

}  // namespace
}  // namespace snipwell::test
