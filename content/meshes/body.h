#pragma once
// Bodies and what they wear: the seated client's body (torso, neck, arms, hands, legs, shoes),
// the standing body of a body client (bare chest and back, bare feet), body hair on the chest and
// back, clothes (T-shirt, shirt, suit jacket, tie, jeans), the towel, and the barber's cape.
//
// Body space: origin on the floor under the middle of the hips (seated: under the seat), x to the
// client's right, y up, z to the front. Metres. A head goes on at `neckTop`: its head-space
// `neckBase` (head.h) belongs there, so the head's position in body space is
// neckTop - rig.neckBase.
//
// Clothes, towel and cape have white vertex colours so that their material's colour tints them
// (shirt, suit and tie colours are chosen at run time); the body's own colours are its skin, and
// dark shoes when it wears them.

#include <memory>
#include <string>
#include <vector>

#include "content/meshes/dense_sheet.h"
#include "content/meshes/head.h"

namespace snipwell::content {

enum class BodyPose { Seated, Standing };

struct BodyOptions {
    BodyPose pose = BodyPose::Seated;
    /// 1 for an adult, about 0.7 for a kid.
    float scale = 1.0f;
    bool female = false;
    /// 0 slim .. 1 heavy (belly and waist).
    float build = 0.3f;
    snip::Color skin = SkinTone(1);
    bool shoes = true;
};

/// The shape behind a body: the torso surface and the limb paths that clothes follow.
class BodyRig {
  public:
    explicit BodyRig(const BodyOptions& options = {});

    const BodyOptions& options() const { return opts; }
    /// A torso point at `angle` (radians, 0 = front, + toward the client's right) and `t`
    /// (0 hips .. 1 neck; down to -0.12 the torso closes under the hips), `offset` metres outside
    /// the skin.
    snip::Vector3 Torso(float angle, float t, float offset = 0.0f) const;
    snip::Vector3 TorsoNormal(float angle, float t) const;
    /// The normal the torso is drawn with: the same but for the creases of its flat-sided
    /// cross-section (the middle of the front and back, the sides), so light runs over them.
    snip::Vector3 DrawnNormal(float angle, float t) const;
    /// Joints of an arm (shoulder, elbow, wrist) or leg (hip, knee, ankle); side 0 left, 1 right.
    std::vector<snip::Vector3> ArmPath(int side) const;
    std::vector<float> ArmRadii() const;
    std::vector<snip::Vector3> LegPath(int side) const;
    std::vector<float> LegRadii() const;

    float hipY = 0.0f;
    float neckY = 0.0f;
    float seatHeight = 0.0f;  // seated: the top of the chair seat
    snip::Vector3 neckTop;    // where a head's neckBase goes

  private:
    snip::Vector3 Shape(float angle, float t, float offset, bool round) const;

    BodyOptions opts;
    float torsoLength = 0.56f;
};

struct BodyModel {
    std::shared_ptr<snip::Mesh> mesh;
    BodyRig rig;
};

/// A client's body in the given pose (Seated for chair clients, Standing for body clients).
BodyModel BuildBody(const BodyOptions& options = {});

enum class BodyHairArea { Chest, Back };
/// Body hair on the chest or back of a Standing body: a dense sheet of exactly `vertexCount`
/// vertices (rows from the top down, columns from the client's left to right).
std::shared_ptr<snip::Mesh> BuildBodyHair(BodyHairArea area, int vertexCount, const BodyOptions& options = {},
                                          const snip::Color& color = snip::Color(0.16f, 0.11f, 0.08f, 1.0f));
DenseGridPlan BodyHairPlan(BodyHairArea area, int vertexCount, const BodyOptions& options = {});

std::shared_ptr<snip::Mesh> BuildTShirt(const BodyOptions& options = {});
/// A long-sleeved shirt with a collar.
std::shared_ptr<snip::Mesh> BuildShirt(const BodyOptions& options = {});
/// A suit jacket, open in a V at the front over the shirt.
std::shared_ptr<snip::Mesh> BuildSuitJacket(const BodyOptions& options = {});
/// A tie from the collar down the chest.
std::shared_ptr<snip::Mesh> BuildTie(const BodyOptions& options = {});
std::shared_ptr<snip::Mesh> BuildJeans(const BodyOptions& options = {});
/// A towel wrapped round the waist, down to the knees.
std::shared_ptr<snip::Mesh> BuildTowel(const BodyOptions& options = {});
/// The barber's cape (the client's apron): from the neck over the shoulders to the lap or knees.
std::shared_ptr<snip::Mesh> BuildApron(const BodyOptions& options = {});

enum class OutfitKind { TShirt, Shirt, Suit, SuitWithTie };
/// One piece of an outfit and the material slot it takes its colour from ("Tshirt", "Shirt",
/// "Suit", "Tie", "Jeans").
struct OutfitPiece {
    std::string slot;
    std::shared_ptr<snip::Mesh> mesh;
};
/// The clothes of an outfit, jeans included, each its own mesh.
std::vector<OutfitPiece> BuildOutfit(OutfitKind kind, const BodyOptions& options = {});

}  // namespace snipwell::content
