/*
 * Builds the fittings of a salon and a training centre, plus complete seated and standing figures,
 * each as procedural geometry. Nearly every builder follows one path: settle the sizes or the
 * level, append coloured primitives to a local MeshBuilder through Place matrices, then turn the
 * builder into a named mesh. Larger pieces reuse smaller ones by appending their finished meshes,
 * as the training station does with a chair, a mirror and a trimmer stand. Variation comes from
 * Hash01 over a seed or an index, so equal arguments give equal geometry. The builders share only
 * constant colours, so they can be called in any order.
 */
#include "content/meshes/salon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/meshes/body.h"
#include "content/meshes/hair.h"
#include "content/meshes/head.h"
#include "content/meshes/primitives.h"
#include "content/meshes/tools.h"

namespace snipwell::content {

using snip::Color;
using snip::Vector2;
using snip::Vector3;
using snip::math::kPi;

namespace {

// These four are shared between builders: kWood, for instance, colours the old mirror, the chair
// armrests, the shelf boards and some picture frames. The gold of the level 2 mirror, desk strip
// and lamp is a separate literal, so a change to kGold reaches only the deluxe chair and the sofa
// feet.
const Color kChrome(0.78f, 0.8f, 0.84f, 1.0f);
const Color kDarkMetal(0.25f, 0.25f, 0.28f, 1.0f);
const Color kWood(0.55f, 0.36f, 0.22f, 1.0f);
const Color kGold(0.85f, 0.68f, 0.32f, 1.0f);

// Out-of-range levels are pulled in without a warning line: -3 becomes 0 and 7 becomes 2. The
// builders rely on this when they test for one or two levels and let the final branch stand for
// the remaining one.
int Level(int level) {
    return std::clamp(level, 0, 2);
}

// An upward-facing quad of the floor, with its own colour.
void AddFloorQuad(MeshBuilder& b, float x0, float z0, float x1, float z1, const Color& c) {
    // AddQuadFacing decides the winding from this normal, so the corners only have to run in order
    // around the quad. Each quad gets four vertices of its own, which keeps the colour edge
    // between neighbours sharp instead of blended.
    const Vector3 up(0, 1, 0);
    // The first index is enough to address the quad because the next three vertices are appended
    // directly after it.
    const int i = b.AddVertex({x0, 0, z0}, up, c, {0, 0});
    b.AddVertex({x1, 0, z0}, up, c, {1, 0});
    b.AddVertex({x1, 0, z1}, up, c, {1, 1});
    b.AddVertex({x0, 0, z1}, up, c, {0, 1});
    b.AddQuadFacing(i, i + 1, i + 2, i + 3);
}

}  // namespace

std::shared_ptr<snip::Mesh> BuildFloor(float width, float depth, FloorStyle style, float tileSize,
                                       const Color& first, const Color& second) {
    // A width or depth at or below zero becomes 8 metres with a warning line, so the divisions and
    // loops below work with positive sizes.
    const float w = CheckedSize(width, 8.0f, "floor width"), d = CheckedSize(depth, 8.0f, "floor depth");
    const float tile = CheckedSize(tileSize, 0.5f, "floor tile size");
    MeshBuilder b;
    if (style == FloorStyle::Checker) {
        // Alpha 0 means that the caller gave no colour and the default is used. A colour passed
        // with zero alpha is therefore replaced, not drawn transparent.
        const Color a = first.a > 0.0f ? first : Color(0.92f, 0.9f, 0.86f, 1.0f);
        const Color c = second.a > 0.0f ? second : Color(0.22f, 0.22f, 0.25f, 1.0f);
        // The count is rounded up and the tiles are then shrunk to fill the floor exactly. A width
        // of 8.2 with 0.5 tiles gives 17 columns of about 0.482 each. The two axes round
        // separately, so tiles can be slightly oblong. Past 400 pieces the count stops growing and
        // the tiles get larger instead.
        const int nx = CheckedPieces(w, tile, 1, 400, "floor tiles");
        const int nz = CheckedPieces(d, tile, 1, 400, "floor tiles");
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k) {
                // Both edges come from the same expression with i and i + 1, so one tile's right
                // edge is the next tile's left edge and no gap opens through accumulated rounding.
                const float x0 = -0.5f * w + w * static_cast<float>(i) / nx,
                            x1 = -0.5f * w + w * static_cast<float>(i + 1) / nx;
                const float z0 = -0.5f * d + d * static_cast<float>(k) / nz,
                            z1 = -0.5f * d + d * static_cast<float>(k + 1) / nz;
                // The parity of i + k flips with each step along either axis, so tiles that share
                // an edge get different colours. The corner tile at -x, -z takes the first colour.
                AddFloorQuad(b, x0, z0, x1, z1, ((i + k) & 1) ? c : a);
            }
    } else {
        const Color light = first.a > 0.0f ? first : Color(0.78f, 0.58f, 0.38f, 1.0f);
        const Color dark = second.a > 0.0f ? second : Color(0.55f, 0.37f, 0.22f, 1.0f);
        // Planks run along x in rows along z, each row's joints shifted.
        const float plankLength = std::max(tile * 8.0f, 0.4f);
        // For planks the tile size is the width of a row, and the plank length follows from it:
        // 0.5 gives planks 4 metres long. As with the tiles, the rows are narrowed to fill the
        // depth exactly.
        const int rows = CheckedPieces(d, tile, 1, 400, "floor planks");
        for (int r = 0; r < rows; ++r) {
            const float z0 = -0.5f * d + d * static_cast<float>(r) / rows,
                        z1 = -0.5f * d + d * static_cast<float>(r + 1) / rows;
            // The row starts less than one plank length outside the left edge, because Hash01
            // stays below 1, so the first plank still reaches onto the floor. With w = 8, planks
            // of 4 and a hash of 0.25, x starts at -5 and the visible pieces are -4 to -1, -1 to 3
            // and 3 to 4.
            float x = -0.5f * w - plankLength * Hash01(r, 0, 29);
            for (int k = 0; x < 0.5f * w; ++k) {
                // Only the drawn piece is cut to the floor. x itself advances by whole planks,
                // which keeps the joints evenly spaced after a cut first plank.
                const float x0 = std::max(x, -0.5f * w), x1 = std::min(x + plankLength, 0.5f * w);
                // The shade uses another hash seed than the joint offset, so a plank's tone does
                // not follow from where its row starts.
                AddFloorQuad(b, x0, z0, x1, z1, Color::Lerp(dark, light, Hash01(r, k, 31)));
                x += plankLength;
            }
        }
    }
    return b.Build(style == FloorStyle::Checker ? "CheckerFloor" : "WoodFloor");
}

std::shared_ptr<snip::Mesh> BuildWall(float width, float height, const Color& wall, const Color& skirting,
                                      float skirtingHeight) {
    const float w = CheckedSize(width, 6.0f, "wall width"), h = CheckedSize(height, 3.0f, "wall height");
    // Zero or a negative height leaves the skirting out, and a tall one stops at half the wall.
    const float sh = std::clamp(skirtingHeight, 0.0f, h * 0.5f);
    MeshBuilder b;
    // The box is 0.08 deep and centred at z = -0.04, so the room side of the wall is the plane z =
    // 0 and its foot is y = 0. The skirting and the top strip start on that plane and stand out by
    // 0.02 and 0.025.
    AddBox(b, {w, h, 0.08f}, wall, Place({0, 0.5f * h, -0.04f}));
    if (sh > 0.0f) AddBox(b, {w, sh, 0.02f}, skirting, Place({0, 0.5f * sh, 0.01f}));
    AddBox(b, {w, 0.04f, 0.025f}, Shade(wall, 1.08f), Place({0, h - 0.02f, 0.0125f}));
    return b.Build("Wall");
}

// Width and height measure the glass, and the frame goes around it: a 0.8 wide mirror is 0.92 wide
// overall. The origin is the middle of the glass, so the caller must lift the mirror to its
// hanging height. The glass is a mesh of its own, and both meshes need the same transform to stay
// aligned.
MirrorModel BuildMirror(float width, float height, int level) {
    const float w = CheckedSize(width, 0.8f, "mirror width"), h = CheckedSize(height, 1.0f, "mirror height");
    const int lv = Level(level);
    const Color frame =
        lv == 0 ? kWood : (lv == 1 ? Color(0.12f, 0.12f, 0.14f, 1.0f) : Color(0.8f, 0.64f, 0.3f, 1.0f));
    const float f = 0.06f;
    MeshBuilder b;
    if (lv == 0) {
        // The horizontal bars include the corners and the vertical ones are only as tall as the
        // glass, so the four meet without overlapping.
        AddBox(b, {w + 2 * f, f, 0.03f}, frame, Place({0, 0.5f * (h + f), 0}));
        AddBox(b, {w + 2 * f, f, 0.03f}, frame, Place({0, -0.5f * (h + f), 0}));
        AddBox(b, {f, h, 0.03f}, frame, Place({0.5f * (w + f), 0, 0}));
        AddBox(b, {f, h, 0.03f}, frame, Place({-0.5f * (w + f), 0, 0}));
    } else {
        AddRoundedBox(b, {w + 2 * f, f, 0.04f}, 0.015f, 2, frame, Place({0, 0.5f * (h + f), 0}));
        AddRoundedBox(b, {w + 2 * f, f, 0.04f}, 0.015f, 2, frame, Place({0, -0.5f * (h + f), 0}));
        AddRoundedBox(b, {f, h, 0.04f}, 0.015f, 2, frame, Place({0.5f * (w + f), 0, 0}));
        AddRoundedBox(b, {f, h, 0.04f}, 0.015f, 2, frame, Place({-0.5f * (w + f), 0, 0}));
        // Make-up bulbs down both sides.
        const int bulbs = lv == 1 ? 4 : 6;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < bulbs; ++i) {
                // Bulbs run evenly from -0.4h to 0.4h. Four bulbs on a 1 metre mirror sit at -0.4,
                // -0.133, 0.133 and 0.4. The division needs at least two bulbs per side.
                const float y = -0.4f * h + 0.8f * h * static_cast<float>(i) / static_cast<float>(bulbs - 1);
                AddSphere(b, 0.022f, 10, 8, Color(1.0f, 0.96f, 0.8f, 1.0f),
                          Place({(side == 0 ? -1.0f : 1.0f) * 0.5f * (w + f), y, 0.03f}));
            }
    }
    // The backing board ends at z = -0.007 and the glass lies at 0.004, still behind the front of
    // the frame. The gap keeps the two surfaces from flickering through each other.
    AddBox(b, {w, h, 0.01f}, Shade(frame, 0.6f), Place({0, 0, -0.012f}));
    MeshBuilder glass;
    AddQuad(glass, w, h, Color(0.74f, 0.82f, 0.86f, 1.0f), Place({0, 0, 0.004f}));
    return {b.Build(lv == 0 ? "OldMirror" : "NewMirror"), glass.Build("MirrorGlass")};
}

std::shared_ptr<snip::Mesh> BuildBarberChair(ChairStyle style) {
    MeshBuilder b;
    const bool deluxe = style == ChairStyle::Deluxe;
    // Deluxe counts as modern too and receives all the modern parts before its extras. The colour
    // and name choices must therefore test deluxe first, or a deluxe chair would come out black
    // and chrome.
    const bool modern = style == ChairStyle::New || deluxe;
    const Color leather = deluxe   ? Color(0.93f, 0.86f, 0.74f, 1.0f)
                          : modern ? Color(0.12f, 0.12f, 0.13f, 1.0f)
                                   : Color(0.5f, 0.27f, 0.16f, 1.0f);
    const Color metal = deluxe ? kGold : modern ? kChrome : kDarkMetal;
    // Base and column.
    if (modern) {
        // The profile starts and ends at radius 0, which closes the foot above and below without
        // separate caps. The column starts at 0.06, just inside the 0.07 high foot, and the collar
        // ends at 0.36, the underside of the seat.
        const Vector2 base[] = {{0.0f, 0.0f},   {0.3f, 0.0f},   {0.3f, 0.02f},
                                {0.26f, 0.05f}, {0.06f, 0.07f}, {0.0f, 0.07f}};
        AddLathe(b, base, 32, metal);
        AddCylinder(b, 0.055f, 0.055f, 0.28f, 20, metal, Place({0, 0.2f, 0}));
        AddCylinder(b, 0.075f, 0.075f, 0.04f, 20, Shade(metal, 0.8f), Place({0, 0.34f, 0}));
    } else {
        AddCylinder(b, 0.26f, 0.26f, 0.03f, 24, metal, Place({0, 0.015f, 0}));
        AddCylinder(b, 0.045f, 0.045f, 0.32f, 16, metal, Place({0, 0.19f, 0}));
    }
    // Seat (its top at 0.46), backrest, armrests, footrest.
    AddRoundedBox(b, {0.52f, 0.1f, 0.52f}, 0.035f, 2, leather, Place({0, 0.41f, 0.02f}));
    // A negative turn about x takes the top toward -z, away from the sitter. The headrest above
    // leans a little further, at 12 degrees.
    AddRoundedBox(b, {0.5f, 0.62f, 0.09f}, 0.035f, 2, leather, Place({0, 0.8f, -0.2f}, {-8, 0, 0}));
    if (modern)
        AddRoundedBox(b, {0.28f, 0.16f, 0.08f}, 0.035f, 2, leather, Place({0, 1.23f, -0.25f}, {-12, 0, 0}));
    for (int side = 0; side < 2; ++side) {
        // Side 0 is -x and side 1 is +x. The posts end at 0.66, slightly inside the armrest, whose
        // underside is at 0.655.
        const float x = (side == 0 ? -1.0f : 1.0f) * 0.29f;
        AddRoundedBox(b, {0.08f, 0.05f, 0.44f}, 0.02f, 2, modern ? leather : kWood, Place({x, 0.68f, 0.06f}));
        AddBox(b, {0.03f, 0.2f, 0.03f}, metal, Place({x, 0.56f, 0.2f}));
        AddBox(b, {0.03f, 0.2f, 0.03f}, metal, Place({x, 0.56f, -0.1f}));
    }
    AddBox(b, {0.36f, 0.03f, 0.16f}, metal, Place({0, 0.12f, 0.58f}));
    AddBox(b, {0.04f, 0.3f, 0.04f}, metal, Place({0, 0.25f, 0.36f}, {-40, 0, 0}));
    if (deluxe) {
        // Piping along the seat and the backrest, a wide footrest and a padded headrest band.
        AddRoundedBox(b, {0.54f, 0.03f, 0.54f}, 0.012f, 2, Color(0.55f, 0.12f, 0.16f, 1.0f), Place({0, 0.355f, 0.02f}));
        // This band caps the tilted backrest and has to follow it. Half the backrest's 0.62 height
        // turned by 8 degrees puts its top at about y = 1.107, z = -0.243, which is where the band
        // is centred, with the same tilt.
        AddRoundedBox(b, {0.52f, 0.05f, 0.1f}, 0.02f, 2, Color(0.55f, 0.12f, 0.16f, 1.0f),
                      Place({0, 1.12f, -0.245f}, {-8, 0, 0}));
        // Added over the plain footrest, which is built for every style, not in place of it.
        AddRoundedBox(b, {0.46f, 0.05f, 0.2f}, 0.015f, 2, metal, Place({0, 0.14f, 0.62f}));
        for (int side = 0; side < 2; ++side)
            AddSphere(b, 0.035f, 10, 8, metal, Place({(side == 0 ? -1.0f : 1.0f) * 0.29f, 0.7f, 0.3f}));
    }
    return b.Build(deluxe ? "DeluxeChair" : modern ? "NewChair" : "OldChair");
}

std::shared_ptr<snip::Mesh> BuildReceptionDesk(int level) {
    const int lv = Level(level);
    const Color body = lv == 0
                           ? Color(0.85f, 0.83f, 0.8f, 1.0f)
                           : (lv == 1 ? Color(0.2f, 0.32f, 0.45f, 1.0f) : Color(0.15f, 0.15f, 0.16f, 1.0f));
    const Color top = lv == 2 ? Color(0.93f, 0.93f, 0.95f, 1.0f) : kWood;
    MeshBuilder b;
    // The body reaches y = 1.0 and the top slab 1.05. The bell, the pot and the vase are placed by
    // hand to stand at 1.05, so a change to the counter height means moving each of them.
    AddBox(b, {1.6f, 1.0f, 0.6f}, body, Place({0, 0.5f, 0}));
    AddBox(b, {1.7f, 0.05f, 0.7f}, top, Place({0, 1.025f, 0}));
    AddBox(b, {1.5f, 0.08f, 0.01f}, lv == 2 ? Color(0.8f, 0.64f, 0.3f, 1.0f) : Shade(body, 0.8f),
           Place({0, 0.75f, 0.305f}));
    // Behind the counter (the receptionist's side, -z): a monitor and a bell on the counter.
    AddBox(b, {0.45f, 0.28f, 0.03f}, Color(0.08f, 0.08f, 0.1f, 1.0f),
           Place({-0.4f, 1.3f, -0.1f}, {0, 180, 0}));
    AddBox(b, {0.05f, 0.12f, 0.05f}, kDarkMetal, Place({-0.4f, 1.1f, -0.1f}));
    const Vector2 bell[] = {{0.0f, 0.0f}, {0.05f, 0.0f}, {0.045f, 0.03f}, {0.02f, 0.055f}, {0.0f, 0.06f}};
    AddLathe(b, bell, 16, Color(0.85f, 0.7f, 0.3f, 1.0f), Place({0.5f, 1.05f, 0.15f}));
    if (lv >= 1) {
        // A small plant in a pot on the counter's corner.
        AddCylinder(b, 0.07f, 0.055f, 0.12f, 14, lv == 2 ? Color(0.95f, 0.95f, 0.93f, 1.0f) : Color(0.72f, 0.38f, 0.24f, 1.0f),
                    Place({0.7f, 1.11f, 0.1f}));
        // The right-hand matrix acts first: it squashes a unit sphere into a leaf, so its scale
        // values are half-lengths in metres, and lifts it by 0.06. The left one then tilts it by
        // 30 degrees, turns it in steps of 72 and carries it to the pot.
        for (int i = 0; i < 5; ++i)
            AddSphere(b, 1.0f, 8, 6, Color(0.2f, 0.55f + 0.05f * static_cast<float>(i % 2), 0.22f, 1.0f),
                      Place({0.7f, 1.2f, 0.1f}, {30, 72.0f * static_cast<float>(i), 0}) *
                          Place({0, 0.06f, 0}, {0, 0, 0}, {0.025f, 0.08f, 0.012f}));
    }
    if (lv == 2) {
        // Flowers in a tall vase and a lit sign along the front.
        AddCylinder(b, 0.05f, 0.04f, 0.26f, 14, Color(0.25f, 0.45f, 0.75f, 1.0f), Place({-0.7f, 1.18f, 0.12f}));
        const Color petals[] = {{0.95f, 0.35f, 0.5f, 1.0f}, {1.0f, 0.8f, 0.3f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}};
        // A step of 1.05 radians is about 60 degrees, so six flowers close one ring of 0.05
        // radius. Heights alternate between 1.38 and 1.41.
        for (int i = 0; i < 6; ++i)
            AddSphere(b, 0.04f, 10, 8, petals[i % 3],
                      Place({-0.7f + 0.05f * std::cos(1.05f * static_cast<float>(i)), 1.38f + 0.03f * static_cast<float>(i % 2),
                             0.12f + 0.05f * std::sin(1.05f * static_cast<float>(i))}));
        AddRoundedBox(b, {1.1f, 0.18f, 0.02f}, 0.02f, 2, Color(1.0f, 0.93f, 0.7f, 1.0f), Place({0, 0.52f, 0.31f}));
    }
    return b.Build("ReceptionDesk");
}

std::shared_ptr<snip::Mesh> BuildSofa(int level) {
    const int lv = Level(level);
    const Color fabric = lv == 0
                             ? Color(0.55f, 0.55f, 0.58f, 1.0f)
                             : (lv == 1 ? Color(0.25f, 0.4f, 0.65f, 1.0f) : Color(0.45f, 0.25f, 0.14f, 1.0f));
    MeshBuilder b;
    AddRoundedBox(b, {1.8f, 0.25f, 0.8f}, 0.04f, 2, Shade(fabric, 0.85f), Place({0, 0.24f, 0}));
    for (int i = 0; i < 3; ++i) {
        // The seats are centred at -0.58, 0 and 0.58. With cushions 0.56 wide this leaves gaps of
        // 0.02, and the backs use the same x to line up.
        const float x = -0.58f + 0.58f * static_cast<float>(i);
        AddRoundedBox(b, {0.56f, 0.14f, 0.62f}, 0.05f, 3, fabric, Place({x, 0.43f, 0.06f}));
        AddRoundedBox(b, {0.56f, 0.45f, 0.16f}, 0.06f, 3, fabric, Place({x, 0.68f, -0.3f}, {-8, 0, 0}));
        if (lv == 2) AddSphere(b, 0.012f, 6, 4, Shade(fabric, 0.6f), Place({x, 0.72f, -0.22f}));
    }
    for (int side = 0; side < 2; ++side) {
        const float x = (side == 0 ? -1.0f : 1.0f) * 0.92f;
        AddRoundedBox(b, {0.16f, 0.55f, 0.8f}, 0.06f, 3, Shade(fabric, 0.92f), Place({x, 0.36f, 0}));
        // The feet stand on y = 0 and reach 0.1, which is 0.015 into the armrest, so no gap shows
        // under it.
        for (float z : {-0.32f, 0.32f})
            AddCylinder(b, 0.025f, 0.02f, 0.1f, 10, lv == 0 ? kDarkMetal : lv == 1 ? kWood : kGold,
                        Place({x * 0.95f, 0.05f, z}));
    }
    // Throw cushions leaning on the backrest: two at level 1, three at level 2.
    const Color cushions[] = {{0.96f, 0.76f, 0.3f, 1.0f}, {0.92f, 0.92f, 0.88f, 1.0f}, {0.8f, 0.3f, 0.35f, 1.0f}};
    const int count = lv == 0 ? 0 : lv == 1 ? 2 : 3;
    for (int i = 0; i < count; ++i) {
        const float x = count == 2 ? (i == 0 ? -0.62f : 0.62f) : -0.6f + 0.6f * static_cast<float>(i);
        // The level shifts the choice of colour: level 1 uses the second and third entries, level
        // 2 starts with the third and wraps round to the first two. The alternating turn of 8
        // degrees keeps the row from looking stamped.
        AddRoundedBox(b, {0.34f, 0.32f, 0.1f}, 0.05f, 3, cushions[(i + lv) % 3],
                      Place({x, 0.66f, -0.16f}, {-14, (i % 2 == 0 ? 8.0f : -8.0f), 0}));
    }
    return b.Build("Sofa");
}

std::shared_ptr<snip::Mesh> BuildPottedPlant(int level, int seed) {
    const int lv = Level(level);
    // Size drives only the leaves and grows from 0.6 to 0.95 to 1.3 over the levels. The pot has
    // its own growth below.
    const float size = 0.6f + 0.35f * static_cast<float>(lv);
    const Color pot = lv == 2 ? Color(0.92f, 0.92f, 0.9f, 1.0f) : Color(0.72f, 0.38f, 0.24f, 1.0f);
    MeshBuilder b;
    const float r = 0.12f + 0.04f * static_cast<float>(lv), h = 0.25f + 0.06f * static_cast<float>(lv);
    const Vector2 profile[] = {{0.0f, 0.0f},   {r * 0.7f, 0.0f},       {r, h},
                               {r * 1.08f, h}, {r * 1.08f, h + 0.03f}, {r * 0.95f, h + 0.03f}};
    AddLathe(b, profile, 20, pot);
    // The soil lies 0.015 below the top of the rim and has the rim's inner radius, so it fills the
    // opening that the profile leaves.
    AddDisc(b, r * 0.95f, 20, Color(0.25f, 0.17f, 0.1f, 1.0f), Place({0, h + 0.015f, 0}));
    // Leaves: long flattened ellipsoids fanning out and up from the soil.
    const int leaves = 7 + 4 * lv;
    for (int i = 0; i < leaves; ++i) {
        // Leaves are spread evenly and then shifted by up to 0.3 of a turn, or 108 degrees. With 7
        // leaves about 51 degrees apart, neighbours can swap places or bunch up. The second hash
        // argument differs for each property, so yaw, lean, length and colour vary independently.
        const float yaw = 360.0f * (static_cast<float>(i) / leaves + 0.3f * Hash01(i, 1, seed));
        const float lean = 20.0f + 40.0f * Hash01(i, 2, seed);
        const float len = size * (0.35f + 0.25f * Hash01(i, 3, seed));
        const Color leaf = Color::Lerp(Color(0.15f, 0.45f, 0.18f, 1.0f), Color(0.3f, 0.65f, 0.25f, 1.0f),
                                       Hash01(i, 4, seed));
        // The leaf's base stays at the soil; it leans out by `lean` from upright.
        const snip::Matrix4x4 m = Place({0, h + 0.02f, 0}, {lean, yaw, 0}) *
                                  Place({0, 0.5f * len, 0}, {0, 0, 0}, {0.045f * size, 0.5f * len, 0.012f});
        // The sphere has radius 1, so the scale in m holds the leaf's half-axes. The lift of half
        // the length equals the vertical half-axis: a leaf 0.4 long spans 0 to 0.4 above its pivot
        // before leaning, so the lean turns it about its foot.
        AddSphere(b, 1.0f, 10, 6, leaf, m);
    }
    return b.Build("Plant");
}

// Here width and height are the outer size, frame included, unlike the mirror and the window. The
// back lies at z = 0, against the wall.
std::shared_ptr<snip::Mesh> BuildWallPicture(float width, float height, int seed) {
    const float w = CheckedSize(width, 0.6f, "picture width"), h = CheckedSize(height, 0.45f, "picture height");
    MeshBuilder b;
    const float border = 0.035f, depth = 0.025f;
    const Color frame = Hash01(seed, 1, 7) < 0.5f ? kWood : Rgb255(40, 40, 45);
    // The frame: four bars round the canvas.
    AddBox(b, {w, border, depth}, frame, Place({0, 0.5f * (h - border), 0.5f * depth}));
    AddBox(b, {w, border, depth}, frame, Place({0, -0.5f * (h - border), 0.5f * depth}));
    AddBox(b, {border, h - 2 * border, depth}, frame, Place({0.5f * (w - border), 0, 0.5f * depth}));
    AddBox(b, {border, h - 2 * border, depth}, frame, Place({-0.5f * (w - border), 0, 0.5f * depth}));
    const float iw = w - 2 * border, ih = h - 2 * border;
    const Color skies[] = {Rgb255(150, 200, 230), Rgb255(250, 200, 150), Rgb255(190, 170, 220)};
    const Color hills[] = {Rgb255(90, 160, 90), Rgb255(200, 120, 80), Rgb255(70, 120, 150)};
    // One index picks both the sky and the hills, so the two always come from a matching pair. The
    // hash is below 1, which gives 0 to 2, and the remainder keeps the index within the arrays.
    const int k = static_cast<int>(Hash01(seed, 2, 7) * 3.0f) % 3;
    // Depth order is set by small steps in z: sky 0.004, sun 0.006, the second hill 0.008, the
    // first hill 0.010, all behind the frame's front at 0.025. The sun can therefore be appended
    // last and still lie behind the hills.
    AddQuad(b, iw, ih, skies[k], Place({0, 0, 0.004f}));
    // Two hills: strips from the canvas's bottom edge up to a rounded crest.
    for (int i = 0; i < 2; ++i) {
        const float cx = (i == 0 ? -0.2f : 0.25f) * iw, r = (i == 0 ? 0.5f : 0.42f) * iw;
        const float top = (i == 0 ? 0.55f : 0.42f) * ih;
        const Color c = i == 0 ? hills[k] : Color::Lerp(hills[k], Color::White(), 0.25f);
        const float z = 0.008f + 0.002f * static_cast<float>(1 - i);
        constexpr int kSteps = 16;
        int prevLow = -1, prevHigh = -1;
        for (int step = 0; step <= kSteps; ++step) {
            // Columns beyond the canvas are pushed onto its edge, and the height is then computed
            // from the clamped x. For a 0.6 wide picture iw is 0.53, and the first hill would
            // start at -0.371 but is cut at -0.265. There f is -0.6, so the crest stands at 0.8 of
            // its full height at the edge.
            const float x = std::clamp(cx - r + 2 * r * static_cast<float>(step) / kSteps, -0.5f * iw, 0.5f * iw);
            const float f = (x - cx) / r;
            // The crest is half an ellipse. The lower bound of 0 matters at the ends, where
            // rounding could make 1 - f * f slightly negative and the root not a number.
            const float y = -0.5f * ih + top * std::sqrt(std::max(0.0f, 1 - f * f));
            const int low = b.AddVertex({x, -0.5f * ih, z}, {0, 0, 1}, c);
            const int high = b.AddVertex({x, y, z}, {0, 0, 1}, c);
            // The first column has no predecessor to join, and a column whose crest lies on the
            // bottom edge gets no quad leading to it. Vertices left over from such columns are
            // removed before the mesh is built.
            if (prevLow >= 0 && y > -0.5f * ih + 1e-4f) b.AddQuadFacing(prevLow, low, high, prevHigh);
            prevLow = low;
            prevHigh = high;
        }
    }
    // A disc faces +y when made, and the quarter turn about x points it out of the picture.
    AddDisc(b, 0.09f * ih, 16, Rgb255(250, 225, 90), Place({0.28f * iw, 0.22f * ih, 0.006f}, {90, 0, 0}));
    b.RemoveUnusedVertices();
    return b.Build("WallPicture");
}

std::shared_ptr<snip::Mesh> BuildWallClock(float radius) {
    const float r = CheckedSize(radius, 0.18f, "clock radius");
    MeshBuilder b;
    // The cylinder's axis is turned from y to z, so the case spans z = 0 to 0.04. The face, marks
    // and hands then follow at 0.041, 0.043, 0.047 and 0.05, each in front of the last.
    AddCylinder(b, r, r, 0.04f, 32, Rgb255(45, 45, 50), Place({0, 0, 0.02f}, {90, 0, 0}));
    AddDisc(b, 0.9f * r, 32, Rgb255(250, 248, 240), Place({0, 0, 0.041f}, {90, 0, 0}));
    for (int i = 0; i < 12; ++i) {
        const float a = 30.0f * static_cast<float>(i);
        const float len = i % 3 == 0 ? 0.14f * r : 0.07f * r;
        // The mark is first raised along y and then turned about the middle of the clock.
        // Subtracting half its length puts the outer end of long and short marks alike at 0.8r.
        AddBox(b, {0.025f * r, len, 0.004f}, Rgb255(45, 45, 50),
               Place({0, 0, 0.043f}, {0, 0, a}) * Place({0, 0.8f * r - 0.5f * len, 0}));
    }
    // Hands at ten past ten, from the middle outwards.
    AddBox(b, {0.05f * r, 0.45f * r, 0.004f}, Rgb255(30, 30, 35), Place({0, 0, 0.047f}, {0, 0, 60}) * Place({0, 0.2f * r, 0}));
    AddBox(b, {0.035f * r, 0.7f * r, 0.004f}, Rgb255(30, 30, 35), Place({0, 0, 0.05f}, {0, 0, -60}) * Place({0, 0.32f * r, 0}));
    return b.Build("WallClock");
}

std::shared_ptr<snip::Mesh> BuildShelf(int bottles, int seed) {
    // Zero bottles gives the bare boards with their brackets, and counts above 64 are cut with a
    // warning line.
    const int n = CheckedCount(bottles, 0, 64, "shelf bottles");
    MeshBuilder b;
    const float width = 1.2f, depth = 0.25f;
    for (int board = 0; board < 2; ++board) {
        const float y = 1.1f + 0.45f * static_cast<float>(board);
        AddBox(b, {width, 0.03f, depth}, kWood, Place({0, y, 0.5f * depth}));
        for (float x : {-0.5f * width + 0.08f, 0.5f * width - 0.08f})
            AddBox(b, {0.02f, 0.12f, 0.02f}, kDarkMetal, Place({x, y - 0.075f, 0.02f}));
    }
    const Color colours[] = {Rgb255(60, 140, 200), Rgb255(230, 110, 60), Rgb255(240, 240, 235),
                             Rgb255(120, 60, 150), Rgb255(80, 170, 90),  Rgb255(220, 190, 60)};
    for (int i = 0; i < n; ++i) {
        // Bottles alternate between the boards, lower first, so an odd count puts the extra one
        // below. Five bottles give three slots per board at x = -0.333, 0 and 0.333, with the last
        // slot of the upper board empty.
        const int board = i % 2;
        const int slot = i / 2;
        const int perBoard = (n + 1) / 2;
        const float x =
            -0.5f * width + 0.1f +
            (width - 0.2f) * (static_cast<float>(slot) + 0.5f) / static_cast<float>(std::max(perBoard, 1));
        // The boards are centred at 1.1 and 1.55 and are 0.03 thick, so this is their upper
        // surface. It has to change together with the board height above.
        const float y = 1.115f + 0.45f * static_cast<float>(board);
        const float hgt = 0.12f + 0.1f * Hash01(i, 1, seed);
        const float rad = 0.03f + 0.015f * Hash01(i, 2, seed);
        const Color c = colours[static_cast<int>(Hash01(i, 3, seed) * 6.0f) % 6];
        // About seven in ten items become necked bottles with a cap and the rest wide, lower jars
        // with a lid. Both are measured up from y, so they stand on the board whatever height was
        // drawn.
        if (Hash01(i, 4, seed) < 0.7f) {
            const Vector2 bottle[] = {{0.0f, 0.0f},       {rad, 0.0f},
                                      {rad, hgt * 0.7f},  {rad * 0.4f, hgt * 0.85f},
                                      {rad * 0.35f, hgt}, {0.0f, hgt}};
            AddLathe(b, bottle, 14, c, Place({x, y, 0.5f * depth}));
            AddCylinder(b, rad * 0.4f, rad * 0.4f, 0.02f, 10, Color(0.1f, 0.1f, 0.1f, 1.0f),
                        Place({x, y + hgt + 0.01f, 0.5f * depth}));
        } else {
            AddCylinder(b, rad * 1.3f, rad * 1.3f, hgt * 0.6f, 16, c,
                        Place({x, y + 0.3f * hgt, 0.5f * depth}));
            AddCylinder(b, rad * 1.35f, rad * 1.35f, 0.02f, 16, Color(0.9f, 0.9f, 0.9f, 1.0f),
                        Place({x, y + 0.6f * hgt + 0.01f, 0.5f * depth}));
        }
    }
    return b.Build("Shelf");
}

std::shared_ptr<snip::Mesh> BuildDoor() {
    MeshBuilder b;
    // These are the size of the leaf. The frame goes around it, making the whole door 1.11 wide
    // and 2.18 high, with the floor at y = 0.
    const float w = 0.95f, h = 2.1f;
    const Color frame(0.92f, 0.92f, 0.9f, 1.0f), leaf(0.6f, 0.4f, 0.26f, 1.0f);
    AddBox(b, {w + 0.16f, 0.08f, 0.12f}, frame, Place({0, h + 0.04f, 0}));
    AddBox(b, {0.08f, h, 0.12f}, frame, Place({-0.5f * w - 0.04f, 0.5f * h, 0}));
    AddBox(b, {0.08f, h, 0.12f}, frame, Place({0.5f * w + 0.04f, 0.5f * h, 0}));
    AddBox(b, {w, h, 0.045f}, leaf, Place({0, 0.5f * h, 0}));
    // The front of the leaf is at 0.0225, so the pane lies one millimetre before it. The pane, the
    // lower panel and the knob exist only on the +z side.
    AddQuad(b, w * 0.6f, h * 0.3f, Color(0.7f, 0.82f, 0.9f, 1.0f), Place({0, h * 0.72f, 0.0235f}));
    AddBox(b, {w * 0.6f, h * 0.32f, 0.01f}, Shade(leaf, 0.8f), Place({0, h * 0.3f, 0.025f}));
    AddSphere(b, 0.03f, 10, 8, Color(0.85f, 0.7f, 0.3f, 1.0f), Place({0.5f * w - 0.1f, 1.0f, 0.06f}));
    // The spindle runs from z = 0.015, inside the leaf, to 0.055, inside the knob, and so joins
    // the two.
    AddCylinder(b, 0.01f, 0.01f, 0.04f, 8, Color(0.85f, 0.7f, 0.3f, 1.0f),
                Place({0.5f * w - 0.1f, 1.0f, 0.035f}, {90, 0, 0}));
    return b.Build("Door");
}

std::shared_ptr<snip::Mesh> BuildWindow(float width, float height) {
    const float w = CheckedSize(width, 1.2f, "window width"), h = CheckedSize(height, 1.0f, "window height");
    const Color frame(0.95f, 0.95f, 0.94f, 1.0f);
    MeshBuilder b;
    // The pane lies within the depth of the crossing bars, which span z = -0.03 to 0.01 and so
    // show in front of it. Width and height are those of the pane, centred on the origin.
    AddQuad(b, w, h, Color(0.62f, 0.8f, 0.95f, 1.0f), Place({0, 0, -0.02f}));
    AddBox(b, {w + 0.12f, 0.06f, 0.08f}, frame, Place({0, 0.5f * h + 0.03f, 0}));
    AddBox(b, {w + 0.12f, 0.06f, 0.08f}, frame, Place({0, -0.5f * h - 0.03f, 0}));
    AddBox(b, {0.06f, h, 0.08f}, frame, Place({-0.5f * w - 0.03f, 0, 0}));
    AddBox(b, {0.06f, h, 0.08f}, frame, Place({0.5f * w + 0.03f, 0, 0}));
    AddBox(b, {0.035f, h, 0.04f}, frame, Place({0, 0, -0.01f}));
    AddBox(b, {w, 0.035f, 0.04f}, frame, Place({0, 0, -0.01f}));
    AddBox(b, {w + 0.2f, 0.04f, 0.18f}, frame, Place({0, -0.5f * h - 0.08f, 0.06f}));
    return b.Build("Window");
}

std::shared_ptr<snip::Mesh> BuildCeilingLamp(int level) {
    const int lv = Level(level);
    MeshBuilder b;
    const Color shade = lv == 0 ? Color(0.9f, 0.9f, 0.88f, 1.0f)
                                : (lv == 1 ? Color(0.1f, 0.1f, 0.12f, 1.0f) : Color(0.8f, 0.64f, 0.3f, 1.0f));
    const Color bulb(1.0f, 0.95f, 0.75f, 1.0f);
    // The origin is the ceiling and everything hangs toward -y, so the lamp is placed at ceiling
    // height.
    AddCylinder(b, 0.06f, 0.06f, 0.02f, 16, shade, Place({0, -0.01f, 0}));
    // `at` is the point on the ceiling and `cord` the drop from there to the shade. The bulb sits
    // 0.12 below the cord's end, inside either shade. Only level 1 has the dome; levels 0 and 2
    // share the cone in different colours.
    auto hanging = [&](const Vector3& at, float cord) {
        AddCylinder(b, 0.004f, 0.004f, cord, 6, kDarkMetal, Place(at + Vector3(0, -0.5f * cord, 0)));
        const Vector3 hang = at + Vector3(0, -cord, 0);
        const Vector2 cone[] = {{0.02f, 0.0f}, {0.02f, -0.01f}, {0.16f, -0.18f}, {0.155f, -0.185f}};
        const Vector2 dome[] = {
            {0.0f, 0.02f}, {0.06f, 0.0f}, {0.13f, -0.06f}, {0.16f, -0.14f}, {0.155f, -0.145f}};
        if (lv == 1)
            AddLathe(b, dome, 24, shade, Place(hang));
        else
            AddLathe(b, cone, 24, shade, Place(hang));
        AddSphere(b, 0.04f, 12, 8, bulb, Place(hang + Vector3(0, -0.12f, 0)));
    };
    if (lv == 2) {
        // Three lamps hang 120 degrees apart on cords of 0.5, 0.6 and 0.7. The ring added
        // afterwards has the same 0.25 radius, so it passes through the cords near the ceiling.
        for (int i = 0; i < 3; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / 3.0f;
            hanging({0.25f * std::cos(a), 0, 0.25f * std::sin(a)}, 0.5f + 0.1f * static_cast<float>(i));
        }
        AddTorus(b, 0.25f, 0.008f, 32, 6, shade, Place({0, -0.02f, 0}));
    } else {
        hanging({0, 0, 0}, 0.6f);
    }
    return b.Build("CeilingLamp");
}

std::shared_ptr<snip::Mesh> BuildTrolley() {
    MeshBuilder b;
    const Color tray(0.2f, 0.2f, 0.24f, 1.0f);
    // Trays are centred at 0.2, 0.5 and 0.8. The objects on top are placed against the upper
    // surface at 0.81, each by its own half-height, so they must move with the top tray.
    for (int i = 0; i < 3; ++i)
        AddBox(b, {0.45f, 0.02f, 0.35f}, tray, Place({0, 0.2f + 0.3f * static_cast<float>(i), 0}));
    for (float x : {-0.21f, 0.21f})
        for (float z : {-0.16f, 0.16f}) {
            AddCylinder(b, 0.012f, 0.012f, 0.72f, 8, kChrome, Place({x, 0.44f, z}));
            AddCylinder(b, 0.03f, 0.03f, 0.02f, 12, Color(0.08f, 0.08f, 0.08f, 1.0f),
                        Place({x, 0.04f, z}, {0, 0, 90}));
        }
    // Drawers on the middle shelf, and tools on top.
    AddBox(b, {0.4f, 0.2f, 0.3f}, Color(0.85f, 0.3f, 0.3f, 1.0f), Place({0, 0.41f, 0}));
    AddBox(b, {0.08f, 0.015f, 0.01f}, kChrome, Place({0, 0.45f, 0.155f}));
    const Vector2 bottle[] = {{0.0f, 0.0f}, {0.03f, 0.0f}, {0.03f, 0.12f}, {0.012f, 0.15f}, {0.0f, 0.15f}};
    AddLathe(b, bottle, 12, Color(0.3f, 0.6f, 0.9f, 1.0f), Place({0.12f, 0.81f, 0.05f}));
    AddBox(b, {0.16f, 0.008f, 0.03f}, Color(0.1f, 0.1f, 0.1f, 1.0f),
           Place({-0.1f, 0.814f, 0.06f}, {0, 20, 0}));
    AddBox(b, {0.12f, 0.06f, 0.08f}, Color(0.95f, 0.95f, 0.95f, 1.0f), Place({-0.08f, 0.84f, -0.08f}));
    return b.Build("Trolley");
}

// ---------------------------------------------------------------- training centre

std::shared_ptr<snip::Mesh> BuildTrimmerStand() {
    MeshBuilder b;
    AddCylinder(b, 0.12f, 0.12f, 0.02f, 20, kDarkMetal, Place({0, 0.01f, 0}));
    AddCylinder(b, 0.015f, 0.015f, 0.9f, 10, kChrome, Place({0, 0.47f, 0}));
    // The profile climbs the outer wall, crosses the rim and comes back down inside to a floor at
    // 0.01, which makes the cup hollow instead of a solid plug. It stands where the pole ends, at
    // 0.92.
    const Vector2 cup[] = {{0.0f, 0.0f},   {0.035f, 0.0f}, {0.045f, 0.09f},
                           {0.04f, 0.09f}, {0.03f, 0.01f}, {0.0f, 0.01f}};
    AddLathe(b, cup, 16, kDarkMetal, Place({0, 0.92f, 0}));
    // A trimmer standing in the cup, head up.
    const ToolModel trimmer = BuildTrimmer(0);
    b.Append(*trimmer.mesh, Place({0, 1.08f, 0}, {-90 + 40, 0, 0}));
    return b.Build("TrimmerStand");
}

std::shared_ptr<snip::Mesh> BuildTrainingStation(int level) {
    const int lv = Level(level);
    MeshBuilder b;
    // The platform's upper surface is at y = 0.05. The chair and the trimmer stand are raised by
    // that amount, and BuildTraineeFigure adds the same 0.05, so the three places have to agree.
    AddBox(b, {1.6f, 0.05f, 1.7f}, lv == 0 ? Color(0.7f, 0.7f, 0.72f, 1.0f) : Color(0.35f, 0.3f, 0.45f, 1.0f),
           Place({0, 0.025f, 0.2f}));
    b.Append(*BuildBarberChair(lv == 0 ? ChairStyle::Old : ChairStyle::New), Place({0, 0.05f, 0}));
    // The mirror on two posts in front of the chair, facing it.
    const MirrorModel mirror = BuildMirror(0.6f, 0.8f, lv);
    // The half turn points the mirror's +z front back at the chair. Frame and glass share this
    // matrix, which keeps the glass in its place inside the frame, and here both end up in one
    // mesh.
    const snip::Matrix4x4 mirrorAt = Place({0, 1.35f, 0.95f}, {0, 180, 0});
    b.Append(*mirror.frame, mirrorAt);
    b.Append(*mirror.glass, mirrorAt);
    for (float x : {-0.4f, 0.4f}) AddBox(b, {0.04f, 1.75f, 0.04f}, kDarkMetal, Place({x, 0.9f, 0.97f}));
    b.Append(*BuildTrimmerStand(), Place({0.6f, 0.05f, 0.6f}));
    return b.Build("TrainingStation");
}

namespace {

// A figure with its look drawn from the seed: skin, hair and clothes, all in one mesh.
struct FigureLook {
    Color skin, hair, top, legs;
    HairStyle style;
};

// Each property draws from its own second hash argument, so adding or changing one leaves the
// others as they were for a given seed. Skin and hair indices fall in 0 to 5.
FigureLook LookOf(int seed) {
    const Color tops[] = {Rgb255(200, 60, 60), Rgb255(60, 120, 200), Rgb255(240, 240, 240),
                          Rgb255(70, 160, 90), Rgb255(230, 180, 50)};
    const Color legs[] = {Rgb255(40, 60, 110), Rgb255(50, 50, 55), Rgb255(120, 100, 80)};
    FigureLook look;
    look.skin = SkinTone(static_cast<int>(Hash01(seed, 1) * 6.0f));
    look.hair = HairColour(static_cast<int>(Hash01(seed, 2) * 6.0f));
    look.top = tops[static_cast<int>(Hash01(seed, 3) * 5.0f) % 5];
    look.legs = legs[static_cast<int>(Hash01(seed, 4) * 3.0f) % 3];
    // The hair style also decides the figure: both callers build a female body and head for the
    // bun and the other kind for short hair.
    look.style = Hash01(seed, 5) < 0.6f ? HairStyle::Short : HairStyle::Bun;
    return look;
}

void AddHeadAndHair(MeshBuilder& b, const BodyRig& rig, const FigureLook& look, bool woman) {
    HeadOptions head;
    head.shape = woman ? HeadShape::Woman() : HeadShape::Adult();
    head.skin = look.skin;
    head.brows = look.hair;
    head.detail = 1;
    const HeadModel model = BuildHead(head);
    // This only moves the head, bringing the bottom of its neck onto the top of the body's neck. A
    // neck base at y = -0.2 and a neck top at 1.2 would give a lift of 1.4.
    const snip::Matrix4x4 at = Place(rig.neckTop - model.rig.neckBase);
    // MeshBuilder has no list for blend shapes, so the head's expressions are not carried into the
    // figure.
    b.Append(*model.mesh, at);
    HairOptions hair;
    hair.style = look.style;
    // The cap must be made for the same head shape and placed by the same matrix as the skull, or
    // it would not fit.
    hair.head = head.shape;
    hair.vertexCount = 900;
    hair.color = look.hair;
    b.Append(*BuildHairCap(hair), at);
}

}  // namespace

std::shared_ptr<snip::Mesh> BuildTraineeFigure(int seed) {
    const FigureLook look = LookOf(seed);
    // The same options go to the body and to each garment, so they must be complete before the
    // first build call, or the clothes would be cut for another body.
    BodyOptions body;
    body.skin = look.skin;
    body.female = look.style == HairStyle::Bun;
    const BodyModel model = BuildBody(body);
    MeshBuilder b;
    b.Append(*model.mesh);
    // The tint multiplies the garment's own colours and does not replace them.
    b.Append(*BuildTShirt(body), snip::Matrix4x4(1.0f), look.top);
    b.Append(*BuildJeans(body), snip::Matrix4x4(1.0f), look.legs);
    AddHeadAndHair(b, model.rig, look, body.female);
    // Runs after the head and hair are appended because it moves all the vertices present;
    // anything added later would stay 0.05 too low.
    b.Transform(Place({0, 0.05f, 0}));  // seated on a station chair, which stands on its base
    return b.Build("TraineeClient");
}

std::shared_ptr<snip::Mesh> BuildTraineeBarber(int seed) {
    // The offset gives a barber a different draw from a client with the same seed, so the two do
    // not share one look by default. Only skin, hair, style and the apron colour come from it;
    // shirt and trousers are fixed.
    const FigureLook look = LookOf(seed + 1000);
    BodyOptions body;
    body.pose = BodyPose::Standing;
    body.skin = look.skin;
    body.female = look.style == HairStyle::Bun;
    const BodyModel model = BuildBody(body);
    MeshBuilder b;
    b.Append(*model.mesh);
    b.Append(*BuildShirt(body), snip::Matrix4x4(1.0f), Color(0.95f, 0.95f, 0.95f, 1.0f));
    b.Append(*BuildJeans(body), snip::Matrix4x4(1.0f), Color(0.15f, 0.15f, 0.18f, 1.0f));
    b.Append(*BuildApron(body), snip::Matrix4x4(1.0f), look.top);
    AddHeadAndHair(b, model.rig, look, body.female);
    return b.Build("TraineeBarber");
}

}  // namespace snipwell::content
