/*
 * Builds small props for waxing, plucking, pimple, spa and water tasks by filling a MeshBuilder
 * with primitives and parametric grids, then turning it into a mesh. Pieces that belong to a wax
 * patch first run their options through the same checks and the same bent skin, so pieces made
 * from equal options fit over one another. Pieces that change shape carry blend shapes, made by
 * comparing two poses, or by computing one offset per vertex. This works only while the poses have
 * the same vertices in the same order. No state is kept between calls, and variation comes from
 * hashes of indices and a seed.
 */
#include "content/meshes/task_props.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/meshes/primitives.h"

namespace snipwell::content {

using snip::Color;
using snip::Vector2;
using snip::Vector3;
using snip::math::kPi;
using snip::math::kRad2Deg;

namespace {

// Eases from 0 to 1 between the edges and is level at both ends. The edges must differ, as their
// difference is the divisor.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The skin a patch lies on: flat, or bent about the y axis.
struct PatchSkin {
    // 0 or less means flat. Otherwise the skin is a cylinder whose axis runs along y at z =
    // -radius, so x = 0 touches the origin and the sides fall away behind it.
    float radius = 0.0f;

    // x is a length measured along the skin, so x / radius is the angle in radians. With radius
    // 0.05 and x = 0.025 the angle is 0.5, and the skin point lies at about (0.024, y, -0.006).
    Vector3 Normal(float x) const {
        if (radius <= 0.0f) return {0, 0, 1};
        const float a = x / radius;
        return {std::sin(a), 0, std::cos(a)};
    }
    // The unit direction of growing x, at right angles to Normal(x). BuildWaxStrip uses the pair
    // as its frame at the peel line.
    Vector3 Tangent(float x) const {
        if (radius <= 0.0f) return {1, 0, 0};
        const float a = x / radius;
        return {std::cos(a), 0, -std::sin(a)};
    }
    // The point `height` above the skin at patch coordinates x, y.
    Vector3 Point(float x, float y, float height) const {
        if (radius <= 0.0f) return {x, y, height};
        const float a = x / radius;
        return Vector3(radius * std::sin(a), y, radius * std::cos(a) - radius) + Normal(x) * height;
    }
};

PatchSkin SkinOf(const WaxPatchOptions& o) {
    // The radius is held to at least 0.4 of the width, so half a patch spans at most 0.5 / 0.4 =
    // 1.25 radians. Even the strip, 1.1 times as wide, stays at 1.375, short of a quarter turn.
    // The width must already be checked.
    return {o.curvature > 0.0f ? std::max(o.curvature, o.width * 0.4f) : 0.0f};
}

WaxPatchOptions Checked(const WaxPatchOptions& in) {
    WaxPatchOptions o = in;
    o.width = CheckedSize(o.width, 0.08f, "wax patch width");
    o.height = CheckedSize(o.height, 0.035f, "wax patch height");
    // The grid steps divide by columns - 1 and rows - 1, so fewer than 2 of either would divide by
    // zero.
    o.columns = CheckedCount(o.columns, 2, 512, "wax patch columns");
    o.rows = CheckedCount(o.rows, 2, 512, "wax patch rows");
    o.thickness = CheckedSize(o.thickness, 0.003f, "wax thickness");
    return o;
}

// A rotation (degrees) turning +z onto the patch normal at x.
Vector3 FacingAt(const PatchSkin& skin, float x) {
    // The normal has no y part, so one turn about y is enough. On flat skin it is atan2(0, 1) = 0.
    const Vector3 n = skin.Normal(x);
    return {0, std::atan2(n.x, n.z) * kRad2Deg, 0};
}

// Height of the lowest wax above the skin. The patch pieces sit at different heights (red patch
// 0.0007, outline 0.0012), which keeps their surfaces from coinciding and flickering.
constexpr float kSkinGap = 0.0005f;

}  // namespace

// ---------------------------------------------------------------- wax

WaxLayer BuildWaxLayer(const WaxPatchOptions& options) {
    // Both meshes come from the same grid, so vertex i of the flat source and vertex i of the
    // raised destination share the same patch coordinates. Code that moves wax from one to the
    // other vertex by vertex depends on this.
    const WaxPatchOptions o = Checked(options);
    const PatchSkin skin = SkinOf(o);
    // The raised wax is a low dome with a little unevenness, thinning out to nothing at its edge.
    auto height = [&](float u, float v, bool raised) {
        if (!raised) return kSkinGap;
        // Rounding turns u back into its column even when the float falls just short of a whole
        // number. A neighbour sampled for a normal thus gets the same hash as the vertex really
        // built there.
        const int c = static_cast<int>(std::lround(u * (o.columns - 1)));
        const int r = static_cast<int>(std::lround(v * (o.rows - 1)));
        // The cube keeps the middle broad and drops steeply near the rim: along the centre line u
        // = 0.5 gives 1, u = 0.75 gives 0.875 and u = 0 gives 0.
        const float dome = (1.0f - std::pow(std::fabs(2.0f * u - 1.0f), 3.0f)) *
                           (1.0f - std::pow(std::fabs(2.0f * v - 1.0f), 3.0f));
        // With a hash between 0 and 1 the factor runs from 0.85 to 1, so the wax never rises above
        // kSkinGap + thickness. BuildWaxStrip counts on that limit for its resting height.
        return kSkinGap + o.thickness * dome * (0.85f + 0.15f * Hash01(c, r, 17));
    };
    auto build = [&](bool raised, const char* name) {
        MeshBuilder b;
        const float du = 1.0f / static_cast<float>(o.columns - 1), dv = 1.0f / static_cast<float>(o.rows - 1);
        auto at = [&](float u, float v) {
            return skin.Point((u - 0.5f) * o.width, (v - 0.5f) * o.height, height(u, v, raised));
        };
        AddParametricGrid(
            b, o.columns, o.rows,
            [&](float u, float v) {
                // The slope is taken between the neighbours on either side. At the border the
                // clamp leaves a one-sided difference instead of sampling outside the patch.
                const Vector3 tu = at(std::min(u + du, 1.0f), v) - at(std::max(u - du, 0.0f), v);
                const Vector3 tv = at(u, std::min(v + dv, 1.0f)) - at(u, std::max(v - dv, 0.0f));
                Vector3 n = glm::cross(tu, tv);
                // Keeps the normal on the outer side of the skin, whichever way the cross product
                // came out.
                if (glm::dot(n, skin.Normal((u - 0.5f) * o.width)) < 0.0f) n = -n;
                return SurfaceSample{at(u, v), n};
            },
            o.color);
        return b.Build(name);
    };
    return {build(false, "WaxSource"), build(true, "WaxDestination")};
}

std::shared_ptr<snip::Mesh> BuildWaxStrip(const WaxPatchOptions& options) {
    const WaxPatchOptions o = Checked(options);
    const PatchSkin skin = SkinOf(o);
    const float w = o.width * 1.1f, h = o.height * 1.25f;
    // Clears the highest possible wax by 0.8 mm. A thickness of 0.003 gives 0.0043, so the resting
    // cloth does not cut through the dome.
    const float rest = kSkinGap + o.thickness + 0.0008f;
    const Color cloth(0.96f, 0.95f, 0.9f, 1.0f);
    // A pose: the part of the strip beyond the peel line (toward -x) turned up about that line by
    // `angle`, bending round over `bend` metres instead of creasing.
    auto pose = [&](float peelShare, float angle) {
        // A share of 0 puts the line on the -x edge, with nothing beyond it to turn; a share of 1
        // puts it on the +x edge, so the whole strip has turned.
        const float line = -0.5f * w + peelShare * w;
        const float bend = 0.006f;
        // Turn per metre within the bend: 160 degrees is 2.79 radians, over 0.006 m about 465, a
        // bend radius of roughly 2 mm.
        const float k = angle / bend;
        MeshBuilder b;
        AddParametricGrid(
            b, 33, 5,
            [&](float u, float v) {
                const float x = (u - 0.5f) * w, y = (v - 0.5f) * h;
                // Besides leaving the stuck part flat, this keeps angle 0 away from the divisions
                // by k below.
                if (x >= line || angle <= 0.0f) return SurfaceSample{skin.Point(x, y, rest), skin.Normal(x)};
                const float d = line - x;
                // The distance past the line is split into a part on the arc and a straight rest,
                // so the cloth keeps its length. For d = 0.02 at 160 degrees, 0.006 is bent and
                // 0.014 is straight; the point ends about 0.012 back over the strip (toward +x)
                // and 0.009 up.
                const float sBend = std::min(d, bend);
                float along = -std::sin(k * sBend) / k, up = (1.0f - std::cos(k * sBend)) / k;
                const float theta = k * sBend;
                along += -(d - sBend) * std::cos(theta);
                up += (d - sBend) * std::sin(theta);
                // Along and up are in the skin's frame at the peel line.
                const Vector3 base = skin.Point(line, y, rest);
                const Vector3 t = skin.Tangent(line), n = skin.Normal(line);
                // The cloth's direction turned by a right angle: n where the bend starts, leaning
                // toward +x as theta grows.
                const Vector3 normal = t * std::sin(theta) + n * std::cos(theta);
                return SurfaceSample{base + t * along + n * up, normal};
            },
            cloth);
        // Lets the underside be seen once the strip folds over. It is done in every pose, so the
        // vertex counts still match.
        b.AddBackFaces();
        return b;
    };
    const MeshBuilder flat = pose(0.0f, 0.0f);
    auto mesh = flat.Build("WaxStrip");
    constexpr float kPeel = 160.0f * snip::math::kDeg2Rad;
    // Measured from the flat strip, as Peel1 is. Fade it out as Peel1 comes in, or the two offsets
    // add up.
    AddShapeFromPose(*mesh, "Lift", 100.0f, flat, pose(0.15f, 40.0f * snip::math::kDeg2Rad));
    MeshBuilder previous = flat;
    // Each stage is measured from the one before, so the stages add up: Peel2 needs Peel1 kept at
    // full weight, and all three at full weight give the complete peel. Blending in steps keeps
    // the cloth closer to a rolling fold than one straight move from flat to fully turned would.
    for (int stage = 1; stage <= 3; ++stage) {
        MeshBuilder next = pose(static_cast<float>(stage) / 3.0f, kPeel);
        AddShapeFromPose(*mesh, "Peel" + std::to_string(stage), 100.0f, previous, next);
        previous = std::move(next);
    }
    return mesh;
}

std::shared_ptr<snip::Mesh> BuildOutlineRing(const WaxPatchOptions& options, float lineWidth, int dashes,
                                             const Color& color) {
    const WaxPatchOptions o = Checked(options);
    const PatchSkin skin = SkinOf(o);
    const float line = CheckedSize(lineWidth, 0.0025f, "outline width");
    // Zero dashes is a valid choice and means an unbroken ring.
    const int pieces = CheckedCount(dashes, 0, 256, "outline dashes");
    // The inner edge runs 6 mm outside the patch, so a width of 0.08 gives rx = 0.046. The line's
    // width is added outward from there.
    const float rx = 0.5f * o.width + 0.006f, ry = 0.5f * o.height + 0.006f;
    MeshBuilder b;
    auto addArc = [&](float from, float to, int steps) {
        AddParametricGrid(
            b, steps + 1, 2,
            [&](float u, float v) {
                const float a = from + (to - from) * u;
                const float grow = v * line;
                const float x = (rx + grow) * std::cos(a), y = (ry + grow) * std::sin(a);
                return SurfaceSample{skin.Point(x, y, 0.0012f), skin.Normal(x)};
            },
            color);
    };
    if (pieces == 0) {
        addArc(0.0f, 2.0f * kPi, 64);
    } else {
        for (int i = 0; i < pieces; ++i) {
            const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(pieces);
            // A dash fills 55% of its share of the circle and the rest is the gap. With 12 dashes
            // each share is 30 degrees: 16.5 drawn, 13.5 empty.
            addArc(a0, a0 + 2.0f * kPi * 0.55f / static_cast<float>(pieces), 4);
        }
    }
    return b.Build("Outline");
}

std::shared_ptr<snip::Mesh> BuildBlackheads(const WaxPatchOptions& options, int count, int seed) {
    const WaxPatchOptions o = Checked(options);
    const PatchSkin skin = SkinOf(o);
    const int n = CheckedCount(count, 1, 500, "blackhead count");
    MeshBuilder b;
    for (int i = 0; i < n; ++i) {
        // A point in the patch's ellipse, the same for the same seed.
        float hx = 0.0f, hy = 0.0f;
        // Draws points in a square until one falls within the unit circle. Should all 16 miss, the
        // last one is kept, which can lie in a corner but is still inside the patch.
        for (int attempt = 0; attempt < 16; ++attempt) {
            hx = 2.0f * Hash01(i, attempt, seed) - 1.0f;
            hy = 2.0f * Hash01(i, attempt + 101, seed) - 1.0f;
            if (hx * hx + hy * hy <= 1.0f) break;
        }
        // 0.42 rather than 0.5 leaves a margin between the spots and the patch's edge.
        const float x = hx * 0.42f * o.width, y = hy * 0.42f * o.height;
        const float r = 0.0009f + 0.0007f * Hash01(i, 7, seed);
        // A unit sphere squashed to 0.35 of its radius along its own z, which FacingAt turns onto
        // the skin's normal. Its centre is almost on the skin, so about half of it is sunk in.
        AddSphere(b, 1.0f, 8, 5, Color(0.13f, 0.1f, 0.08f, 1.0f),
                  Place(skin.Point(x, y, 0.0002f), FacingAt(skin, x), Vector3(r, r, 0.35f * r)));
    }
    return b.Build("BlackHeads");
}

std::shared_ptr<snip::Mesh> BuildRedSkinPatch(const WaxPatchOptions& options, const Color& color) {
    const WaxPatchOptions o = Checked(options);
    const PatchSkin skin = SkinOf(o);
    MeshBuilder b;
    const int first = AddParametricGrid(
        b, 17, 9,
        [&](float u, float v) {
            const float x = (u - 0.5f) * o.width * 1.15f;
            return SurfaceSample{skin.Point(x, (v - 0.5f) * o.height * 1.25f, 0.0007f), skin.Normal(x)};
        },
        color);
    // Fades the rectangle into an ellipse, reading the grid's u and v back from the uvs. At u =
    // 0.9, v = 0.5, e is 0.8 and about 42% of the alpha is left; the corners, with e = 1.41,
    // vanish. The material must blend by vertex alpha for this to show.
    for (int i = first; i < b.vertexCount(); ++i) {
        const Vector2 uv = b.uvs[i];
        const float e = std::hypot(2.0f * uv.x - 1.0f, 2.0f * uv.y - 1.0f);
        b.colors[i].a = color.a * (1.0f - Smoothstep(0.55f, 1.0f, e));
    }
    return b.Build("RedMesh");
}

// ---------------------------------------------------------------- plucking

std::shared_ptr<snip::Mesh> BuildPluckHair(float length, const Color& color) {
    const float l = CheckedSize(length, 0.014f, "hair length");
    std::vector<Vector3> path;
    std::vector<float> radii;
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 5.0f;
        // The root is at the origin and the hair grows along +z. Squaring t keeps it straight near
        // the root and bends the tip sideways by 0.12 of the length.
        path.push_back({0.12f * l * t * t, 0.0f, l * t});
        radii.push_back(0.0005f - 0.0003f * t);
    }
    MeshBuilder b;
    AddTube(b, path, radii, 5, color);
    // The pale bulb at the root, wider than the hair's 0.0005 radius there so that it shows.
    AddSphere(b, 0.0007f, 8, 6, Color(0.92f, 0.88f, 0.8f, 1.0f));
    return b.Build("PluckHair");
}

std::shared_ptr<snip::Mesh> BuildHairPore(float radius) {
    MeshBuilder b;
    AddDisc(b, CheckedSize(radius, 0.0012f, "pore radius"), 10, Color(0.32f, 0.2f, 0.16f, 1.0f),
            Place({0, 0, 0.0002f}, {90, 0, 0}));
    return b.Build("HairPore");
}

std::shared_ptr<snip::Mesh> BuildEyebrowHairs(int count, int seed, const Color& color) {
    const int n = CheckedCount(count, 1, 200, "eyebrow hair count");
    MeshBuilder b;
    for (int i = 0; i < n; ++i) {
        // A single hair goes to the middle of the brow, which also avoids dividing by zero.
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        // The roots follow a shallow arch 40 mm long and 4 mm high at its middle.
        const Vector3 root(-0.02f + 0.04f * t, 0.004f * std::sin(kPi * t), 0.0f);
        const float len = 0.006f + 0.003f * Hash01(i, 1, seed);
        // Brow hairs lie outward along the brow and a little up, off the skin.
        const Vector3 dir = glm::normalize(Vector3(0.8f, 0.35f + 0.3f * Hash01(i, 2, seed), 0.45f));
        // The middle point is pushed 0.5 mm off the skin, which gives the hair a slight curve.
        const Vector3 path[] = {root, root + dir * (0.5f * len) + Vector3(0, 0, 0.0005f), root + dir * len};
        const float radii[] = {0.00035f, 0.00025f, 0.0001f};
        AddTube(b, path, radii, 5, color);
    }
    return b.Build("EyebrowHairs");
}

// ---------------------------------------------------------------- pimples

namespace {

// A pimple's profile (radius, height) from its halo's edge to its tip for given shape amounts.
std::vector<Vector2> PimpleProfile(float r, float swell, float squeeze, float red) {
    // Red acts on the halo alone, widening it from 1.9 r to 3.42 r at full amount.
    const float halo = 1.9f * r * (1.0f + 0.8f * red);
    const float dome = r * (1.0f + 0.25f * swell - 0.1f * squeeze);
    // The tip stands 0.6 r high at rest and 1.08 r when swollen, and squeezing lifts it by another
    // 0.5 r. BuildPimplePus repeats these rises of 0.48 r and 0.5 r, so change both together.
    const float top = 0.6f * r * (1.0f + 0.8f * swell);
    const float tipRise = 0.5f * r * squeeze;
    const float pinch = 1.0f - 0.25f * squeeze;
    const float base = 0.0003f;
    // Always seven points, from the outer edge in to the axis. PimplePose picks colours by row and
    // BuildPimple compares poses vertex by vertex, so neither the number nor the order may depend
    // on the amounts.
    return {{halo, base},
            {dome * 1.15f, base + 0.00005f},
            {dome, base + 0.0002f},
            {dome * 0.85f * pinch, base + top * 0.45f},
            {dome * 0.55f * pinch, base + top * 0.85f + 0.5f * tipRise},
            {dome * 0.2f * (1.0f - 0.3f * squeeze), base + top * 0.99f + tipRise},
            {0.0f, base + top + tipRise}};
}

MeshBuilder PimplePose(float r, const Color& skin, float swell, float squeeze, float red) {
    const std::vector<Vector2> profile = PimpleProfile(r, swell, squeeze, red);
    constexpr int kSegments = 16;
    MeshBuilder b;
    // The profile's height runs along the lathe's axis, and the quarter turn about x points it out
    // of the skin along +z.
    AddLathe(b, profile, kSegments, skin, Place({0, 0, 0}, {90, 0, 0}));
    const Color redSkin(0.86f, 0.34f, 0.3f, 1.0f);
    const Color rows[] = {WithAlpha(redSkin, 0.0f),         WithAlpha(redSkin, 0.9f),
                          Color::Lerp(skin, redSkin, 0.7f), Color::Lerp(skin, redSkin, 0.45f),
                          Color::Lerp(skin, redSkin, 0.3f), Color(0.98f, 0.94f, 0.78f, 1.0f),
                          Color(0.98f, 0.95f, 0.8f, 1.0f)};
    // A lathe row has one vertex more than its segments, 17 here, so vertex 40 is in row 40 / 17 =
    // 2. The outermost row is fully transparent, letting the halo melt into the skin around it.
    // The colours are the same in every pose.
    for (int i = 0; i < b.vertexCount(); ++i) b.colors[i] = rows[std::min(i / (kSegments + 1), 6)];
    return b;
}

}  // namespace

std::shared_ptr<snip::Mesh> BuildPimple(float radius, const Color& skin) {
    const float r = CheckedSize(radius, 0.004f, "pimple radius");
    const MeshBuilder rest = PimplePose(r, skin, 0, 0, 0);
    auto mesh = rest.Build("Pimple");
    // All three shapes are measured from the same rest pose, so they can be mixed in any order,
    // unlike the strip's peel stages.
    AddShapeFromPose(*mesh, "Swell", 100.0f, rest, PimplePose(r, skin, 1, 0, 0));
    AddShapeFromPose(*mesh, "Squeeze", 100.0f, rest, PimplePose(r, skin, 0, 1, 0));
    AddShapeFromPose(*mesh, "Red", 100.0f, rest, PimplePose(r, skin, 0, 0, 1));
    return mesh;
}

std::shared_ptr<snip::Mesh> BuildPimplePus(float radius) {
    // Must be the radius given to BuildPimple, or the rises below will not match that pimple's
    // tip.
    const float r = CheckedSize(radius, 0.004f, "pimple radius");
    const Color pus(0.97f, 0.93f, 0.72f, 1.0f);
    MeshBuilder b;
    // Reaches from -0.32 r to 0.12 r, so at rest just a small cap shows above the origin.
    AddSphere(b, 0.22f * r, 10, 8, pus, Place({0, 0, -0.1f * r}));
    auto mesh = b.Build("PimplePus");
    // The pimple's tip rises 0.48 r when swollen and 0.5 r when squeezed. The pus keeps its
    // bottom on the tip and grows (swelling) or is pressed out (squeezing) upward from there.
    const Vector3 bottom(0, 0, -0.32f * r);
    std::vector<Vector3> swell(b.positions.size()), squeeze(b.positions.size());
    // These are offsets from the rest position, one per vertex. Swelling takes the bottom from
    // -0.32 r to 0.16 r and the top from 0.12 r to 0.82 r, half as large again; squeezing
    // stretches it along z only, its top reaching 0.97 r.
    for (size_t i = 0; i < swell.size(); ++i) {
        const Vector3 fromBottom = b.positions[i] - bottom;
        swell[i] = fromBottom * 0.5f + Vector3(0, 0, 0.48f * r);
        squeeze[i] = Vector3(0, 0, fromBottom.z * 0.8f + 0.5f * r);
    }
    mesh->AddBlendShapeFrame("Swell", 100.0f, swell);
    mesh->AddBlendShapeFrame("Squeeze", 100.0f, squeeze);
    return mesh;
}

// ---------------------------------------------------------------- spa, foam, water

std::shared_ptr<snip::Mesh> BuildFaceMask(const HeadShape& head, const Color& color) {
    // Lays a grid over the face in yaw and pitch, cuts the holes by dropping triangles, pulls the
    // ragged edges onto the hole rims, and finally drops the triangles this spoiled. The steps
    // depend on this order.
    const FaceRig rig(head);
    const float s = rig.shape().scale();
    constexpr float kYaw = 1.15f, kLow = -0.95f, kHigh = 0.62f;
    constexpr float kLift = 0.0025f;
    // The eyes and the mouth are left free: ellipses in the face's angles.
    struct Hole {
        float yaw, pitch, halfYaw, halfPitch;
    };
    // The eyes' holes clear their lids, which stand off the face.
    const Hole holes[] = {{-rig.eyeYaw, rig.eyePitch, 0.21f, 0.155f},
                          {rig.eyeYaw, rig.eyePitch, 0.21f, 0.155f},
                          {0.0f, rig.mouthPitch - 0.01f, rig.mouthYawHalfWidth * 1.2f, 0.085f}};
    // The hole nearest (yaw, pitch) and how far from its middle the point lies, in its sizes.
    auto nearestHole = [&](float yaw, float pitch, float& distance) {
        // Distance is measured in the hole's own half sizes: below 1 is inside, 1 is the rim. A
        // point 0.105 in yaw from an eye's middle, at the same pitch, gives 0.105 / 0.21 = 0.5.
        const Hole* best = &holes[0];
        distance = 1e9f;
        for (const Hole& h : holes) {
            const float qx = (yaw - h.yaw) / h.halfYaw, qy = (pitch - h.pitch) / h.halfPitch;
            const float d = std::sqrt(qx * qx + qy * qy);
            if (d < distance) {
                distance = d;
                best = &h;
            }
        }
        return best;
    };
    auto sample = [&](float yaw, float pitch) {
        const Vector3 d = FaceRig::Direction(yaw, pitch);
        const Vector3 n = rig.SurfaceNormal(d);
        // Over the nose as well, which stands off the face.
        return SurfaceSample{
            rig.Surface(d) + n * (kLift * s + rig.SocketDepth(d) + rig.NoseHeight(yaw, pitch)), n};
    };
    constexpr int kColumns = 57, kRows = 41;
    MeshBuilder b;
    AddParametricGrid(
        b, kColumns, kRows,
        [&](float u, float v) { return sample(-kYaw + 2.0f * kYaw * u, kLow + (kHigh - kLow) * v); }, color);
    // Yaw and pitch of each vertex, worked out from its uv with the same mapping the grid used.
    std::vector<Vector2> at(b.positions.size());
    for (size_t i = 0; i < at.size(); ++i)
        at[i] = {-kYaw + 2.0f * kYaw * b.uvs[i].x, kLow + (kHigh - kLow) * b.uvs[i].y};
    // Cells wholly inside a hole go; the corners of the cells that stay but lie inside a hole
    // move out onto its rim, so each hole is lined by a smooth ring instead of ragged cells.
    std::vector<int> kept;
    std::vector<bool> used(at.size(), false);
    for (size_t t = 0; t + 2 < b.indices.size(); t += 3) {
        bool outside = false;
        for (int k = 0; k < 3; ++k) {
            float distance;
            nearestHole(at[b.indices[t + k]].x, at[b.indices[t + k]].y, distance);
            // One corner on or beyond a rim is enough to keep the triangle, so the holes start out
            // too small and are opened to size by the move below.
            outside = outside || distance >= 1.0f;
        }
        if (!outside) continue;
        for (int k = 0; k < 3; ++k) used[b.indices[t + k]] = true;
        kept.insert(kept.end(), {b.indices[t], b.indices[t + 1], b.indices[t + 2]});
    }
    b.indices.swap(kept);
    for (size_t i = 0; i < at.size(); ++i) {
        float distance;
        const Hole* h = nearestHole(at[i].x, at[i].y, distance);
        // Vertices that belong to no kept triangle are left where they are, since they are removed
        // at the end.
        if (used[i] && distance < 1.0f) {
            const float qx = (at[i].x - h->yaw) / h->halfYaw, qy = (at[i].y - h->pitch) / h->halfPitch;
            // A vertex right at a hole's middle has no direction to move in; the lower limit
            // avoids dividing by zero.
            const float r = std::max(std::sqrt(qx * qx + qy * qy), 1e-6f);
            // Moves outward from the hole's middle until the scaled distance is 1. A vertex at qx
            // = 0.6, qy = 0 lands at qx = 1, on the side rim.
            at[i] = {h->yaw + qx / r * h->halfYaw, h->pitch + qy / r * h->halfPitch};
            const SurfaceSample moved = sample(at[i].x, at[i].y);
            b.positions[i] = moved.position;
            b.normals[i] = moved.normal;
            // The vertex is on the rim now, so it must get the full rim darkening below.
            distance = 1.0f;
        }
        // Clay: a little uneven, and darker where it is laid on thick round the holes.
        const float mottle =
            0.06f *
            (Hash01(static_cast<int>(b.uvs[i].x * 14.0f), static_cast<int>(b.uvs[i].y * 10.0f), 5) - 0.5f);
        // Darkens by 0.1 on the rim, by 0.037 at distance 1.12 and hardly at all from about 1.24.
        const float rim = 0.1f * std::exp(-std::pow((distance - 1.0f) / 0.12f, 2.0f));
        b.colors[i] = Shade(color, 1.0f + mottle - rim);
    }
    // A cell squeezed against a rim may have turned over or shrunk to a sliver: it goes.
    std::vector<int> sound;
    for (size_t t = 0; t + 2 < b.indices.size(); t += 3) {
        const int i = b.indices[t], j = b.indices[t + 1], k = b.indices[t + 2];
        const Vector3 face = glm::cross(b.positions[j] - b.positions[i], b.positions[k] - b.positions[i]);
        const Vector3 normal = b.normals[i] + b.normals[j] + b.normals[k];
        // The face's own direction must agree with its vertex normals. A flipped triangle gives a
        // negative value and a sliver nearly zero, so both are dropped.
        if (glm::dot(face, normal) > 1e-12f) sound.insert(sound.end(), {i, j, k});
    }
    b.indices.swap(sound);
    // Must come last, as the arrays used above are indexed by the original vertex numbers.
    b.RemoveUnusedVertices();
    return b.Build("FaceMask");
}

std::shared_ptr<snip::Mesh> BuildFoamBlob(float radius, int variant) {
    const float r = CheckedSize(radius, 0.012f, "foam radius");
    const int v = std::clamp(variant, 0, 3);
    // Shifts the waves by a different amount per variant, so the four blobs differ in shape and
    // not just in size.
    const float p1 = 1.3f * v, p2 = 0.7f + 2.1f * v, p3 = 2.9f * v;
    auto at = [&](float lon, float lat) {
        // Longitude is multiplied by whole numbers only, so the bumps meet without a step where
        // the grid closes at 2 pi.
        const float bump = 1.0f + 0.16f * std::sin(3.0f * lon + p1) * std::cos(2.0f * lat + p2) +
                           0.1f * std::sin(5.0f * lon + p3) * std::sin(3.0f * lat);
        const Vector3 d(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        // Flattened where it rests, its base on the origin.
        return Vector3(d.x * r * bump, (d.y * 0.72f + 0.72f) * r * bump, d.z * r * bump);
    };
    MeshBuilder b;
    AddParametricGrid(
        b, 19, 13,
        [&](float u, float vv) {
            const float lon = 2.0f * kPi * u, lat = -0.5f * kPi + kPi * vv;
            constexpr float e = 0.01f;
            // The normal comes from small steps in latitude and longitude, because the bumps tilt
            // the surface away from a plain sphere's normal.
            Vector3 n = glm::cross(at(lon, lat + e) - at(lon, lat - e), at(lon + e, lat) - at(lon - e, lat));
            const Vector3 p = at(lon, lat);
            const Vector3 out = p - Vector3(0, 0.72f * r, 0);
            // At the bottom every longitude gives the same point, so the cross product can shrink
            // to nothing; the direction from the blob's middle stands in for it.
            if (glm::length(n) < 1e-12f) n = out;
            if (glm::dot(n, out) < 0.0f) n = -n;
            return SurfaceSample{p, n};
        },
        Color(0.97f, 0.98f, 1.0f, 1.0f));
    return b.Build("FoamBlob");
}

std::shared_ptr<snip::Mesh> BuildBubble(float radius) {
    MeshBuilder b;
    // An alpha of 0.35 needs a blending material to look like a film.
    AddSphere(b, CheckedSize(radius, 0.006f, "bubble radius"), 16, 10, Color(0.85f, 0.93f, 1.0f, 0.35f));
    return b.Build("Bubble");
}

std::shared_ptr<snip::Mesh> BuildWaterDroplet(float radius) {
    const float r = CheckedSize(radius, 0.003f, "droplet radius");
    std::vector<Vector2> profile;
    // The round underside, a quarter circle from the lowest point (0, -r) out to the widest (r,
    // 0), so the origin is the middle of the round part.
    for (int i = 0; i <= 6; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / 6.0f;
        profile.push_back({r * std::sin(a), -r * std::cos(a)});
    }
    // Starts at 1 because t = 0 would repeat the widest point. The radius then narrows to 0 at
    // height 2.2 r; halfway, at 1.1 r, it is about 0.35 r.
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        profile.push_back({r * std::pow(1.0f - t, 1.5f), 2.2f * r * t});
    }
    MeshBuilder b;
    AddLathe(b, profile, 14, Color(0.65f, 0.85f, 1.0f, 0.6f));
    return b.Build("WaterDroplet");
}

}  // namespace snipwell::content
