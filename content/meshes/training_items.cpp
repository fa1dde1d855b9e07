/*
 * Builds the furniture of the training salon as meshes with baked vertex colours.
 * BuildStationModel clamps a kind number and picks a builder, which fills a local MeshBuilder with
 * primitives and finishes it under a mesh name; three of the builders share AddLounger for the
 * seat. The spa and tanning kinds also get a second mesh, modelled around its own pivot at the
 * origin, so its shape, the fixed body and movingAt have to agree. Heights are stacked by hand, so
 * moving one part means moving what rests on it.
 */
#include "content/meshes/training_items.h"

#include <algorithm>
#include <cmath>

#include "content/meshes/primitives.h"
#include "content/meshes/salon.h"
#include "content/meshes/tools.h"

namespace snipwell::content {

using snip::Color;
using snip::Vector2;
using snip::Vector3;

namespace {

const Color kChrome(0.8f, 0.82f, 0.86f, 1.0f);
const Color kDark(0.2f, 0.2f, 0.23f, 1.0f);
const Color kCream(0.95f, 0.92f, 0.86f, 1.0f);
const Color kWhite(0.97f, 0.97f, 0.97f, 1.0f);
const Color kWood(0.62f, 0.43f, 0.27f, 1.0f);
const Color kTowel(0.55f, 0.8f, 0.82f, 1.0f);
const Color kPink(0.93f, 0.55f, 0.65f, 1.0f);
const Color kLavender(0.62f, 0.5f, 0.85f, 1.0f);
const Color kGlow(1.0f, 0.96f, 0.7f, 1.0f);

// A padded seat whose top is at `seatTop`, with a backrest leaning back by `recline` degrees.
void AddLounger(MeshBuilder& b, float seatTop, float recline, const Color& leather, const Color& frame) {
    // Primitives are centred on their placement, so heights work in halves. With seatTop 0.46 the
    // frame is 0.34 high around 0.17, from the floor to 0.34, and the cushion, 0.12 thick around
    // 0.40, fills 0.34 to 0.46. A seatTop of 0.12 or less would leave the frame no height.
    AddBox(b, {0.5f, seatTop - 0.12f, 0.45f}, frame, Place({0, (seatTop - 0.12f) * 0.5f, 0}));
    AddRoundedBox(b, {0.58f, 0.12f, 0.56f}, 0.04f, 2, leather, Place({0, seatTop - 0.06f, 0.02f}));
    // 0.01745 turns degrees into radians for std::sin, while the rotation itself takes degrees.
    // The panel tilts about its own centre, which swings its lower edge forward, so the centre
    // moves back as the recline grows: 22 degrees gives 0.2 * 0.375 = 0.075, or z = -0.315.
    AddRoundedBox(b, {0.56f, 0.72f, 0.1f}, 0.04f, 2, leather,
                  Place({0, seatTop + 0.3f, -0.24f - 0.2f * std::sin(recline * 0.01745f)}, {-recline, 0, 0}));
    for (float x : {-0.31f, 0.31f})
        AddRoundedBox(b, {0.08f, 0.06f, 0.46f}, 0.02f, 2, leather, Place({x, seatTop + 0.2f, 0.04f}));
    // A leg rest, so the seated figure's calves have somewhere to go.
    AddRoundedBox(b, {0.5f, 0.08f, 0.42f}, 0.03f, 2, leather, Place({0, seatTop - 0.2f, 0.45f}, {20, 0, 0}));
}

std::shared_ptr<snip::Mesh> Haircut() {
    MeshBuilder b;
    // The chair faces the mirror on its console at the back; the trimmer stand beside it.
    b.Append(*BuildBarberChair(ChairStyle::New), Place({0, 0, 0}, {0, 180, 0}));
    AddBox(b, {1.1f, 0.8f, 0.4f}, kWhite, Place({0, 0.4f, -0.95f}));
    // Covers 0.80 to 0.84, the height the bottles stand on: 0.91 less half of 0.14.
    AddBox(b, {1.16f, 0.04f, 0.46f}, kWood, Place({0, 0.82f, -0.95f}));
    const MirrorModel mirror = BuildMirror(0.8f, 0.95f, 1);
    b.Append(*mirror.frame, Place({0, 1.45f, -1.1f}));
    b.Append(*mirror.glass, Place({0, 1.45f, -1.1f}));
    for (int i = 0; i < 3; ++i)
        AddCylinder(b, 0.03f, 0.03f, 0.14f, 10, i == 1 ? kPink : kTowel,
                    Place({-0.35f + 0.08f * i, 0.91f, -0.9f}));
    b.Append(*BuildTrimmerStand(), Place({0.7f, 0, -0.55f}));
    return b.Build("HaircutChair");
}

std::shared_ptr<snip::Mesh> ShampooBasin() {
    MeshBuilder b;
    AddLounger(b, 0.46f, 22.0f, Color(0.16f, 0.3f, 0.42f, 1.0f), kDark);
    // The basin behind the head on its cabinet, with the tap over it.
    AddRoundedBox(b, {0.7f, 0.78f, 0.5f}, 0.03f, 2, kWhite, Place({0, 0.39f, -0.68f}));
    // Pairs of radius and height, turned about the vertical axis. The profile climbs the outside
    // to the rim at 0.2, then returns down the inside to the axis at 0.05, which leaves a floor 5
    // cm thick. Placed at 0.78, the cabinet's top, its rim comes to 0.98.
    const Vector2 bowl[] = {{0.0f, 0.0f},  {0.18f, 0.02f}, {0.27f, 0.1f},  {0.3f, 0.2f},
                            {0.28f, 0.2f}, {0.25f, 0.11f}, {0.16f, 0.05f}, {0.0f, 0.05f}};
    AddLathe(b, bowl, 28, kWhite, Place({0, 0.78f, -0.62f}));
    AddTube(
        b,
        std::vector<Vector3>{{0, 0.98f, -0.86f}, {0, 1.12f, -0.84f}, {0, 1.14f, -0.7f}, {0, 1.08f, -0.62f}},
        std::vector<float>{0.02f, 0.02f, 0.02f, 0.018f}, 10, kChrome);
    // Shampoo bottles on the cabinet.
    for (int i = 0; i < 3; ++i)
        AddCylinder(b, 0.035f, 0.035f, 0.16f, 12, i == 1 ? kPink : kTowel,
                    Place({-0.25f + 0.07f * i, 0.86f, -0.85f}));
    return b.Build("ShampooBasin");
}

std::shared_ptr<snip::Mesh> MassageTable() {
    MeshBuilder b;
    // The padded top along z, a folded towel at the foot and a head rest.
    AddRoundedBox(b, {0.75f, 0.12f, 1.95f}, 0.05f, 3, Color(0.55f, 0.38f, 0.3f, 1.0f), Place({0, 0.72f, 0}));
    // The table top fills 0.66 to 0.78, so a 0.04 towel centred at 0.80 lies exactly on it; the
    // thicker head rest sinks in by 0.01.
    AddRoundedBox(b, {0.72f, 0.04f, 0.5f}, 0.02f, 2, kTowel, Place({0, 0.8f, 0.65f}));
    AddRoundedBox(b, {0.4f, 0.06f, 0.25f}, 0.03f, 2, kCream, Place({0, 0.8f, -0.8f}));
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.85f, 0.85f}) AddBox(b, {0.06f, 0.66f, 0.06f}, kWood, Place({x, 0.33f, z}));
    AddBox(b, {0.64f, 0.03f, 1.8f}, kWood, Place({0, 0.2f, 0}));
    // A stool of oils and a candle at the head end.
    AddCylinder(b, 0.2f, 0.2f, 0.5f, 18, kWood, Place({0.7f, 0.25f, -0.75f}));
    AddCylinder(b, 0.04f, 0.04f, 0.14f, 10, Color(0.85f, 0.6f, 0.2f, 1.0f), Place({0.65f, 0.57f, -0.72f}));
    AddCylinder(b, 0.05f, 0.05f, 0.08f, 12, kCream, Place({0.76f, 0.54f, -0.8f}));
    return b.Build("MassageTable");
}

std::shared_ptr<snip::Mesh> PedicureChair() {
    MeshBuilder b;
    AddRoundedBox(b, {1.0f, 0.25f, 1.0f}, 0.03f, 2, kWhite, Place({0, 0.125f, -0.05f}));
    // AddLounger takes no placement and builds up from the floor, so the seat is made in a
    // separate builder and lifted as a whole onto the 0.25 platform, which brings its top to 0.71.
    MeshBuilder seat;
    AddLounger(seat, 0.46f, 12.0f, Color(0.72f, 0.25f, 0.35f, 1.0f), kChrome);
    b.Append(seat, Place({0, 0.25f, 0}));
    // The foot bath in front of the platform, and the barber's low stool.
    const Vector2 bath[] = {{0.0f, 0.0f},  {0.26f, 0.0f},  {0.3f, 0.2f},
                            {0.27f, 0.2f}, {0.24f, 0.04f}, {0.0f, 0.04f}};
    AddLathe(b, bath, 26, kChrome, Place({0, 0.0f, 0.72f}, {0, 0, 0}, {1.0f, 1.0f, 0.7f}));
    // The water needs the bath's 0.7 squash along z to keep the same oval, and has to stay inside
    // the wall: at height 0.16 the wall's inner radius is 0.2625 against the disc's 0.24.
    AddDisc(b, 0.24f, 24, Color(0.45f, 0.75f, 0.9f, 1.0f), Place({0, 0.16f, 0.72f}, {0, 0, 0}, {1, 1, 0.7f}));
    AddCylinder(b, 0.2f, 0.18f, 0.2f, 18, kPink, Place({0, 0.1f, 1.05f}));
    AddRoundedBox(b, {0.36f, 0.06f, 0.36f}, 0.03f, 2, kCream, Place({0, 0.23f, 1.05f}));
    return b.Build("PedicureChair");
}

std::shared_ptr<snip::Mesh> SpaLounger() {
    MeshBuilder b;
    AddLounger(b, 0.46f, 28.0f, kCream, kWood);
    // The steamer's stand beside the head; its arm is a moving part of its own.
    AddCylinder(b, 0.2f, 0.2f, 0.04f, 20, kDark, Place({0.5f, 0.02f, -0.3f}));
    // Runs from 0.02 up to 1.60, the height at which BuildStationModel hangs the arm. Pole and
    // movingAt also share x 0.5 and z -0.3, so they must change together.
    AddCylinder(b, 0.025f, 0.025f, 1.58f, 12, kChrome, Place({0.5f, 0.81f, -0.3f}));
    AddCylinder(b, 0.09f, 0.09f, 0.3f, 16, kWhite, Place({0.5f, 0.9f, -0.3f}));
    // A side table with a bowl of stones.
    AddCylinder(b, 0.18f, 0.18f, 0.55f, 16, kWood, Place({-0.55f, 0.275f, -0.1f}));
    AddSphere(b, 0.1f, 14, 8, Color(0.3f, 0.3f, 0.32f, 1.0f),
              Place({-0.55f, 0.58f, -0.1f}, {}, {1, 0.45f, 1}));
    return b.Build("SpaLounger");
}

// Modelled around the pivot at the origin, not in the station's space. Added to movingAt, the
// hood's (-0.47, -0.12, 0.3) comes to (0.03, 1.48, 0), above the lounger's seat.
std::shared_ptr<snip::Mesh> SpaArm() {
    MeshBuilder b;
    // From the pivot forward and down over the face: the arm and the hood at its end.
    AddCylinder(b, 0.02f, 0.02f, 0.6f, 10, kChrome, Place({-0.22f, 0, 0.12f}, {90, 0, 60}));
    const Vector2 hood[] = {{0.0f, 0.12f}, {0.08f, 0.11f}, {0.13f, 0.05f}, {0.14f, 0.0f},
                            {0.12f, 0.0f}, {0.11f, 0.04f}, {0.06f, 0.09f}, {0.0f, 0.1f}};
    AddLathe(b, hood, 22, kWhite, Place({-0.47f, -0.12f, 0.3f}));
    return b.Build("SpaArm");
}

std::shared_ptr<snip::Mesh> MakeupChair() {
    MeshBuilder b;
    // A director's chair and a vanity with a lit mirror in front of it.
    for (float x : {-0.26f, 0.26f}) {
        AddBox(b, {0.04f, 0.9f, 0.04f}, kWood, Place({x, 0.45f, 0.22f}, {0, 0, x > 0 ? 8.0f : -8.0f}));
        AddBox(b, {0.04f, 0.9f, 0.04f}, kWood, Place({x, 0.45f, -0.22f}, {0, 0, x > 0 ? 8.0f : -8.0f}));
        AddBox(b, {0.05f, 0.04f, 0.5f}, kWood, Place({x, 0.72f, 0}));
    }
    AddBox(b, {0.54f, 0.04f, 0.46f}, kLavender, Place({0, 0.49f, 0}));
    // The back is on the +z side and the foot rest on the -z side, so the sitter faces the vanity.
    AddBox(b, {0.54f, 0.32f, 0.03f}, kLavender, Place({0, 0.9f, 0.23f}));
    AddBox(b, {0.5f, 0.06f, 0.05f}, kWood, Place({0, 0.18f, -0.3f}));
    // The vanity at the back, its lit mirror facing the chair.
    AddBox(b, {1.1f, 0.06f, 0.45f}, kWhite, Place({0, 0.78f, -0.85f}));
    for (float x : {-0.5f, 0.5f}) AddBox(b, {0.05f, 0.75f, 0.4f}, kWhite, Place({x, 0.375f, -0.85f}));
    const MirrorModel mirror = BuildMirror(0.8f, 0.8f, 2);
    b.Append(*mirror.frame, Place({0, 1.3f, -1.05f}));
    b.Append(*mirror.glass, Place({0, 1.3f, -1.05f}));
    for (int i = 0; i < 4; ++i) {
        const float x = -0.3f + 0.2f * static_cast<float>(i);
        AddSphere(b, 0.03f, 8, 6, kGlow, Place({x, 1.74f, -1.03f}));
    }
    for (int i = 0; i < 4; ++i)
        AddCylinder(b, 0.02f, 0.02f, 0.1f, 8, i % 2 ? kPink : Color(0.8f, 0.2f, 0.25f, 1.0f),
                    Place({-0.35f + 0.1f * static_cast<float>(i), 0.86f, -0.8f}));
    return b.Build("MakeupChair");
}

std::shared_ptr<snip::Mesh> TanningBooth() {
    MeshBuilder b;
    // A round booth open at the front (its door is the moving part), glowing inside.
    const int sides = 28;
    // TanningDoor repeats this radius and the gap, and BuildStationModel repeats the radius and
    // half the gap as plain numbers. Change all three together, or the door no longer fits the
    // opening.
    const float r = 0.6f, h = 2.1f;
    const float gap = 0.9f;  // radians of the door opening, centred on +z
    for (int i = 0; i < sides; ++i) {
        // Angles run from +z towards +x. The wall starts at 0.45, half the gap, and ends at 2 pi -
        // 0.45, so 28 panels share 5.383 radians, about 0.192 each.
        const float a0 = gap * 0.5f + (2.0f * snip::math::kPi - gap) * static_cast<float>(i) / sides;
        const float a1 = gap * 0.5f + (2.0f * snip::math::kPi - gap) * static_cast<float>(i + 1) / sides;
        const Vector3 p0(r * std::sin(a0), 0, r * std::cos(a0)), p1(r * std::sin(a1), 0, r * std::cos(a1));
        const Vector3 n0(std::sin(a0), 0, std::cos(a0)), n1(std::sin(a1), 0, std::cos(a1));
        // Only the first index is kept, so the four vertices have to be added in a row and in
        // order round the quad. Neighbouring panels use the same normal at their common edge,
        // which keeps the shading smooth.
        const int v = b.AddVertex(p0, n0, kLavender);
        b.AddVertex(p1, n1, kLavender);
        b.AddVertex(p1 + Vector3(0, h, 0), n1, Shade(kLavender, 1.1f));
        b.AddVertex(p0 + Vector3(0, h, 0), n0, Shade(kLavender, 1.1f));
        b.AddQuadFacing(v, v + 1, v + 2, v + 3);
        // The glowing inside.
        const int w = b.AddVertex(p0 * 0.97f, -n0, Color(0.75f, 0.65f, 1.0f, 1.0f));
        b.AddVertex(p1 * 0.97f, -n1, Color(0.75f, 0.65f, 1.0f, 1.0f));
        b.AddVertex(p1 * 0.97f + Vector3(0, h, 0), -n1, Color(0.9f, 0.85f, 1.0f, 1.0f));
        b.AddVertex(p0 * 0.97f + Vector3(0, h, 0), -n0, Color(0.9f, 0.85f, 1.0f, 1.0f));
        b.AddQuadFacing(w, w + 1, w + 2, w + 3);
    }
    AddCylinder(b, r + 0.06f, r + 0.06f, 0.08f, sides, kDark, Place({0, 0.04f, 0}));
    AddCylinder(b, r + 0.06f, r + 0.02f, 0.14f, sides, kDark, Place({0, h + 0.07f, 0}));
    AddDisc(b, 0.3f, 20, kGlow, Place({0, h + 0.145f, 0}));
    return b.Build("TanningBooth");
}

std::shared_ptr<snip::Mesh> TanningDoor() {
    MeshBuilder b;
    // A curved panel from the hinge (the origin, at the opening's left edge) across the opening.
    const float r = 0.6f, h = 2.05f, gap = 0.9f;
    const int steps = 8;
    // The opening's edge, about (-0.261, 0, 0.540). Taking it from every point puts that edge on
    // the origin, so turning the mesh swings the door; movingAt adds the same amount back, which
    // closes the opening while the door is unturned.
    const Vector3 hinge(r * std::sin(-gap * 0.5f), 0, r * std::cos(-gap * 0.5f));
    for (int i = 0; i < steps; ++i) {
        const float a0 = -gap * 0.5f + gap * static_cast<float>(i) / steps;
        const float a1 = -gap * 0.5f + gap * static_cast<float>(i + 1) / steps;
        const Vector3 p0 = Vector3(r * std::sin(a0), 0.05f, r * std::cos(a0)) - hinge;
        const Vector3 p1 = Vector3(r * std::sin(a1), 0.05f, r * std::cos(a1)) - hinge;
        const Vector3 n0(std::sin(a0), 0, std::cos(a0)), n1(std::sin(a1), 0, std::cos(a1));
        const int v = b.AddVertex(p0, n0, Color(0.45f, 0.35f, 0.7f, 1.0f));
        b.AddVertex(p1, n1, Color(0.45f, 0.35f, 0.7f, 1.0f));
        b.AddVertex(p1 + Vector3(0, h - 0.05f, 0), n1, Color(0.55f, 0.45f, 0.8f, 1.0f));
        b.AddVertex(p0 + Vector3(0, h - 0.05f, 0), n0, Color(0.55f, 0.45f, 0.8f, 1.0f));
        b.AddQuadFacing(v, v + 1, v + 2, v + 3);
    }
    // The panel is a single sheet that shows both sides when open. The call comes before the
    // window and the handle, so only the panel's faces exist at this point.
    b.AddBackFaces();
    // A round window and a handle.
    AddDisc(b, 0.12f, 18, Color(0.85f, 0.8f, 1.0f, 1.0f), Place(Vector3(0, 1.45f, r + 0.01f) - hinge));
    AddCylinder(b, 0.015f, 0.015f, 0.3f, 8, kChrome, Place(Vector3(0.22f, 1.0f, r + 0.03f) - hinge));
    return b.Build("TanningDoor");
}

}  // namespace

// Kinds outside the range take the nearest end: -3 builds the haircut chair, 9 the tanning booth.
// The clamp is why the switch has no default; raising kStationModels without adding a case would
// return a null body. Kinds 0, 1, 2, 3 and 5 leave `moving` null, so a caller has to test it.
StationModel BuildStationModel(int kind) {
    StationModel m;
    switch (std::clamp(kind, 0, kStationModels - 1)) {
        case 0:
            m.body = Haircut();
            break;
        case 1:
            m.body = ShampooBasin();
            break;
        case 2:
            m.body = MassageTable();
            break;
        case 3:
            m.body = PedicureChair();
            break;
        case 4:
            m.body = SpaLounger();
            m.moving = SpaArm();
            m.movingAt = {0.5f, 1.6f, -0.3f};
            // In the arm's space, straight under the hood and 0.06 below its rim, so it follows
            // the arm.
            m.effectAt = {-0.47f, -0.18f, 0.3f};
            break;
        case 5:
            m.body = MakeupChair();
            break;
        case 6:
            m.body = TanningBooth();
            m.moving = TanningDoor();
            m.movingAt = {0.6f * std::sin(-0.45f), 0, 0.6f * std::cos(-0.45f)};
            m.effectAt = {0, 1.0f, 0};
            break;
    }
    return m;
}

std::shared_ptr<snip::Mesh> BuildClosedBox() {
    MeshBuilder b;
    const Color card(0.78f, 0.6f, 0.38f, 1.0f);
    AddBox(b, {1.0f, 0.9f, 1.0f},
           BoxFaceColors{Shade(card, 0.92f), Shade(card, 0.92f), Shade(card, 1.08f), Shade(card, 0.7f), card,
                         Shade(card, 0.85f)},
           Place({0, 0.45f, 0}));
    // Tape over the lid and down the front and back.
    const Color tape(0.86f, 0.78f, 0.6f, 1.0f);
    // The lid is at 0.9 and the tape covers 0.90 to 0.91, so it stands proud of the card. Its 1.01
    // length reaches 0.505 either way and meets the strips on the front and back.
    AddBox(b, {0.2f, 0.01f, 1.01f}, tape, Place({0, 0.905f, 0}));
    AddBox(b, {0.2f, 0.3f, 0.01f}, tape, Place({0, 0.75f, 0.505f}));
    AddBox(b, {0.2f, 0.3f, 0.01f}, tape, Place({0, 0.75f, -0.505f}));
    // A "this way up" label.
    AddBox(b, {0.3f, 0.2f, 0.005f}, kWhite, Place({0.25f, 0.4f, 0.503f}));
    return b.Build("ClosedBox");
}

std::shared_ptr<snip::Mesh> BuildStationRug(int seed) {
    const Color rugs[] = {Color(0.85f, 0.78f, 0.9f, 1.0f), Color(0.75f, 0.86f, 0.88f, 1.0f),
                          Color(0.93f, 0.85f, 0.75f, 1.0f)};
    MeshBuilder b;
    // std::abs is needed because % keeps the sign in C++: seed -4 gives colour 1 instead of index
    // -1.
    AddRoundedBox(b, {1.8f, 0.04f, 2.1f}, 0.02f, 2, rugs[std::abs(seed) % 3], Place({0, 0.02f, 0}));
    return b.Build("StationRug");
}

}  // namespace snipwell::content
