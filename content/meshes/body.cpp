/*
 * Builds the meshes of a human body, its chest or back hair and its clothes around one shared set
 * of measures. BodyRig turns the options into a parametric torso and into centre lines with radii
 * for arms and legs; the builders sample these, pushing garments outward by their own offsets so
 * that layers nest. On the torso, angle 0 is the front (+z) and pi the back, while t is 0 at the
 * hips, 1 at the neck and negative below the hips. Side 0 is the one at negative x. A change to
 * the rig therefore moves skin, hair and clothes together, while a change to an offset can push
 * one layer through another.
 */
#include "content/meshes/body.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/meshes/primitives.h"

namespace snipwell::content {

using snip::Color;
using snip::Vector3;
using snip::math::kPi;

namespace {

// Rises from 0 at edge0 to 1 at edge1 and is flat at both ends, so what it blends starts and stops
// without a kink. The edges must differ, as their distance is the divisor.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A superellipse coordinate: flatter sides than a circle.
float Squarish(float v) {
    // The power is taken of the absolute value, because pow of a negative number with a fractional
    // exponent is not a number; copysign then restores the side. 0 and 1 stay put, while 0.5
    // becomes about 0.57.
    return std::copysign(std::pow(std::fabs(v), 0.8f), v);
}

// Nearly the same cross-section with no crease where the power would make one (the middle of
// the front and back, the sides): what the drawn normals follow.
float RoundSquarish(float v) {
    // Agrees with Squarish at 0 and 1 and comes close between them (0.5 gives about 0.59), but its
    // slope at 0 is a finite 1.25.
    return v * (1.0f + 0.25f * (1.0f - v * v));
}

// Smooth interpolation through keys (Hermite with Catmull-Rom slopes).
template <size_t N>
float Through(const std::array<float, N>& keys, const std::array<float, N>& values, float t) {
    // Outside the keys the end values hold, so callers may pass a t beyond the table. The keys
    // must rise strictly, as their differences are divisors.
    if (t <= keys[0]) return values[0];
    if (t >= keys[N - 1]) return values[N - 1];
    // Stops at N - 2 at the latest, which keeps i + 1 inside the arrays.
    size_t i = 0;
    while (i + 2 < N && t > keys[i + 1]) ++i;
    // The slope at a key is taken between its two neighbours; the first and last keys have one
    // neighbour and use themselves as the other end.
    auto slope = [&](size_t k) {
        const size_t a = k == 0 ? 0 : k - 1, b = k + 1 < N ? k + 1 : N - 1;
        return (values[b] - values[a]) / (keys[b] - keys[a]);
    };
    const float h = keys[i + 1] - keys[i];
    const float s = (t - keys[i]) / h;
    const float s2 = s * s, s3 = s2 * s;
    // At s = 0 the weights leave just values[i] and at s = 1 just values[i + 1], so the curve
    // meets the table exactly. The slopes are multiplied by h because the keys are unevenly
    // spaced.
    return (2 * s3 - 3 * s2 + 1) * values[i] + (s3 - 2 * s2 + s) * h * slope(i) +
           (-2 * s3 + 3 * s2) * values[i + 1] + (s3 - s2) * h * slope(i + 1);
}

// The shoulders slope from the neck down to the arms (a trapezius rather than a shelf).
constexpr std::array<float, 10> kTorsoKeys = {-0.12f, -0.05f, 0.0f,  0.22f, 0.5f,
                                              0.72f,  0.86f,  0.92f, 0.97f, 1.0f};
// Half widths for a scale of 1, matched to kTorsoKeys by position: the third entry, 0.165 at t =
// 0, makes the hips 0.33 across before build is added. Adding a key means adding an entry to all
// the torso tables.
constexpr std::array<float, 10> kManWidth = {0.03f, 0.12f,  0.165f, 0.15f,  0.165f,
                                             0.18f, 0.186f, 0.165f, 0.112f, 0.066f};
constexpr std::array<float, 10> kManDepth = {0.03f,  0.085f, 0.105f, 0.1f,   0.11f,
                                             0.112f, 0.095f, 0.084f, 0.068f, 0.055f};
constexpr std::array<float, 10> kWomanWidth = {0.03f, 0.13f,  0.178f, 0.138f, 0.152f,
                                               0.16f, 0.166f, 0.148f, 0.095f, 0.052f};
constexpr std::array<float, 10> kWomanDepth = {0.03f, 0.09f,  0.11f,  0.09f, 0.1f,
                                               0.1f,  0.088f, 0.078f, 0.06f, 0.048f};
// The middle of the cross-section moves back toward the neck, by 0.02 at the top. Code that needs
// the torso's axis has to use this and not z = 0.
constexpr std::array<float, 10> kCentreZ = {0.0f,    0.0f,    0.0f,    0.0f,   0.0f,
                                            -0.005f, -0.015f, -0.018f, -0.02f, -0.02f};

// Points along a polyline by share of its length, with interpolated radii.
void SubPath(const std::vector<Vector3>& path, const std::vector<float>& radii, float from, float to,
             int samples, float extraRadius, std::vector<Vector3>& outPath, std::vector<float>& outRadii) {
    // Holds the distance travelled up to each point, so that shares are measured by length and not
    // by the number of points. The path needs at least two points and as many radii, and samples
    // must be at least 2.
    std::vector<float> length(path.size(), 0.0f);
    for (size_t i = 1; i < path.size(); ++i) length[i] = length[i - 1] + glm::length(path[i] - path[i - 1]);
    const float total = length.back();
    outPath.clear();
    outRadii.clear();
    for (int k = 0; k < samples; ++k) {
        const float share = from + (to - from) * static_cast<float>(k) / static_cast<float>(samples - 1);
        const float at = share * total;
        size_t i = 0;
        while (i + 2 < path.size() && at > length[i + 1]) ++i;
        // Two equal points would give a segment of length zero; the small floor keeps the division
        // finite.
        const float seg = std::max(length[i + 1] - length[i], 1e-6f);
        const float f = (at - length[i]) / seg;  // may run past the ends for shares outside 0..1
        outPath.push_back(path[i] + (path[i + 1] - path[i]) * f);
        // Positions may run past the ends but the radius is clamped, so a sleeve that begins at
        // share -0.05 keeps the shoulder's radius there.
        outRadii.push_back(radii[i] + (radii[i + 1] - radii[i]) * std::clamp(f, 0.0f, 1.0f) + extraRadius);
    }
}

constexpr Color kWhite = Color::White();

}  // namespace

// ---------------------------------------------------------------- the rig

BodyRig::BodyRig(const BodyOptions& options) : opts(options) {
    // The checked values replace the caller's in the rig's copy of the options. Code that sizes
    // things must therefore read rig.options().scale, or it could disagree with the rig.
    opts.scale = CheckedSize(opts.scale, 1.0f, "body scale");
    opts.build = CheckedRange(opts.build, 0.0f, 1.0f, 0.3f, "body build");
    const float s = opts.scale;
    torsoLength = 0.56f * s;
    if (opts.pose == BodyPose::Seated) {
        seatHeight = 0.46f * s;
        hipY = seatHeight + 0.09f * s;
    } else {
        seatHeight = 0.0f;
        hipY = 0.93f * s;
    }
    // At a scale of 1 a seated body has its hips at 0.46 + 0.09 = 0.55 and its neck at 1.11; a
    // standing one has them at 0.93 and 1.49.
    neckY = hipY + torsoLength;
    neckTop = Vector3(0, neckY - 0.025f * s, Through(kTorsoKeys, kCentreZ, 1.0f) * s);
}

Vector3 BodyRig::Torso(float angle, float t, float offset) const {
    return Shape(angle, t, offset, false);
}

// Evaluates the torso in two versions: the flatter section that vertices are placed on, and the
// rounder one that DrawnNormal differentiates. Changes to the body's form belong here, so that
// both follow.
Vector3 BodyRig::Shape(float angle, float t, float offset, bool round) const {
    const auto square = round ? RoundSquarish : Squarish;
    const float s = opts.scale;
    const bool woman = opts.female;
    float w = Through(kTorsoKeys, woman ? kWomanWidth : kManWidth, t) * s;
    float d = Through(kTorsoKeys, woman ? kWomanDepth : kManDepth, t) * s;
    const float zc = Through(kTorsoKeys, kCentreZ, t) * s;
    // Build widens the waist in a soft bump around t = 0.25. At full build and a scale of 1 it
    // adds 0.03 to the half width there, and about 0.011 at t = 0.5.
    w += 0.03f * s * opts.build * std::exp(-std::pow((t - 0.25f) / 0.25f, 2.0f));
    const float sa = std::sin(angle), ca = std::cos(angle);
    // The offset enlarges the half width and depth rather than following the surface normal. It
    // acts in full straight ahead and straight to the side, and it does not change the height.
    float z = zc + (d + offset) * square(ca);
    const float front = std::max(ca, 0.0f);
    // The belly peaks a little higher, at t = 0.32. The squared front factor fades it to nothing
    // at the sides and keeps it off the back.
    z += 0.05f * s * opts.build * std::exp(-std::pow((t - 0.32f) / 0.16f, 2.0f)) * front * front;
    if (woman) {
        const float bust = std::exp(-std::pow((std::fabs(angle) - 0.45f) / 0.3f, 2.0f));
        z += 0.04f * s * std::exp(-std::pow((t - 0.7f) / 0.08f, 2.0f)) * bust * front;
    }
    // Height depends on t alone, so points with equal t lie on one level ring; BuildTowel relies
    // on this to turn a height back into t.
    return {(w + offset) * square(sa), hipY + t * torsoLength, z};
}

// Takes the normal from the rounder section by central differences along t and angle, so shading
// shows no crease although the vertices lie on the flatter one.
Vector3 BodyRig::DrawnNormal(float angle, float t) const {
    constexpr float e = 0.01f;
    const Vector3 n = glm::cross(Shape(angle, t + e, 0.0f, true) - Shape(angle, t - e, 0.0f, true),
                                 Shape(angle + e, t, 0.0f, true) - Shape(angle - e, t, 0.0f, true));
    const float len = glm::length(n);
    if (len < 1e-12f) return TorsoNormal(angle, t);
    const Vector3 shaded = n / len;
    // The cross product may point either way; the normal of the real surface decides which side is
    // outward.
    return glm::dot(shaded, TorsoNormal(angle, t)) < 0.0f ? -shaded : shaded;
}

Vector3 BodyRig::TorsoNormal(float angle, float t) const {
    constexpr float e = 0.01f;
    const Vector3 n =
        glm::cross(Torso(angle, t + e) - Torso(angle, t - e), Torso(angle + e, t) - Torso(angle - e, t));
    const Vector3 p = Torso(angle, t);
    // A level vector from the torso's axis to the point, used below to turn the normal outward.
    // The axis is the shifted centre from kCentreZ.
    const Vector3 out(p.x, 0.0f, p.z - Through(kTorsoKeys, kCentreZ, t) * opts.scale);
    const float len = glm::length(n);
    // Where the surface has collapsed and the cross product vanishes, this outward vector stands
    // in, or straight down if the point lies on the axis itself.
    if (len < 1e-12f) return glm::length(out) > 1e-9f ? glm::normalize(out) : Vector3(0, -1, 0);
    return glm::dot(n, out) < 0.0f ? -n / len : n / len;
}

std::vector<Vector3> BodyRig::ArmPath(int side) const {
    const float s = opts.scale, sign = side == 0 ? -1.0f : 1.0f;
    const float shoulderT = 0.88f;
    const Vector3 top = Torso(0.5f * kPi * sign, shoulderT);
    // The arm starts 0.04 inside the torso's side at shoulder height, so its first ring is sunk
    // into the body and leaves no gap.
    const Vector3 shoulder(top.x - sign * 0.04f * s, top.y, Through(kTorsoKeys, kCentreZ, shoulderT) * s);
    Vector3 elbow, wrist;
    // Seated, the forearm reaches forward almost level, 0.26 along z at a scale of 1; standing,
    // the whole arm hangs down.
    if (opts.pose == BodyPose::Seated) {
        elbow = shoulder + Vector3(sign * 0.03f, -0.27f, 0.04f) * s;
        wrist = elbow + Vector3(-sign * 0.01f, -0.02f, 0.26f) * s;
    } else {
        elbow = shoulder + Vector3(sign * 0.035f, -0.28f, -0.01f) * s;
        wrist = elbow + Vector3(sign * 0.01f, -0.25f, 0.03f) * s;
    }
    // Five points that pair by position with the five values of ArmRadii, as SubPath reads both
    // with one index.
    return {shoulder, (shoulder + elbow) * 0.5f, elbow, (elbow + wrist) * 0.5f, wrist};
}

std::vector<float> BodyRig::ArmRadii() const {
    // Full build thickens the arm by 20 percent, and a female body takes 0.88 of the result. A
    // male arm at build 0.5 and scale 1 starts at 0.05 * 1.1 = 0.055.
    const float k = opts.scale * (1.0f + 0.2f * opts.build) * (opts.female ? 0.88f : 1.0f);
    return {0.05f * k, 0.046f * k, 0.04f * k, 0.035f * k, 0.03f * k};
}

std::vector<Vector3> BodyRig::LegPath(int side) const {
    const float s = opts.scale, sign = side == 0 ? -1.0f : 1.0f;
    const Vector3 hip(sign * 0.085f * s, hipY - 0.02f * s, 0.0f);
    Vector3 knee, ankle;
    // Seated at a scale of 1, the hip is at height 0.53, the knee at 0.52 and 0.46 forward, and
    // the ankle at 0.1. Ankle heights count from the floor at y = 0, not from the hip.
    if (opts.pose == BodyPose::Seated) {
        knee = Vector3(hip.x + sign * 0.01f * s, hip.y - 0.01f * s, 0.46f * s);
        ankle = Vector3(knee.x, 0.1f * s, knee.z + 0.02f * s);
    } else {
        knee = Vector3(hip.x, hipY - 0.47f * s, hip.z + 0.01f * s);
        ankle = Vector3(knee.x, 0.09f * s, knee.z - 0.01f * s);
    }
    return {hip, (hip + knee) * 0.5f, knee, (knee + ankle) * 0.5f, ankle};
}

// Five values from hip to ankle, in step with the points of LegPath.
std::vector<float> BodyRig::LegRadii() const {
    const float k = opts.scale * (1.0f + 0.15f * opts.build);
    return {0.085f * k, 0.07f * k, 0.052f * k, 0.052f * k, 0.037f * k};
}

// ---------------------------------------------------------------- bodies

namespace {

void AddTorsoBand(MeshBuilder& b, const BodyRig& rig, float tLow, float tHigh, float offset, int columns,
                  int rows, const Color& color, float vOpening = 0.0f) {
    AddParametricGrid(
        b, columns, rows,
        [&](float u, float v) {
            const float t = tLow + (tHigh - tLow) * v;
            // An opening at the front (the V of a jacket) widens toward the top.
            const float open = vOpening * Smoothstep(0.45f, 0.9f, t);
            // At u = 0 and u = 1 the band meets at the front. With a vOpening of 0.55 it stays
            // closed up to t = 0.45, then parts until each edge is 0.55 radians from the middle at
            // t = 0.9.
            const float angle = open + u * (2.0f * kPi - 2.0f * open);
            return SurfaceSample{rig.Torso(angle, t, offset), rig.DrawnNormal(angle, t)};
        },
        color);
}

// The shoulder's round, joining the arm to the torso's top; clothes cover it `extra` further out.
void AddShoulder(MeshBuilder& b, const BodyRig& rig, int side, float extra, const Color& color) {
    const float s = rig.options().scale, sign = side == 0 ? -1.0f : 1.0f;
    // Uses the arm's own first radius and first point, so the ball stays on the arm when build or
    // scale changes. The extra is added after the factors and is thus the same on all axes.
    const float r = rig.ArmRadii()[0];
    AddSphere(b, 1.0f, 16, 12, color,
              Place(rig.ArmPath(side)[0] + Vector3(sign * 0.002f, -0.004f, 0.0f) * s, {0, 0, sign * 10.0f},
                    Vector3(1.02f * r + extra, 1.06f * r + extra, 1.02f * r + extra)));
}

void AddLimb(MeshBuilder& b, const std::vector<Vector3>& path, const std::vector<float>& radii, float from,
             float to, float extra, const Color& color, bool caps) {
    std::vector<Vector3> p;
    std::vector<float> r;
    // Nine samples along the chosen stretch, whatever its length, so a short sleeve gets rings
    // closer together than a full one.
    SubPath(path, radii, from, to, 9, extra, p, r);
    AddTube(b, p, r, 12, color, snip::Matrix4x4(1.0f), caps);
}

}  // namespace

BodyModel BuildBody(const BodyOptions& options) {
    const BodyRig rig(options);
    const float s = rig.options().scale;
    const Color skin = options.skin;
    MeshBuilder b;
    AddTorsoBand(b, rig, -0.12f, 1.0f, 0.0f, 33, 25, skin);
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        const auto arm = rig.ArmPath(side);
        AddLimb(b, arm, rig.ArmRadii(), -0.05f, 1.0f, 0.0f, skin, true);
        AddShoulder(b, rig, side, 0.0f, skin);
        const Vector3 wrist = arm.back();
        // The hand is a flattened ball that is longest in the forearm's direction: along z when
        // seated, along y when hanging.
        if (options.pose == BodyPose::Seated)
            AddSphere(
                b, 1.0f, 12, 8, skin,
                Place(wrist + Vector3(0, -0.005f, 0.06f) * s, {0, 0, 0}, Vector3(0.04f, 0.022f, 0.07f) * s));
        else
            AddSphere(b, 1.0f, 12, 8, skin,
                      Place(wrist + Vector3(0, -0.07f, 0.005f) * s, {0, 0, 0},
                            Vector3(0.024f, 0.075f, 0.045f) * s));
        const auto leg = rig.LegPath(side);
        AddLimb(b, leg, rig.LegRadii(), 0.0f, 1.0f, 0.0f, skin, true);
        const Vector3 ankle = leg.back();
        const Color foot = options.shoes ? Color(0.16f, 0.12f, 0.1f, 1.0f) : skin;
        // The box is 0.075 high and centred at 0.0375, which puts the sole exactly on y = 0. Its
        // centre lies ahead of the ankle, so more of it forms the toes than the heel.
        AddRoundedBox(b, Vector3(0.095f, 0.075f, 0.25f) * s, 0.03f * s, 2, foot,
                      Place(Vector3(ankle.x + sign * 0.005f * s, 0.0375f * s, ankle.z + 0.06f * s)));
    }
    // The rig goes back with the mesh, so a caller can place other things by the same measures.
    // The mesh name differs by pose.
    return {b.Build(options.pose == BodyPose::Seated ? "Body" : "StandingBody"), rig};
}

// ---------------------------------------------------------------- body hair

namespace {

// Chest hair narrows down toward the navel; back hair covers the shoulder blades and tapers a
// little toward the waist.
struct BodyHairSurface {
    // A reference, so the rig must outlive the surface; the functions below keep both as locals of
    // one scope.
    const BodyRig& rig;
    BodyHairArea area;
    Vector3 operator()(float u, float v) const {
        if (area == BodyHairArea::Chest) {
            // Half the patch's angle shrinks from 0.9 radians at the top (v = 0) to 0.22 at the
            // bottom, while t falls from 0.86 to 0.36.
            const float half = 0.9f - 0.68f * std::pow(v, 1.2f);
            return rig.Torso((2.0f * u - 1.0f) * half, 0.86f - 0.5f * v);
        }
        const float half = 1.0f - 0.35f * v;
        // Measured from pi and with the sign turned, so u still runs toward positive x as it does
        // on the chest.
        return rig.Torso(kPi - (2.0f * u - 1.0f) * half, 0.88f - 0.56f * v);
    }
};

}  // namespace

// Gives the grid that BuildBodyHair will use for the same arguments, without building the mesh.
// The two must go on using the same surface and the standing pose, or their grids would differ.
DenseGridPlan BodyHairPlan(BodyHairArea area, int vertexCount, const BodyOptions& options) {
    BodyOptions standing = options;
    standing.pose = BodyPose::Standing;
    const BodyRig rig(standing);
    const BodyHairSurface surface{rig, area};
    return PlanDenseGrid(vertexCount, MeasureSheetAspect([&](float u, float v) { return surface(u, v); }));
}

std::shared_ptr<snip::Mesh> BuildBodyHair(BodyHairArea area, int vertexCount, const BodyOptions& options,
                                          const Color& color) {
    BodyOptions standing = options;
    standing.pose = BodyPose::Standing;
    const BodyRig rig(standing);
    const BodyHairSurface surface{rig, area};
    const SheetSurface sheet = [&](float u, float v) { return surface(u, v); };
    const DenseGridPlan plan = PlanDenseGrid(vertexCount, MeasureSheetAspect(sheet));
    SheetLift lift;
    // The lift grows with the body, so the hair keeps its share of distance from the skin at other
    // scales.
    lift.lift = 0.005f * rig.options().scale;
    lift.jitter = 0.4f;
    lift.spikes = 0.3f;
    // The two areas have their own seeds, so chest and back do not repeat one pattern.
    lift.seed = area == BodyHairArea::Chest ? 11 : 12;
    MeshBuilder b;
    AddDenseSheet(
        b, plan, sheet, [](const Vector3& p) { return Vector3(p.x, 0.0f, p.z); }, lift, color);
    return b.Build(area == BodyHairArea::Chest ? "ChestHair" : "BackHair");
}

// ---------------------------------------------------------------- clothes

std::shared_ptr<snip::Mesh> BuildTShirt(const BodyOptions& options) {
    const BodyRig rig(options);
    const float s = rig.options().scale;
    MeshBuilder b;
    // Up to the base of the neck, so no skin shows through round the collar.
    AddTorsoBand(b, rig, -0.02f, 0.995f, 0.01f * s, 33, 23, kWhite);
    for (int side = 0; side < 2; ++side) {
        // Closed at the shoulder so the sleeve's inside never shows; the far cap is the hem.
        AddLimb(b, rig.ArmPath(side), rig.ArmRadii(), -0.06f, 0.22f, 0.012f * s, kWhite, true);
        AddShoulder(b, rig, side, 0.011f * s, kWhite);
    }
    // The ribbed neckband.
    const float neckHalfWidth = rig.Torso(0.5f * kPi, 0.99f).x;
    // The neckband is made as a circle of the neck's half width and squashed along z by this ratio
    // to fit the neck's depth. The floor on the divisor guards against a zero width.
    const float depthRatio = (rig.Torso(0.0f, 0.99f).z - rig.neckTop.z) / std::max(neckHalfWidth, 1e-4f);
    AddTorus(b, neckHalfWidth + 0.008f * s, 0.006f * s, 24, 6, kWhite,
             Place(Vector3(0, rig.Torso(0.0f, 0.99f).y, rig.neckTop.z), {0, 0, 0}, Vector3(1, 1, depthRatio)));
    return b.Build("Tshirt");
}

std::shared_ptr<snip::Mesh> BuildShirt(const BodyOptions& options) {
    const BodyRig rig(options);
    const float s = rig.options().scale;
    MeshBuilder b;
    // The torso offsets set the order of layers: jeans 0.006, this shirt 0.009, tie 0.014, tie
    // knot 0.018, jacket 0.022. A new value has to keep its place in that row.
    AddTorsoBand(b, rig, -0.03f, 0.995f, 0.009f * s, 33, 23, kWhite);
    for (int side = 0; side < 2; ++side) {
        // Starting a little further down than a jacket's sleeve keeps its cap inside one.
        AddLimb(b, rig.ArmPath(side), rig.ArmRadii(), -0.04f, 0.96f, 0.01f * s, kWhite, true);
        AddShoulder(b, rig, side, 0.009f * s, kWhite);
    }
    // The collar stands round the neck.
    const Vector3 ring = rig.Torso(0.0f, 1.0f);
    const float neckHalfWidth = rig.Torso(0.5f * kPi, 1.0f).x;
    const float depthRatio = (ring.z - rig.neckTop.z) / std::max(neckHalfWidth, 1e-4f);
    AddCylinder(b, neckHalfWidth + 0.012f * s, neckHalfWidth + 0.007f * s, 0.035f * s, 20, kWhite,
                Place(Vector3(0, rig.neckY + 0.01f * s, rig.neckTop.z), {0, 0, 0}, Vector3(1, 1, depthRatio)),
                false);
    return b.Build("Shirt");
}

std::shared_ptr<snip::Mesh> BuildSuitJacket(const BodyOptions& options) {
    const BodyRig rig(options);
    const float s = rig.options().scale;
    MeshBuilder b;
    AddTorsoBand(b, rig, -0.1f, 0.99f, 0.022f * s, 37, 25, kWhite, 0.55f);
    for (int side = 0; side < 2; ++side) {
        // The sleeve ends at 0.92 of the arm and the shirt's at 0.96, so a strip of cuff shows at
        // the wrist.
        AddLimb(b, rig.ArmPath(side), rig.ArmRadii(), -0.06f, 0.92f, 0.022f * s, kWhite, true);
        AddShoulder(b, rig, side, 0.021f * s, kWhite);
    }
    return b.Build("Suit");
}

std::shared_ptr<snip::Mesh> BuildTie(const BodyOptions& options) {
    const BodyRig rig(options);
    const float s = rig.options().scale;
    MeshBuilder b;
    // The tie is a strip of twelve rows with two vertices each, running down the front from t =
    // 0.93.
    constexpr int kRows = 12;
    const float top = 0.93f, bottom = 0.42f;
    for (int r = 0; r < kRows; ++r) {
        const float f = static_cast<float>(r) / (kRows - 1);
        const float t = top + (bottom - top) * f;
        // Widening down the chest, then a point.
        const float half = (f < 0.9f ? 0.011f + 0.02f * f / 0.9f : 0.029f * (1.0f - f) / 0.1f + 0.0005f) * s;
        const float halfWidth = rig.Torso(0.5f * kPi, t).x;
        // Dividing by the torso's half width at this height turns the width into an angle, so a
        // broader chest gets a smaller one.
        const float angle = half / std::max(halfWidth, 1e-4f);
        // Draws the last rows further down to lengthen the point: the final one sits at t = 0.42 -
        // 0.04 = 0.38.
        const float tip = f < 0.9f ? 0.0f : 0.04f * (f - 0.9f) / 0.1f;
        for (int c = 0; c < 2; ++c) {
            const float a = c == 0 ? -angle : angle;
            b.AddVertex(rig.Torso(a, t - tip, 0.014f * s), rig.DrawnNormal(a, t - tip), kWhite,
                        {static_cast<float>(c), f});
        }
        // Joins this row to the one above; for r = 1 these are vertices 0, 1, 3 and 2. The indexes
        // count from the builder's first vertex, so the strip must be added before anything else,
        // such as the knot.
        if (r > 0) b.AddQuadFacing(2 * (r - 1), 2 * (r - 1) + 1, 2 * r + 1, 2 * r);
    }
    // The knot.
    const Vector3 knot = rig.Torso(0.0f, 0.95f, 0.018f * s);
    AddRoundedBox(b, Vector3(0.03f, 0.025f, 0.014f) * s, 0.006f * s, 2, kWhite, Place(knot, {-10, 0, 0}));
    return b.Build("Tie");
}

std::shared_ptr<snip::Mesh> BuildJeans(const BodyOptions& options) {
    const BodyRig rig(options);
    const float s = rig.options().scale;
    MeshBuilder b;
    // The waistband lies closer to the body than any top, so shirts hang over it.
    AddTorsoBand(b, rig, -0.12f, 0.2f, 0.006f * s, 33, 9, kWhite);
    // The legs begin at the hip point, inside the waistband, and end just short of the ankle.
    for (int side = 0; side < 2; ++side)
        AddLimb(b, rig.LegPath(side), rig.LegRadii(), 0.0f, 0.97f, 0.012f * s, kWhite, false);
    return b.Build("Jeans");
}

std::shared_ptr<snip::Mesh> BuildTowel(const BodyOptions& options) {
    BodyOptions standing = options;
    standing.pose = BodyPose::Standing;
    const BodyRig rig(standing);
    const float s = rig.options().scale;
    MeshBuilder b;
    // From the waist (a band on the torso) down round both thighs to the knees.
    const float waistT = 0.2f, kneeDrop = 0.42f * s;
    AddParametricGrid(
        b, 33, 14,
        [&](float u, float v) {
            const float angle = -kPi + 2.0f * kPi * u;
            // At a scale of 1 the towel runs from 0.93 + 0.112 = 1.042 down to 0.51.
            const float y0 = rig.Torso(0.0f, waistT).y, y1 = rig.hipY - kneeDrop;
            const float y = y0 + (y1 - y0) * v;
            // Above the hips the towel follows the torso, with the height turned back into t.
            // Below them it keeps the section of t = 0, because the torso closes quickly there and
            // would pull the cloth inward.
            if (y >= rig.hipY) {
                const float t = (y - rig.hipY) / (rig.neckY - rig.hipY);
                return SurfaceSample{rig.Torso(angle, t, 0.02f * s), rig.DrawnNormal(angle, t)};
            }
            const float below = (rig.hipY - y) / kneeDrop;
            // The offset starts at the 0.02 used above the hips, so the two parts meet without a
            // step, and widens to 0.03 at the lower edge.
            const Vector3 hip = rig.Torso(angle, 0.0f, (0.02f + 0.01f * below) * s);
            const Vector3 n = rig.DrawnNormal(angle, 0.0f);
            return SurfaceSample{Vector3(hip.x, y, hip.z), Vector3(n.x, 0.0f, n.z)};
        },
        kWhite);
    return b.Build("Towel");
}

std::shared_ptr<snip::Mesh> BuildApron(const BodyOptions& options) {
    const BodyRig rig(options);
    const float s = rig.options().scale;
    const bool seated = options.pose == BodyPose::Seated;
    // Rings from the collar down to the hem: height, half width, depth to the front and back.
    const float yShoulder = rig.Torso(0.0f, 0.94f).y, yArm = rig.Torso(0.0f, 0.84f).y;
    const float shoulderW = rig.Torso(0.5f * kPi, 0.94f).x, armW = rig.Torso(0.5f * kPi, 0.86f).x;
    const float chestD = rig.Torso(0.0f, 0.86f).z;
    // Seated, the cape also reaches over the forearms resting on the lap.
    const float yHem = seated ? rig.seatHeight - 0.02f * s : rig.hipY - 0.25f * s;
    const float yLap = seated ? rig.seatHeight + 0.3f * s : rig.hipY + 0.02f * s;
    // The collar stands a little up the neck and hugs it, so no skin shows inside the cape.
    const float collar = (options.female ? 0.052f : 0.06f) * s;
    // Between collar and shoulder the cape follows the slope of the shoulders from outside.
    const Vector3 slope(rig.Torso(0.5f * kPi, 0.975f).x, rig.Torso(0.0f, 0.975f).y, rig.Torso(0.0f, 0.975f).z);
    // The seven keys pair by position with the heights, widths and depths below. They crowd near
    // the collar, where the form changes fastest, so a new ring needs an entry in all five arrays.
    const std::array<float, 7> keys = {0.0f, 0.05f, 0.1f, 0.15f, 0.32f, 0.62f, 1.0f};
    const std::array<float, 7> ys = {rig.neckY + 0.03f * s, rig.neckY + 0.005f * s, rig.neckY - 0.008f * s, yShoulder, yArm, yLap, yHem};
    const std::array<float, 7> widths = {collar, collar + 0.012f * s, shoulderW + 0.02f * s, shoulderW + 0.05f * s,
                                         armW + 0.085f * s, 0.31f * s, 0.34f * s};
    const std::array<float, 7> fronts = {collar, collar + 0.01f * s, slope.z - rig.neckTop.z + 0.035f * s,
                                         chestD + 0.05f * s, chestD + 0.08f * s, (seated ? 0.5f : 0.2f) * s,
                                         (seated ? 0.62f : 0.22f) * s};
    const std::array<float, 7> backs = {collar, collar + 0.01f * s, slope.z - rig.neckTop.z + 0.035f * s,
                                        chestD + 0.05f * s, chestD + 0.06f * s, 0.2f * s, 0.22f * s};
    const float zc = rig.neckTop.z;
    auto ring = [&](float angle, float v) {
        const float sa = std::sin(angle), ca = std::cos(angle);
        // Front and back have their own depths. At the sides the cosine is zero and depth drops
        // out, so the two halves meet there without a step.
        const float depth = ca >= 0.0f ? Through(keys, fronts, v) : Through(keys, backs, v);
        return Vector3(Through(keys, widths, v) * Squarish(sa), Through(keys, ys, v),
                       zc + depth * Squarish(ca));
    };
    MeshBuilder b;
    AddParametricGrid(
        b, 41, 21,
        [&](float u, float v) {
            // Starting at -pi puts the seam at the back, unlike AddTorsoBand, whose seam is at the
            // front.
            const float angle = -kPi + 2.0f * kPi * u;
            constexpr float e = 0.005f;
            const Vector3 p = ring(angle, v);
            // v is clamped, so at the collar and the hem the difference becomes one-sided instead
            // of leaving the cape. The angle needs no clamp, as it wraps round.
            Vector3 n = glm::cross(ring(angle, std::min(v + e, 1.0f)) - ring(angle, std::max(v - e, 0.0f)),
                                   ring(angle + e, v) - ring(angle - e, v));
            const Vector3 out(p.x, 0.0f, p.z - zc);
            if (glm::dot(n, out) < 0.0f) n = -n;
            return SurfaceSample{p, n};
        },
        kWhite);
    return b.Build("Apron");
}

// The pieces are separate meshes built from the same options, so their rigs agree and the layers
// fit. Jeans come last for each kind, and a suit includes the shirt worn under it.
std::vector<OutfitPiece> BuildOutfit(OutfitKind kind, const BodyOptions& options) {
    std::vector<OutfitPiece> pieces;
    switch (kind) {
        case OutfitKind::TShirt:
            pieces.push_back({"Tshirt", BuildTShirt(options)});
            break;
        case OutfitKind::Shirt:
            pieces.push_back({"Shirt", BuildShirt(options)});
            break;
        case OutfitKind::Suit:
        case OutfitKind::SuitWithTie:
            pieces.push_back({"Suit", BuildSuitJacket(options)});
            pieces.push_back({"Shirt", BuildShirt(options)});
            if (kind == OutfitKind::SuitWithTie) pieces.push_back({"Tie", BuildTie(options)});
            break;
    }
    pieces.push_back({"Jeans", BuildJeans(options)});
    return pieces;
}

}  // namespace snipwell::content
