#pragma once
// Heads: the skull, neck, nose, ears, eyes with lids, eyebrows and mouth of a client or trainee,
// and the expression blend shapes the face animation drives.
//
// Head space: origin at the middle of the skull (about eye height), x to the client's right, y up,
// z out of the face (the client looks along +z; scenes turn it to the camera). Metres.
//
// Expressions are offset fields over head space (a smile lifts whatever lies near the mouth
// corners, an open jaw turns whatever lies below the lips), so beards and face props built on
// the same HeadShape get matching shapes from the same FaceRig.
//
// Blend shape order by layout (the animation addresses shapes by index):
//   Client     0 Happy, 1 Sad, 2 Angry, 3 MouthOpen, 4 EyesClosed   (beards: the first four)
//   Blinking   0 EyesClosed, 1 Happy, 2 Angry, 3 Sad, 4 MouthOpen   (beards: one index lower,
//              0 Happy, 1 Angry, 2 Sad, 3 MouthOpen)
// The beard order is always the face order without EyesClosed. All shapes are 0..100; EyesClosed
// has a frame at 50 and one at 100 so the lid turns on an arc instead of cutting through the eye.

#include <memory>
#include <string>
#include <vector>

#include "content/meshes/mesh_builder.h"

namespace snipwell::content {

enum class FaceShape { Happy, Sad, Angry, MouthOpen, EyesClosed };
enum class FaceLayout { Client, Blinking };

/// The blend shape name of a face shape ("Happy", "Sad", "Angry", "MouthOpen", "EyesClosed").
const char* FaceShapeName(FaceShape shape);
/// The face's shapes in index order for a layout.
std::vector<FaceShape> FaceShapeOrder(FaceLayout layout);
/// A beard's shapes in index order: the face order without EyesClosed.
std::vector<FaceShape> BeardShapeOrder(FaceLayout layout);

/// Proportions of a head, in metres.
struct HeadShape {
    float width = 0.152f;   // skull, ear to ear
    float height = 0.232f;  // chin to crown
    float depth = 0.19f;    // brow to the back of the skull
    float jawNarrowing = 0.28f;
    float neckRadius = 0.054f;
    float neckLength = 0.1f;

    static HeadShape Adult() { return {}; }
    static HeadShape Woman() { return {0.142f, 0.218f, 0.18f, 0.34f, 0.046f, 0.1f}; }
    static HeadShape Kid() { return {0.134f, 0.19f, 0.165f, 0.2f, 0.04f, 0.07f}; }
    /// Size relative to the adult head (its width over 0.152).
    float scale() const { return width / 0.152f; }
};

/// Skin tones from light (0) to dark (5); other indices are clamped.
snip::Color SkinTone(int index);

/// The geometry behind a head: the skin surface, the landmarks, and the expression fields.
class FaceRig {
  public:
    explicit FaceRig(const HeadShape& shape = HeadShape::Adult());

    const HeadShape& shape() const { return headShape; }
    /// The skin point for the direction `dir` from the head centre (any length but zero): the head
    /// is an egg stretched from a sphere, so the point lies near that ray, not exactly on it.
    snip::Vector3 Surface(const snip::Vector3& dir) const;
    /// The outward normal of the skin there.
    snip::Vector3 SurfaceNormal(const snip::Vector3& dir) const;
    /// The skin point at yaw `yaw` (radians, 0 = front, + toward the client's right) and pitch
    /// `pitch` (radians, + up).
    snip::Vector3 SurfaceAt(float yaw, float pitch) const;
    static snip::Vector3 Direction(float yaw, float pitch);

    /// Offset of a point of head space under shape `shape` at full weight (EyesClosed gives zero
    /// here: eyelids close by turning, see EyelidPose). `jawShare` is how much of the open jaw's
    /// turn the point takes; negative lets its position decide (the lips set it, as they touch).
    snip::Vector3 Offset(FaceShape shape, const snip::Vector3& p, float jawShare = -1.0f) const;
    /// How deep the eye sockets dent the skin at the direction `dir` from the head centre (metres;
    /// 0 away from the eyes): what a layer laid over the face, such as a mask, fills in.
    float SocketDepth(const snip::Vector3& dir) const;
    /// How far the nose stands off the skin surface at yaw, pitch (metres; 0 away from it).
    float NoseHeight(float yaw, float pitch) const;
    /// An upper-eyelid point turned closed by `fraction` (0 open, 1 closed) about its eye.
    snip::Vector3 EyelidPose(const snip::Vector3& p, bool rightEye, float fraction) const;

    // Landmarks, head space.
    snip::Vector3 eyeCentre[2];  // left (-x), right (+x)
    float eyeRadius = 0.0115f;
    snip::Vector3 browCentre[2];
    snip::Vector3 noseTip;
    snip::Vector3 mouthCentre;
    float mouthHalfWidth = 0.022f;
    snip::Vector3 chin;
    snip::Vector3 jawHinge;
    snip::Vector3 neckBase;  // bottom middle of the neck, where a body's neck top goes

    // The same landmarks as surface parameters (radians): the rows of a beard and the lips
    // are laid out in these.
    float eyeYaw = 0.36f, eyePitch = 0.1f;
    float mouthPitch = -0.5f, mouthYawHalfWidth = 0.26f;

  private:
    HeadShape headShape;
    snip::Vector3 radii;  // x, y above the centre, z
    float chinDrop;       // y below the centre
    snip::Vector3 eyeDir[2], cheekDir[2];
};

struct HeadOptions {
    HeadShape shape = HeadShape::Adult();
    snip::Color skin = SkinTone(1);
    snip::Color eyes = snip::Color(0.36f, 0.22f, 0.12f, 1.0f);  // iris
    snip::Color brows = snip::Color(0.2f, 0.13f, 0.08f, 1.0f);
    snip::Color lips = snip::Color(0, 0, 0, 0);  // alpha 0: a red tone of the skin
    FaceLayout layout = FaceLayout::Client;
    /// 1 (about 2,400 vertices) to 4 (about 4,900); the skull grid is 16 × detail + 9 around.
    int detail = 2;
};

/// A built head and where its parts are.
struct HeadModel {
    std::shared_ptr<snip::Mesh> mesh;
    FaceRig rig;
};

/// A head with expression blend shapes in the order of `options.layout`.
HeadModel BuildHead(const HeadOptions& options = {});
/// The two upper eyelids of the head `options` describes, on their own, in head space: blend
/// shape 0 "EyesClosed" turns them shut. They sit just outside the head's own lids, so a model
/// whose face keeps shape 0 for an expression blinks with them.
HeadModel BuildEyelids(const HeadOptions& options = {});
/// A head in the Blinking layout (0 EyesClosed, then 1 Happy, 2 Angry, 3 Sad, 4 MouthOpen), for
/// models whose blink drives shape 0.
HeadModel BuildFaceForBlinking(HeadOptions options = {});

}  // namespace snipwell::content
