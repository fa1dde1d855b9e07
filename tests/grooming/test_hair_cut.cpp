/*
 * Drives HairCut through held-finger strokes and reads back the mesh colours, the counts it keeps
 * and the progress it reports. A stroke needs a haircut and a tool laid over a range of vertices
 * first; Hold then presses and runs frames, and the finger stays down until Lift. Each painted
 * frame handles one slice of the vertex list and moves the slice index on, so how often a vertex
 * is cut depends on the frame count and the slice size together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "game/gameplay_screen.h"
#include "grooming/hair_cut.h"
#include "monetisation/firebase_remote_parameters.h"
#include "tests/engine/render/allocation_counter.h"
#include "tests/grooming/hair_fixture.h"

namespace snipwell::test {
namespace {

class HairCutTest : public HairTest {
  protected:
    HairCut* Cut(int count, bool afterHair = false) {
        // The flag goes in through MakeHair's callback because the holds, which depend on it, are
        // checked right after Cut() returns.
        return MakeHair<HairCut>(count, [afterHair](HairCut& h) { h.IsAfterHair = afterHair; });
    }
    /// A failed level restarts: the gameplay screen's restart raises the game manager's OnRestart.
    void Restart() {
        // The screen is made on the first restart and reused by later ones.
        if (!gameplay) gameplay = Make("GameplayScreen")->AddComponent<GameplayScreen>();
        gameplay->OnReStartGame();
    }
    snip::Handle<GameplayScreen> gameplay;
};

TEST_F(HairCutTest, SliceSizeFollowsTheVertexCount) {
    struct Case {
        int vertices;
        int size;
    };
    // The cases sit on both sides of the steps at 3000 and 6000 vertices. The loop count is an
    // integer division, so it is the index of the last slice and not the number of slices: 2999 /
    // 500 gives 5, and slice 5 holds vertices 2500 to 2998.
    for (const Case& c : {Case{2999, 500}, Case{3000, 800}, Case{5999, 800}, Case{6000, 1100}}) {
        HairCut* h = Cut(c.vertices);
        manager->CurrentTool = MakeTool(0, 0);
        EXPECT_EQ(h->loopThreshold, 200) << "unbound";
        Hold(1);
        Lift();
        EXPECT_TRUE(h->IsToolSet);
        EXPECT_EQ(h->loopThreshold, c.size) << c.vertices << " vertices";
        EXPECT_EQ(h->PaintVerticesLoops, c.vertices / c.size) << c.vertices << " vertices";
        // Haircut and tool both go before the next case, so that an old haircut does not take part
        // in the next stroke.
        world->Destroy(h->gameObject());
        world->Destroy(manager->CurrentTool->gameObject());
        Tick();
    }
}

// 2500 / 500 is 5, and index 5 is still visited before the wrap to 0, so an exact multiple costs
// one frame that cuts nothing.
TEST_F(HairCutTest, SixSlicesSweepTwoThousandFiveHundredVerticesAndTheLastIsEmpty) {
    HairCut* h = Cut(2500);
    manager->CurrentTool = MakeTool(0, 2499);
    Hold(1);
    EXPECT_EQ(h->PaintVerticesLoops, 5);
    // Frame k cuts vertices [500k, 500k + 500): the first slice is done, the next still full.
    EXPECT_FLOAT_EQ(MeshColours()[499].a, 0.5f);
    EXPECT_FLOAT_EQ(MeshColours()[500].a, 1.0f);
    // The index is read after a frame's pass and so names the next slice; the list starts at 1
    // because Hold already cut slice 0.
    std::vector<int> indices = {h->CurrentPaintVerticesLoop};
    for (int k = 0; k < 6; ++k) {
        Tick();
        indices.push_back(h->CurrentPaintVerticesLoop);
    }
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
    // Five painted slices, one empty, then slice 0 again: every vertex cut once, the first 500 twice.
    EXPECT_FLOAT_EQ(MeshColours()[0].a, 0.0f);
    EXPECT_FLOAT_EQ(MeshColours()[2499].a, 0.5f);
    // Two passes of 0.5 bring only the first 500 vertices from 1 to 0; the others stand at 0.5,
    // above the limit.
    EXPECT_EQ(CountAlphaBelow(0.1f), 500);
}

// The index stays while the slice shrinks from 500 to 400, so the next frame starts at 1 x 400 and
// not at 500: vertices 400 to 499 are cut again and none is skipped.
TEST_F(HairCutTest, SmallerTrimmerSliceStillReachesTheLastVertices) {
    HairCut* h = Cut(2500);
    manager->CurrentTool = MakeTool(0, 2499);
    Hold(1);  // slice 0 of 500
    manager->currentClient = client;
    manager->SetLoopCount(0);  // the smallest trimmer: 20 % off each length, then every listener
    ASSERT_EQ(manager->ToolLoop1, 400);
    EXPECT_EQ(h->loopThreshold, 400);
    EXPECT_EQ(h->PaintVerticesLoops, 6);
    EXPECT_EQ(h->CurrentPaintVerticesLoop, 1) << "the slice index does not move";
    std::vector<int> indices;
    // These frames cut slices 1 to 6 and then 0, so the last hundred vertices have had exactly one
    // pass.
    for (int k = 0; k < 7; ++k) {
        Tick();
        indices.push_back(h->CurrentPaintVerticesLoop);
    }
    EXPECT_EQ(indices, (std::vector<int>{2, 3, 4, 5, 6, 0, 1}));
    EXPECT_FLOAT_EQ(MeshColours()[2499].a, 0.5f) << "slice 6 holds vertices 2400..2499";
    EXPECT_FLOAT_EQ(MeshColours()[2400].a, 0.5f);
}

// Ten vertices make a single slice, so one held frame is one pass of 0.5 over all of them. An
// alpha of 0.6 falls to 0.1, which is not below the counting limit, while 0.55 falls to 0.05 and
// counts.
TEST_F(HairCutTest, AlphaThresholdsForCuttingAndForProgress) {
    struct Case {
        float startAlpha;
        float afterOnePass;
        bool countsAsCut;
    };
    // 0.005 is bare and never cut again; 0.05 is still cut (and counts as cut); no alpha goes
    // below 0.
    for (const Case& c : {Case{0.005f, 0.005f, true}, Case{0.05f, 0.0f, true}, Case{0.6f, 0.1f, false},
                          Case{0.55f, 0.05f, true}}) {
        // Progress gathers across the cases; a value left from an earlier one would satisfy or
        // break the checks below.
        progress.clear();
        HairCut* h = MakeHair<HairCut>(10, [&](HairCut& hc) {
            hc.StartColor = {0.3f, 0.2f, 0.1f, c.startAlpha};
        });
        manager->CurrentTool = MakeTool(0, 9);
        Hold(1);
        Lift();
        EXPECT_NEAR(MeshColours()[3].a, c.afterOnePass, 1e-6f) << "start alpha " << c.startAlpha;
        EXPECT_FLOAT_EQ(MeshColours()[3].r, 0.3f) << "only alpha changes";
        // The 0.005 case counts all ten although the pass changes none of them: the count follows
        // the alpha, not the cuts made.
        EXPECT_EQ(h->CutCount(), c.countsAsCut ? 10 : 0);
        ASSERT_FALSE(progress.empty() && c.countsAsCut);
        if (c.countsAsCut)
            EXPECT_FLOAT_EQ(progress.back(), 1.0f);
        else
            EXPECT_TRUE(progress.empty()) << "no progress is reported while nothing counts";
        world->Destroy(h->gameObject());
        world->Destroy(manager->CurrentTool->gameObject());
        Tick();
    }
}

// The product is cut toward zero and kept between 0 and the largest int: 1.5 x 3 = 4.5 gives 4,
// 0.3 x 3 = 0.9 gives 0, and -2 x 3 = -6 gives 0.
TEST_F(HairCutTest, HoldCountIsTheRemoteMultipleOfTheClientsHoldsTruncated) {
    struct Case {
        float cutCount;
        int holdCutCount;
        int holdCount;
    };
    // A holder value past every integer (set in code; the loader refuses it) is held at the top.
    for (const Case& c : {Case{1.0f, 3, 3}, Case{1.5f, 3, 4}, Case{0.3f, 3, 0}, Case{2.0f, 0, 0},
                          Case{3e38f, 3, 2147483647}, Case{-2.0f, 3, 0}}) {
        FirebaseRemoteParameters::Cut_Count = c.cutCount;
        client->HoldCutCount = c.holdCutCount;
        HairCut* h = Cut(4, true);
        EXPECT_EQ(h->HoldCount, c.holdCount) << c.cutCount << " x " << c.holdCutCount;
        // Each vertex has its own copy of the count, because the tool uses up holds only where it
        // touches.
        EXPECT_EQ(h->vertHoldList, std::vector<int32_t>(4, c.holdCount));
        world->Destroy(h->gameObject());
        Tick();
    }
}

TEST_F(HairCutTest, AfterHairGoesOnItsFourthExaminationAsBadProgress) {
    HairCut* h = Cut(100, true);  // one slice: every vertex is examined every frame
    ASSERT_EQ(h->HoldCount, 3);
    manager->CurrentTool = MakeTool(0, 9);
    Hold(3);
    EXPECT_EQ(CountAlphaBelow(0.1f), 0) << "three passes only use up the holds";
    EXPECT_EQ(h->vertHoldList[0], 0);
    EXPECT_EQ(h->vertHoldList[10], 3) << "outside the tool nothing is used up";
    EXPECT_TRUE(progress.empty());
    Tick();
    const snip::Color cut = MeshColours()[0];
    EXPECT_EQ(cut, snip::Color(0.1f, 0.1f, 0.1f, 0.0f)) << "gone at once, in the cut colour";
    EXPECT_EQ(CountAlphaBelow(0.1f), 10);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), -0.1f) << "bad progress of size 0.1";
}

TEST_F(HairCutTest, ParticlesStopASecondAfterTheLastCut) {
    // A ratio of 1 takes alpha from 1 to 0 in one pass, so later frames cut nothing and cannot
    // prolong the particles.
    client->CuttingRatio = 1.0f;
    Cut(50);
    Tool* t = MakeTool(0, 49);
    manager->CurrentTool = t;
    Hold(1);  // every vertex gone in the first frame
    EXPECT_TRUE(t->HairPs->isPlaying());
    Tick(54);  // 0.9 s more over bare hair
    EXPECT_TRUE(t->HairPs->isPlaying());
    Tick(12);
    EXPECT_FALSE(t->HairPs->isPlaying());
    Lift();
}

// Two frames are far less than the one-second delay, so it is the lift that stops the particles.
TEST_F(HairCutTest, LiftingTheFingerStopsTheParticles) {
    Cut(50);
    Tool* t = MakeTool(0, 49);
    manager->CurrentTool = t;
    Hold(2);
    EXPECT_TRUE(t->HairPs->isPlaying());
    Lift();
    EXPECT_FALSE(t->HairPs->isPlaying());
}

TEST_F(HairCutTest, NothingHappensWithoutAWorkingTool) {
    HairCut* h = Cut(50);
    Hold(5);  // no tool at all
    Lift();
    EXPECT_FALSE(h->IsToolSet);
    Tool* t = MakeTool(0, 49, false);
    manager->CurrentTool = t;
    Hold(5);  // bound, but still waiting to start
    EXPECT_TRUE(h->IsToolSet);
    EXPECT_EQ(CountAlphaBelow(1.0f), 0);
    // The finger is still down from Hold, so the flag alone lets the next frame cut.
    t->IsCanCut = true;
    Tick();
    EXPECT_EQ(CountAlphaBelow(1.0f), 50);
    // A destroyed tool leaves the haircut bound to nothing; it stays still.
    world->Destroy(t->gameObject());
    Tick();
    const float left = MeshColours()[0].a;
    manager->CurrentTool = MakeTool(0, 49);
    Tick(3);
    EXPECT_FLOAT_EQ(MeshColours()[0].a, left);
    Lift();
}

TEST_F(HairCutTest, SurpriseHairIsCutWithToolOneAndNeverMovesProgress) {
    HairCut* h = MakeHair<HairCut>(40, [](HairCut& hc) { hc.IsJustHairCut = true; });
    manager->CurrentTool = MakeTool(0, 39, true, "Current");  // ignored by surprise hair
    // Vertex 100 does not exist in a hair of 40, so any cut seen here comes from tool1.
    Cover(*manager->CurrentTool, 100, 100);
    manager->tool1 = MakeTool(0, 19, true, "Tool1");
    client->CuttingRatio = 1.0f;
    h->mi = 1.0f;
    Hold(3);
    EXPECT_EQ(h->tool.Get(), manager->tool1.Get());
    EXPECT_EQ(CountAlphaBelow(0.1f), 20);
    // Another writer of the same mesh (the surprise colour) is not undone: the cut re-reads.
    std::vector<snip::Color> c = MeshColours();
    // Vertex 30 lies outside tool1's range of 0 to 19, so its red would change only if the cut
    // wrote back an older copy of the list.
    c[30].r = 0.25f;
    mesh->SetColors(c);
    Tick();
    EXPECT_FLOAT_EQ(MeshColours()[30].r, 0.25f);
    Lift();
    EXPECT_TRUE(progress.empty());
    ASSERT_GE(actions.size(), 2u);
    EXPECT_TRUE(actions[actions.size() - 2]);
    EXPECT_FALSE(actions.back()) << "lifting ends the surprise screen's action";
}

TEST_F(HairCutTest, RestartGrowsTheHairBackAndRefillsTheHolds) {
    HairCut* h = Cut(30, true);
    manager->CurrentTool = MakeTool(0, 29);
    // Three frames use up the holds, the fourth removes the hair and the fifth is spare.
    Hold(5);
    Lift();
    ASSERT_EQ(CountAlphaBelow(0.1f), 30);
    Restart();
    EXPECT_EQ(CountAlphaBelow(1.0f), 0);
    EXPECT_EQ(h->vertHoldList, std::vector<int32_t>(30, 3));
    EXPECT_EQ(h->CutCount(), 0);
    h->SetEnabled(false);
    EXPECT_EQ(GameManager::OnRestart.Count(), 0u) << "a disabled haircut does not listen";
}

// A kept count that drifts once stays wrong, so it is compared with a full scan after each frame.
// 700 vertices in slices of 500 make two slices, visited in turn.
TEST_F(HairCutTest, KeptCountAlwaysEqualsAFullRecount) {
    snip::Random::InitState(11);
    HairCut* after = Cut(700, true);
    std::shared_ptr<snip::Mesh> afterMesh = mesh;
    Tool* t = MakeTool(0, 0);
    manager->CurrentTool = t;
    Press({540, 960});
    for (int frame = 0; frame < 240; ++frame) {
        const int first = snip::Random::Range(0, 700);
        Cover(*t, first, std::min(699, first + snip::Random::Range(0, 120)));
        Tick();
        int full = 0;
        for (const snip::Color& c : afterMesh->colors()) full += c.a < 0.1f ? 1 : 0;
        ASSERT_EQ(after->CutCount(), full) << "frame " << frame;
        // The restart comes after the check, so frame 121 is the first to compare the reset count,
        // with the finger still down.
        if (frame == 120) Restart();
    }
    Lift();
}

TEST_F(HairCutTest, PaintedFramesAllocateNothing) {
    HairCut* plain = Cut(6000);
    HairCut* after = Cut(3000, true);
    manager->CurrentTool = MakeTool(0, 5999);
    Hold(2);
    Lift();
    recording = false;
    // Starting the particles of a stroke may allocate; the frames of the stroke may not.
    plain->PaintVerts();
    after->PaintVertsFinalHair();
    size_t allocations = 0;
    {
        snip::test::AllocationCounter counter;
        // Twenty calls pass every slice and the wrap: 6000 / 1100 = 5 makes six slices, 3000 / 800
        // = 3 makes four.
        for (int k = 0; k < 20; ++k) {
            plain->PaintVerts();
            after->PaintVertsFinalHair();
        }
        // The count is taken before the expectation runs, which keeps the test library's own
        // allocations out of it.
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace snipwell::test
