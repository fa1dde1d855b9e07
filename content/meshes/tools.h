#pragma once
// The tools the player holds, drawn by the tool camera.
//
// Tool space: the working point (the tip) is the origin and the tool works along +z, the way the
// tool's forward axis points at the client; the body reaches back toward the camera (-z) and down
// (-y), so the camera sees it from behind and above as a hand would hold it. Metres.
//
// Each tool comes with its working volume: `detect`, a box mesh in the same tool space, whose
// renderer's world bounds are the volume the grooming tasks test vertices against, and the start
// of the ray that seats the tip on the client (`rayStart`, 5 cm behind the tip along the working
// direction).

#include <memory>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace snipwell::content {

struct ToolModel {
    std::shared_ptr<snip::Mesh> mesh;
    std::shared_ptr<snip::Mesh> detect;
    snip::Vector3 tip{0, 0, 0};
    snip::Vector3 tipDirection{0, 0, 1};
    snip::Vector3 rayStart{0, 0, -0.05f};
};

/// `variant` picks one of four colour schemes (the shop's visual variants); others wrap round.
ToolModel BuildTrimmer(int variant = 0);
/// Scissors in the screen plane, blades up, the tip between the blades. Blend shape 0 "Close"
/// (0 open .. 100 closed, frames at 50 and 100 so the blades turn on an arc).
ToolModel BuildScissors(int variant = 0);
/// A hair-colour spray can; the tip is the nozzle, its volume the patch of hair it colours.
ToolModel BuildHairSprayCan(const snip::Color& canColor = snip::Color(0.85f, 0.2f, 0.45f, 1.0f));
ToolModel BuildShampooBottle(const snip::Color& bottleColor = snip::Color(0.3f, 0.65f, 0.9f, 1.0f));
/// The water sprayer of the rinse (a hand shower); the tip is the middle of its spray face.
ToolModel BuildShowerHead(int variant = 0);
ToolModel BuildRazor(int variant = 0);
ToolModel BuildWaxSpatula(int variant = 0);
/// Tweezers, tips apart. Blend shape 0 "Close" (0 open .. 100 closed, the tips meet).
ToolModel BuildTweezers(int variant = 0);
/// A comedone extractor: a rod with a small loop whose middle is the tip.
ToolModel BuildPimpleTool(int variant = 0);

}  // namespace snipwell::content
