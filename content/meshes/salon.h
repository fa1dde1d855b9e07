#pragma once
// The salon and the training centre: floor, walls, mirror, chairs, desk, sofa, plants, shelves,
// door, window, lamp, trolley, the training stations and the trainee figures. Everything is
// built from primitives with baked vertex colours (draw with a white material, or tint it).
//
// Furniture space: origin on the floor under the middle of the piece, its front (where a person
// sits or stands to use it) facing +z. Metres. A chair's seat top is at 0.46 m, which is where a
// Seated body (body.h) placed at the chair's origin sits. Pieces with `level` come in three looks
// (0 plain .. 2 smart) for the decoration upgrades; other levels are clamped.

#include <memory>

#include "content/meshes/mesh_builder.h"

namespace snipwell::content {

enum class FloorStyle { Checker, WoodPlanks };

/// A floor in the x-z plane facing up, centred on the origin, tiles or planks as separate quads
/// (`tileSize` is a tile's side, or a plank's width). The two colours are the checker's tiles or
/// the lightest and darkest wood; a colour with alpha 0 means the style's own.
std::shared_ptr<snip::Mesh> BuildFloor(float width, float depth, FloorStyle style = FloorStyle::Checker,
                                       float tileSize = 0.5f, const snip::Color& first = snip::Color::Clear(),
                                       const snip::Color& second = snip::Color::Clear());
/// A wall in the x-y plane facing +z, bottom edge on the floor, with a skirting board along it.
std::shared_ptr<snip::Mesh> BuildWall(float width, float height,
                                      const snip::Color& wall = snip::Color(0.84f, 0.78f, 0.7f, 1.0f),
                                      const snip::Color& skirting = snip::Color(0.35f, 0.25f, 0.2f, 1.0f),
                                      float skirtingHeight = 0.12f);

/// A wall mirror facing +z: the frame, and the glass as a mesh of its own (for a reflective
/// material). The origin is the middle of the glass.
struct MirrorModel {
    std::shared_ptr<snip::Mesh> frame;
    std::shared_ptr<snip::Mesh> glass;
};
/// `level` 0 the old plain mirror, 1 and 2 the new one with a lit frame.
MirrorModel BuildMirror(float width = 0.8f, float height = 1.0f, int level = 0);

enum class ChairStyle { Old, New, Deluxe };
/// The barber chair, facing +z: the old brown one, the new black and chrome one, and the deluxe
/// one in cream leather with gold metal, a headrest and a thicker footrest.
std::shared_ptr<snip::Mesh> BuildBarberChair(ChairStyle style = ChairStyle::Old);
std::shared_ptr<snip::Mesh> BuildReceptionDesk(int level = 0);
/// The waiting sofa (three seats wide): level 1 adds two throw cushions, level 2 is buttoned
/// leather with three cushions. The desk gains a plant on its counter at level 1 and flowers and a
/// lit sign at level 2.
std::shared_ptr<snip::Mesh> BuildSofa(int level = 0);
std::shared_ptr<snip::Mesh> BuildPottedPlant(int level = 0, int seed = 1);
/// A wall shelf (its back at z = 0) with `bottles` bottles and jars on two boards.
std::shared_ptr<snip::Mesh> BuildShelf(int bottles = 8, int seed = 2);
/// A door in its frame, in the x-y plane facing +z.
std::shared_ptr<snip::Mesh> BuildDoor();
/// A window with frame, cross bars and sill, in the x-y plane facing +z, its middle at the origin.
std::shared_ptr<snip::Mesh> BuildWindow(float width = 1.2f, float height = 1.0f);
/// A framed picture for a wall, in the x-y plane facing +z, its middle at the origin: a simple
/// landscape (sky, hills, sun) whose colours vary by seed.
std::shared_ptr<snip::Mesh> BuildWallPicture(float width = 0.6f, float height = 0.45f, int seed = 1);
/// A round wall clock facing +z, its middle at the origin, hands at ten past ten.
std::shared_ptr<snip::Mesh> BuildWallClock(float radius = 0.18f);
/// A hanging lamp; the origin is the ceiling point it hangs from.
std::shared_ptr<snip::Mesh> BuildCeilingLamp(int level = 0);
/// A barber's trolley with drawers and tools on top.
std::shared_ptr<snip::Mesh> BuildTrolley();

/// The stand that holds a trainee station's trimmer.
std::shared_ptr<snip::Mesh> BuildTrimmerStand();
/// A training-centre station: chair, mirror on its frame and trimmer stand on one base.
std::shared_ptr<snip::Mesh> BuildTrainingStation(int level = 0);
/// A trainee client (seated, for the station chair) with head and hair; looks vary by seed.
std::shared_ptr<snip::Mesh> BuildTraineeFigure(int seed = 1);
/// A trainee barber (standing, in a tunic) with head and hair; looks vary by seed.
std::shared_ptr<snip::Mesh> BuildTraineeBarber(int seed = 1);

}  // namespace snipwell::content
