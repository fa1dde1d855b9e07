#include "content/meshes/hair.h"

#include <algorithm>
#include <cmath>

#include "content/meshes/primitives.h"
#include "engine/core/log.h"

namespace snipwell::content {

using snip::Color;
using snip::Vector3;

namespace {

float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Where a cap lies on the head. Angles in radians: the cap spans ±side across the head and runs
// from `front` (measured from the crown toward the face) back over the crown to `back` (negative,
// behind the crown). Hanging hair continues `hang` metres straight down the back from the nape.
struct CapLayout {
    float front = 0.95f;
    float back = -2.05f;
    float side = 1.25f;
    float thickness = 0.012f;
    float hang = 0.0f;
    float gather = 0.0f;  // 1: the hanging part is drawn together into a tail
    float bunHeight = 0.0f;
    float bunRadius = 0.42f;
    float jitter = 0.25f;
    float spikes = 0.2f;
};

// How far the lather lies above the hair's outside (metres, before the head's scale).
constexpr float kLatherLift = 0.003f;
// How far back and to the sides the lather reaches (the cap angles, radians).
constexpr float kLatherBack = -1.7f;
constexpr float kLatherSide = 1.1f;

CapLayout LayoutOf(HairStyle style, bool after) {
    CapLayout c;
    switch (style) {
        default:
            snip::Log::Warning("Hair: unknown style " + std::to_string(static_cast<int>(style)) +
                               "; using Short");
            [[fallthrough]];
        case HairStyle::Short:
            if (after) c = {0.8f, -1.6f, 1.05f, 0.005f, 0.0f, 0.0f, 0.0f, 0.42f, 0.25f, 0.1f};
            break;
        case HairStyle::Long:
            c = {0.9f, -1.75f, 1.3f, 0.014f, 0.3f};
            if (after) c = {0.85f, -1.75f, 1.25f, 0.007f, 0.09f, 0.0f, 0.0f, 0.42f, 0.25f, 0.1f};
            break;
        case HairStyle::Bun:
            c = {0.9f, -1.9f, 1.25f, 0.011f, 0.0f, 0.0f, 0.055f, 0.42f};
            if (after) c = {0.85f, -1.8f, 1.15f, 0.005f, 0.0f, 0.0f, 0.035f, 0.36f, 0.25f, 0.1f};
            break;
        case HairStyle::Ponytail:
            c = {0.95f, -1.6f, 1.25f, 0.012f, 0.28f, 1.0f};
            if (after) c = {0.9f, -1.6f, 1.15f, 0.006f, 0.15f, 1.0f, 0.0f, 0.42f, 0.25f, 0.1f};
            break;
        case HairStyle::Kid:
            c = {1.2f, -1.95f, 1.3f, 0.013f};
            if (after) c = {1.0f, -1.7f, 1.1f, 0.006f, 0.0f, 0.0f, 0.0f, 0.42f, 0.25f, 0.1f};
            break;
    }
    return c;
}

// Direction from the head centre for the cap angles: `across` toward the client's right,
// `along` from the crown toward the face (positive) or the back (negative).
Vector3 CapDirection(float across, float along) {
    return {std::sin(across), std::cos(across) * std::cos(along), std::cos(across) * std::sin(along)};
}

struct CapSurface {
    FaceRig rig;
    CapLayout layout;
    float capShare = 1.0f;  // share of v on the head; the rest hangs
    Vector3 bunDir = glm::normalize(Vector3(0, 0.55f, -0.83f));

    CapSurface(const HeadShape& head, const CapLayout& l) : rig(head), layout(l) {
        const float s = rig.shape().scale();
        layout.hang *= s;
        layout.thickness *= s;
        layout.bunHeight *= s;
        // Rows spaced evenly in length: the share of v on the head is its arc over the whole.
        const HeadShape& h = rig.shape();
        const float capArc = (layout.front - layout.back) * 0.5f * (h.depth * 0.5f + h.height * 0.46f);
        capShare = layout.hang > 0.0f ? capArc / (capArc + layout.hang) : 1.0f;
    }

    // The point at u across and t (0 hairline .. 1 nape) along the cap.
    Vector3 OnHead(float u, float t) const {
        const float across = (2.0f * u - 1.0f) * layout.side;
        // The hairline recedes a little at the temples.
        const float edge = across / layout.side;
        const float front = layout.front - 0.22f * edge * edge;
        const Vector3 d = CapDirection(across, front + (layout.back - front) * t);
        Vector3 p = rig.Surface(d);
        if (layout.bunHeight > 0.0f) {
            const float angle = std::acos(std::clamp(glm::dot(d, bunDir), -1.0f, 1.0f));
            const float b = angle / layout.bunRadius;
            if (b < 1.0f) p += d * (layout.bunHeight * std::pow(1.0f - b * b, 0.7f));
        }
        return p;
    }

    Vector3 operator()(float u, float v) const {
        if (v <= capShare || layout.hang <= 0.0f) {
            return OnHead(u, capShare > 0.0f ? std::min(v / capShare, 1.0f) : 1.0f);
        }
        // Down the back: spreading over the shoulders, or gathered into a tail.
        const float dist = (v - capShare) / (1.0f - capShare) * layout.hang;
        Vector3 p = OnHead(u, 1.0f);
        const float s = rig.shape().scale();
        p.y -= dist;
        p.z -= 0.07f * s * Smoothstep(0.0f, 0.18f * s, dist);
        const float spread = 1.0f + 1.2f * dist / s;
        const float gathered = 1.0f - 0.8f * layout.gather * Smoothstep(0.0f, 0.1f * s, dist);
        p.x *= spread * gathered;
        if (layout.gather > 0.0f) p.z -= 0.035f * s * layout.gather * Smoothstep(0.0f, 0.08f * s, dist);
        return p;
    }
};

Vector3 AwayFromHead(const Vector3& p) {
    // Above the jaw the hair faces away from the head centre; below it, away from the neck's axis.
    return p.y > 0.0f ? p : Vector3(p.x, 0.0f, p.z);
}

std::shared_ptr<snip::Mesh> BuildCap(const HairOptions& options, bool after, const char* name,
                                     bool lather = false) {
    CapLayout layout = LayoutOf(options.style, after);
    if (options.thickness > 0.0f) layout.thickness = after ? options.thickness * 0.45f : options.thickness;
    if (lather) {
        // Over the head only, on the hair's outside, and not round under the nape or over the
        // ears, where the hands do not reach at the chair.
        layout.hang = 0.0f;
        layout.gather = 0.0f;
        layout.thickness += kLatherLift;
        layout.back = std::max(layout.back, kLatherBack);
        layout.side = std::min(layout.side, kLatherSide);
    }
    const float mess = CheckedRange(options.messiness, 0.0f, 1.0f, 0.0f, "hair messiness");
    const CapSurface surface(options.head, layout);
    const SheetSurface sheet = [&](float u, float v) {
        Vector3 p = surface(u, v);
        if (mess > 0.0f) {
            // Clumps: a slow wobble of the lift across the sheet.
            const float wobble =
                std::sin(u * 23.0f + 1.7f * static_cast<float>(options.seed)) * std::sin(v * 19.0f);
            p += glm::normalize(AwayFromHead(p)) * (0.004f * surface.rig.shape().scale() * mess * wobble);
        }
        return p;
    };
    const DenseGridPlan plan = PlanDenseGrid(options.vertexCount, MeasureSheetAspect(sheet));
    SheetLift lift;
    lift.lift = surface.layout.thickness;
    lift.jitter = std::min(layout.jitter + 0.4f * mess, 0.7f);
    lift.spikes = layout.spikes * (1.0f - 0.5f * mess);
    lift.seed = options.seed;
    MeshBuilder b;
    AddDenseSheet(b, plan, sheet, AwayFromHead, lift, options.color);
    return b.Build(name);
}

}  // namespace

Color HairColour(int index) {
    static const Color kColours[] = {
        Rgb255(28, 24, 22),  Rgb255(58, 38, 26),    Rgb255(102, 68, 42),
        Rgb255(136, 62, 36), Rgb255(214, 178, 112), Rgb255(170, 168, 164),
    };
    return kColours[std::clamp(index, 0, 5)];
}

DenseGridPlan HairCapPlan(const HairOptions& options) {
    const CapSurface surface(options.head, LayoutOf(options.style, false));
    return PlanDenseGrid(options.vertexCount,
                         MeasureSheetAspect([&](float u, float v) { return surface(u, v); }));
}

std::shared_ptr<snip::Mesh> BuildHairCap(const HairOptions& options) {
    return BuildCap(options, false, "HairCap");
}

std::shared_ptr<snip::Mesh> BuildLatherCap(const HairOptions& options) {
    HairOptions lather = options;
    lather.messiness = 0.0f;
    // Bare until the shampoo paints it: the layer is on the head from the client's arrival, over
    // the hair, and drawn in any colour it would hide the hair under a cap of its own.
    lather.color = Color(0, 0, 0, 0);
    return BuildCap(lather, false, "LatherCap", true);
}

std::shared_ptr<snip::Mesh> BuildAfterHair(const HairOptions& options) {
    HairOptions target = options;
    target.messiness = 0.0f;
    return BuildCap(target, true, "AfterHair");
}

SpaHairPair BuildSpaHairPair(const HairOptions& options) {
    HairOptions dirty = options;
    dirty.messiness = std::max(options.messiness, 0.8f);
    dirty.color = Color(options.color.r * 0.75f + 0.06f, options.color.g * 0.72f + 0.05f,
                        options.color.b * 0.6f + 0.03f, options.color.a);
    HairOptions styled = options;
    styled.messiness = 0.0f;
    auto dirtyMesh = BuildCap(dirty, false, "DirtHair");
    auto styledMesh = BuildCap(styled, false, "SetHair");
    return {dirtyMesh, styledMesh};
}

// ---------------------------------------------------------------- beards

namespace {

// A beard's patch in yaw (across) and pitch (down the face) of the head, and the mouth it frames.
struct BeardLayout {
    float yawLimit;
    float topFront, topSide;        // pitch of the top edge at the chin line and at the sideburns
    float bottomFront, bottomSide;  // pitch of the lower edge
    float droop;                    // a moustache's ends hang by this much
    bool mouthHole;
    float thickness;
};

BeardLayout BeardLayoutOf(BeardStyle style, bool before) {
    BeardLayout l{};
    switch (style) {
        default:
            snip::Log::Warning("Beard: unknown style " + std::to_string(static_cast<int>(style)) +
                               "; using Full");
            [[fallthrough]];
        case BeardStyle::Full:
            l = {1.45f, -0.3f, 0.05f, -1.2f, -0.7f, 0.0f, true, 0.007f};
            break;
        case BeardStyle::Goatee:
            l = {0.55f, -0.3f, -0.32f, -1.05f, -0.95f, 0.0f, true, 0.006f};
            break;
        case BeardStyle::Moustache:
            l = {0.5f, -0.3f, -0.33f, -0.43f, -0.43f, 0.12f, false, 0.005f};
            break;
    }
    if (!before) {
        // The trimmed beard: inside the full one on every side, and thinner.
        l.yawLimit *= 0.9f;
        l.topFront -= 0.03f;
        l.topSide -= 0.12f;
        l.bottomFront += 0.12f;
        l.bottomSide += 0.08f;
        l.thickness *= 0.45f;
    }
    return l;
}

struct BeardSurface {
    FaceRig rig;
    BeardLayout layout;
    float mouthPitch, mouthYaw, mouthHeight;

    BeardSurface(const HeadShape& head, const BeardLayout& l) : rig(head), layout(l) {
        mouthPitch = rig.mouthPitch - 0.008f;
        mouthYaw = rig.mouthYawHalfWidth * 1.15f;
        mouthHeight = 0.075f;
    }

    // Sheet coordinates to surface angles, and where that lies relative to the mouth (q: the
    // mouth ellipse is the unit circle).
    void Angles(float u, float v, float& yaw, float& pitch, float& qx, float& qy) const {
        yaw = (2.0f * u - 1.0f) * layout.yawLimit;
        const float side = Smoothstep(0.35f, 1.4f, std::fabs(yaw));
        const float top = layout.topFront + (layout.topSide - layout.topFront) * side;
        const float bottom =
            layout.bottomFront +
            (layout.bottomSide - layout.bottomFront) * Smoothstep(0.3f, 1.6f, std::fabs(yaw)) -
            layout.droop * Smoothstep(0.2f, 0.5f, std::fabs(yaw));
        pitch = top + (bottom - top) * v;
        qx = yaw / mouthYaw;
        qy = (pitch - mouthPitch) / mouthHeight;
        if (!layout.mouthHole) return;
        // Spread the grid out of the mouth: the disc of 2.2 times the mouth's size is squeezed
        // into the ring around it, so no vertex is lost and none lies on the lips.
        constexpr float kHole = 1.0f, kReach = 2.2f;
        const float r = std::sqrt(qx * qx + qy * qy);
        if (r >= kReach) return;
        const float dx = r > 1e-6f ? qx / r : 0.0f, dy = r > 1e-6f ? qy / r : 1.0f;
        const float spread = kHole + r * (kReach - kHole) / kReach;
        qx = dx * spread;
        qy = dy * spread;
        yaw = qx * mouthYaw;
        pitch = mouthPitch + qy * mouthHeight;
    }

    Vector3 operator()(float u, float v) const {
        float yaw, pitch, qx, qy;
        Angles(u, v, yaw, pitch, qx, qy);
        return rig.SurfaceAt(yaw, pitch);
    }
};

}  // namespace

DenseGridPlan BeardPlan(const BeardOptions& options) {
    const BeardSurface surface(options.head, BeardLayoutOf(options.style, options.before));
    return PlanDenseGrid(options.vertexCount,
                         MeasureSheetAspect([&](float u, float v) { return surface(u, v); }));
}

std::shared_ptr<snip::Mesh> BuildBeard(const BeardOptions& options) {
    BeardLayout layout = BeardLayoutOf(options.style, options.before);
    if (options.thickness > 0.0f)
        layout.thickness = options.before ? options.thickness : options.thickness * 0.45f;
    layout.thickness *= FaceRig(options.head).shape().scale();
    const BeardSurface surface(options.head, layout);
    const SheetSurface sheet = [&](float u, float v) { return surface(u, v); };
    const DenseGridPlan plan = PlanDenseGrid(options.vertexCount, MeasureSheetAspect(sheet));
    SheetLift lift;
    lift.lift = layout.thickness;
    lift.jitter = 0.25f;
    lift.spikes = options.before ? 0.2f : 0.1f;
    lift.seed = options.seed;
    MeshBuilder b;
    AddDenseSheet(
        b, plan, sheet, [](const Vector3& p) { return Vector3(p.x, std::min(p.y, 0.0f), p.z); }, lift,
        options.color);
    if (layout.mouthHole) {
        // Leave out the few triangles that would bridge the mouth: those whose middle, in mouth
        // coordinates, lies inside the hole (every vertex lies on or outside its rim).
        std::vector<snip::Vector2> q(b.positions.size());
        for (size_t i = 0; i < q.size(); ++i) {
            float yaw, pitch;
            surface.Angles(b.uvs[i].x, b.uvs[i].y, yaw, pitch, q[i].x, q[i].y);
        }
        std::vector<int> kept;
        kept.reserve(b.indices.size());
        for (size_t t = 0; t + 2 < b.indices.size(); t += 3) {
            const snip::Vector2 m = (q[b.indices[t]] + q[b.indices[t + 1]] + q[b.indices[t + 2]]) / 3.0f;
            if (glm::dot(m, m) < 0.8f * 0.8f) continue;
            kept.insert(kept.end(), {b.indices[t], b.indices[t + 1], b.indices[t + 2]});
        }
        b.indices.swap(kept);
    }
    const char* name = options.style == BeardStyle::Full     ? "Beard"
                       : options.style == BeardStyle::Goatee ? "Goatee"
                                                             : "Moustache";
    auto mesh = b.Build(options.before ? name : (std::string("After") + name));
    std::vector<Vector3> dv(b.positions.size());
    for (FaceShape shape : BeardShapeOrder(options.layout)) {
        for (size_t i = 0; i < dv.size(); ++i) dv[i] = surface.rig.Offset(shape, b.positions[i]);
        mesh->AddBlendShapeFrame(FaceShapeName(shape), 100.0f, dv);
    }
    return mesh;
}

}  // namespace snipwell::content
