// The client's meshes: hair, lather and caps, heads and their expressions, beards, bodies and
// clothes.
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

// ---------------------------------------------------------------- hair

TEST(HairTest, CapsAndAfterHairHaveExactlyTheVertexCountAsked) {
    const HairStyle styles[] = {HairStyle::Short, HairStyle::Long, HairStyle::Bun, HairStyle::Ponytail,
                                HairStyle::Kid};
    for (HairStyle style : styles) {
        // 2999 is prime, so no grid of several full rows and columns gives it. A builder that
        // rounds to whole rows would miss this count while still meeting a rounder one such as
        // 4800.
        for (int count : {2500, 2999, 4800, 9000, 50000}) {
            HairOptions o;
            o.style = style;
            o.vertexCount = count;
            // The kid hair style is built on the kid head. The other four styles keep the head
            // that HairOptions starts with.
            if (style == HairStyle::Kid) o.head = HeadShape::Kid();
            const std::string what =
                "style " + std::to_string(static_cast<int>(style)) + " count " + std::to_string(count);
            // The cap and the after hair come from the same options, so one count has to hold for
            // both. The count is an ASSERT: a wrong size ends the test before the mesh checks run
            // on it.
            for (const MeshPtr& mesh : {BuildHairCap(o), BuildAfterHair(o)}) {
                ASSERT_EQ(mesh->vertexCount(), count) << what;
                const MeshCheck check = CheckMesh(*mesh);
                EXPECT_TRUE(check.ok()) << what << ": " << check.Text();
                EXPECT_EQ(check.unusedVertices, 0) << what << ": every hair vertex must be reachable";
            }
            // The plan has to agree with the built mesh, so code that asks the plan for a size
            // gets the number the builder then delivers.
            EXPECT_EQ(HairCapPlan(o).vertexCount(), count) << what;
        }
    }
}

TEST(HairTest, AfterHairAndAfterBeardsLieWithinWhatIsCutFromThem) {
    // Compares bounding boxes only, axis by axis, with a slack of 1e-4. If the hair starts at x =
    // -0.1, what is left after the cut may reach -0.1001 but no further.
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
        // The bounds are copied as a value while `before` still has its starting setting. The flag
        // is cleared only afterwards, so this line has to stay above that change or both builds
        // would be the same beard.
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
        // This colour must not show in the result: the lather's own colours are required to have
        // alpha 0 below, whatever hair colour the options carry.
        o.color = HairColour(4);
        const MeshPtr lather = BuildLatherCap(o);
        EXPECT_EQ(lather->vertexCount(), 2500);
        ASSERT_EQ(lather->colors().size(), 2500u);
        EXPECT_TRUE(std::all_of(lather->colors().begin(), lather->colors().end(),
                                [](const Color& c) { return c.a == 0.0f; }))
            << "style " << static_cast<int>(style);
        // A copy with only the style changed keeps the same head and vertex count, so a difference
        // in the lowest point comes from the style alone. For the kid style this gives a short cap
        // on the kid head.
        HairOptions shortHair = o;
        shortHair.style = HairStyle::Short;
        // A short cap ends at the nape; the lather never reaches much below it.
        EXPECT_GE(lather->bounds().min().y, BuildHairCap(shortHair)->bounds().min().y - 0.03f)
            << "style " << static_cast<int>(style);
        // These two styles get a second check, that the lather ends well above the tips of the
        // hair. With hair down to y = -0.30 the lather's lowest point must be above -0.20. A
        // lather that followed the whole hair would have a difference near 0 and fail.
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
        // Samples one vertex in nine to keep the ray casts few: 2500 vertices give 278 samples.
        // `tested` advances together with `i`, so it is the sample count and not a vertex index.
        for (size_t i = 0; i < cap->vertices().size(); i += 9, ++tested) {
            const Vector3 p = cap->vertices()[i];
            // Looking back at the head centre from the hair vertex, the first thing met is skin
            // further in than the vertex.
            const auto hit = CastRay(*model.mesh, model.mesh->vertices(), p * 1.5f, -glm::normalize(p));
            // The ray starts at 1.5 times p and runs towards the origin, so it passes the vertex
            // after half the length of p. Skin met sooner lies outside the hair. With p 0.12 from
            // the origin the ray starts at 0.18 and reaches the vertex after 0.06; a hit after
            // 0.05 is skin at 0.13, which counts as inside.
            if (hit && hit->distance < glm::length(p) * 0.5f) ++inside;
        }
        // Up to one sample in fifty may fail. The division is on integers, so 278 samples allow 5.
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
    // Equal triangle lists mean that vertex i plays the same part in both meshes, which lets the
    // two be matched vertex by vertex. Positions and colours must still differ, or the pair would
    // show no change.
    EXPECT_EQ(pair.dirty->triangles(), pair.styled->triangles());
    EXPECT_NE(pair.dirty->vertices(), pair.styled->vertices());
    EXPECT_NE(pair.dirty->colors()[0], pair.styled->colors()[0]);
}

// ---------------------------------------------------------------- heads

TEST(HeadTest, BlendShapeIndicesFollowTheLayout) {
    // The order of the names is what matters here: a shape's place in the list is its index, and
    // the weight lists in the tests below are written in this order.
    EXPECT_EQ(ShapeNames(*BuildHead().mesh),
              (std::vector<std::string>{"Happy", "Sad", "Angry", "MouthOpen", "EyesClosed"}));
    const MeshPtr blinking = BuildFaceForBlinking().mesh;
    EXPECT_EQ(ShapeNames(*blinking),
              (std::vector<std::string>{"EyesClosed", "Happy", "Angry", "Sad", "MouthOpen"}));
    // Closing the eyes takes two frames, at weights 50 and 100. The loop below starts at shape 1
    // because shape 0 has its first frame at 50, while the others have theirs at 100.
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
        // The lids are built from the same options as the head, so that shape and skin colour
        // agree. Without that, neither the distance nor the colour comparison below would mean
        // anything.
        const HeadModel lids = BuildEyelids(o);
        EXPECT_EQ(ShapeNames(*lids.mesh), (std::vector<std::string>{"EyesClosed"}));
        EXPECT_EQ(lids.mesh->GetBlendShapeFrameCount(0), 2);
        const Vector3 forward(0, 0, -1);
        for (int side = 0; side < 2; ++side) {
            // The rays for eye, open lid and shut lid share this start, 0.2 in front of the eye,
            // and all run towards -z. Their hit distances can therefore be compared directly: the
            // shorter one is nearer the viewer.
            const Vector3 from = head.rig.eyeCentre[side] + Vector3(0, 0, 0.2f);
            const auto eye = CastRay(*head.mesh, Posed(*head.mesh, {0, 0, 0, 0, 0}), from, forward);
            const auto open = CastRay(*lids.mesh, Posed(*lids.mesh, {0}), from, forward);
            const auto shut = CastRay(*lids.mesh, Posed(*lids.mesh, {100}), from, forward);
            // Both hits are read below, so a miss has to end the test here. The open lid is left
            // out because a miss is the right result for it.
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
    // BuildHead() is called without options, so the iris and skin colours to compare with are
    // taken from a default HeadOptions.
    const Color iris = HeadOptions{}.eyes;
    const Vector3 forward(0, 0, -1);

    // Eyes: open shows the iris, closed (and half closed) shows the lid.
    for (int side = 0; side < 2; ++side) {
        const Vector3 from = rig.eyeCentre[side] + Vector3(0, 0, 0.2f);
        const auto open = CastRay(mesh, Posed(mesh, {0, 0, 0, 0, 0}), from, forward);
        // The fifth weight belongs to EyesClosed, index 4 in this head's layout. In the blinking
        // layout the same list would open the mouth instead.
        const auto closed = CastRay(mesh, Posed(mesh, {0, 0, 0, 0, 100}), from, forward);
        ASSERT_TRUE(open && closed);
        EXPECT_FALSE(Near(open->color, HeadOptions{}.skin)) << "open eye " << side;
        EXPECT_TRUE(Near(closed->color, HeadOptions{}.skin)) << "closed eye " << side;
        // The ray is raised by 0.3 of the eye's radius because a lid at weight 60 need not reach
        // the middle of the eye. The check only rules out the iris colour, within 0.02; it does
        // not ask for skin.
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
    // The three channels are added up, so a colour like 0.3, 0.1, 0.1 passes with 0.5, while a lip
    // with red above 0.5 has little room left for the other two.
    EXPECT_LT(open->color.r + open->color.g + open->color.b, 0.6f) << "the inside of the mouth";

    // Corners and brows: the nearest vertex to each landmark moves the named way.
    auto nearest = [&](const Vector3& p) {
        // A plain scan over the rest positions. The comparison is strict, so of two equally near
        // vertices the one with the lower index is kept.
        int best = 0;
        for (int i = 1; i < mesh.vertexCount(); ++i)
            if (glm::distance(mesh.vertices()[i], p) < glm::distance(mesh.vertices()[best], p)) best = i;
        return best;
    };
    const int corner = nearest(rig.mouthCentre + Vector3(rig.mouthHalfWidth, 0, 0));
    // Taking 0.015 off x leads to the inner end only for a brow on the positive x side, so the
    // sign depends on which side index 1 is.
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
        // Multiplying by the sign turns a downward move into a positive number, so one test serves
        // both directions. Angry moving the brow by -0.003 gives 0.003 and passes; a move up, or
        // one of less than 0.001, fails.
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
                // These are the first four names of the default face in the same order, so an
                // index from 0 to 3 means the same expression on both meshes. The face's
                // EyesClosed, index 4, has no counterpart on the beard.
                EXPECT_EQ(ShapeNames(*beard),
                          (std::vector<std::string>{"Happy", "Sad", "Angry", "MouthOpen"}))
                    << what;
            }
        }
    }
    BeardOptions presentation;
    presentation.layout = FaceLayout::Blinking;
    // The blinking face has EyesClosed at index 0 and the beard lacks it, so the rest move down by
    // one: Angry is 2 on the face and 1 on the beard. Whoever copies weights across has to
    // subtract that one.
    EXPECT_EQ(ShapeNames(*BuildBeard(presentation)),
              (std::vector<std::string>{"Happy", "Angry", "Sad", "MouthOpen"}))
        << "one index below the blinking face's shapes 1..3";
}

TEST(BeardTest, FramesTheMouthAndOpensWithTheJaw) {
    const FaceRig rig;
    const Vector3 forward(0, 0, -1);
    const Vector3 mouthFrom = rig.mouthCentre + Vector3(0, 0, 0.2f);
    // The moustache is tested apart below, since it is asked to cover a point above the mouth and
    // not the chin.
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
    // Finds the vertex nearest the chin in the mesh's rest pose and returns how far the weights
    // move it in y; a negative result is a drop. Face and beard have different vertices, so the
    // search is made anew for each mesh and no index is shared.
    auto chinDrop = [&](const Mesh& mesh, std::vector<float> weights) {
        int chin = 0;
        for (int i = 1; i < mesh.vertexCount(); ++i)
            if (glm::distance(mesh.vertices()[i], rig.chin) < glm::distance(mesh.vertices()[chin], rig.chin))
                chin = i;
        return Posed(mesh, weights)[chin].y - mesh.vertices()[chin].y;
    };
    // The fourth weight is MouthOpen in both layouts, so the same list drives face and beard. The
    // face has to drop by more than 0.003 first, or two meshes that never move would agree. For a
    // face drop of -0.010 the beard may be anywhere from -0.014 to -0.006.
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
        // Comparing whole vectors checks the order as well as the names: a suit with a tie has to
        // list the suit first and the jeans last.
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
        // The torso point at a quarter turn supplies both limits of the opening: its y is the
        // rim's height and its x the half width.
        const Vector3 rim = body.rig.Torso(0.5f * snip::math::kPi, 1.0f);
        EXPECT_LT(neckBottom.y, rim.y);
        EXPECT_GT(neckBottom.y, body.rig.Torso(0, 0.9f).y);
        // The neck radius is widened by 12 percent and the opening gets a slack of 0.005. A radius
        // of 0.05 becomes 0.056 and needs an opening wider than 0.051.
        EXPECT_LT(head.rig.shape().neckRadius * 1.12f, rim.x + 0.005f);
    }
}

TEST(HairTest, ADenseCapBuildsQuickly) {
    HairOptions o;
    o.vertexCount = 50000;
    // The best of a few runs, so a busy machine does not decide the result.
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const MeshPtr cap = BuildHairCap(o);
        // The clock is read again right after the build, so the vertex count check and the release
        // of the mesh stay out of the measured time. A steady clock cannot be set back in the
        // middle of a run.
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ASSERT_EQ(cap->vertexCount(), 50000);
    }
#ifdef NDEBUG
    // NDEBUG, the standard switch that turns assert off, stands here for an optimised build. Other
    // builds get a limit forty times higher.
    EXPECT_LT(best, 50.0) << "an optimised build makes a 50,000-vertex cap in well under 50 ms";
#else
    EXPECT_LT(best, 2000.0) << "even unoptimised and instrumented builds stay linear";
#endif
}

}  // namespace
}  // namespace snipwell::content
