#pragma once
// Hair caps and beards: dense vertex sheets (dense_sheet.h) on the skin of a head (head.h),
// lifted by the hair's thickness. Every vertex is one hair state, so the vertex count is exactly
// the one asked for; the grid for a count is HairCapPlan / BeardPlan.
//
// A cap's rows run from the front hairline (row 0) over the crown to the nape, or on down the back
// for hanging styles; its columns run from the client's left to right. A beard's rows run from
// its top edge (under the nose, the sideburns) down to under the chin, its columns from left to
// right around the jaw; a beard that frames the mouth keeps every vertex and leaves the mouth open
// by spreading its grid around it.
//
// The after hair (the target style) has the same conventions and lies inside the hair it belongs
// to everywhere (thinner, and never wider), so it shows where that hair has been cut.
// Beards carry the face's expression shapes in the beard order of their layout (head.h): in the
// Client layout 0 Happy, 1 Sad, 2 Angry, 3 MouthOpen, the same indices as the face.

#include <memory>

#include "content/meshes/dense_sheet.h"
#include "content/meshes/head.h"

namespace snipwell::content {

enum class HairStyle { Short, Long, Bun, Ponytail, Kid };

/// Natural hair colours: 0 black, 1 dark brown, 2 brown, 3 auburn, 4 blond, 5 grey (clamped).
snip::Color HairColour(int index);

struct HairOptions {
    HairStyle style = HairStyle::Short;
    /// Exact vertex count of the sheet (4..250,000).
    int vertexCount = 4800;
    /// The head the hair sits on (use HeadShape::Kid() for the Kid style).
    HeadShape head = HeadShape::Adult();
    snip::Color color = HairColour(1);
    /// 0 for the style's own thickness (metres from the skin to the hair's outside).
    float thickness = 0.0f;
    /// 0 tidy .. 1 tangled: uneven lift and clumps.
    float messiness = 0.0f;
    int seed = 1;
};

/// The grid a cap of these options is laid out on.
DenseGridPlan HairCapPlan(const HairOptions& options);
/// A cap of hair over the top, back and sides of the head (hanging down the back for Long and
/// Ponytail, a bun on the back of the crown for Bun, a fringe for Kid).
std::shared_ptr<snip::Mesh> BuildHairCap(const HairOptions& options = {});
/// The target style under that hair: Short → a short fade, Long → a bob, Bun → a smaller bun,
/// Ponytail → a shorter tail, Kid → a short crop. Same count and conventions.
std::shared_ptr<snip::Mesh> BuildAfterHair(const HairOptions& options = {});

/// The shampoo's lather layer: the style's cap over the head only (no hair hanging below it, and
/// short of the nape and the ears), a little above the hair's outside, with the same vertex count.
/// The shampoo paints it; what it leaves out is beyond the hands' reach at the chair. It is built
/// bare (every colour clear, whatever `options.color` says), so the hair shows through it.
std::shared_ptr<snip::Mesh> BuildLatherCap(const HairOptions& options = {});

/// The spa task's pair: tangled dull hair before, combed glossy hair after (same style and count).
struct SpaHairPair {
    std::shared_ptr<snip::Mesh> dirty;
    std::shared_ptr<snip::Mesh> styled;
};
SpaHairPair BuildSpaHairPair(const HairOptions& options = {});

enum class BeardStyle { Full, Goatee, Moustache };

struct BeardOptions {
    BeardStyle style = BeardStyle::Full;
    /// Exact vertex count (the usual densities are 2,500 and 4,800).
    int vertexCount = 2500;
    HeadShape head = HeadShape::Adult();
    snip::Color color = HairColour(1);
    /// 0 for the style's own thickness.
    float thickness = 0.0f;
    /// Which shape order the beard's blend shapes follow (the face's, without EyesClosed).
    FaceLayout layout = FaceLayout::Client;
    /// false for the after beard (the target under a beard): thinner, same coverage rules.
    bool before = true;
    int seed = 7;
};

DenseGridPlan BeardPlan(const BeardOptions& options);
/// A beard with the face's expression shapes (0..100 each).
std::shared_ptr<snip::Mesh> BuildBeard(const BeardOptions& options = {});

}  // namespace snipwell::content
