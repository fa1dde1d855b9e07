#include "content/meshes/head.h"

#include <algorithm>
#include <cmath>

#include "content/meshes/primitives.h"
#include "engine/core/log.h"

namespace snipwell::content {

using snip::Color;
using snip::Vector3;
using snip::math::kPi;
using snip::math::kRad2Deg;

namespace {

// The edges may be given in falling order, which makes the result rise as x drops; Offset uses
// this for heights. They must differ, as their difference is the divisor.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Not normalised: 1 at the centre and about 0.61 at a distance of sigma, so a vector multiplied by
// it is the full push at the centre.
float Gauss(const Vector3& p, const Vector3& centre, float sigma) {
    const Vector3 d = p - centre;
    return std::exp(-glm::dot(d, d) / (2.0f * sigma * sigma));
}

// Turns p about the x axis through `pivot` by `radians` (positive: the front goes down).
Vector3 TurnDown(const Vector3& p, const Vector3& pivot, float radians) {
    const Vector3 q = p - pivot;
    const float c = std::cos(radians), s = std::sin(radians);
    return pivot + Vector3(q.x, q.y * c - q.z * s, q.y * s + q.z * c);
}

constexpr float kEyelidTravel = 62.0f * snip::math::kDeg2Rad;
constexpr float kJawTurn = 9.0f * snip::math::kDeg2Rad;
// The eye sockets: how deep they dent the skin and how wide (in 1 - cos of the angle off the eye).
constexpr float kSocketDepth = 0.005f, kSocketWidth = 0.16f;

// The nose's height off the skin (metres at the adult size) at face angles `yaw`, `pitch`: a ridge
// from between the eyes down to a rounded tip, and the wings either side of it.
float NoseShape(float yaw, float pitch) {
    auto bump = [](float dy, float dp, float sy, float sp) {
        return std::exp(-(dy * dy) / (2 * sy * sy) - (dp * dp) / (2 * sp * sp));
    };
    // The ridge: rising from the brow line to the tip, narrow on top.
    const float along = std::clamp((0.07f - pitch) / 0.28f, 0.0f, 1.0f);
    const float ridgeFade = Smoothstep(0.12f, 0.03f, pitch) * Smoothstep(-0.3f, -0.2f, pitch);
    const float ridgeWidth = 0.05f + 0.035f * along;
    const float ridge =
        (0.002f + 0.014f * along) * std::exp(-(yaw * yaw) / (2 * ridgeWidth * ridgeWidth)) * ridgeFade;
    const float tip = 0.019f * bump(yaw, pitch + 0.215f, 0.075f, 0.06f);
    float wings = 0.0f;
    for (float sign : {-1.0f, 1.0f}) wings += 0.008f * bump(yaw - sign * 0.1f, pitch + 0.255f, 0.05f, 0.045f);
    // A smooth maximum: the parts merge without creases.
    const float k = 1400.0f;
    return std::log(std::exp(k * ridge) + std::exp(k * tip) + std::exp(k * wings)) / k - std::log(3.0f) / k;
}

// The nose patch of the head mesh spans these pitches, and this half width in yaw at each.
constexpr float kNoseTop = 0.14f, kNoseBottom = -0.36f;
// Narrow between the eyes (their sockets dip in, where the face's coarser grid would cut through
// the patch), wide over the cheeks.
float NoseHalfWidth(float pitch) {
    return 0.13f + 0.09f * Smoothstep(0.0f, -0.12f, pitch);
}

}  // namespace

const char* FaceShapeName(FaceShape shape) {
    switch (shape) {
        case FaceShape::Happy:
            return "Happy";
        case FaceShape::Sad:
            return "Sad";
        case FaceShape::Angry:
            return "Angry";
        case FaceShape::MouthOpen:
            return "MouthOpen";
        case FaceShape::EyesClosed:
            return "EyesClosed";
    }
    return "";
}

// BuildHead adds its shapes in this order, so reordering a list renumbers the shapes the animation
// addresses by index.
std::vector<FaceShape> FaceShapeOrder(FaceLayout layout) {
    if (layout == FaceLayout::Blinking)
        return {FaceShape::EyesClosed, FaceShape::Happy, FaceShape::Angry, FaceShape::Sad,
                FaceShape::MouthOpen};
    return {FaceShape::Happy, FaceShape::Sad, FaceShape::Angry, FaceShape::MouthOpen, FaceShape::EyesClosed};
}

std::vector<FaceShape> BeardShapeOrder(FaceLayout layout) {
    std::vector<FaceShape> order = FaceShapeOrder(layout);
    // std::remove keeps the relative order of the rest, so the Blinking list becomes Happy, Angry,
    // Sad, MouthOpen.
    order.erase(std::remove(order.begin(), order.end(), FaceShape::EyesClosed), order.end());
    return order;
}

Color SkinTone(int index) {
    static const Color kTones[] = {
        Rgb255(250, 220, 196), Rgb255(238, 196, 160), Rgb255(222, 172, 128),
        Rgb255(190, 136, 96),  Rgb255(146, 98, 66),   Rgb255(98, 64, 44),
    };
    // The upper bound has to match the last entry of the table; an index of -3 gives the lightest
    // tone and 9 the darkest.
    return kTones[std::clamp(index, 0, 5)];
}

// ---------------------------------------------------------------- the rig

FaceRig::FaceRig(const HeadShape& shape) : headShape(shape) {
    HeadShape& h = headShape;
    h.width = CheckedSize(h.width, 0.152f, "head width");
    h.height = CheckedSize(h.height, 0.232f, "head height");
    h.depth = CheckedSize(h.depth, 0.19f, "head depth");
    h.neckRadius = CheckedSize(h.neckRadius, 0.054f, "neck radius");
    h.neckLength = CheckedSize(h.neckLength, 0.1f, "neck length");
    h.jawNarrowing = CheckedRange(h.jawNarrowing, 0.0f, 0.6f, 0.28f, "jaw narrowing");
    // The egg is 0.46 of the height above the centre and 0.54 below it, which adds up to the full
    // height: 0.107 m and 0.125 m for the adult's 0.232 m.
    radii = Vector3(h.width * 0.5f, h.height * 0.46f, h.depth * 0.5f);
    chinDrop = h.height * 0.54f;
    const float s = h.scale();
    // Both sides' directions are filled before the next loop samples the skin, because Surface
    // sums the socket and cheek terms of both sides for whatever point it is asked for.
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        eyeDir[side] = Direction(sign * eyeYaw, eyePitch);
        cheekDir[side] = Direction(sign * 0.55f, -0.12f);
    }

    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        eyeRadius = 0.0115f * s;
        // The eyeball is sunk 0.55 of its radius behind the skin point, so its front stands 0.45
        // of the radius, about 5 mm on an adult, ahead of it.
        eyeCentre[side] = SurfaceAt(sign * eyeYaw, eyePitch) - Vector3(0, 0, eyeRadius * 0.55f);
        const Vector3 browDir = Direction(sign * 0.36f, 0.27f);
        browCentre[side] = Surface(browDir) + SurfaceNormal(browDir) * (0.0025f * s);
    }
    noseTip = SurfaceAt(0.0f, -0.22f) + Vector3(0, 0, 0.02f * s);
    mouthCentre = SurfaceAt(0.0f, mouthPitch);
    // A straight distance from the middle of the mouth to its corner, not a length along the skin;
    // Offset uses it to find the corners again.
    mouthHalfWidth = glm::length(SurfaceAt(mouthYawHalfWidth, mouthPitch) - mouthCentre);
    chin = SurfaceAt(0.0f, -0.95f);
    jawHinge = Vector3(0, mouthCentre.y + 0.035f * s, -0.015f * s);
    neckBase = Vector3(0, -chinDrop - h.neckLength * 0.55f, -0.2f * radii.z);
}

// Gives a unit vector: yaw 0 and pitch 0 is (0, 0, 1), and a yaw of a quarter turn is +x.
Vector3 FaceRig::Direction(float yaw, float pitch) {
    return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

Vector3 FaceRig::SurfaceAt(float yaw, float pitch) const {
    return Surface(Direction(yaw, pitch));
}

Vector3 FaceRig::Surface(const Vector3& dirIn) const {
    const float len = glm::length(dirIn);
    const Vector3 d = len > 1e-9f ? dirIn / len : Vector3(0, 0, 1);
    // An egg: the crown above the centre, a longer narrower jaw below it, the lower back drawn in
    // toward the neck.
    const float ry = chinDrop + (radii.y - chinDrop) * Smoothstep(-0.25f, 0.25f, d.y);
    Vector3 p(d.x * radii.x, d.y * ry, d.z * radii.z);
    const float below = Smoothstep(0.0f, 1.0f, -d.y);
    p.x *= 1.0f - headShape.jawNarrowing * below;
    if (d.z < 0.0f) p.z *= 1.0f - 0.45f * below * std::min(1.0f, -d.z * 2.0f);
    const float s = headShape.scale();
    // Eye sockets in, cheekbones out (far from them the dent is below a micrometre, so the
    // exponentials are skipped: this runs for every vertex of a dense hair sheet).
    float radial = 0.0f;
    for (int side = 0; side < 2; ++side) {
        const float eyeDot = glm::dot(d, eyeDir[side]);
        if (eyeDot > 0.9f)
            radial -= kSocketDepth * s * std::exp(-2.0f * (1.0f - eyeDot) / (kSocketWidth * kSocketWidth));
        const float cheekDot = glm::dot(d, cheekDir[side]);
        if (cheekDot > 0.85f) radial += 0.003f * s * std::exp(-2.0f * (1.0f - cheekDot) / (0.22f * 0.22f));
    }
    return p + d * radial;
}

Vector3 FaceRig::SurfaceNormal(const Vector3& dirIn) const {
    const float len = glm::length(dirIn);
    const Vector3 d = len > 1e-9f ? dirIn / len : Vector3(0, 0, 1);
    // The helper must not be near parallel to d or the cross product vanishes, so directions close
    // to straight up or down use the x axis instead.
    const Vector3 helper = std::fabs(d.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 t1 = glm::normalize(glm::cross(helper, d));
    const Vector3 t2 = glm::cross(d, t1);
    constexpr float e = 0.01f;
    // The normal comes from central differences of the finished surface along two tangents, so it
    // includes the jaw, sockets and cheeks. Surface normalises its argument, so the shifted
    // directions need not have unit length. Each normal costs four Surface calls.
    const Vector3 n =
        glm::cross(Surface(d + t1 * e) - Surface(d - t1 * e), Surface(d + t2 * e) - Surface(d - t2 * e));
    const float nl = glm::length(n);
    if (nl < 1e-12f) return d;
    return glm::dot(n, d) < 0.0f ? -n / nl : n / nl;
}

Vector3 FaceRig::Offset(FaceShape shape, const Vector3& p, float jawShare) const {
    const float s = headShape.scale();
    Vector3 delta(0.0f);
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        const Vector3 corner = mouthCentre + Vector3(sign * mouthHalfWidth, 0, -0.004f * s);
        const Vector3 browInner = browCentre[side] - Vector3(sign * 0.015f * s, 0, 0);
        const Vector3 browOuter = browCentre[side] + Vector3(sign * 0.014f * s, -0.002f * s, -0.004f * s);
        const float gCorner = Gauss(p, corner, 0.011f * s);
        const float gInner = Gauss(p, browInner, 0.009f * s);
        const float gOuter = Gauss(p, browOuter, 0.01f * s);
        switch (shape) {
            case FaceShape::Happy: {
                const Vector3 cheek = SurfaceAt(sign * 0.42f, -0.18f);
                delta += gCorner * Vector3(sign * 0.005f, 0.009f, -0.0015f) * s;
                delta += Gauss(p, cheek, 0.016f * s) * Vector3(0, 0.0045f, 0.0015f) * s;
                delta += gOuter * Vector3(0, 0.0012f, 0) * s;
                break;
            }
            case FaceShape::Sad:
                delta += gCorner * Vector3(-sign * 0.0015f, -0.0085f, 0) * s;
                delta += gInner * Vector3(0, 0.0065f, 0) * s;
                delta += gOuter * Vector3(0, -0.002f, 0) * s;
                break;
            case FaceShape::Angry:
                delta += gCorner * Vector3(-sign * 0.0015f, -0.003f, 0) * s;
                delta += gInner * Vector3(-sign * 0.0025f, -0.0055f, 0.0015f) * s;
                delta += gOuter * Vector3(0, 0.0015f, 0) * s;
                break;
            default:
                break;
        }
    }
    if (shape == FaceShape::Sad) {
        const Vector3 lowerLip = mouthCentre + Vector3(0, -0.0045f * s, 0);
        delta += Gauss(p, lowerLip, 0.007f * s) * Vector3(0, 0.0015f, 0.0015f) * s;
    }
    if (shape == FaceShape::MouthOpen) {
        // The jaw turns about its hinge: everything below the lips and in front of the ears, fading
        // out down the neck.
        const float belowLips = Smoothstep(mouthCentre.y - 0.0002f * s, mouthCentre.y - 0.0022f * s, p.y);
        const float front = Smoothstep(-0.07f * s, 0.0f, p.z);
        const float aboveNeck = 1.0f - Smoothstep(chin.y - 0.01f * s, chin.y - 0.05f * s, p.y);
        const float w = jawShare >= 0.0f ? jawShare : belowLips * front * aboveNeck;
        if (w > 0.0f) delta += (TurnDown(p, jawHinge, kJawTurn) - p) * w;
        const Vector3 upperLip = mouthCentre + Vector3(0, 0.004f * s, 0);
        delta += Gauss(p, upperLip, 0.008f * s) * Vector3(0, 0.0015f, 0) * s;
    }
    return delta;
}

float FaceRig::SocketDepth(const Vector3& dirIn) const {
    const float len = glm::length(dirIn);
    const Vector3 d = len > 1e-9f ? dirIn / len : Vector3(0, 0, 1);
    float depth = 0.0f;
    for (int side = 0; side < 2; ++side) {
        const float eyeDot = glm::dot(d, eyeDir[side]);
        if (eyeDot > 0.9f)
            depth += kSocketDepth * headShape.scale() *
                     std::exp(-2.0f * (1.0f - eyeDot) / (kSocketWidth * kSocketWidth));
    }
    return depth;
}

float FaceRig::NoseHeight(float yaw, float pitch) const {
    if (pitch >= kNoseTop || pitch <= kNoseBottom) return 0.0f;
    // The patch fades to the bare skin at its border.
    const float edge = Smoothstep(1.0f, 0.6f, std::fabs(yaw) / NoseHalfWidth(pitch)) *
                       Smoothstep(kNoseBottom, kNoseBottom + 0.06f, pitch) *
                       Smoothstep(kNoseTop, kNoseTop - 0.06f, pitch);
    return edge > 0.0f ? NoseShape(yaw, pitch) * edge * headShape.scale() : 0.0f;
}

// The fraction scales the angle, so 0.5 gives a true turn of 31 degrees, which is not the midpoint
// of the open and closed positions.
Vector3 FaceRig::EyelidPose(const Vector3& p, bool rightEye, float fraction) const {
    return TurnDown(p, eyeCentre[rightEye ? 1 : 0], kEyelidTravel * std::clamp(fraction, 0.0f, 1.0f));
}

// ---------------------------------------------------------------- the head mesh

namespace {

// The kind decides how a part deforms: Skin by position, the lips with a fixed jaw share, the lids
// by turning in EyesClosed only, and Rigid not at all.
enum class PartKind { Skin, UpperLip, LowerLip, Rigid, LeftLid, RightLid };

// Vertex indices in the builder, with end one past the last.
struct PartRange {
    int begin, end;
    PartKind kind;
};

// A shell of the sphere of `radius` about `centre`, between two pitches (radians about the eye's
// x axis, + up, so closing a lid keeps it on its own rows) and within ±sideLimit of the middle.
void AddEyeShell(MeshBuilder& b, const Vector3& centre, float radius, float pitchLow, float pitchHigh,
                 float sideLimit, const Color& color) {
    AddParametricGrid(
        b, 13, 9,
        [&](float u, float v) {
            // The columns swing toward the x axis, around which the lid turns, so a turn only
            // shifts pitch. The limit has to stay below a quarter turn (1.57), where all rows
            // would meet in one point; the lids use 1.4.
            const float across = -sideLimit + 2.0f * sideLimit * u;
            const float pitch = pitchLow + (pitchHigh - pitchLow) * v;
            const Vector3 d(std::sin(across), std::cos(across) * std::sin(pitch),
                            std::cos(across) * std::cos(pitch));
            return SurfaceSample{centre + d * radius, d};
        },
        color);
}

// The face's own upper lids sit at this many eye radii; separate lids sit a little outside them.
constexpr float kLidRadius = 1.12f;
constexpr float kSeparateLidRadius = 1.15f;

// The lids turn closed on an arc: a frame at half weight keeps them from cutting through the eye.
void AddEyesClosed(snip::Mesh& mesh, const MeshBuilder& b, const std::vector<PartRange>& parts, const FaceRig& rig) {
    const size_t n = b.positions.size();
    std::vector<Vector3> dv(n), dn(n);
    for (float weight : {50.0f, 100.0f}) {
        std::fill(dv.begin(), dv.end(), Vector3(0.0f));
        std::fill(dn.begin(), dn.end(), Vector3(0.0f));
        for (const PartRange& range : parts) {
            if (range.kind != PartKind::LeftLid && range.kind != PartKind::RightLid) continue;
            const bool right = range.kind == PartKind::RightLid;
            const Vector3 pivot = rig.eyeCentre[right ? 1 : 0];
            for (int i = range.begin; i < range.end; ++i) {
                dv[i] = rig.EyelidPose(b.positions[i], right, weight / 100.0f) - b.positions[i];
                dn[i] = (rig.EyelidPose(pivot + b.normals[i], right, weight / 100.0f) - pivot) - b.normals[i];
            }
        }
        mesh.AddBlendShapeFrame(FaceShapeName(FaceShape::EyesClosed), weight, dv, dn);
    }
}

void AddNose(MeshBuilder& b, const FaceRig& rig, const Color& skin) {
    const float s = rig.shape().scale();
    constexpr float kTop = kNoseTop, kBottom = kNoseBottom;
    constexpr int kColumns = 19, kRows = 27;
    // A little off the skin everywhere, so the face's own coarser grid never shows through.
    const float lift = 0.0004f * s;
    auto height = [&](float yaw, float pitch) { return rig.NoseHeight(yaw, pitch); };
    auto at = [&](float yaw, float pitch) {
        const Vector3 d = FaceRig::Direction(yaw, pitch);
        return rig.Surface(d) + rig.SurfaceNormal(d) * (lift + height(yaw, pitch));
    };
    auto angles = [&](float u, float v, float& yaw, float& pitch) {
        pitch = kTop + (kBottom - kTop) * v;
        yaw = (2.0f * u - 1.0f) * NoseHalfWidth(pitch);
    };
    const int first = AddParametricGrid(
        b, kColumns, kRows,
        [&](float u, float v) {
            float yaw, pitch;
            angles(u, v, yaw, pitch);
            const Vector3 skinNormal = rig.SurfaceNormal(FaceRig::Direction(yaw, pitch));
            constexpr float e = 0.002f;
            Vector3 n =
                glm::cross(at(yaw, pitch - e) - at(yaw, pitch + e), at(yaw + e, pitch) - at(yaw - e, pitch));
            if (glm::dot(n, skinNormal) < 0.0f) n = -n;
            // Where the nose is flat the normal is the face's own, so its border leaves no seam.
            const float raised = Smoothstep(0.0f, 0.0015f * s, height(yaw, pitch));
            return SurfaceSample{at(yaw, pitch),
                                 glm::normalize(glm::mix(skinNormal, glm::normalize(n), raised))};
        },
        skin);
    // The nostrils under the tip, and a warmer tip.
    for (int i = first; i < b.vertexCount(); ++i) {
        float yaw, pitch;
        angles(b.uvs[i].x, b.uvs[i].y, yaw, pitch);
        float nostril = 0.0f;
        for (float sign : {-1.0f, 1.0f}) {
            const float dy = (yaw - sign * 0.055f) / 0.028f, dp = (pitch + 0.272f) / 0.016f;
            nostril = std::max(nostril, std::exp(-(dy * dy + dp * dp)));
        }
        const float dy = yaw / 0.08f, dp = (pitch + 0.215f) / 0.06f;
        const float flush = 0.12f * std::exp(-(dy * dy + dp * dp));
        Color c = Color::Lerp(skin, Color(skin.r, skin.g * 0.75f, skin.b * 0.72f, 1.0f), flush);
        c = Color::Lerp(c, Color(skin.r * 0.35f, skin.g * 0.2f, skin.b * 0.18f, 1.0f), 0.85f * nostril);
        b.colors[i] = c;
    }
}

// An ear on side 0 (left) or 1 (right): a shell cupped on its outer side with a rolled rim, its
// back rounded toward the head; it stands off the side of the head with its back edge out.
void AddEar(MeshBuilder& b, const FaceRig& rig, int side, const Color& skin) {
    const float s = rig.shape().scale();
    const float sign = side == 0 ? -1.0f : 1.0f;
    const Vector3 root =
        rig.SurfaceAt(sign * 0.5f * kPi, 0.0f) + Vector3(sign * 0.002f, -0.006f, -0.012f) * s;
    // Ear space: x out of the head, y up, z forward; the shell is an oval in y-z, taller than
    // wide and narrower at the lobe.
    const float height = 0.03f * s, width = 0.018f * s;
    auto oval = [&](float a, float r) {
        const float up = std::sin(a);
        return snip::Vector2(height * r * up * (up < 0.0f ? 0.85f : 1.0f),
                             width * r * std::cos(a) * (1.0f - 0.3f * std::max(-up, 0.0f)));
    };
    auto point = [&](float a, float r, bool outer) {
        const snip::Vector2 yz = oval(a, r);
        float x;
        if (outer) {
            // A cup: the middle sits in, the rim rolls out.
            const float rim = std::exp(-std::pow((r - 0.86f) / 0.13f, 2.0f));
            x = 0.0015f * s + 0.0045f * s * rim - 0.002f * s * (1.0f - r) * (1.0f - r);
        } else {
            x = -0.0045f * s * std::sqrt(std::max(1.0f - r * r, 0.0f));
        }
        // The back edge stands out from the head.
        x += 0.007f * s * std::max(-yz.y / width, 0.0f);
        return Vector3(sign * x, yz.x, yz.y);
    };
    const Color inner = Shade(skin, 0.84f);
    for (int face = 0; face < 2; ++face) {
        const bool outer = face == 0;
        const int first = AddParametricGrid(
            b, 19, 7,
            [&](float u, float v) {
                const float a = 2.0f * kPi * u, r = 1.0f - v * 0.98f;
                constexpr float e = 0.01f;
                Vector3 n = glm::cross(point(a + e, r, outer) - point(a - e, r, outer),
                                       point(a, std::min(r + e, 1.0f), outer) - point(a, r - e, outer));
                if ((n.x * sign < 0.0f) == outer) n = -n;
                const float len = glm::length(n);
                return SurfaceSample{point(a, r, outer),
                                     len > 1e-12f ? n / len : Vector3(sign * (outer ? 1.0f : -1.0f), 0, 0)};
            },
            skin);
        for (int i = first; i < b.vertexCount(); ++i) {
            const float r = 1.0f - b.uvs[i].y * 0.98f;
            b.colors[i] = outer ? Color::Lerp(inner, skin, Smoothstep(0.5f, 0.82f, r)) : Shade(skin, 0.97f);
        }
        b.Transform(Place(root), first);
    }
}

}  // namespace

HeadModel BuildEyelids(const HeadOptions& options) {
    FaceRig rig(options.shape);
    MeshBuilder b;
    std::vector<PartRange> parts;
    for (int side = 0; side < 2; ++side) {
        const int begin = b.vertexCount();
        AddEyeShell(b, rig.eyeCentre[side], rig.eyeRadius * kSeparateLidRadius, 0.49f, 2.9f, 1.4f,
                    Shade(options.skin, 0.97f));
        parts.push_back({begin, b.vertexCount(), side == 0 ? PartKind::LeftLid : PartKind::RightLid});
    }
    std::shared_ptr<snip::Mesh> mesh = b.Build("Eyelids");
    AddEyesClosed(*mesh, b, parts, rig);
    return {mesh, rig};
}

HeadModel BuildHead(const HeadOptions& options) {
    FaceRig rig(options.shape);
    const float s = rig.shape().scale();
    const int detail = CheckedCount(options.detail, 1, 4, "head detail");
    const Color skin = options.skin;
    const Color lips =
        options.lips.a > 0.0f ? options.lips : Color(skin.r * 0.82f, skin.g * 0.5f, skin.b * 0.5f, 1.0f);
    MeshBuilder b;
    std::vector<PartRange> parts;
    auto part = [&](PartKind kind, auto&& add) {
        const int begin = b.vertexCount();
        add();
        parts.push_back({begin, b.vertexCount(), kind});
    };

    part(PartKind::Skin, [&] {
        AddParametricGrid(
            b, 16 * detail + 9, 8 * detail + 7,
            [&](float u, float v) {
                const float yaw = -kPi + 2.0f * kPi * u, pitch = -0.5f * kPi + kPi * v;
                const Vector3 d = FaceRig::Direction(yaw, pitch);
                return SurfaceSample{rig.Surface(d), rig.SurfaceNormal(d)};
            },
            skin);
        // The neck, flaring a little where it meets the shoulders.
        const Vector3 base = rig.neckBase;
        const float topY = -0.2f * rig.shape().height * 0.54f;
        const float r = rig.shape().neckRadius;
        AddCylinder(b, r * 1.12f, r, topY - base.y, 8 + 4 * detail, skin,
                    Place({0, 0.5f * (topY + base.y), base.z}), false);
        // Ears.
        for (int side = 0; side < 2; ++side) AddEar(b, rig, side, skin);
        // Nose: one smooth patch of skin raised off the face, so it grows out of the cheeks.
        AddNose(b, rig, skin);
        // Lower lids are skin that stays put.
        for (int side = 0; side < 2; ++side)
            AddEyeShell(b, rig.eyeCentre[side], rig.eyeRadius * 1.1f, -1.75f, -0.66f, 1.4f, skin);
        // Eyebrows follow the brow ridge, thick at the inner end.
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            std::vector<Vector3> path;
            const float radii[] = {0.0032f * s, 0.0036f * s, 0.0033f * s, 0.0027f * s, 0.002f * s};
            for (int i = 0; i < 5; ++i) {
                const float t = static_cast<float>(i) / 4.0f;
                const Vector3 d =
                    FaceRig::Direction(sign * (0.17f + 0.44f * t), 0.255f + 0.03f * std::sin(kPi * t));
                path.push_back(rig.Surface(d) + rig.SurfaceNormal(d) * (0.0025f * s));
            }
            AddTube(b, path, radii, 6, options.brows);
        }
    });
    // Mouth: a dark inside and the upper teeth behind two lips, laid out in the surface's
    // parameters so that beards frame the same mouth.
    const float mp = rig.mouthPitch;
    const float metresPerRadian =
        glm::length(rig.SurfaceAt(0.0f, mp + 0.01f) - rig.SurfaceAt(0.0f, mp - 0.01f)) / 0.02f;
    auto mouthPoint = [&](float across, float up, float out) {
        const Vector3 d = FaceRig::Direction(across * rig.mouthYawHalfWidth, mp + up * s / metresPerRadian);
        return rig.Surface(d) + rig.SurfaceNormal(d) * (out * s);
    };
    const Vector3 mouthNormal = rig.SurfaceNormal(FaceRig::Direction(0.0f, mp));
    const float tilt = -std::asin(std::clamp(mouthNormal.y, -1.0f, 1.0f)) * kRad2Deg;
    const float mw = rig.mouthHalfWidth;
    part(PartKind::Skin, [&] {
        AddSphere(b, 1.0f, 12, 6, Color(0.28f, 0.06f, 0.07f, 1.0f),
                  Place(mouthPoint(0.0f, -0.0006f, 0.001f), {tilt, 0, 0},
                        Vector3(mw * 0.92f, 0.0045f * s, 0.0015f * s)));
        AddBox(b, Vector3(mw * 1.1f, 0.003f * s, 0.001f * s), Color(0.95f, 0.94f, 0.9f, 1.0f),
               Place(mouthPoint(0.0f, 0.0018f, 0.0022f), {tilt, 0, 0}));
    });
    for (int lip = 0; lip < 2; ++lip)
        part(lip == 0 ? PartKind::UpperLip : PartKind::LowerLip, [&] {
            std::vector<Vector3> path;
            std::vector<float> radii;
            constexpr int kPoints = 9;
            for (int i = 0; i < kPoints; ++i) {
                const float t = -1.0f + 2.0f * static_cast<float>(i) / (kPoints - 1);
                const float bow = lip == 0 ? 0.0028f - 0.0008f * std::exp(-(t * t) / 0.04f) : -0.0036f;
                // The corners meet, and curve back a little with the face.
                const float up = (bow * (1.0f - 0.85f * t * t)) - 0.0006f * t * t;
                path.push_back(mouthPoint(t * 1.04f, up, 0.0016f));
                const float thickness = lip == 0 ? 0.0032f : 0.0042f;
                radii.push_back(s * (0.0012f + (thickness - 0.0012f) * (1.0f - t * t)));
            }
            AddTube(b, path, radii, 6, lips);
        });
    // Eyes: white, iris and pupil, rigid in every expression.
    part(PartKind::Rigid, [&] {
        for (int side = 0; side < 2; ++side) {
            const Vector3 c = rig.eyeCentre[side];
            const float r = rig.eyeRadius;
            AddSphere(b, r, 14, 10, Color(0.96f, 0.95f, 0.93f, 1.0f), Place(c));
            AddSphere(b, 1.0f, 12, 6, options.eyes,
                      Place(c + Vector3(0, 0, r * 0.9f), {0, 0, 0}, Vector3(0.5f, 0.5f, 0.14f) * r));
            AddSphere(b, 1.0f, 10, 6, Color(0.03f, 0.03f, 0.04f, 1.0f),
                      Place(c + Vector3(0, 0, r * 0.99f), {0, 0, 0}, Vector3(0.22f, 0.22f, 0.06f) * r));
        }
    });
    // Upper lids: skin shells that turn down over the eyes to blink.
    for (int side = 0; side < 2; ++side)
        part(side == 0 ? PartKind::LeftLid : PartKind::RightLid, [&] {
            AddEyeShell(b, rig.eyeCentre[side], rig.eyeRadius * kLidRadius, 0.49f, 2.9f, 1.4f, Shade(skin, 0.97f));
        });

    std::shared_ptr<snip::Mesh> mesh = b.Build(options.layout == FaceLayout::Blinking ? "FaceBlink" : "Head");
    const size_t n = b.positions.size();
    std::vector<Vector3> dv(n);
    for (FaceShape shape : FaceShapeOrder(options.layout)) {
        if (shape == FaceShape::EyesClosed) {
            AddEyesClosed(*mesh, b, parts, rig);
            continue;
        }
        std::fill(dv.begin(), dv.end(), Vector3(0.0f));
        for (const PartRange& range : parts) {
            if (range.kind != PartKind::Skin && range.kind != PartKind::UpperLip &&
                range.kind != PartKind::LowerLip)
                continue;
            const float jaw = range.kind == PartKind::UpperLip   ? 0.0f
                              : range.kind == PartKind::LowerLip ? 1.0f
                                                                 : -1.0f;
            for (int i = range.begin; i < range.end; ++i) dv[i] = rig.Offset(shape, b.positions[i], jaw);
        }
        mesh->AddBlendShapeFrame(FaceShapeName(shape), 100.0f, dv);
    }
    return {mesh, rig};
}

// The options are taken by value, so setting the layout leaves the caller's copy unchanged.
HeadModel BuildFaceForBlinking(HeadOptions options) {
    options.layout = FaceLayout::Blinking;
    return BuildHead(options);
}

}  // namespace snipwell::content
