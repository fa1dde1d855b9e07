/*
 * Tests a mesh's lists through its public calls: which writes are refused, what follows from an
 * accepted one, and which lists are shared. Small procedural meshes give known positions and
 * triangles, so expected values are either worked by hand or computed on a second mesh. Version
 * counters show that a write was noticed, while storage addresses and an allocation counter show
 * that per-frame work reuses its buffers. The later tests cover normals that are worked out on
 * reading, bounds, blend shapes, and copies that share lists until one side writes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "tests/engine/render/allocation_counter.h"
#include "tests/engine/render/mesh_shapes.h"

namespace snip::test {
namespace {

// For values that go through float arithmetic. Where a test compares whole lists with EXPECT_EQ
// instead, the values must match exactly.
void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Each write runs on a fresh quad of 4 vertices, 6 indices and 4 red colours. It must return
// false, log an error containing the given text, and leave positions, triangles and colours as
// they were.
TEST(MeshTest, BadWritesAreRefusedWithAnErrorAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<bool(Mesh&)> write;
        const char* logged;
    };
    // Each entry breaks one rule and keeps the others, so that the logged text names the right
    // cause. The colour run from vertex 2 with 3 entries, for example, would end at 5 on a mesh of
    // 4.
    const std::vector<Case> cases = {
        {"colours of the wrong count", [](Mesh& m) { return m.SetColors(std::vector<Color>(3)); },
         "SetColors got 3"},
        {"a colour run past the last vertex",
         [](Mesh& m) { return m.SetColorRange(2, std::vector<Color>(3)); }, "SetColorRange got 3 colours from vertex 2"},
        {"a colour run from before the first vertex",
         [](Mesh& m) { return m.SetColorRange(-1, std::vector<Color>(1)); }, "from vertex -1"},
        {"normals of the wrong count", [](Mesh& m) { return m.SetNormals(std::vector<Vector3>(5)); },
         "SetNormals got 5"},
        {"uv of the wrong count", [](Mesh& m) { return m.SetUVs(std::vector<Vector2>(1)); }, "SetUVs got 1"},
        {"triangles not in threes",
         [](Mesh& m) {
             // Both indices are valid; only the count is wrong.
             return m.SetTriangles(std::vector<int>{0, 1});
         },
         "not a multiple of 3"},
        {"triangle index past the vertices",
         [](Mesh& m) {
             // With 4 vertices the highest valid index is 3, so 4 is the first one outside.
             return m.SetTriangles(std::vector<int>{0, 1, 4});
         },
         "index 4"},
        {"negative triangle index",
         [](Mesh& m) {
             return m.SetTriangles(std::vector<int>{0, -1, 2});
         },
         "index -1"},
        {"fewer vertices than the triangles use",
         [](Mesh& m) { return m.SetVertices(std::vector<Vector3>(2)); }, "fewer than the triangles use"},
        {"new vertex count with blend shapes",
         [](Mesh& m) {
             // This frame is accepted and only sets the scene. Six vertices would be enough for
             // the triangles, so the blend shape, whose offsets are one per vertex, is the only
             // reason left to refuse.
             m.AddBlendShapeFrame("smile", 100, std::vector<Vector3>(4, Vector3(0, 1, 0)));
             return m.SetVertices(std::vector<Vector3>(6));
         },
         "while the mesh has blend shapes"},
        {"blend shape of the wrong count",
         [](Mesh& m) { return m.AddBlendShapeFrame("x", 100, std::vector<Vector3>(3)); },
         "got 3 vertex offsets"},
        {"blend shape frames not rising",
         [](Mesh& m) {
             // The first frame is accepted. The second has the same weight, which shows that frame
             // weights must strictly rise: equal ones would leave no distance to blend over.
             m.AddBlendShapeFrame("x", 50, std::vector<Vector3>(4));
             return m.AddBlendShapeFrame("x", 50, std::vector<Vector3>(4));
         },
         "must be above 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so an error logged by an earlier one cannot satisfy the check.
        LogCapture log;
        auto m = MakeQuad();
        m->SetColors(std::vector<Color>(4, Color::Red()));
        // Copies, since a view of the mesh's own list would change along with it and hide a
        // partial write.
        const std::vector<Vector3> vertsBefore = m->vertices();
        const std::vector<int> trisBefore = m->triangles();
        EXPECT_FALSE(c.write(*m));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << log.Text();
        EXPECT_EQ(m->vertices(), vertsBefore);
        EXPECT_EQ(m->triangles(), trisBefore);
        EXPECT_EQ(m->colors(), std::vector<Color>(4, Color::Red()));
    }
}

TEST(MeshTest, AColourRunReplacesOnlyItsVertices) {
    auto m = MakeQuad();
    {
        LogCapture log;
        // The quad has 4 vertices but no colour list. A run replaces existing colours and does not
        // create the list, even when it would fit the vertex count.
        EXPECT_FALSE(m->SetColorRange(0, std::vector<Color>(1, Color::Red())));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "of 4 vertices")) << "a mesh without colours has none to replace";
        EXPECT_TRUE(m->colors().empty());
    }
    m->SetColors(std::vector<Color>(4, Color::White()));
    const uint64_t before = m->colorsVersion();
    // Start 1 and length 2 cover vertices 1 and 2; the white at both ends shows that nothing
    // outside the run is touched.
    ASSERT_TRUE(m->SetColorRange(1, std::vector<Color>{Color::Red(), Color::Black()}));
    EXPECT_EQ(m->colors(), (std::vector<Color>{Color::White(), Color::Red(), Color::Black(), Color::White()}));
    // One write raises the version by one, however many colours it replaces.
    EXPECT_EQ(m->colorsVersion(), before + 1);
    // Start 4 plus length 0 ends at 4, which is not past the list.
    EXPECT_TRUE(m->SetColorRange(4, {})) << "an empty run at the end is a run within the list";
}

TEST(MeshTest, ANewVertexCountResizesTheOtherListsAndKeepsTheirValues) {
    auto m = MakeQuad();
    m->SetColors(std::vector<Color>(4, Color::Red()));
    std::vector<Vector3> six = m->vertices();
    // The two added vertices are used by no triangle, yet they count for the lists and for the
    // bounds, whose largest x becomes 3.
    six.push_back({2, 0, 0});
    six.push_back({3, 0, 0});
    ASSERT_TRUE(m->SetVertices(six));
    ASSERT_EQ(m->colors().size(), 6u);
    // Vertex 3 is the last old one and keeps its red; vertex 5 is new and gets the default white.
    EXPECT_EQ(m->colors()[3], Color::Red());
    EXPECT_EQ(m->colors()[5], Color::White());
    EXPECT_EQ(m->uv().size(), 6u);
    EXPECT_TRUE(m->normals().empty()) << "a list that did not exist is not made";
    EXPECT_FLOAT_EQ(m->bounds().max().x, 3.0f);
}

// The haircut reads and writes the colour list of meshes of up to 50,000 vertices every frame.
TEST(MeshTest, ColourWriteBackReusesStorageAndDoesNotAllocate) {
    auto m = MakeGrid(224);  // 50,176 vertices
    const int n = m->vertexCount();
    m->SetColors(std::vector<Color>(n, Color::White()));
    std::vector<Color> work;
    // The first read sizes work, so this allocation happens before the counter opens. Without it
    // the first frame below would be counted.
    m->GetColors(work);
    const Color* meshStorage = m->colors().data();
    const Color* workStorage = work.data();
    const uint64_t before = m->colorsVersion();
    {
        // Counting covers just this block. The loop has to stay free of allocations itself, so a
        // string or a trace added here would fail the test.
        AllocationCounter allocations;
        for (int frame = 0; frame < 5; ++frame) {
            m->GetColors(work);
            // Frame 0 fades vertices 0 to 999 and frame 4 fades 4000 to 4999. Each vertex is faded
            // once, so 4999 ends at 1 - 0.25 = 0.75 and 5000 stays at 1.
            for (int i = frame * 1000; i < (frame + 1) * 1000; ++i) work[i].a -= 0.25f;
            ASSERT_TRUE(m->SetColors(work));
        }
        for (Color& c : m->EditColors()) c.r = 0.5f;
        EXPECT_EQ(allocations.Count(), 0u);
    }
    // Unchanged addresses show that both lists were copied into and not replaced.
    EXPECT_EQ(m->colors().data(), meshStorage);
    EXPECT_EQ(work.data(), workStorage);
    // Five SetColors and one EditColors. Editing in place counts once, not once per colour.
    EXPECT_EQ(m->colorsVersion(), before + 6);
    EXPECT_FLOAT_EQ(m->colors()[4999].a, 0.75f);
    EXPECT_FLOAT_EQ(m->colors()[5000].a, 1.0f);
    EXPECT_FLOAT_EQ(m->colors()[n - 1].r, 0.5f);
    EXPECT_EQ(m->verticesVersion(), 2u) << "colour writes leave the geometry's version alone";
}

TEST(MeshTest, EditingWithoutColoursStartsFromWhite) {
    auto m = MakeQuad();
    std::span<Color> c = m->EditColors();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], Color::White());
    // Filled beforehand, so the check below shows that GetColors empties the caller's list and
    // does not leave old colours in it.
    std::vector<Color> out(7, Color::Black());
    auto bare = Mesh::Create();
    bare->GetColors(out);
    EXPECT_TRUE(out.empty()) << "a mesh without colours reads as an empty list";
}

TEST(MeshTest, NormalsFollowTheClockwiseWinding) {
    auto quad = MakeQuad(2, 2);
    quad->RecalculateNormals();
    for (const Vector3& n : quad->normals()) ExpectVec(n, {0, 0, -1});

    auto sphere = MakeSphere(1.0f, 12, 16);
    sphere->RecalculateNormals();
    for (int i = 0; i < sphere->vertexCount(); ++i) {
        const Vector3 p = sphere->vertices()[i];
        // With 12 rings the ring next to a pole is at y = cos(15 degrees), about 0.966, so this
        // skips the two pole rings and nothing else. Triangles there collapse to almost no area
        // and give no dependable direction.
        if (std::fabs(p.y) > 0.99f) continue;  // the poles repeat one point many times
        // On a unit sphere p is also the outward direction. 0.95 allows about 18 degrees, because
        // vertex normals come from flat faces and only approximate the round surface.
        EXPECT_GT(glm::dot(sphere->normals()[i], p), 0.95f) << "vertex " << i << " should face outwards";
    }
}

// Normals are worked out when read; whatever happens between the call and the read, a reader
// sees the normals of the positions and triangles at the call.
TEST(MeshTest, RecalculatedNormalsAreThoseOfTheMeshAtTheCall) {
    // Shifts z by -0.2, 0.1, 0.4, 0.7 and 1.0 in turn. The grid has 6 vertices to a row, so the
    // pattern slips by one from row to row and the surface gets normals clearly different from the
    // flat one.
    auto bent = [](std::vector<Vector3> v) {
        for (size_t i = 0; i < v.size(); ++i) v[i].z += 0.3f * static_cast<float>(i % 5) - 0.2f;
        return v;
    };
    // The normals of a mesh with these positions and triangles, computed right away.
    auto normalsOf = [](const std::vector<Vector3>& positions, const std::vector<int>& triangles) {
        // Nothing changes between the call and the read here, which makes this the reference for
        // the delayed reads. It shows that they agree, not that the direction is right; the
        // winding test covers that.
        auto m = Mesh::Create();
        m->SetVertices(positions);
        m->SetTriangles(triangles);
        m->RecalculateNormals();
        return m->normals();
    };
    const auto base = MakeGrid(6);
    const std::vector<Vector3> rest = base->vertices();
    const std::vector<Vector3> moved = bent(rest);
    std::vector<int> flipped = base->triangles();
    // Swapping two corners reverses the winding: 0, 6, 7 becomes 0, 7, 6. Normals worked out from
    // these triangles would point the opposite way, so using the new list by mistake shows up.
    for (size_t t = 0; t + 2 < flipped.size(); t += 3) std::swap(flipped[t + 1], flipped[t + 2]);
    const std::vector<Vector3> atRest = normalsOf(rest, base->triangles());
    const std::vector<Vector3> whenMoved = normalsOf(moved, base->triangles());

    // One way to disturb the mesh between RecalculateNormals and the read, one way to read, and
    // the reference list expected. The entries refer to lists in this test, which have to outlive
    // them.
    struct Case {
        const char* what;
        std::function<void(Mesh&)> between;  // after RecalculateNormals, before the read
        std::function<std::vector<Vector3>(Mesh&)> read;
        const std::vector<Vector3>* expected;
    };
    // Returns a copy of the list, so the result does not depend on the mesh afterwards.
    auto plain = [](Mesh& m) { return m.normals(); };
    const Case cases[] = {
        {"read straight away", [](Mesh&) {}, plain, &atRest},
        {"positions replaced", [&](Mesh& m) { m.SetVertices(moved); }, plain, &atRest},
        {"positions edited in place", [&](Mesh& m) { std::ranges::copy(moved, m.EditVertices().begin()); },
         plain, &atRest},
        {"triangles flipped", [&](Mesh& m) { m.SetTriangles(flipped); }, plain, &atRest},
        {"moved with the normals following", [&](Mesh& m) { m.SetVerticesAndRecalculateNormals(moved); },
         plain, &whenMoved},
        {"moved twice, the first normals never read",
         [&](Mesh& m) {
             // The second call replaces normals that were still owed for the first, so the result
             // must be that of the rest positions.
             m.SetVerticesAndRecalculateNormals(moved);
             m.SetVerticesAndRecalculateNormals(rest);
         },
         plain, &atRest},
        {"read through a copy", [&](Mesh&) {},
         [](Mesh& m) {
             // The copy is made while the normals are still owed, and then the source is flattened
             // to a single point. The copy must work them out from the positions it was made with.
             auto copy = m.Clone();
             m.SetVertices(std::vector<Vector3>(m.vertices().size(), Vector3(0)));
             return copy->normals();
         },
         &atRest},
        {"read through GetNormals", [&](Mesh& m) { m.SetVertices(moved); },
         [](Mesh& m) {
             std::vector<Vector3> out;
             m.GetNormals(out);
             return out;
         },
         &atRest},
        {"read through the blend shapes", [&](Mesh& m) { m.SetVertices(moved); },
         [](Mesh& m) {
             std::vector<Vector3> pos, nrm;
             // Without weights the shapes add nothing, so the normals come back unchanged. They
             // are those of the call, although the positions have moved since.
             m.ApplyBlendShapes({}, pos, nrm);
             return nrm;
         },
         &atRest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = base->Clone();
        const uint64_t before = m->normalsVersion();
        m->RecalculateNormals();
        EXPECT_GT(m->normalsVersion(), before) << "the version rises at the call, for the renderer";
        c.between(*m);
        // Exact equality is fair because both sides run the same calculation on the same input.
        EXPECT_EQ(c.read(*m), *c.expected);
    }
    {
        SCOPED_TRACE("normals set by hand win over owed ones");
        auto m = base->Clone();
        m->RecalculateNormals();
        const std::vector<Vector3> up(rest.size(), Vector3(0, 1, 0));
        // Setting normals must cancel the owed ones; otherwise the move on the next line or the
        // read after it could bring them back.
        m->SetNormals(up);
        m->SetVertices(moved);
        EXPECT_EQ(m->normals(), up);
    }
    {
        SCOPED_TRACE("another vertex count is refused");
        LogCapture log;
        auto m = base->Clone();
        // The grid has 36 vertices. This call updates positions only for the same count, unlike
        // SetVertices, which can resize.
        EXPECT_FALSE(m->SetVerticesAndRecalculateNormals(std::vector<Vector3>(3)));
        EXPECT_EQ(m->vertices(), rest);
        EXPECT_EQ(log.Count("SetVerticesAndRecalculateNormals got 3"), 1);
    }
}

// A soft skin reshapes its mesh every frame: that must not allocate, nor cost the normals when
// nothing reads them.
TEST(MeshTest, ReshapingWithNormalsFollowingDoesNotAllocate) {
    auto m = MakeGrid(100);
    // This call and the read below run once before counting, so the buffers for normals already
    // exist when the counter opens.
    m->RecalculateNormals();
    std::vector<Vector3> v = m->vertices();
    (void)m->normals();
    AllocationCounter allocations;
    for (int frame = 0; frame < 5; ++frame) {
        v[static_cast<size_t>(frame)].z += 0.1f;
        ASSERT_TRUE(m->SetVerticesAndRecalculateNormals(v));
    }
    // Read while the counter is still open, so working out the owed normals is included in the
    // zero.
    EXPECT_NEAR(glm::length(m->normals()[0]), 1.0f, 1e-5f);
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST(MeshTest, BoundsFollowVertexEditsUntilSetByHand) {
    auto m = MakeQuad(2, 4);
    ExpectVec(m->bounds().center, {0, 0, 0});
    ExpectVec(m->bounds().size(), {2, 4, 0});
    // Vertex 0 moves from (-1, -2, 0). The smallest y stays -2 because vertex 3 still lies there,
    // so the box must be taken from all vertices and not just stretched by the edited one.
    m->EditVertices()[0] = {-5, -1, 3};
    ExpectVec(m->bounds().min(), {-5, -2, 0});
    ExpectVec(m->bounds().max(), {1, 2, 3});
    const Bounds fixed(Vector3(0, 0, 0), Vector3(100, 100, 100));
    m->SetBounds(fixed);
    EXPECT_EQ(m->bounds(), fixed);
    // Drops the box set by hand and goes back to the one from the positions.
    m->RecalculateBounds();
    ExpectVec(m->bounds().max(), {1, 2, 3});
}

// The shape lift moves vertices up by 1 at weight 50 and by 3 at weight 100; slide moves them by 2
// along x and tilts the normals at 100. Weights are given in the order the shapes were added.
TEST(MeshTest, BlendShapeWeightsBlendFramesAndClampToTheirRange) {
    auto m = MakeQuad();
    const std::vector<Vector3> up(4, Vector3(0, 1, 0));
    const std::vector<Vector3> upMore(4, Vector3(0, 3, 0));
    const std::vector<Vector3> side(4, Vector3(2, 0, 0));
    ASSERT_TRUE(m->AddBlendShapeFrame("lift", 50, up));
    ASSERT_TRUE(m->AddBlendShapeFrame("lift", 100, upMore));
    ASSERT_TRUE(m->AddBlendShapeFrame("slide", 100, side, std::vector<Vector3>(4, Vector3(1, 0, 0))));
    EXPECT_EQ(m->blendShapeCount(), 2);
    EXPECT_EQ(m->GetBlendShapeIndex("slide"), 1);
    EXPECT_EQ(m->GetBlendShapeIndex("frown"), -1);
    EXPECT_EQ(m->GetBlendShapeFrameCount(0), 2);
    EXPECT_FLOAT_EQ(m->GetBlendShapeFrameWeight(0, 1), 100.0f);
    // Gives the quad normals of (0, 0, -1), the base that the normal offsets are added to.
    m->RecalculateNormals();

    struct Case {
        std::vector<float> weights;
        Vector3 offset;  // of every vertex
        float normalX;   // normal offset along x
    };
    // Below the first frame the blend starts from no offset: 25 of 50 gives 0.5. Weight 75 is half
    // way from 1 to 3, so 2. Shapes add up: {100, 50} gives y = 3 from lift and x = 1 from slide.
    // Shapes without a weight count as 0.
    const Case cases[] = {
        {{}, {0, 0, 0}, 0},
        {{25}, {0, 0.5f, 0}, 0},        // half way to the first frame
        {{50}, {0, 1, 0}, 0},           // on the first frame
        {{75}, {0, 2, 0}, 0},           // between the frames
        {{100, 50}, {1, 3, 0}, 0.5f},   // both shapes
        {{250, 0}, {0, 3, 0}, 0},       // clamped to the last frame
        {{-40, 100}, {2, 0, 0}, 1.0f},  // negative counts as 0
        {{0, 0, 100}, {0, 0, 0}, 0},    // a weight without a shape is ignored
    };
    std::vector<Vector3> pos, nrm;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weights " << testing::PrintToString(c.weights));
        // The output lists are reused from case to case, so each call must overwrite them and not
        // add to them.
        m->ApplyBlendShapes(c.weights, pos, nrm);
        ASSERT_EQ(pos.size(), 4u);
        for (int i = 0; i < 4; ++i) ExpectVec(pos[i], m->vertices()[i] + c.offset);
        // The offset is added without bringing the normal back to length 1: {100, 50} gives (0.5,
        // 0, -1).
        ExpectVec(nrm[0], Vector3(c.normalX, 0, -1));
    }
    {
        SCOPED_TRACE("applying shapes never changes the mesh");
        ExpectVec(m->vertices()[0], {-0.5f, -0.5f, 0});
    }
}

TEST(MeshTest, CloneIsIndependent) {
    auto original = MakeQuad();
    original->SetColors(std::vector<Color>(4, Color::Blue()));
    original->AddBlendShapeFrame("lift", 100, std::vector<Vector3>(4, Vector3(0, 1, 0)));
    auto copy = original->Clone();
    EXPECT_NE(copy->Id(), original->Id());
    EXPECT_EQ(copy->vertices(), original->vertices());
    EXPECT_EQ(copy->triangles(), original->triangles());
    EXPECT_EQ(copy->blendShapeCount(), 1);
    // Each write goes to the copy, in place or by clearing, and the source is then read to see
    // that none of it came through.
    copy->EditColors()[0] = Color::Red();
    copy->EditVertices()[1] = {9, 9, 9};
    copy->ClearBlendShapes();
    EXPECT_EQ(original->colors()[0], Color::Blue());
    ExpectVec(original->vertices()[1], {-0.5f, 0.5f, 0});
    EXPECT_EQ(original->blendShapeCount(), 1);

    // The triangles and offsets a copy shares with its source part when either side replaces them.
    const std::vector<int> quadTriangles = original->triangles();
    auto second = original->Clone();
    // Replaced first on the copy and then on the source, since sharing must end whichever side
    // writes.
    second->SetTriangles(std::vector<int>{0, 1, 2});
    EXPECT_EQ(original->triangles(), quadTriangles);
    original->SetTriangles(std::vector<int>{2, 1, 0});
    EXPECT_EQ(second->triangles(), (std::vector<int>{0, 1, 2}));
    // 200 is above the frame at 100 that came with the copy, so it is accepted as a second frame.
    // The source drops its shapes right after, which must not take these away.
    second->AddBlendShapeFrame("lift", 200, std::vector<Vector3>(4, Vector3(0, 3, 0)));
    original->ClearBlendShapes();
    ASSERT_EQ(second->blendShapeCount(), 1);
    EXPECT_EQ(second->GetBlendShapeFrameCount(0), 2);
    std::vector<Vector3> posed, posedNormals;
    const float weights[] = {100.0f};
    // Weight 100 falls exactly on the first frame, so vertex 1 rises by 1, from 0.5 to 1.5. The
    // frame at 200 has no part in it yet.
    second->ApplyBlendShapes(weights, posed, posedNormals);
    ExpectVec(posed[1], {-0.5f, 1.5f, 0});
    auto third = second->Clone();
    second->Clear();
    EXPECT_EQ(third->triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(third->blendShapeCount(), 1);

    // A reader's shared positions keep their values whichever way the mesh's own change.
    auto rest = third->SharedVertices();
    // A copy of the values, because rest itself is the shared list under test.
    const std::vector<Vector3> before = *rest;
    // An edit in place first, then a whole new list: both ways of writing must leave the reader's
    // list alone.
    third->EditVertices()[0] = {7, 7, 7};
    third->SetVertices(std::vector<Vector3>(4, Vector3(1, 2, 3)));
    EXPECT_EQ(*rest, before);
    ExpectVec(third->vertices()[0], {1, 2, 3});
    auto triangles = third->SharedTriangles();
    third->SetTriangles(std::vector<int>{1, 2, 3});
    EXPECT_EQ(*triangles, (std::vector<int>{0, 1, 2}));

    // Two meshes built alike may take one list; different triangles are never taken.
    auto layer = MakeQuad(2, 2);
    auto base = MakeQuad();
    // The quads differ in size but have equal triangles, and only the triangles decide. The next
    // check compares the handles, so both meshes really hold one list.
    EXPECT_TRUE(layer->ShareTrianglesOf(*base));
    EXPECT_EQ(layer->SharedTriangles(), base->SharedTriangles());
    // third now has the triangles 1, 2, 3. A refusal leaves layer with the list it already shares.
    EXPECT_FALSE(layer->ShareTrianglesOf(*third));
    EXPECT_EQ(layer->triangles(), base->triangles());
    layer->SetTriangles(std::vector<int>{0, 1, 2});
    EXPECT_EQ(base->triangles(), quadTriangles) << "a write to one takes it a list of its own";
    const std::vector<Vector2> quadUv = base->uv();
    EXPECT_TRUE(layer->ShareUVsOf(*base));
    // Held across the write below, so the old list is checked twice: through base and through a
    // reader that took it from layer.
    auto uvSeen = layer->SharedUVs();
    layer->SetUVs(std::vector<Vector2>(4, Vector2(0.5f, 0.5f)));
    EXPECT_EQ(base->uv(), quadUv);
    EXPECT_EQ(*uvSeen, quadUv);
    // The UVs differ by now, so sharing is refused in this direction too.
    EXPECT_FALSE(base->ShareUVsOf(*layer));
}

}  // namespace
}  // namespace snip::test
