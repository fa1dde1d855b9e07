#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "grooming/plucker.h"
#include "grooming/wax_script.h"
#include "tests/grooming/skin_level_fixture.h"

namespace snipwell::test {
namespace {

using snip::Vector3;

class WaxLevelTest : public SkinLevelTest {
  protected:
    /// One press at (800, 900) moving `frames` frames by (dx, dy), then released.
    void Swipe(int frames, float dx, float dy) {
        snip::Vector2 p{800, 900};
        HoldAt(p);
        for (int k = 0; k < frames; ++k) {
            p.x += dx;
            p.y += dy;
            HoldAt(p);
        }
        Lift(p);
    }
};

TEST_F(WaxLevelTest, ABackIsWaxedAndTheStripPulledOffInFourSwipes) {
    Play(R"({"name": "Back", "gender": "Boy", "cut": "Body", "skin": 1, "outfit": "Towel",
             "request": "My back, please.", "tasks": ["Wax"]})");
    snip::GameObject* layer = client->WaxMesh.Get();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->activeInHierarchy());
    EXPECT_TRUE(client->Outline->activeInHierarchy());
    EXPECT_FALSE(client->RedMesh->activeSelf());
    Tool* tool = PrepareTool({0.08f, 0.08f, 0.08f});
    ASSERT_NE(tool, nullptr);
    tool->IsCanCut = true;

    // Spread: the tool rests on each point of a grid over the patch in turn.
    const snip::Bounds patch = layer->GetComponent<snip::MeshRenderer>()->bounds();
    std::vector<Vector3> grid;
    for (float y = patch.min().y; y <= patch.max().y + 0.02f; y += 0.04f)
        for (float x = patch.min().x; x <= patch.max().x + 0.02f; x += 0.04f)
            grid.emplace_back(x, y, patch.center.z);
    size_t frame = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            tool->transform()->SetPosition(grid[(frame++ / 80) % grid.size()]);
            HoldAt({540, 900});
            return !layer->activeSelf();
        },
        120.0))
        << "the wax never reached the strip phase";
    const WaxScript* wax = layer->GetComponent<WaxScript>();
    EXPECT_GE(wax->TotalProgress, client->NextBtnProgress);
    EXPECT_LT(wax->TotalProgress, client->AutoCompletePer);
    Lift({540, 900});
    EXPECT_FALSE(tool->gameObject()->activeSelf());
    EXPECT_FALSE(client->Outline->activeSelf());
    ASSERT_TRUE(client->OutSideWaxMesh->gameObject()->activeSelf());
    EXPECT_TRUE(client->RedMesh->activeSelf());

    // The strip: three swipes peel it to their marks, the fourth pulls it off.
    for (int k = 0; k < 3; ++k) Swipe(20, -15, 0);
    EXPECT_NEAR(client->waxValue, 0.76f, 0.011f);
    EXPECT_GT(client->OutSideWaxMesh->GetBlendShapeWeight(3), 0.0f) << "the strip shows its peel";
    Swipe(20, -15, 0);
    EXPECT_GE(client->waxValue, 1.0f);
    EXPECT_FALSE(client->OutSideWaxMesh->gameObject()->activeSelf());
    EXPECT_FALSE(client->BlackHeads->activeSelf());
    EXPECT_FALSE(client->RedMesh->activeSelf());
    EXPECT_TRUE(Finished());
}

TEST_F(WaxLevelTest, TwoBrowHairsArePluckedWithTheTweezers) {
    Play(R"({"name": "Brows", "gender": "Girl", "cut": "Face", "skin": 2,
             "hair": {"style": "Long", "colour": 3, "vertices": 1200}, "outfit": "Shirt",
             "request": "Tidy my brows.", "tasks": ["Wax"]})");
    Tool* tool = PrepareTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->toolType, ToolType::Plucker);
    Plucker* plucker = GiveTweezers(*tool);
    Tick();
    EXPECT_TRUE(client->Outline->activeInHierarchy());

    for (int k = 0; k < 2; ++k) {
        snip::GameObject* hair = Part("Thread " + std::to_string(k));
        ASSERT_NE(hair, nullptr);
        Bring(*tool, *plucker->transform(), hair->transform()->position());
        Tick();
        ASSERT_TRUE(tool->IsPlucking) << "hair " << k;
        EXPECT_FALSE(client->Outline->activeSelf());
        snip::Vector2 p{540, 1200};
        ASSERT_TRUE(RunUntil(
            [&] {
                p.y -= 8;
                HoldAt(p);
                return tool->pluckCount == k + 1;
            },
            10.0))
            << "hair " << k << " never came out";
        Lift(p);
    }
    EXPECT_FALSE(tool->gameObject()->activeSelf());
    EXPECT_TRUE(Finished());
}

}  // namespace
}  // namespace snipwell::test
