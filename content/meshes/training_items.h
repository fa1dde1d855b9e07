#pragma once
// The training centre's station models, one per service kind, and the closed box an empty slot
// shows. Furniture space as in salon.h: origin on the floor under the piece, its front (where the
// client sits or lies down) facing +z, metres, baked vertex colours.
//
// Where people go (the scene places its points there):
//   0 haircut chair   seat top 0.46 at the origin, facing the mirror at -z; barber behind at +z
//   1 shampoo basin   seat top 0.46 at the origin, the basin behind the head; barber at (0, 0, -0.95)
//   2 massage table   top at 0.78, 1.9 m long along z, centred on the origin; barber beside it at -x
//   3 pedicure chair  on a 0.25 platform (seat top 0.71 at (0, 0.25, 0)), foot bath in front; the
//                     barber sits on the stool at (0, 0, 0.95), seat 0.26
//   4 spa lounger     seat top 0.46 at the origin; the steamer's arm turns about (0.5, 1.6, -0.3)
//   5 make-up chair   seat top 0.51 at the origin, facing the lit vanity at -z
//   6 tanning booth   a closed cylinder with its door on the +z side, hinged at x = -0.55

#include <memory>

#include "content/meshes/mesh_builder.h"

namespace snipwell::content {

/// The number of station kinds the training centre's models cover.
inline constexpr int kStationModels = 7;

/// A station's model: the fixed part, and the part that moves (the spa steamer's arm, turning
/// about its own origin; the tanning booth's door, hinged at its origin), if the kind has one.
struct StationModel {
    std::shared_ptr<snip::Mesh> body;
    std::shared_ptr<snip::Mesh> moving;
    /// Where the moving part's origin sits in the model.
    snip::Vector3 movingAt{0, 0, 0};
    /// Where the kind's effect plays (spa smoke under the hood, tanning steam inside the booth),
    /// in the moving part's space when there is one.
    snip::Vector3 effectAt{0, 0, 0};
};

/// The model of station kind `kind` (0..6, clamped).
StationModel BuildStationModel(int kind);

/// A taped-up cardboard box, about 1 m on each side, for an empty slot.
std::shared_ptr<snip::Mesh> BuildClosedBox();

/// The raised platform a station stands on in the training salon (1.8 x 2.1 m, 4 cm high).
std::shared_ptr<snip::Mesh> BuildStationRug(int seed);

}  // namespace snipwell::content
