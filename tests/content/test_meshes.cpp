/*
 * Builds the game's generated meshes and checks their geometry by measurement rather than against
 * stored copies. A table of named builders feeds two sweeps, one for well-formed data and one for
 * repeatability; the tests after them take up single rules such as winding, merging, exact vertex
 * counts, blend shapes and tool tips. Most of them build a mesh, read its vertex and triangle
 * lists, sometimes pose it with blend shape weights, and compare distances, areas or counts.
 * Warnings are part of what is tested, so tests that feed in bad values hold a log capture while
 * the mesh is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/meshes/body.h"
#include "content/meshes/dense_sheet.h"
#include "content/meshes/hair.h"
#include "content/meshes/head.h"
#include "content/meshes/mesh_builder.h"
#include "content/meshes/mesh_description.h"
#include "content/meshes/primitives.h"
#include "content/meshes/salon.h"
#include "content/meshes/task_props.h"
#include "content/meshes/tools.h"
#include "engine/core/log.h"
#include "tests/content/mesh_checks.h"

namespace snipwell::content {
namespace {

using namespace mesh_checks;

// ---------------------------------------------------------------- every builder

struct Builder {
    // Goes into the failure messages, as the builders run in a loop and a bare assertion would not
    // tell which one failed.
    std::string name;
    // Runs only when a test calls it, so a crash or warning belongs to the entry being tested.
    // Builders that return a larger result, such as a tool or a head, are wrapped so that one mesh
    // of it comes out; their other parts are not covered by the sweeps.
    std::function<MeshPtr()> build;
};

// Makes the table afresh on each call. The option sets `flat` and `standing` are captured by value
// because the lambdas outlive this function's locals; a capture by reference would dangle by the
// time a test calls `build`. A new builder added here is picked up by both the well-formed and the
// same-data test.
std::vector<Builder> AllBuilders() {
    WaxPatchOptions flat;
    flat.curvature = 0.0f;
    BodyOptions standing;
    standing.pose = BodyPose::Standing;
    return {
        {"box",
         [] {
             return BuildBox({1, 2, 3});
         }},
        {"box faces",
         [] {
             return BuildBox({1, 1, 1}, BoxFaceColors{Color::Red(), Color::Green(), Color::Blue(),
                                                      Color::White(), Color::Black(), Color::Yellow()});
         }},
        {"rounded box",
         [] {
             return BuildRoundedBox({0.4f, 0.2f, 0.3f}, 0.05f, 3);
         }},
        {"plane", [] { return BuildPlane(2, 3, 4, 5); }},
        {"quad", [] { return BuildQuad(1, 2); }},
        {"disc", [] { return BuildDisc(0.5f, 20); }},
        {"ring", [] { return BuildDisc(0.5f, 20, Color::White(), 0.3f); }},
        {"cylinder", [] { return BuildCylinder(0.2f, 1.0f, 16); }},
        {"cone", [] { return BuildCone(0.2f, 1.0f, 16); }},
        {"capsule", [] { return BuildCapsule(0.2f, 1.0f, 16, 8); }},
        {"sphere", [] { return BuildSphere(0.5f, 20, 12); }},
        {"torus", [] { return BuildTorus(0.5f, 0.1f, 24, 10); }},
        {"head", [] { return BuildHead().mesh; }},
        {"kid head",
         [] {
             HeadOptions o;
             o.shape = HeadShape::Kid();
             o.skin = SkinTone(5);
             o.detail = 1;
             return BuildHead(o).mesh;
         }},
        {"blinking face", [] { return BuildFaceForBlinking().mesh; }},
        {"eyelids", [] { return BuildEyelids().mesh; }},
        {"hair", [] { return BuildHairCap(); }},
        {"after hair", [] { return BuildAfterHair(); }},
        {"spa dirty hair", [] { return BuildSpaHairPair().dirty; }},
        {"full beard", [] { return BuildBeard(); }},
        {"moustache",
         [] {
             BeardOptions o;
             o.style = BeardStyle::Moustache;
             return BuildBeard(o);
         }},
        {"seated body", [] { return BuildBody().mesh; }},
        {"standing body", [standing] { return BuildBody(standing).mesh; }},
        {"kid body",
         [] {
             BodyOptions o;
             o.scale = 0.7f;
             o.female = true;
             return BuildBody(o).mesh;
         }},
        {"chest hair", [standing] { return BuildBodyHair(BodyHairArea::Chest, 2500, standing); }},
        {"t-shirt", [] { return BuildTShirt(); }},
        {"shirt", [] { return BuildShirt(); }},
        {"suit", [] { return BuildSuitJacket(); }},
        {"tie", [] { return BuildTie(); }},
        {"jeans", [] { return BuildJeans(); }},
        {"towel", [] { return BuildTowel(); }},
        {"apron", [] { return BuildApron(); }},
        {"wax source", [] { return BuildWaxLayer().source; }},
        {"wax destination flat", [flat] { return BuildWaxLayer(flat).destination; }},
        {"wax strip", [] { return BuildWaxStrip(); }},
        {"outline", [] { return BuildOutlineRing({}, 0.003f, 12); }},
        {"blackheads", [] { return BuildBlackheads(); }},
        {"red skin", [] { return BuildRedSkinPatch(); }},
        {"pluck hair", [] { return BuildPluckHair(); }},
        {"hair pore", [] { return BuildHairPore(); }},
        {"eyebrow hairs", [] { return BuildEyebrowHairs(); }},
        {"pimple", [] { return BuildPimple(); }},
        {"pus", [] { return BuildPimplePus(); }},
        {"face mask", [] { return BuildFaceMask(); }},
        {"foam", [] { return BuildFoamBlob(0.012f, 2); }},
        {"bubble", [] { return BuildBubble(); }},
        {"droplet", [] { return BuildWaterDroplet(); }},
        {"trimmer", [] { return BuildTrimmer(1).mesh; }},
        {"scissors", [] { return BuildScissors().mesh; }},
        {"spray", [] { return BuildHairSprayCan().mesh; }},
        {"shampoo", [] { return BuildShampooBottle().mesh; }},
        {"shower", [] { return BuildShowerHead().mesh; }},
        {"razor", [] { return BuildRazor().mesh; }},
        {"spatula", [] { return BuildWaxSpatula().mesh; }},
        {"tweezers", [] { return BuildTweezers().mesh; }},
        {"pimple tool", [] { return BuildPimpleTool().mesh; }},
        {"checker floor", [] { return BuildFloor(4, 3, FloorStyle::Checker); }},
        {"wood floor", [] { return BuildFloor(4, 3, FloorStyle::WoodPlanks, 0.15f); }},
        {"wall", [] { return BuildWall(5, 3); }},
        {"mirror", [] { return BuildMirror(0.8f, 1.0f, 2).frame; }},
        {"old chair", [] { return BuildBarberChair(ChairStyle::Old); }},
        {"new chair", [] { return BuildBarberChair(ChairStyle::New); }},
        {"deluxe chair", [] { return BuildBarberChair(ChairStyle::Deluxe); }},
        {"sofa with cushions", [] { return BuildSofa(2); }},
        {"desk", [] { return BuildReceptionDesk(2); }},
        {"sofa", [] { return BuildSofa(1); }},
        {"plant", [] { return BuildPottedPlant(2, 4); }},
        {"shelf", [] { return BuildShelf(9); }},
        {"door", [] { return BuildDoor(); }},
        {"window", [] { return BuildWindow(); }},
        {"lamp", [] { return BuildCeilingLamp(2); }},
        {"trolley", [] { return BuildTrolley(); }},
        {"wall picture", [] { return BuildWallPicture(0.7f, 0.5f, 3); }},
        {"wall clock", [] { return BuildWallClock(); }},
        {"station", [] { return BuildTrainingStation(1); }},
        {"trainee", [] { return BuildTraineeFigure(4); }},
        {"trainee barber", [] { return BuildTraineeBarber(2); }},
    };
}

// The null check is an ASSERT because the next line dereferences the mesh. It ends the whole test,
// so the entries after a null mesh are not looked at in that run.
TEST(MeshBuildersTest, EveryBuilderMakesAWellFormedMesh) {
    for (const Builder& b : AllBuilders()) {
        SCOPED_TRACE(b.name);
        const MeshPtr mesh = b.build();
        ASSERT_TRUE(mesh);
        ExpectWellFormed(*mesh, b.name);
    }
}

TEST(MeshBuildersTest, SameParametersGiveTheSameData) {
    // Two builds in a row from the same entry must match. A builder that draws on a random source
    // it does not reseed, or keeps state between calls, would differ here.
    for (const Builder& b : AllBuilders()) ExpectSameData(*b.build(), *b.build(), b.name);
}

// Closed convex shapes must face outward everywhere: the winding rule of the whole library rests
// on AddTriangleFacing and on transforms that mirror.
TEST(MeshBuildersTest, ClosedShapesFaceOutwardEvenWhenMirrored) {
    // The inward test below takes the direction from the origin as "outward", which holds only for
    // convex shapes that have the origin inside them or on their surface. A hollow or offset shape
    // such as the torus cannot be added here.
    const std::vector<std::pair<std::string, MeshPtr>> shapes = {
        {"box", BuildBox({1, 2, 3})},         {"rounded box", BuildRoundedBox({1, 1, 1}, 0.2f)},
        {"sphere", BuildSphere(1.0f)},        {"capsule", BuildCapsule(0.3f, 1.5f)},
        {"cylinder", BuildCylinder(0.5f, 1)}, {"cone", BuildCone(0.5f, 1)},
    };
    for (const auto& [name, shape] : shapes) {
        // The second scale mirrors in x. One negative factor gives the transform a negative
        // determinant, which turns the corner order of a triangle round, so Append has to swap it
        // back; the first scale is the control without mirroring.
        for (const Vector3 scale : {Vector3(1, 1, 1), Vector3(-1, 2, 1)}) {
            MeshBuilder b;
            // The position stays at zero so that the origin remains within the shape; the rotation
            // and the uneven scale make sure the result does not depend on the axes.
            b.Append(*shape, Place({0, 0, 0}, {10, 20, 30}, scale));
            const auto mesh = b.Build(name);
            const auto& p = mesh->vertices();
            const auto& t = mesh->triangles();
            int inward = 0;
            // Written as `i + 2 < size` since `size() - 2` would wrap round to a huge number on an
            // empty list.
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                const Vector3 centre = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.0f;
                // The cross product follows the corner order, so its sign against the centre tells
                // which way the triangle is wound. A triangle without area gives zero and is not
                // counted as inward.
                const Vector3 face = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
                if (glm::dot(face, centre) < 0.0f) ++inward;
            }
            EXPECT_EQ(inward, 0) << name << " scaled " << scale.x;
            EXPECT_TRUE(CheckMesh(*mesh).ok()) << name << ": " << CheckMesh(*mesh).Text();
        }
    }
}

// Bad input must still give a usable mesh: each case has to log its warnings and also pass the
// well-formed check. The expected texts need only be present; further warnings do not fail a case.
TEST(MeshBuildersTest, BadValuesAreLoggedAndReplaced) {
    struct Case {
        std::string name;
        std::function<MeshPtr()> build;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"sphere",
         [] { return BuildSphere(-1.0f, 1, 0); },
         {"sphere radius", "sphere segments 1 is outside 3..1024", "sphere rings 0 is outside 2..1024"}},
        {"huge floor", [] { return BuildFloor(1e12f, 2.0f); }, {"floor tiles"}},
        {"tangled hair",
         [] {
             HairOptions o;
             // NaN is false in any ordered comparison, so a range check written as "below the
             // minimum or above the maximum" would let it through and spread it into the vertices.
             // The jaw value of the odd head tries the same.
             o.messiness = std::nanf("");
             o.vertexCount = 400;
             return BuildHairCap(o);
         },
         {"hair messiness"}},
        {"unknown style",
         [] {
             HairOptions o;
             // A cast can put a number into the enum that no style has, so the builder needs a
             // fallback besides its named styles.
             o.style = static_cast<HairStyle>(42);
             o.vertexCount = 400;
             return BuildHairCap(o);
         },
         {"unknown style 42; using Short"}},
        {"odd head",
         [] {
             HeadOptions o;
             o.shape.width = 0.0f;
             o.shape.jawNarrowing = std::nanf("");
             return BuildHead(o).mesh;
         },
         {"head width", "jaw narrowing"}},
    };
    for (const Case& c : cases) {
        // One capture for each case, alive before the build starts, so that a warning from an
        // earlier case cannot satisfy a later one.
        snip::LogCapture log;
        const MeshPtr mesh = c.build();
        ExpectWellFormed(*mesh, c.name);
        for (const std::string& w : c.warnings)
            EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, w)) << c.name << ": " << w;
    }

    // A tube needs a direction along its path, which a single point cannot give. The builder must
    // be left untouched, with no half-made ring of vertices in it.
    snip::LogCapture log;
    MeshBuilder b;
    const Vector3 onePoint[] = {{0, 0, 0}};
    const float radius[] = {0.1f};
    AddTube(b, onePoint, radius, 8, Color::White());
    EXPECT_EQ(b.vertexCount(), 0);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "a tube needs two path points"));
}

// ---------------------------------------------------------------- merging

TEST(MergeMeshesTest, PlacesTintsAndJoinsBlendShapesByName) {
    // Merging three parts, the middle one null. The two quads give 4 + 4 vertices: 0 to 3 come
    // from `a` and 4 to 7 from `b`, and the indices used below rest on that order.
    MeshPtr a = BuildQuad(1, 1, Color(1, 0.5f, 1, 1));
    std::vector<Vector3> up(4, Vector3(0, 1, 0));
    a->AddBlendShapeFrame("Lift", 100, up);
    MeshPtr b = BuildQuad(1, 1);
    std::vector<Vector3> right(4, Vector3(1, 0, 0));
    // Slide is added before Lift on purpose: Lift is shape 0 in `a` but shape 1 in `b`. Joining by
    // index would mix the two up; joining by name gives Lift, then Slide, in order of first
    // appearance.
    b->AddBlendShapeFrame("Slide", 100, right);
    b->AddBlendShapeFrame("Lift", 100, up);

    snip::LogCapture log;
    const MeshPart parts[] = {
        {a, Place({5, 0, 0}), Color(0.5f, 1, 1, 1)},
        {nullptr},
        {b, Place({0, 0, 0}, {0, 0, 90}), Color::White()},
    };
    const MeshPtr merged = MergeMeshes(parts, "Merged");
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "part 1 has no mesh"));
    ASSERT_EQ(merged->vertexCount(), 8);
    // The quad is 1 wide and centred, so its first corner is at x = -0.5, and the part's offset of
    // 5 takes it to 4.5.
    EXPECT_FLOAT_EQ(merged->vertices()[0].x, 4.5f);
    EXPECT_EQ(merged->colors()[0], Color(0.5f, 0.5f, 1, 1)) << "the tint multiplies the vertex colours";
    EXPECT_EQ(ShapeNames(*merged), (std::vector<std::string>{"Lift", "Slide"}));

    std::vector<Vector3> dv, dn;
    // Shape 1 is Slide, which only `b` has. Vertex 0 belongs to `a` and must stay put; vertex 4
    // belongs to `b`, whose quarter turn about z takes the offset (1, 0, 0) to (0, 1, 0). The
    // tolerance covers the rounding in the rotation.
    merged->GetBlendShapeFrameVertices(1, 0, dv, dn);
    EXPECT_EQ(dv[0], Vector3(0, 0, 0)) << "a part without the shape does not move";
    EXPECT_NEAR(dv[4].y, 1.0f, 1e-5f) << "offsets turn with their part";
    EXPECT_NEAR(dv[4].x, 0.0f, 1e-5f);
    ExpectWellFormed(*merged, "merged");
}

// ---------------------------------------------------------------- dense sheets

TEST(DenseSheetTest, EveryCountIsExactWithWholeGridsForTheUsualOnes) {
    struct Case {
        int count;
        float aspect;
        // True when the count fills complete rows, which the plan shows by a `lastRowCount` of 0.
        bool wholeGrid;
    };
    // 2999, 4801 and 7 are prime, so no grid of at least two rows and two columns can hold them
    // exactly and a short last row is unavoidable. 4 is the smallest whole grid, 2 by 2.
    const Case cases[] = {{2500, 1.0f, true},  {4800, 1.2f, true}, {9000, 1.1f, true},  {50000, 1.25f, true},
                          {2999, 1.0f, false}, {3000, 1.0f, true}, {6000, 0.5f, true},  {4801, 1.0f, false},
                          {7, 3.0f, false},    {4, 1.0f, true},    {250000, 1.0f, true}};
    for (const Case& c : cases) {
        const DenseGridPlan plan = PlanDenseGrid(c.count, c.aspect);
        EXPECT_EQ(plan.vertexCount(), c.count) << c.count;
        EXPECT_EQ(plan.lastRowCount == 0, c.wholeGrid) << c.count;
        EXPECT_GE(plan.rows, 2) << c.count;
        EXPECT_GE(plan.columns, 2) << c.count;
        // A last row as long as the others would be a full row and must be counted in `rows`
        // instead.
        EXPECT_LT(plan.lastRowCount, plan.columns) << c.count;
        // The layout follows the sheet's shape (columns ≈ √(count × aspect)).
        const float ideal = std::sqrt(c.count * c.aspect);
        // With few vertices, rounding to whole columns alone can move the ratio a long way, so the
        // shape is checked from 100 up. For 4800 at aspect 1.2 the ideal is √5760 ≈ 75.9 columns,
        // and about 56 to 96 pass.
        if (c.count >= 100) {
            EXPECT_NEAR(plan.columns / ideal, 1.0f, 0.26f) << c.count;
        }
    }
}

TEST(DenseSheetTest, AShortLastRowIsStitchedWithoutGapsOrLostVertices) {
    // These counts are all prime, so each one ends in a short row that has to be stitched to the
    // full row before it.
    for (int count : {4801, 2999, 103, 11, 7}) {
        const DenseGridPlan plan = PlanDenseGrid(count, 1.0f);
        MeshBuilder b;
        // The position function returns (u, v, 0) and the normal is fixed at +z, so the sheet is
        // the flat unit square and its area is known beforehand.
        AddDenseSheet(
            b, plan, [](float u, float v) { return Vector3(u, v, 0); },
            [](const Vector3&) { return Vector3(0, 0, 1); }, SheetLift{0.0f, 0.0f, 0.0f, 1}, Color::White());
        const MeshPtr mesh = b.Build("Sheet");
        ASSERT_EQ(mesh->vertexCount(), count);
        const MeshCheck check = CheckMesh(*mesh);
        EXPECT_TRUE(check.ok()) << count << ": " << check.Text();
        EXPECT_EQ(check.unusedVertices, 0) << count;
        // A flat unit square is covered exactly once: the triangle areas add up to 1 (a last row
        // of one vertex closes the sheet in a point instead, covering half its band).
        if (plan.lastRowCount == 1) continue;
        // Summed in double because thousands of tiny areas added up in float would lose accuracy
        // against the 1e-4 tolerance. A gap pulls the sum below 1 and an overlap pushes it above.
        double area = 0.0;
        const auto& p = mesh->vertices();
        const auto& t = mesh->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            area += 0.5 * glm::length(glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]));
        EXPECT_NEAR(area, 1.0, 1e-4) << count;
    }
}

// Covers both ends of the range, including a negative count and one just past the maximum. Three
// calls must log three warnings, so clamping never happens silently.
TEST(DenseSheetTest, CountsOutsideTheRangeAreClampedWithAWarning) {
    snip::LogCapture log;
    EXPECT_EQ(PlanDenseGrid(1, 1.0f).vertexCount(), kMinSheetVertices);
    EXPECT_EQ(PlanDenseGrid(-5, 1.0f).vertexCount(), kMinSheetVertices);
    EXPECT_EQ(PlanDenseGrid(kMaxSheetVertices + 1, 1.0f).vertexCount(), kMaxSheetVertices);
    EXPECT_EQ(log.Count("sheet vertex count"), 3);
}

// ---------------------------------------------------------------- task props

TEST(WaxTest, SourceAndDestinationShareCountOrderAndTriangles) {
    // Runs from a flat patch to a strongly curved one, as the pairing of the two meshes must not
    // depend on the shape of the skin.
    for (float curvature : {0.0f, 0.09f, 0.4f}) {
        WaxPatchOptions o;
        o.curvature = curvature;
        // Columns and rows count vertices, not cells: 30 × 9 = 270.
        o.columns = 30;
        o.rows = 9;
        const WaxLayer wax = BuildWaxLayer(o);
        ASSERT_EQ(wax.source->vertexCount(), 270);
        ASSERT_EQ(wax.destination->vertexCount(), 270);
        EXPECT_EQ(wax.source->uv(), wax.destination->uv()) << "vertex i is the same point of the patch";
        EXPECT_EQ(wax.source->triangles(), wax.destination->triangles());
        // The destination is the raised wax: never below the source, and up by the thickness in the
        // middle.
        float most = 0.0f;
        for (int i = 0; i < 270; ++i) {
            // Subtracting by index only means something because vertex i is the same point of the
            // patch in both meshes. If one builder changed its vertex order, wax moving from
            // source to destination would tear across the patch.
            const Vector3 rise = wax.destination->vertices()[i] - wax.source->vertices()[i];
            // Measured along the normal, not along z, so that it also holds on the curved patches.
            // The small negative bound allows for float rounding where the wax has no height.
            EXPECT_GE(glm::dot(rise, wax.source->normals()[i]), -1e-6f);
            most = std::max(most, glm::length(rise));
        }
        EXPECT_NEAR(most, o.thickness, 0.25f * o.thickness);
    }
}

TEST(WaxTest, StripPeelsInThirdsFromItsMinusXEnd) {
    WaxPatchOptions o;
    // On a flat patch z is the height above the skin, so the rest height of vertex 0 can stand for
    // the whole strip.
    o.curvature = 0.0f;
    const MeshPtr strip = BuildWaxStrip(o);
    ASSERT_EQ(ShapeNames(*strip), (std::vector<std::string>{"Lift", "Peel1", "Peel2", "Peel3"}));
    const float rest = strip->vertices()[0].z;
    // The strip's length in x as this test measures it, a tenth more than the patch width. It is
    // centred on x = 0, so x = -w/2 is share 0 and x = +w/2 is share 1; a change to the builder's
    // overhang has to be made here too.
    const float w = o.width * 1.1f;
    // Share of the strip's vertices, by their rest x, that are off the skin after some weights.
    auto lifted = [&](std::vector<float> weights, float fromShare, float toShare) {
        const auto posed = Posed(*strip, weights);
        int off = 0, total = 0;
        for (int i = 0; i < strip->vertexCount(); ++i) {
            const float share = (strip->vertices()[i].x + 0.5f * w) / w;
            if (share < fromShare || share > toShare) continue;
            ++total;
            if (posed[i].z > rest + 0.002f) ++off;
        }
        return static_cast<float>(off) / static_cast<float>(total);
    };
    // The ranges leave a gap round each third where the strip bends: the first peel ends near
    // 0.33, so 0 to 0.3 must be up and 0.4 onwards must still lie exactly at rest. The second ends
    // near 0.67 and is checked at 0.6 and 0.7 in the same way.
    EXPECT_GT(lifted({0, 100}, 0.0f, 0.3f), 0.9f);
    EXPECT_EQ(lifted({0, 100}, 0.4f, 1.0f), 0.0f);
    EXPECT_GT(lifted({0, 100, 100}, 0.0f, 0.6f), 0.9f);
    EXPECT_EQ(lifted({0, 100, 100}, 0.7f, 1.0f), 0.0f);
    EXPECT_GT(lifted({0, 100, 100, 100}, 0.0f, 0.95f), 0.9f) << "the three peels add up to the whole strip";
    EXPECT_GT(lifted({100}, 0.0f, 0.05f), 0.9f) << "the grip";
    EXPECT_EQ(lifted({100}, 0.2f, 1.0f), 0.0f);
}

TEST(PimpleTest, ShapesAreNamedAndThePusRidesOnTheTip) {
    const float r = 0.004f;
    const MeshPtr pimple = BuildPimple(r);
    const MeshPtr pus = BuildPimplePus(r);
    EXPECT_EQ(ShapeNames(*pimple), (std::vector<std::string>{"Swell", "Squeeze", "Red"}));
    EXPECT_EQ(ShapeNames(*pus), (std::vector<std::string>{"Swell", "Squeeze"}));
    // Height is taken along z, the direction in which the pimple grows out of the skin.
    auto top = [](const std::vector<Vector3>& p) {
        float z = -1e9f;
        for (const Vector3& v : p) z = std::max(z, v.z);
        return z;
    };
    auto bottom = [](const std::vector<Vector3>& p) {
        float z = 1e9f;
        for (const Vector3& v : p) z = std::min(z, v.z);
        return z;
    };
    auto widest = [](const std::vector<Vector3>& p) {
        float x = 0;
        for (const Vector3& v : p) x = std::max(x, v.x);
        return x;
    };
    const float tip = top(pimple->vertices());
    for (int s = 0; s < 2; ++s) {
        // Swell and Squeeze are shapes 0 and 1 in both meshes, so one weight list can pose the two
        // together. If their order differed, the pus would follow the wrong movement.
        std::vector<float> w(2, 0.0f);
        w[s] = 100.0f;
        const float tipRise = top(Posed(*pimple, w)) - tip;
        EXPECT_GT(tipRise, 0.3f * r) << "shape " << s << " pushes the tip out";
        // The pus sits at the tip (its origin) and moves with it.
        const float pusRise = bottom(Posed(*pus, w)) - bottom(pus->vertices());
        // The pus is measured at its lowest point, where it touches the tip. With r = 0.004 the
        // two rises may differ by 0.0006, while the tip itself has to rise by more than 0.0012.
        EXPECT_NEAR(pusRise, tipRise, 0.15f * r) << "shape " << s;
    }
    EXPECT_GT(widest(Posed(*pimple, {0, 0, 100})), 1.5f * widest(pimple->vertices()))
        << "the red halo spreads";
}

// ---------------------------------------------------------------- tools

TEST(ToolTest, TipsAreAtTheWorkingEndAndNothingReachesPastThem) {
    // One convention for all nine tools: the working tip is the origin and the tool points along
    // +z, with its body on the -z side.
    const std::vector<std::pair<std::string, ToolModel>> tools = {
        {"trimmer", BuildTrimmer()},       {"scissors", BuildScissors()}, {"spray", BuildHairSprayCan()},
        {"shampoo", BuildShampooBottle()}, {"shower", BuildShowerHead()}, {"razor", BuildRazor()},
        {"spatula", BuildWaxSpatula()},    {"tweezers", BuildTweezers()}, {"pimple tool", BuildPimpleTool()},
    };
    for (const auto& [name, tool] : tools) {
        // Both meshes are dereferenced below, so a missing one has to stop the test here.
        ASSERT_TRUE(tool.mesh && tool.detect) << name;
        EXPECT_EQ(tool.tip, Vector3(0, 0, 0)) << name;
        EXPECT_EQ(tool.tipDirection, Vector3(0, 0, 1)) << name;
        // A negative dot product puts the start of the ray on the body side of the tip, so a ray
        // along `tipDirection` passes through the tip instead of starting beyond it.
        EXPECT_LT(glm::dot(tool.rayStart - tool.tip, tool.tipDirection), 0.0f)
            << name << ": the ray starts behind";
        EXPECT_TRUE(tool.detect->bounds().Contains(tool.tip)) << name << ": the working volume holds the tip";
        float nearest = 1e9f, furthest = -1e9f;
        const auto& p = tool.mesh->vertices();
        const auto& t = tool.mesh->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3 centre = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.0f;
            // Samples only the centre and first corner of each triangle. Both lie on the surface,
            // so the result can be larger than the true distance but never smaller, and a pass
            // proves that the tool comes that close.
            nearest = std::min({nearest, glm::distance(centre, tool.tip), glm::distance(p[t[i]], tool.tip)});
        }
        // Projects onto the tip direction, so width to the sides does not count, only reach beyond
        // the tip.
        for (const Vector3& v : p) furthest = std::max(furthest, glm::dot(v - tool.tip, tool.tipDirection));
        EXPECT_LT(nearest, 0.012f) << name << ": the tip is on the tool";
        EXPECT_LT(furthest, 0.012f) << name << ": nothing reaches past the tip into the client";
    }
}

TEST(ToolTest, ScissorsAndTweezersCloseOnShapeZero) {
    // The working ends: the scissors' blade points, the tweezers' tips.
    struct Case {
        ToolModel tool;
        // Picks the vertices of the working end by their position at rest.
        std::function<bool(const Vector3&)> end;
    };
    const Case cases[] = {
        {BuildScissors(), [](const Vector3& p) { return p.y > 0.035f; }},
        {BuildTweezers(), [](const Vector3& p) { return glm::length(p) < 0.008f; }},
    };
    for (const Case& c : cases) {
        const Mesh& mesh = *c.tool.mesh;
        ASSERT_GE(mesh.blendShapeCount(), 1);
        EXPECT_EQ(mesh.GetBlendShapeName(0), "Close");
        // How far apart the working ends are across the tool.
        auto spread = [&](float weight) {
            const auto p = Posed(mesh, {weight});
            float lo = 1e9f, hi = -1e9f;
            for (size_t i = 0; i < p.size(); ++i) {
                // Tests the unposed vertex, so the same vertices are measured at every weight even
                // after they have moved out of the region. If none matched, the spread would be
                // the same number at each weight and the strict comparisons below would fail.
                if (!c.end(mesh.vertices()[i])) continue;
                lo = std::min(lo, p[i].x);
                hi = std::max(hi, p[i].x);
            }
            return hi - lo;
        };
        // Checking the half-way weight as well shows that the ends close steadily and do not cross
        // over and open again on the other side.
        EXPECT_LT(spread(50), spread(0)) << mesh.name;
        EXPECT_LT(spread(100), spread(50)) << mesh.name;
        EXPECT_LT(spread(100), 0.5f * spread(0)) << mesh.name;
    }
}

// ---------------------------------------------------------------- logs and speed

TEST(DescribeMeshTest, NamesCountsListsShapesAndBounds) {
    // The expected counts are read from the mesh itself, so a change in the pimple's detail does
    // not break this test; only the wording and the shape order are fixed.
    const MeshPtr pimple = BuildPimple();
    const std::string text = DescribeMesh(*pimple);
    EXPECT_NE(text.find("Mesh 'Pimple': " + std::to_string(pimple->vertexCount()) + " vertices, " +
                        std::to_string(pimple->triangleCount()) + " triangles, normals colours uv"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("blend shapes 0 Swell, 1 Squeeze, 2 Red"), std::string::npos) << text;
    EXPECT_NE(text.find("bounds centre"), std::string::npos) << text;
    // A mesh with no data at all must still be described, with the missing lists named instead of
    // left out.
    EXPECT_NE(DescribeMesh(Mesh()).find("0 vertices, 0 triangles, no normals, colours or uv"),
              std::string::npos);
}

TEST(DescribeMeshTest, CheckMeshReportsBrokenLists) {
    Mesh mesh;
    mesh.name = "Broken";
    const Vector3 p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(p);
    // The corners run (0,0,0), (0,1,0), (1,0,0), and (0,1,0) × (1,0,0) = (0,0,-1), against normals
    // that point to +z.
    const int tri[] = {0, 2, 1};  // faces -z
    mesh.SetTriangles(tri);
    // The third normal has the right direction but length 2. That keeps the two faults apart: one
    // triangle counted as inward and one normal counted as not of unit length.
    const Vector3 n[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 2}};
    mesh.SetNormals(n);
    const MeshCheck check = CheckMesh(mesh);
    EXPECT_EQ(check.inwardTriangles, 1);
    EXPECT_NE(check.Text().find("1 normals are not of unit length"), std::string::npos) << check.Text();
    EXPECT_NE(check.Text().find("1 triangles face against their normals"), std::string::npos) << check.Text();
}

}  // namespace
}  // namespace snipwell::content
