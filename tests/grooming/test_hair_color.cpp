/*
 * Checks how hair vertices are recoloured by a spray tool and what progress is reported for it.
 * MakeTool() gives the tool a range of vertices, Hold() and Lift() act out the touch, and the
 * tests then read the mesh colours and the recorded progress. Further tests cover a colour that
 * shares its mesh with a haircut, repainting through the client, painting without allocations, and
 * the single colour given by HairAfterColor.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grooming/hair_color.h"
#include "grooming/hair_cut.h"
#include "grooming/hair_shampoo.h"
#include "tests/engine/render/allocation_counter.h"
#include "tests/grooming/hair_fixture.h"

namespace snipwell::test {
namespace {

// The two colours differ in red, the channel that coverage compares, so unpainted hair does not
// count as painted.
const snip::Color kStart{0.3f, 0.2f, 0.1f, 1.0f};
const snip::Color kPink{0.9f, 0.3f, 0.6f, 1.0f};

class HairColorTest : public HairTest {
  protected:
    // The fields are set inside the MakeHair() callback, so each test picks the flags and start
    // colour when the hair is built.
    HairColor* Colour(int count, bool afterHair = false, bool surprise = false, snip::Color start = kStart) {
        return MakeHair<HairColor>(count, [=](HairColor& h) {
            h.StartColor = start;
            h.paintColor = kPink;
            h.IsAfterHair = afterHair;
            h.IsJustColor = surprise;
        });
    }
};

TEST_F(HairColorTest, SprayPaintsAllFourChannelsAndReportsRedCoverage) {
    Colour(100);
    // Both ends are included: 0 to 24 is 25 vertices, a quarter of the 100, hence the 0.25 below.
    // Vertex 30 lies outside and keeps its colour.
    manager->CurrentTool = MakeTool(0, 24);
    std::vector<snip::Color> c = mesh->colors();
    c[5].a = 0.0f;  // cut hair is restored by a colour with full alpha
    mesh->SetColors(c);
    Hold(1);
    EXPECT_EQ(mesh->colors()[5], kPink);
    EXPECT_EQ(mesh->colors()[30], kStart);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 0.25f);
    Lift();
}

TEST_F(HairColorTest, CoverageComparesTheRedChannelOnly) {
    struct Case {
        snip::Color start;
        float firstProgress;
    };
    // A start colour with the target's red counts everywhere from the first painted frame; one
    // that differs only in green or blue cannot be told apart.
    for (const Case& c : {Case{{0.9f, 0.0f, 0.0f, 1.0f}, 1.0f}, Case{{0.9f, 0.3f, 0.9f, 1.0f}, 1.0f},
                          Case{{0.8f, 0.3f, 0.6f, 1.0f}, 0.1f}}) {
        progress.clear();
        HairColor* h = Colour(100, false, false, c.start);
        // Ten of 100 vertices are touched, so a start colour with a different red reports exactly
        // 0.1.
        manager->CurrentTool = MakeTool(0, 9);
        Hold(1);
        Lift();
        ASSERT_FALSE(progress.empty());
        EXPECT_FLOAT_EQ(progress.back(), c.firstProgress)
            << c.start.r << "," << c.start.g << "," << c.start.b;
        // Hair and tool are both removed, and a frame is run, so that the next case is not painted
        // or measured together with this one.
        world->Destroy(h->gameObject());
        world->Destroy(manager->CurrentTool->gameObject());
        Tick();
    }
}

TEST_F(HairColorTest, ColouringAfterHairIsBadProgress) {
    Colour(10, true);
    manager->CurrentTool = MakeTool(0, 3);
    Hold(1);
    Lift();
    ASSERT_FALSE(progress.empty());
    // Vertices 0 to 3 are four of ten, and the share is reported as a negative number: -0.4.
    EXPECT_FLOAT_EQ(progress.back(), -0.4f);
}

TEST_F(HairColorTest, SurpriseColourKeepsCutHairCutAndNeverMovesProgress) {
    // One mesh with a surprise haircut (tool1) and a surprise colour (tool2).
    HairCut* cut = nullptr;
    HairColor* colour = MakeHair<HairColor>(40, [&](HairColor& h) {
        h.IsJustColor = true;
        h.paintColor = kPink;
        cut = h.gameObject()->AddComponent<HairCut>();
        cut->IsJustHairCut = true;
        cut->StartColor = kStart;
    });
    client->CuttingRatio = 1.0f;
    cut->mi = 1.0f;
    // The ranges overlap on 10 to 19, which gives three kinds of hair: only cut (5), cut and
    // coloured (15), and only coloured (30).
    manager->tool1 = MakeTool(0, 19, true, "Scissors");
    manager->tool2 = MakeTool(10, 39, false, "Spray");
    Hold(2);  // the cut takes 0..19
    Lift();
    // Exactly one tool is allowed to work during each hold, so the cut is finished before the
    // colour starts.
    manager->tool1->IsCanCut = false;
    manager->tool2->IsCanCut = true;
    Hold(2);  // the colour takes 10..39
    Lift();
    const std::vector<snip::Color> c = mesh->colors();
    EXPECT_EQ(c[5], (snip::Color{kStart.r, kStart.g, kStart.b, 0.0f})) << "cut, not coloured";
    EXPECT_EQ(c[15], (snip::Color{kPink.r, kPink.g, kPink.b, 0.0f})) << "coloured, still cut";
    EXPECT_EQ(c[30], kPink);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(colour->tool.Get(), manager->tool2.Get());
    ASSERT_FALSE(actions.empty());
    EXPECT_FALSE(actions.back());
}

TEST_F(HairColorTest, TheSurpriseColourRepaintsTheClientsHairColoursThatRemain) {
    HairColor* h = Colour(10, false, true);
    HairColor* gone = Colour(10, false, true);
    client->hairColors = {h, gone};
    // The destroyed entry stays in the client's list, so SetPaintColor() has to pass over it and
    // still reach the one that remains.
    world->Destroy(gone->gameObject());
    Tick();
    client->SetPaintColor(snip::Color::Blue());
    EXPECT_EQ(h->paintColor, snip::Color::Blue());
}

TEST_F(HairColorTest, ColourAndFoamFramesAllocateNothing) {
    HairColor* colour = Colour(4800);
    HairShampoo* foam = MakeHair<HairShampoo>(9000, [](HairShampoo& s) { s.paintColor = kPink; });
    manager->CurrentTool = MakeTool(0, 2000);  // under the 80 % that would end the lather
    // Real frames run first, so anything set up on first use is in place before the counting
    // starts.
    Hold(2);
    Lift();
    // The fixture's own recording of progress could allocate and would be counted against the
    // painting.
    recording = false;
    size_t allocations = 0;
    {
        snip::test::AllocationCounter counter;
        for (int k = 0; k < 20; ++k) {
            colour->PaintVerts();
            foam->PaintVerts();
        }
        // Read inside the block and checked outside it, so that the expectation's own work is not
        // counted.
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // Confirms that the lather was still going on; 2001 of 9000 vertices is about 22 %. Finished
    // foam might have had nothing left to do in the counted calls.
    EXPECT_FALSE(foam->IsRubDone);
}

TEST_F(HairColorTest, AfterColourGivesTheMeshOneColour) {
    world->BeginBuild();
    snip::GameObject* g = Make("After", root->transform());
    // Replaces the fixture's mesh pointer so that the check below reads the mesh this object
    // shows.
    mesh = LineMesh(12);
    g->AddComponent<snip::MeshFilter>()->SetMesh(mesh);
    g->AddComponent<HairAfterColor>()->afterColor = kPink;
    world->EndBuild();
    Tick();
    EXPECT_EQ(mesh->colors(), std::vector<snip::Color>(12, kPink));
}

}  // namespace
}  // namespace snipwell::test
