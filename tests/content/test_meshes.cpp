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

namespace snipwell::content {
namespace {

using snip::Color;
using snip::Mesh;
using snip::Vector3;
using MeshPtr = std::shared_ptr<Mesh>;

std::vector<std::string> ShapeNames(const Mesh& mesh) {
    std::vector<std::string> names;
    for (int i = 0; i < mesh.blendShapeCount(); ++i) names.push_back(mesh.GetBlendShapeName(i));
    return names;
}

// The posed positions of a mesh at some blend shape weights.
std::vector<Vector3> Posed(const Mesh& mesh, std::vector<float> weights) {
    std::vector<Vector3> positions, normals;
    mesh.ApplyBlendShapes(weights, positions, normals);
    return positions;
}

struct RayHit {
    float distance;
    Color color;
};

// The nearest triangle a ray meets (either side), with the colour there.
std::optional<RayHit> CastRay(const Mesh& mesh, const std::vector<Vector3>& positions, Vector3 origin,
                              Vector3 direction) {
    std::optional<RayHit> best;
    const auto& tris = mesh.triangles();
    const auto& colors = mesh.colors();
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector3 a = positions[tris[t]], b = positions[tris[t + 1]], c = positions[tris[t + 2]];
        const Vector3 e1 = b - a, e2 = c - a, p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-14f) continue;
        const Vector3 s = origin - a;
        const float u = glm::dot(s, p) / det;
        const Vector3 q = glm::cross(s, e1);
        const float v = glm::dot(direction, q) / det;
        const float d = glm::dot(e2, q) / det;
        if (u < 0 || v < 0 || u + v > 1 || d <= 0) continue;
        if (best && best->distance <= d) continue;
        const Color ca = colors[tris[t]], cb = colors[tris[t + 1]], cc = colors[tris[t + 2]];
        const float w = 1 - u - v;
        best = RayHit{d, Color(w * ca.r + u * cb.r + v * cc.r, w * ca.g + u * cb.g + v * cc.g,
                               w * ca.b + u * cb.b + v * cc.b, w * ca.a + u * cb.a + v * cc.a)};
    }
    return best;
}

bool Near(const Color& a, const Color& b, float tolerance = 0.06f) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
           std::fabs(a.b - b.b) < tolerance;
}

// Every list has one entry per vertex, indices are in range, normals are unit length, nothing is
// turned inside out, and the bounds are finite.
void ExpectWellFormed(const Mesh& mesh, const std::string& what) {
    const MeshCheck check = CheckMesh(mesh);
    EXPECT_TRUE(check.ok()) << what << ": " << check.Text();
    EXPECT_GT(mesh.vertexCount(), 0) << what;
    EXPECT_GT(mesh.triangleCount(), 0) << what;
    EXPECT_EQ(mesh.normals().size(), mesh.vertices().size()) << what;
    EXPECT_EQ(mesh.colors().size(), mesh.vertices().size()) << what;
    EXPECT_EQ(mesh.uv().size(), mesh.vertices().size()) << what;
}

void ExpectSameData(const Mesh& a, const Mesh& b, const std::string& what) {
    EXPECT_EQ(a.vertices(), b.vertices()) << what;
    EXPECT_EQ(a.normals(), b.normals()) << what;
    EXPECT_EQ(a.colors(), b.colors()) << what;
    EXPECT_EQ(a.uv(), b.uv()) << what;
    EXPECT_EQ(a.triangles(), b.triangles()) << what;
    ASSERT_EQ(a.blendShapeCount(), b.blendShapeCount()) << what;
    std::vector<Vector3> da, na, db, nb;
    for (int s = 0; s < a.blendShapeCount(); ++s)
        for (int f = 0; f < a.GetBlendShapeFrameCount(s); ++f) {
            a.GetBlendShapeFrameVertices(s, f, da, na);
            b.GetBlendShapeFrameVertices(s, f, db, nb);
            EXPECT_EQ(da, db) << what << " shape " << s;
        }
}

// ---------------------------------------------------------------- every builder

struct Builder {
    std::string name;
    std::function<MeshPtr()> build;
};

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

TEST(MeshBuildersTest, EveryBuilderMakesAWellFormedMesh) {
    for (const Builder& b : AllBuilders()) {
        SCOPED_TRACE(b.name);
        const MeshPtr mesh = b.build();
        ASSERT_TRUE(mesh);
        ExpectWellFormed(*mesh, b.name);
    }
}

TEST(MeshBuildersTest, SameParametersGiveTheSameData) {
    for (const Builder& b : AllBuilders()) ExpectSameData(*b.build(), *b.build(), b.name);
}

// Closed convex shapes must face outward everywhere: the winding rule of the whole library rests
// on AddTriangleFacing and on transforms that mirror.
TEST(MeshBuildersTest, ClosedShapesFaceOutwardEvenWhenMirrored) {
    const std::vector<std::pair<std::string, MeshPtr>> shapes = {
        {"box", BuildBox({1, 2, 3})},         {"rounded box", BuildRoundedBox({1, 1, 1}, 0.2f)},
        {"sphere", BuildSphere(1.0f)},        {"capsule", BuildCapsule(0.3f, 1.5f)},
        {"cylinder", BuildCylinder(0.5f, 1)}, {"cone", BuildCone(0.5f, 1)},
    };
    for (const auto& [name, shape] : shapes) {
        for (const Vector3 scale : {Vector3(1, 1, 1), Vector3(-1, 2, 1)}) {
            MeshBuilder b;
            b.Append(*shape, Place({0, 0, 0}, {10, 20, 30}, scale));
            const auto mesh = b.Build(name);
            const auto& p = mesh->vertices();
            const auto& t = mesh->triangles();
            int inward = 0;
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                const Vector3 centre = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.0f;
                const Vector3 face = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
                if (glm::dot(face, centre) < 0.0f) ++inward;
            }
            EXPECT_EQ(inward, 0) << name << " scaled " << scale.x;
            EXPECT_TRUE(CheckMesh(*mesh).ok()) << name << ": " << CheckMesh(*mesh).Text();
        }
    }
}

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
             o.messiness = std::nanf("");
             o.vertexCount = 400;
             return BuildHairCap(o);
         },
         {"hair messiness"}},
        {"unknown style",
         [] {
             HairOptions o;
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
        snip::LogCapture log;
        const MeshPtr mesh = c.build();
        ExpectWellFormed(*mesh, c.name);
        for (const std::string& w : c.warnings)
            EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, w)) << c.name << ": " << w;
    }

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
    MeshPtr a = BuildQuad(1, 1, Color(1, 0.5f, 1, 1));
    std::vector<Vector3> up(4, Vector3(0, 1, 0));
    a->AddBlendShapeFrame("Lift", 100, up);
    MeshPtr b = BuildQuad(1, 1);
    std::vector<Vector3> right(4, Vector3(1, 0, 0));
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
    EXPECT_FLOAT_EQ(merged->vertices()[0].x, 4.5f);
    EXPECT_EQ(merged->colors()[0], Color(0.5f, 0.5f, 1, 1)) << "the tint multiplies the vertex colours";
    EXPECT_EQ(ShapeNames(*merged), (std::vector<std::string>{"Lift", "Slide"}));

    std::vector<Vector3> dv, dn;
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
        bool wholeGrid;
    };
    const Case cases[] = {{2500, 1.0f, true},  {4800, 1.2f, true}, {9000, 1.1f, true},  {50000, 1.25f, true},
                          {2999, 1.0f, false}, {3000, 1.0f, true}, {6000, 0.5f, true},  {4801, 1.0f, false},
                          {7, 3.0f, false},    {4, 1.0f, true},    {250000, 1.0f, true}};
    for (const Case& c : cases) {
        const DenseGridPlan plan = PlanDenseGrid(c.count, c.aspect);
        EXPECT_EQ(plan.vertexCount(), c.count) << c.count;
        EXPECT_EQ(plan.lastRowCount == 0, c.wholeGrid) << c.count;
        EXPECT_GE(plan.rows, 2) << c.count;
        EXPECT_GE(plan.columns, 2) << c.count;
        EXPECT_LT(plan.lastRowCount, plan.columns) << c.count;
        // The layout follows the sheet's shape (columns ≈ √(count × aspect)).
        const float ideal = std::sqrt(c.count * c.aspect);
        if (c.count >= 100) {
            EXPECT_NEAR(plan.columns / ideal, 1.0f, 0.26f) << c.count;
        }
    }
}

TEST(DenseSheetTest, AShortLastRowIsStitchedWithoutGapsOrLostVertices) {
    for (int count : {4801, 2999, 103, 11, 7}) {
        const DenseGridPlan plan = PlanDenseGrid(count, 1.0f);
        MeshBuilder b;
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
        double area = 0.0;
        const auto& p = mesh->vertices();
        const auto& t = mesh->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            area += 0.5 * glm::length(glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]));
        EXPECT_NEAR(area, 1.0, 1e-4) << count;
    }
}

TEST(DenseSheetTest, CountsOutsideTheRangeAreClampedWithAWarning) {
    snip::LogCapture log;
    EXPECT_EQ(PlanDenseGrid(1, 1.0f).vertexCount(), kMinSheetVertices);
    EXPECT_EQ(PlanDenseGrid(-5, 1.0f).vertexCount(), kMinSheetVertices);
    EXPECT_EQ(PlanDenseGrid(kMaxSheetVertices + 1, 1.0f).vertexCount(), kMaxSheetVertices);
    EXPECT_EQ(log.Count("sheet vertex count"), 3);
}

// ---------------------------------------------------------------- hair

TEST(HairTest, CapsAndAfterHairHaveExactlyTheVertexCountAsked) {
    const HairStyle styles[] = {HairStyle::Short, HairStyle::Long, HairStyle::Bun, HairStyle::Ponytail,
                                HairStyle::Kid};
    for (HairStyle style : styles) {
        for (int count : {2500, 2999, 4800, 9000, 50000}) {
            HairOptions o;
            o.style = style;
            o.vertexCount = count;
            if (style == HairStyle::Kid) o.head = HeadShape::Kid();
            const std::string what =
                "style " + std::to_string(static_cast<int>(style)) + " count " + std::to_string(count);
            for (const MeshPtr& mesh : {BuildHairCap(o), BuildAfterHair(o)}) {
                ASSERT_EQ(mesh->vertexCount(), count) << what;
                const MeshCheck check = CheckMesh(*mesh);
                EXPECT_TRUE(check.ok()) << what << ": " << check.Text();
                EXPECT_EQ(check.unusedVertices, 0) << what << ": every hair vertex must be reachable";
            }
            EXPECT_EQ(HairCapPlan(o).vertexCount(), count) << what;
        }
    }
}

TEST(HairTest, AfterHairAndAfterBeardsLieWithinWhatIsCutFromThem) {
    auto expectWithin = [](const snip::Bounds& before, const snip::Bounds& after, const std::string& what) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(before.min()[axis], after.min()[axis] + 1e-4f) << what;
            EXPECT_GE(before.max()[axis], after.max()[axis] - 1e-4f) << what;
        }
    };
    for (HairStyle style : {HairStyle::Short, HairStyle::Long, HairStyle::Bun, HairStyle::Ponytail}) {
        HairOptions o;
        o.style = style;
        expectWithin(BuildHairCap(o)->bounds(), BuildAfterHair(o)->bounds(),
                     "hair " + std::to_string(static_cast<int>(style)));
    }
    for (BeardStyle style : {BeardStyle::Full, BeardStyle::Goatee, BeardStyle::Moustache}) {
        BeardOptions o;
        o.style = style;
        const snip::Bounds before = BuildBeard(o)->bounds();
        o.before = false;
        expectWithin(before, BuildBeard(o)->bounds(), "beard " + std::to_string(static_cast<int>(style)));
    }
}

// The lather layer covers the head's part of the hair and nothing of what hangs below it, with
// the hair's own vertex count (so the shampoo sweeps it at the hair's pace). It is built bare: it
// sits over the hair from the client's arrival, and any colour would hide the hair under it.
TEST(HairTest, LatherCoversTheHeadNotTheHairHangingBelowIt) {
    for (HairStyle style :
         {HairStyle::Short, HairStyle::Long, HairStyle::Bun, HairStyle::Ponytail, HairStyle::Kid}) {
        HairOptions o;
        o.style = style;
        o.vertexCount = 2500;
        if (style == HairStyle::Kid) o.head = HeadShape::Kid();
        o.color = HairColour(4);
        const MeshPtr lather = BuildLatherCap(o);
        EXPECT_EQ(lather->vertexCount(), 2500);
        ASSERT_EQ(lather->colors().size(), 2500u);
        EXPECT_TRUE(std::all_of(lather->colors().begin(), lather->colors().end(),
                                [](const Color& c) { return c.a == 0.0f; }))
            << "style " << static_cast<int>(style);
        HairOptions shortHair = o;
        shortHair.style = HairStyle::Short;
        // A short cap ends at the nape; the lather never reaches much below it.
        EXPECT_GE(lather->bounds().min().y, BuildHairCap(shortHair)->bounds().min().y - 0.03f)
            << "style " << static_cast<int>(style);
        if (style == HairStyle::Long || style == HairStyle::Ponytail) {
            EXPECT_GT(lather->bounds().min().y, BuildHairCap(o)->bounds().min().y + 0.1f)
                << "style " << static_cast<int>(style);
        }
    }
}

// The hair stands off the skin: no vertex of a cap lies inside the head it was made for.
TEST(HairTest, CapsSitOutsideTheirHead) {
    for (const HeadShape& head : {HeadShape::Adult(), HeadShape::Kid()}) {
        HairOptions o;
        o.head = head;
        o.vertexCount = 2500;
        const MeshPtr cap = BuildHairCap(o);
        HeadOptions h;
        h.shape = head;
        const HeadModel model = BuildHead(h);
        int inside = 0, tested = 0;
        for (size_t i = 0; i < cap->vertices().size(); i += 9, ++tested) {
            const Vector3 p = cap->vertices()[i];
            // Looking back at the head centre from the hair vertex, the first thing met is skin
            // further in than the vertex.
            const auto hit = CastRay(*model.mesh, model.mesh->vertices(), p * 1.5f, -glm::normalize(p));
            if (hit && hit->distance < glm::length(p) * 0.5f) ++inside;
        }
        EXPECT_LE(inside, tested / 50) << "head width " << head.width;
    }
}

TEST(HairTest, SpaPairMatchesInLayoutAndDiffersInLook) {
    HairOptions o;
    o.style = HairStyle::Long;
    o.vertexCount = 4800;
    const SpaHairPair pair = BuildSpaHairPair(o);
    ASSERT_EQ(pair.dirty->vertexCount(), 4800);
    ASSERT_EQ(pair.styled->vertexCount(), 4800);
    EXPECT_EQ(pair.dirty->triangles(), pair.styled->triangles());
    EXPECT_NE(pair.dirty->vertices(), pair.styled->vertices());
    EXPECT_NE(pair.dirty->colors()[0], pair.styled->colors()[0]);
}

// ---------------------------------------------------------------- heads

TEST(HeadTest, BlendShapeIndicesFollowTheLayout) {
    EXPECT_EQ(ShapeNames(*BuildHead().mesh),
              (std::vector<std::string>{"Happy", "Sad", "Angry", "MouthOpen", "EyesClosed"}));
    const MeshPtr blinking = BuildFaceForBlinking().mesh;
    EXPECT_EQ(ShapeNames(*blinking),
              (std::vector<std::string>{"EyesClosed", "Happy", "Angry", "Sad", "MouthOpen"}));
    EXPECT_EQ(blinking->GetBlendShapeFrameCount(0), 2);
    EXPECT_FLOAT_EQ(blinking->GetBlendShapeFrameWeight(0, 0), 50.0f);
    EXPECT_FLOAT_EQ(blinking->GetBlendShapeFrameWeight(0, 1), 100.0f);
    for (int s = 1; s < blinking->blendShapeCount(); ++s)
        EXPECT_FLOAT_EQ(blinking->GetBlendShapeFrameWeight(s, 0), 100.0f);
}

// A client's face keeps shape 0 for a smile, so its blink comes from lids of their own: open they
// leave the eye free, shut they cover it in front of the face's own eye.
TEST(HeadTest, SeparateEyelidsShutOverTheFacesOpenEyes) {
    for (const HeadShape& shape : {HeadShape::Adult(), HeadShape::Kid()}) {
        HeadOptions o;
        o.shape = shape;
        const HeadModel head = BuildHead(o);
        const HeadModel lids = BuildEyelids(o);
        EXPECT_EQ(ShapeNames(*lids.mesh), (std::vector<std::string>{"EyesClosed"}));
        EXPECT_EQ(lids.mesh->GetBlendShapeFrameCount(0), 2);
        const Vector3 forward(0, 0, -1);
        for (int side = 0; side < 2; ++side) {
            const Vector3 from = head.rig.eyeCentre[side] + Vector3(0, 0, 0.2f);
            const auto eye = CastRay(*head.mesh, Posed(*head.mesh, {0, 0, 0, 0, 0}), from, forward);
            const auto open = CastRay(*lids.mesh, Posed(*lids.mesh, {0}), from, forward);
            const auto shut = CastRay(*lids.mesh, Posed(*lids.mesh, {100}), from, forward);
            ASSERT_TRUE(eye && shut) << "side " << side;
            EXPECT_FALSE(Near(eye->color, o.skin)) << "the eye shows";
            EXPECT_FALSE(open) << "open lids leave the eye free";
            EXPECT_TRUE(Near(shut->color, o.skin)) << "the shut lid is skin";
            EXPECT_LT(shut->distance, eye->distance) << "in front of the eye";
        }
    }
}

// What each expression does where it matters, seen from in front of the face.
TEST(HeadTest, ExpressionsMoveTheFaceAsNamed) {
    const HeadModel head = BuildHead();
    const Mesh& mesh = *head.mesh;
    const FaceRig& rig = head.rig;
    const Color iris = HeadOptions{}.eyes;
    const Vector3 forward(0, 0, -1);

    // Eyes: open shows the iris, closed (and half closed) shows the lid.
    for (int side = 0; side < 2; ++side) {
        const Vector3 from = rig.eyeCentre[side] + Vector3(0, 0, 0.2f);
        const auto open = CastRay(mesh, Posed(mesh, {0, 0, 0, 0, 0}), from, forward);
        const auto closed = CastRay(mesh, Posed(mesh, {0, 0, 0, 0, 100}), from, forward);
        ASSERT_TRUE(open && closed);
        EXPECT_FALSE(Near(open->color, HeadOptions{}.skin)) << "open eye " << side;
        EXPECT_TRUE(Near(closed->color, HeadOptions{}.skin)) << "closed eye " << side;
        const Vector3 irisFrom = rig.eyeCentre[side] + Vector3(0, 0.3f * rig.eyeRadius, 0.2f);
        const auto half = CastRay(mesh, Posed(mesh, {0, 0, 0, 0, 60}), irisFrom, forward);
        ASSERT_TRUE(half);
        EXPECT_FALSE(Near(half->color, iris, 0.02f)) << "the upper iris is under the lid at 60";
    }

    // Mouth: shut shows lips, open shows the dark inside or the teeth.
    const Vector3 mouthFrom = rig.mouthCentre + Vector3(0, -0.004f, 0.2f);
    const auto shut = CastRay(mesh, Posed(mesh, {}), mouthFrom, forward);
    const auto open = CastRay(mesh, Posed(mesh, {0, 0, 0, 100, 0}), mouthFrom, forward);
    ASSERT_TRUE(shut && open);
    EXPECT_GT(shut->color.r, 0.5f) << "lips";
    EXPECT_LT(open->color.r + open->color.g + open->color.b, 0.6f) << "the inside of the mouth";

    // Corners and brows: the nearest vertex to each landmark moves the named way.
    auto nearest = [&](const Vector3& p) {
        int best = 0;
        for (int i = 1; i < mesh.vertexCount(); ++i)
            if (glm::distance(mesh.vertices()[i], p) < glm::distance(mesh.vertices()[best], p)) best = i;
        return best;
    };
    const int corner = nearest(rig.mouthCentre + Vector3(rig.mouthHalfWidth, 0, 0));
    const int innerBrow = nearest(rig.browCentre[1] - Vector3(0.015f, 0, 0));
    struct Case {
        const char* shape;
        int vertex;
        float sign;  // of the vertical movement
    };
    const Case cases[] = {
        {"Happy", corner, 1}, {"Sad", corner, -1}, {"Sad", innerBrow, 1}, {"Angry", innerBrow, -1}};
    std::vector<Vector3> dv, dn;
    for (const Case& c : cases) {
        mesh.GetBlendShapeFrameVertices(mesh.GetBlendShapeIndex(c.shape), 0, dv, dn);
        EXPECT_GT(dv[c.vertex].y * c.sign, 0.001f) << c.shape;
    }
}

// ---------------------------------------------------------------- beards

TEST(BeardTest, CountsAndShapeOrderMatchTheFace) {
    for (BeardStyle style : {BeardStyle::Full, BeardStyle::Goatee, BeardStyle::Moustache}) {
        for (int count : {2500, 4800}) {
            for (bool before : {true, false}) {
                BeardOptions o;
                o.style = style;
                o.vertexCount = count;
                o.before = before;
                const MeshPtr beard = BuildBeard(o);
                const std::string what = "style " + std::to_string(static_cast<int>(style)) + " count " +
                                         std::to_string(count) + (before ? "" : " after");
                ASSERT_EQ(beard->vertexCount(), count) << what;
                EXPECT_EQ(BeardPlan(o).vertexCount(), count) << what;
                const MeshCheck check = CheckMesh(*beard);
                EXPECT_TRUE(check.ok()) << what << ": " << check.Text();
                EXPECT_EQ(check.unusedVertices, 0) << what;
                EXPECT_EQ(ShapeNames(*beard),
                          (std::vector<std::string>{"Happy", "Sad", "Angry", "MouthOpen"}))
                    << what;
            }
        }
    }
    BeardOptions presentation;
    presentation.layout = FaceLayout::Blinking;
    EXPECT_EQ(ShapeNames(*BuildBeard(presentation)),
              (std::vector<std::string>{"Happy", "Angry", "Sad", "MouthOpen"}))
        << "one index below the blinking face's shapes 1..3";
}

TEST(BeardTest, FramesTheMouthAndOpensWithTheJaw) {
    const FaceRig rig;
    const Vector3 forward(0, 0, -1);
    const Vector3 mouthFrom = rig.mouthCentre + Vector3(0, 0, 0.2f);
    for (BeardStyle style : {BeardStyle::Full, BeardStyle::Goatee}) {
        BeardOptions o;
        o.style = style;
        const MeshPtr beard = BuildBeard(o);
        EXPECT_FALSE(CastRay(*beard, beard->vertices(), mouthFrom, forward)) << "the mouth stays free";
        const Vector3 chinFrom = rig.chin + Vector3(0, 0.01f, 0.2f);
        EXPECT_TRUE(CastRay(*beard, beard->vertices(), chinFrom, forward)) << "the chin is covered";
    }
    BeardOptions moustache;
    moustache.style = BeardStyle::Moustache;
    const MeshPtr m = BuildBeard(moustache);
    EXPECT_TRUE(CastRay(*m, m->vertices(), rig.mouthCentre + Vector3(0, 0.009f, 0.2f), forward))
        << "over the lip";

    // The open jaw drops the chin of the beard as it drops the face's.
    const HeadModel head = BuildHead();
    const MeshPtr beard = BuildBeard();
    auto chinDrop = [&](const Mesh& mesh, std::vector<float> weights) {
        int chin = 0;
        for (int i = 1; i < mesh.vertexCount(); ++i)
            if (glm::distance(mesh.vertices()[i], rig.chin) < glm::distance(mesh.vertices()[chin], rig.chin))
                chin = i;
        return Posed(mesh, weights)[chin].y - mesh.vertices()[chin].y;
    };
    const float faceDrop = chinDrop(*head.mesh, {0, 0, 0, 100});
    const float beardDrop = chinDrop(*beard, {0, 0, 0, 100});
    EXPECT_LT(faceDrop, -0.003f);
    EXPECT_NEAR(beardDrop, faceDrop, 0.004f);
}

// ---------------------------------------------------------------- bodies and clothes

TEST(BodyTest, ClothesAreWhiteAndOutfitsNameTheirMaterialSlots) {
    for (const MeshPtr& cloth : {BuildTShirt(), BuildShirt(), BuildSuitJacket(), BuildTie(), BuildJeans(),
                                 BuildTowel(), BuildApron()}) {
        for (const Color& c : cloth->colors()) ASSERT_EQ(c, Color::White()) << cloth->name;
    }
    struct Case {
        OutfitKind kind;
        std::vector<std::string> slots;
    };
    const Case cases[] = {{OutfitKind::TShirt, {"Tshirt", "Jeans"}},
                          {OutfitKind::Shirt, {"Shirt", "Jeans"}},
                          {OutfitKind::Suit, {"Suit", "Shirt", "Jeans"}},
                          {OutfitKind::SuitWithTie, {"Suit", "Shirt", "Tie", "Jeans"}}};
    for (const Case& c : cases) {
        std::vector<std::string> slots;
        for (const OutfitPiece& piece : BuildOutfit(c.kind)) {
            slots.push_back(piece.slot);
            ASSERT_TRUE(piece.mesh);
        }
        EXPECT_EQ(slots, c.slots);
    }
}

TEST(BodyTest, BodyHairCountsAreExact) {
    for (BodyHairArea area : {BodyHairArea::Chest, BodyHairArea::Back})
        for (int count : {2500, 4800, 9000}) {
            const MeshPtr hair = BuildBodyHair(area, count);
            EXPECT_EQ(hair->vertexCount(), count);
            EXPECT_EQ(BodyHairPlan(area, count).vertexCount(), count);
            EXPECT_EQ(CheckMesh(*hair).unusedVertices, 0);
        }
}

TEST(BodyTest, TheHeadMeetsTheBodyAtTheNeck) {
    for (BodyPose pose : {BodyPose::Seated, BodyPose::Standing}) {
        BodyOptions o;
        o.pose = pose;
        const BodyModel body = BuildBody(o);
        const HeadModel head = BuildHead();
        // Placed as documented (head origin at neckTop - neckBase), the bottom of the head's neck
        // is neckTop: inside the body's neck opening, below its rim and above the shoulders' line,
        // and the neck is narrower than the opening.
        const Vector3 neckBottom = body.rig.neckTop;
        const Vector3 rim = body.rig.Torso(0.5f * snip::math::kPi, 1.0f);
        EXPECT_LT(neckBottom.y, rim.y);
        EXPECT_GT(neckBottom.y, body.rig.Torso(0, 0.9f).y);
        EXPECT_LT(head.rig.shape().neckRadius * 1.12f, rim.x + 0.005f);
    }
}

// ---------------------------------------------------------------- task props

TEST(WaxTest, SourceAndDestinationShareCountOrderAndTriangles) {
    for (float curvature : {0.0f, 0.09f, 0.4f}) {
        WaxPatchOptions o;
        o.curvature = curvature;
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
            const Vector3 rise = wax.destination->vertices()[i] - wax.source->vertices()[i];
            EXPECT_GE(glm::dot(rise, wax.source->normals()[i]), -1e-6f);
            most = std::max(most, glm::length(rise));
        }
        EXPECT_NEAR(most, o.thickness, 0.25f * o.thickness);
    }
}

TEST(WaxTest, StripPeelsInThirdsFromItsMinusXEnd) {
    WaxPatchOptions o;
    o.curvature = 0.0f;
    const MeshPtr strip = BuildWaxStrip(o);
    ASSERT_EQ(ShapeNames(*strip), (std::vector<std::string>{"Lift", "Peel1", "Peel2", "Peel3"}));
    const float rest = strip->vertices()[0].z;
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
        std::vector<float> w(2, 0.0f);
        w[s] = 100.0f;
        const float tipRise = top(Posed(*pimple, w)) - tip;
        EXPECT_GT(tipRise, 0.3f * r) << "shape " << s << " pushes the tip out";
        // The pus sits at the tip (its origin) and moves with it.
        const float pusRise = bottom(Posed(*pus, w)) - bottom(pus->vertices());
        EXPECT_NEAR(pusRise, tipRise, 0.15f * r) << "shape " << s;
    }
    EXPECT_GT(widest(Posed(*pimple, {0, 0, 100})), 1.5f * widest(pimple->vertices()))
        << "the red halo spreads";
}

// ---------------------------------------------------------------- tools

TEST(ToolTest, TipsAreAtTheWorkingEndAndNothingReachesPastThem) {
    const std::vector<std::pair<std::string, ToolModel>> tools = {
        {"trimmer", BuildTrimmer()},       {"scissors", BuildScissors()}, {"spray", BuildHairSprayCan()},
        {"shampoo", BuildShampooBottle()}, {"shower", BuildShowerHead()}, {"razor", BuildRazor()},
        {"spatula", BuildWaxSpatula()},    {"tweezers", BuildTweezers()}, {"pimple tool", BuildPimpleTool()},
    };
    for (const auto& [name, tool] : tools) {
        ASSERT_TRUE(tool.mesh && tool.detect) << name;
        EXPECT_EQ(tool.tip, Vector3(0, 0, 0)) << name;
        EXPECT_EQ(tool.tipDirection, Vector3(0, 0, 1)) << name;
        EXPECT_LT(glm::dot(tool.rayStart - tool.tip, tool.tipDirection), 0.0f)
            << name << ": the ray starts behind";
        EXPECT_TRUE(tool.detect->bounds().Contains(tool.tip)) << name << ": the working volume holds the tip";
        float nearest = 1e9f, furthest = -1e9f;
        const auto& p = tool.mesh->vertices();
        const auto& t = tool.mesh->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3 centre = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.0f;
            nearest = std::min({nearest, glm::distance(centre, tool.tip), glm::distance(p[t[i]], tool.tip)});
        }
        for (const Vector3& v : p) furthest = std::max(furthest, glm::dot(v - tool.tip, tool.tipDirection));
        EXPECT_LT(nearest, 0.012f) << name << ": the tip is on the tool";
        EXPECT_LT(furthest, 0.012f) << name << ": nothing reaches past the tip into the client";
    }
}

TEST(ToolTest, ScissorsAndTweezersCloseOnShapeZero) {
    // The working ends: the scissors' blade points, the tweezers' tips.
    struct Case {
        ToolModel tool;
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
                if (!c.end(mesh.vertices()[i])) continue;
                lo = std::min(lo, p[i].x);
                hi = std::max(hi, p[i].x);
            }
            return hi - lo;
        };
        EXPECT_LT(spread(50), spread(0)) << mesh.name;
        EXPECT_LT(spread(100), spread(50)) << mesh.name;
        EXPECT_LT(spread(100), 0.5f * spread(0)) << mesh.name;
    }
}

// ---------------------------------------------------------------- logs and speed

TEST(DescribeMeshTest, NamesCountsListsShapesAndBounds) {
    const MeshPtr pimple = BuildPimple();
    const std::string text = DescribeMesh(*pimple);
    EXPECT_NE(text.find("Mesh 'Pimple': " + std::to_string(pimple->vertexCount()) + " vertices, " +
                        std::to_string(pimple->triangleCount()) + " triangles, normals colours uv"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("blend shapes 0 Swell, 1 Squeeze, 2 Red"), std::string::npos) << text;
    EXPECT_NE(text.find("bounds centre"), std::string::npos) << text;
    EXPECT_NE(DescribeMesh(Mesh()).find("0 vertices, 0 triangles, no normals, colours or uv"),
              std::string::npos);
}

TEST(DescribeMeshTest, CheckMeshReportsBrokenLists) {
    Mesh mesh;
    mesh.name = "Broken";
    const Vector3 p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(p);
    const int tri[] = {0, 2, 1};  // faces -z
    mesh.SetTriangles(tri);
    const Vector3 n[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 2}};
    mesh.SetNormals(n);
    const MeshCheck check = CheckMesh(mesh);
    EXPECT_EQ(check.inwardTriangles, 1);
    EXPECT_NE(check.Text().find("1 normals are not of unit length"), std::string::npos) << check.Text();
    EXPECT_NE(check.Text().find("1 triangles face against their normals"), std::string::npos) << check.Text();
}

TEST(HairTest, ADenseCapBuildsQuickly) {
    HairOptions o;
    o.vertexCount = 50000;
    // The best of a few runs, so a busy machine does not decide the result.
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const MeshPtr cap = BuildHairCap(o);
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ASSERT_EQ(cap->vertexCount(), 50000);
    }
#ifdef NDEBUG
    EXPECT_LT(best, 50.0) << "an optimised build makes a 50,000-vertex cap in well under 50 ms";
#else
    EXPECT_LT(best, 2000.0) << "even unoptimised and instrumented builds stay linear";
#endif
}

}  // namespace
}  // namespace snipwell::content
