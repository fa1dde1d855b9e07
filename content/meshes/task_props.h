#pragma once
// The props of the grooming tasks: the wax layer, strip, outline, blackheads and reddened skin of
// waxing; hairs to pluck; pimples and their pus; the spa's face mask; foam blobs, bubbles and
// water drops.
//
// Patch space (wax props, the red patch, blackheads): the patch lies on the skin around the
// origin, x along its width, y along its height, facing +z; the skin under it bends about the y
// axis with radius `curvature` (0: flat), so a patch fits a forehead, a cheek or a chest. Props
// made for one WaxPatchOptions fit together.

#include <memory>

#include "content/meshes/head.h"

namespace snipwell::content {

struct WaxPatchOptions {
    float width = 0.08f;
    float height = 0.035f;
    /// Grid of the wax layer (vertices across and up).
    int columns = 24;
    int rows = 12;
    /// Radius of the skin under the patch about the y axis; 0 (or less) for flat skin.
    float curvature = 0.09f;
    /// Height of the spread wax at its thickest.
    float thickness = 0.003f;
    snip::Color color = snip::Color(0.93f, 0.66f, 0.2f, 0.92f);
};

/// The wax layer's two shapes: `source` at the skin (where spreading starts) and `destination`
/// fully raised, with the same vertex count and order, so the wax can blend each vertex from one
/// to the other.
struct WaxLayer {
    std::shared_ptr<snip::Mesh> source;
    std::shared_ptr<snip::Mesh> destination;
};
WaxLayer BuildWaxLayer(const WaxPatchOptions& options = {});

/// The cloth strip pressed on the wax, seen from both sides. Blend shapes (0..100): 0 "Lift" (its
/// -x end lifted to be gripped), then 1 "Peel1", 2 "Peel2", 3 "Peel3", each peeling the next third
/// from the -x end toward +x (screen left when the patch faces the camera); the three add up, so
/// all three at 100 is the strip pulled fully off and 1..3 driven together peel it in one sweep.
std::shared_ptr<snip::Mesh> BuildWaxStrip(const WaxPatchOptions& options = {});
/// A ring round the patch marking the area to wax; `dashes` above 0 breaks it into dashes.
std::shared_ptr<snip::Mesh> BuildOutlineRing(const WaxPatchOptions& options = {}, float lineWidth = 0.0025f,
                                             int dashes = 0, const snip::Color& color = snip::Color::White());
/// `count` small dark dots spread over the patch (deterministic for a seed).
std::shared_ptr<snip::Mesh> BuildBlackheads(const WaxPatchOptions& options = {}, int count = 14,
                                            int seed = 3);
/// Reddened skin over the patch, fading out at its edge (vertex alpha).
std::shared_ptr<snip::Mesh> BuildRedSkinPatch(const WaxPatchOptions& options = {},
                                              const snip::Color& color = snip::Color(0.86f, 0.28f, 0.24f,
                                                                                     0.85f));

/// One hair to pluck: a thin stalk growing from its root at the origin along +z, with a pale bulb.
std::shared_ptr<snip::Mesh> BuildPluckHair(float length = 0.014f,
                                           const snip::Color& color = snip::Color(0.12f, 0.08f, 0.06f, 1.0f));
/// The pore left on the skin where a plucked hair grew (a dark dot facing +z).
std::shared_ptr<snip::Mesh> BuildHairPore(float radius = 0.0012f);
/// Stray eyebrow hairs along an arc about the origin (x across, facing +z), `count` stalks.
std::shared_ptr<snip::Mesh> BuildEyebrowHairs(int count = 9, int seed = 5,
                                              const snip::Color& color = snip::Color(0.18f, 0.12f, 0.08f,
                                                                                     1.0f));

/// A pimple: a bump on a reddish halo, its axis +z, the tip `radius` × 0.6 above the skin.
/// Blend shapes (0..100): 0 "Swell" (grows), 1 "Squeeze" (pinched, tip pushed out), 2 "Red" (the
/// halo spreads).
std::shared_ptr<snip::Mesh> BuildPimple(float radius = 0.004f, const snip::Color& skin = SkinTone(1));
/// The pus of a pimple of the same radius, placed at the pimple's tip (its origin). Blend shapes
/// 0 "Swell" and 1 "Squeeze" grow it and keep it on the tip as the pimple's same shapes move it.
std::shared_ptr<snip::Mesh> BuildPimplePus(float radius = 0.004f);

/// A clay mask over the face of a head built from `head` (eyes and mouth left free).
std::shared_ptr<snip::Mesh> BuildFaceMask(const HeadShape& head = HeadShape::Adult(),
                                          const snip::Color& color = snip::Color(0.62f, 0.78f, 0.52f, 1.0f));

/// A lump of shampoo foam (a bumpy, flattened ball resting on its base at the origin); `variant`
/// 0..3 gives different lumps.
std::shared_ptr<snip::Mesh> BuildFoamBlob(float radius = 0.012f, int variant = 0);
/// A soap bubble (see-through by vertex alpha).
std::shared_ptr<snip::Mesh> BuildBubble(float radius = 0.006f);
/// A falling water drop, pointed end up.
std::shared_ptr<snip::Mesh> BuildWaterDroplet(float radius = 0.003f);

}  // namespace snipwell::content
