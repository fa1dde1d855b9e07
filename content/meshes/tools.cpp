#include "content/meshes/tools.h"

#include <cmath>
#include <vector>

#include "content/meshes/mesh_builder.h"
#include "content/meshes/primitives.h"

namespace snipwell::content {

using snip::Color;
using snip::Matrix4x4;
using snip::Vector2;
using snip::Vector3;

namespace {

struct Palette {
    Color body, accent, metal;
};

// The double modulo keeps the index in 0..3 for negative variants too: -1 % 4 is -1, plus 4 is 3,
// so -1 gives the last scheme; 5 gives index 1. The 4 must match the number of rows in the table.
Palette PaletteOf(int variant) {
    static const Palette kPalettes[] = {
        {Rgb255(36, 36, 40), Rgb255(220, 60, 50), Rgb255(200, 204, 210)},
        {Rgb255(210, 212, 218), Rgb255(40, 120, 220), Rgb255(180, 184, 190)},
        {Rgb255(30, 90, 170), Rgb255(240, 200, 60), Rgb255(205, 208, 214)},
        {Rgb255(196, 160, 70), Rgb255(30, 30, 30), Rgb255(230, 214, 160)},
    };
    return kPalettes[((variant % 4) + 4) % 4];
}

// Held tools lean back toward the camera and down by this much about the tip.
constexpr float kHoldTilt = -40.0f;

std::shared_ptr<snip::Mesh> DetectBox(const Vector3& centre, const Vector3& size) {
    MeshBuilder b;
    AddBox(b, size, Color::White(), Place(centre));
    return b.Build("DetectMesh");
}

// Changes `b` in place, so add all parts before calling. The tip, its direction and the ray start
// keep ToolModel's defaults, which is why a builder must put its working point at the origin. The
// detect centre and size are given in untilted tool space.
ToolModel Finish(MeshBuilder& b, const char* name, const Vector3& detectCentre, const Vector3& detectSize,
                 bool tilt = true) {
    // Turning about the origin leaves the tip where it is: a point 0.1 behind it ends about 0.077
    // behind and 0.064 below.
    if (tilt) b.Transform(Place({0, 0, 0}, {kHoldTilt, 0, 0}));
    ToolModel model;
    model.mesh = b.Build(name);
    model.detect = DetectBox(detectCentre, detectSize);
    return model;
}

}  // namespace

ToolModel BuildTrimmer(int variant) {
    const Palette p = PaletteOf(variant);
    MeshBuilder b;
    // The body, the blade block and its comb of teeth at the front edge (the tip).
    AddRoundedBox(b, {0.034f, 0.026f, 0.13f}, 0.011f, 3, p.body, Place({0, 0, -0.082f}));
    AddRoundedBox(b, {0.036f, 0.028f, 0.02f}, 0.004f, 2, p.accent, Place({0, 0, -0.03f}));
    AddBox(b, {0.042f, 0.014f, 0.016f}, p.metal, Place({0, 0.002f, -0.012f}));
    // The 13 teeth run from x -0.0195 through 0 (i = 6) to 0.0195, inside the 0.042 wide block. A
    // pitch of 0.00325 less a tooth of 0.0018 leaves gaps of 0.00145.
    for (int i = 0; i < 13; ++i) {
        const float x = -0.0195f + 0.00325f * static_cast<float>(i);
        AddBox(b, {0.0018f, 0.003f, 0.006f}, Shade(p.metal, 0.85f), Place({x, 0.004f, -0.002f}));
    }
    AddCylinder(b, 0.005f, 0.005f, 0.003f, 12, p.accent, Place({0, 0.0135f, -0.07f}));
    // Centred just above the body's top at y 0.013, so about 1 mm stands proud instead of lying in
    // the same plane.
    AddBox(b, {0.02f, 0.002f, 0.05f}, Shade(p.body, 1.6f), Place({0, 0.0131f, -0.11f}));
    return Finish(b, "Trimmer", {0, 0, 0}, {0.045f, 0.03f, 0.04f});
}

namespace {

// Scissors with each blade turned `open` degrees from closed about the pivot (z axis).
MeshBuilder ScissorsPose(const Palette& p, float open) {
    // The origin lies 0.02 up the blades from the pivot, so the working point falls between them,
    // not at their ends.
    const Vector3 pivot(0, -0.02f, -0.004f);
    MeshBuilder b;
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        MeshBuilder blade;
        // A blade: a flat tapering wedge up from the pivot, its shank and a finger ring below.
        const float widths[] = {0.006f, 0.0045f, 0.0008f};
        // The three pieces overlap so that no gap shows: 0 to 0.036, 0.030 to 0.066 and 0.064 to
        // 0.072 above the pivot. The second blade sits 0.0017 further along z, just over the blade
        // thickness of 0.0016, so the two can cross without cutting into each other.
        for (int i = 0; i < 3; ++i) {
            AddBox(
                blade, {widths[i] * 2.0f, i == 2 ? 0.008f : 0.036f, 0.0016f}, p.metal,
                Place(Vector3(sign * 0.002f, i == 0 ? 0.018f : (i == 1 ? 0.048f : 0.068f), side * 0.0017f)));
        }
        AddBox(blade, {0.005f, 0.03f, 0.0026f}, p.metal,
               Place({sign * 0.006f, -0.016f, side * 0.0017f}, {0, 0, sign * 20.0f}));
        AddTorus(blade, 0.011f, 0.0028f, 20, 8, p.body,
                 Place({sign * 0.015f, -0.04f, side * 0.0017f}, {90, 0, 0}));
        // The blade was modelled with the pivot at its origin, so this turns it in place and then
        // moves it there. Each side turns by `open`, making the angle between the blades twice
        // that.
        blade.Transform(Place(pivot, {0, 0, -sign * open}));
        b.Append(blade);
    }
    AddCylinder(b, 0.0028f, 0.0028f, 0.006f, 12, p.accent, Place(pivot + Vector3(0, 0, 0.0017f), {90, 0, 0}));
    return b;
}

}  // namespace

ToolModel BuildScissors(int variant) {
    const Palette p = PaletteOf(variant);
    constexpr float kOpen = 16.0f;
    MeshBuilder rest = ScissorsPose(p, kOpen);
    ToolModel model;
    model.mesh = rest.Build("Scissors");
    // Vertices move in straight lines between frames, which pulls them toward the pivot midway.
    // One 16 degree step would shorten a 0.072 blade by about 0.7 mm; two steps of 8 degrees keep
    // that under 0.2 mm.
    AddShapeFromPose(*model.mesh, "Close", 50.0f, rest, ScissorsPose(p, kOpen * 0.5f));
    AddShapeFromPose(*model.mesh, "Close", 100.0f, rest, ScissorsPose(p, 0.0f));
    model.detect = DetectBox({0, 0.01f, 0}, {0.04f, 0.05f, 0.03f});
    return model;
}

ToolModel BuildHairSprayCan(const Color& canColor) {
    MeshBuilder b;
    // Upright can, nozzle on top firing along +z from the tip.
    const Vector2 profile[] = {{0.0f, -0.16f},    {0.021f, -0.16f},  {0.022f, -0.155f}, {0.022f, -0.05f},
                               {0.018f, -0.035f}, {0.009f, -0.027f}, {0.0f, -0.026f}};
    AddLathe(b, profile, 24, canColor, Place({0, 0, -0.02f}));
    AddCylinder(b, 0.011f, 0.011f, 0.004f, 16, Color(0.8f, 0.8f, 0.82f, 1.0f), Place({0, -0.0245f, -0.02f}));
    AddRoundedBox(b, {0.016f, 0.014f, 0.02f}, 0.004f, 2, Color(0.95f, 0.95f, 0.95f, 1.0f),
                  Place({0, -0.014f, -0.014f}));
    AddCylinder(b, 0.0025f, 0.0025f, 0.004f, 10, Color(0.1f, 0.1f, 0.1f, 1.0f),
                Place({0, -0.012f, -0.003f}, {90, 0, 0}));
    AddCylinder(b, 0.0225f, 0.0225f, 0.03f, 24, Color::White(), Place({0, -0.11f, -0.02f}), false);
    // The tip is the nozzle; the can itself sits lower and behind, so no tilt.
    b.Transform(Place({0, 0.012f, 0}));
    // The spray reaches from the nozzle to some 15 cm ahead of it: the tool pushes the head back
    // 0.1 m while it sprays, and the hair may be anywhere in that reach.
    return Finish(b, "HairSpray", {0, 0, 0.07f}, {0.05f, 0.05f, 0.16f}, false);
}

ToolModel BuildShampooBottle(const Color& bottleColor) {
    MeshBuilder b;
    // An upright bottle with a flip cap, turned so its opening points along +z at the tip.
    const Vector2 body[] = {{0.0f, -0.15f},    {0.024f, -0.15f},  {0.028f, -0.145f}, {0.028f, -0.04f},
                            {0.022f, -0.022f}, {0.011f, -0.016f}, {0.0f, -0.016f}};
    AddLathe(b, body, 24, bottleColor);
    AddCylinder(b, 0.012f, 0.01f, 0.012f, 16, Color(0.95f, 0.95f, 0.95f, 1.0f), Place({0, -0.009f, 0}));
    AddCylinder(b, 0.003f, 0.002f, 0.004f, 10, Color(0.95f, 0.95f, 0.95f, 1.0f), Place({0, -0.001f, 0}));
    AddBox(b, {0.03f, 0.05f, 0.001f}, Color::White(), Place({0, -0.08f, 0.0285f}));
    // A travel bottle: held this close to the camera a full-size one would fill the view. Tipped
    // well over, its body hangs below the opening rather than toward the player.
    b.Transform(Place({0, 0, 0}, {60, 0, 0}, {0.6f, 0.6f, 0.6f}));
    return Finish(b, "ShampooBottle", {0, 0, 0.015f}, {0.05f, 0.05f, 0.05f});
}

ToolModel BuildShowerHead(int variant) {
    const Palette p = PaletteOf(variant);
    MeshBuilder b;
    // A round head facing +z with its nozzles, on a handle that runs back and down.
    AddCylinder(b, 0.03f, 0.026f, 0.018f, 28, p.metal, Place({0, 0, -0.011f}, {-90, 0, 0}));
    // Plate and nozzle dots are stacked 0.5 mm apart in front of the head, at z -0.0015 and
    // -0.001, so they don't flicker against each other.
    AddDisc(b, 0.026f, 28, Shade(p.metal, 0.9f), Place({0, 0, -0.0015f}, {90, 0, 0}));
    // Six dots at radius 0.009 and twelve at 0.018 keep neighbours about 9 mm apart. The middle
    // dot is added separately, since a ring 0 would have no dots.
    for (int ring = 1; ring <= 2; ++ring) {
        const int n = ring * 6;
        for (int i = 0; i < n; ++i) {
            const float a = 2.0f * snip::math::kPi * static_cast<float>(i) / static_cast<float>(n);
            const float r = 0.009f * static_cast<float>(ring);
            AddDisc(b, 0.0014f, 8, Color(0.2f, 0.25f, 0.3f, 1.0f),
                    Place({r * std::cos(a), r * std::sin(a), -0.001f}, {90, 0, 0}));
        }
    }
    AddDisc(b, 0.0014f, 8, Color(0.2f, 0.25f, 0.3f, 1.0f), Place({0, 0, -0.001f}, {90, 0, 0}));
    const Vector3 handle[] = {{0, -0.02f, -0.02f}, {0, -0.06f, -0.045f}, {0, -0.11f, -0.075f}};
    const float radii[] = {0.009f, 0.011f, 0.012f};
    AddTube(b, handle, radii, 14, p.body);
    // Starts at the handle's last point, so moving the handle's end means moving this too.
    const Vector3 hose[] = {{0, -0.11f, -0.075f}, {0, -0.14f, -0.09f}, {0.01f, -0.17f, -0.095f}};
    const float hoseRadii[] = {0.006f};
    AddTube(b, hose, hoseRadii, 10, Color(0.75f, 0.75f, 0.78f, 1.0f));
    return Finish(b, "WaterTool", {0, 0, 0.01f}, {0.06f, 0.06f, 0.04f}, false);
}

ToolModel BuildRazor(int variant) {
    const Palette p = PaletteOf(variant);
    MeshBuilder b;
    AddRoundedBox(b, {0.042f, 0.012f, 0.016f}, 0.004f, 2, p.body, Place({0, 0, -0.009f}));
    AddBox(b, {0.038f, 0.0025f, 0.004f}, p.metal, Place({0, 0.003f, -0.0015f}));
    AddBox(b, {0.038f, 0.0025f, 0.004f}, p.metal, Place({0, -0.002f, -0.0015f}));
    AddBox(b, {0.036f, 0.002f, 0.002f}, Color(0.3f, 0.75f, 0.9f, 1.0f), Place({0, 0.0065f, -0.004f}));
    const Vector3 neck[] = {{0, 0, -0.016f}, {0, 0, -0.03f}, {0, -0.004f, -0.05f}};
    const float neckRadii[] = {0.003f, 0.004f, 0.006f};
    AddTube(b, neck, neckRadii, 10, p.accent);
    // The -8 degree turn lifts the front end by about 0.007, to y -0.003, where it meets the end
    // of the neck at y -0.004.
    AddRoundedBox(b, {0.014f, 0.01f, 0.1f}, 0.0045f, 2, p.body, Place({0, -0.01f, -0.1f}, {-8, 0, 0}));
    return Finish(b, "Razor", {0, 0, 0}, {0.045f, 0.025f, 0.03f});
}

ToolModel BuildWaxSpatula(int variant) {
    // Plain birch with honey wax, dark walnut with rose wax, white with mint, black with gold.
    struct Look {
        Color wood, wax;
    };
    static const Look kLooks[] = {
        {Rgb255(219, 184, 128), Rgb255(237, 168, 51)},
        {Rgb255(110, 72, 44), Rgb255(236, 140, 160)},
        {Rgb255(236, 236, 232), Rgb255(130, 214, 170)},
        {Rgb255(40, 40, 44), Rgb255(240, 200, 70)},
    };
    const Look& look = kLooks[((variant % 4) + 4) % 4];
    MeshBuilder b;
    AddRoundedBox(b, {0.02f, 0.003f, 0.15f}, 0.0014f, 2, look.wood, Place({0, 0, -0.075f}));
    AddCylinder(b, 0.01f, 0.01f, 0.003f, 16, look.wood, Place({0, 0, -0.002f}));
    // Warm wax on the spreading end.
    AddSphere(b, 1.0f, 14, 8, look.wax, Place({0, 0.0015f, -0.012f}, {0, 0, 0}, {0.011f, 0.0025f, 0.016f}));
    return Finish(b, "WaxSpatula", {0, 0, 0}, {0.035f, 0.03f, 0.035f});
}

namespace {

// Tweezers with the tips `gap` apart (closed: nearly touching).
MeshBuilder TweezersPose(const Palette& p, float gap) {
    // Only the tip and the point halfway to the knee depend on `gap`; the joint and knee stay put,
    // so closing bends the arms in front of the knee.
    MeshBuilder b;
    constexpr float kLength = 0.11f;
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        // Each arm runs from the joint at the back to its tip, bent in where it grips.
        const Vector3 joint(sign * 0.002f, 0, -kLength), knee(sign * 0.009f, 0, -0.03f),
            tip(sign * 0.5f * gap, 0, 0);
        const Vector3 path[] = {joint, (joint + knee) * 0.5f, knee, (knee + tip) * 0.5f, tip};
        const float radii[] = {0.0022f, 0.0024f, 0.0022f, 0.0016f, 0.0009f};
        AddTube(b, path, radii, 8, side == 0 ? p.metal : Shade(p.metal, 0.92f));
    }
    AddRoundedBox(b, {0.008f, 0.005f, 0.012f}, 0.002f, 2, p.accent, Place({0, 0, -0.108f}));
    return b;
}

}  // namespace

ToolModel BuildTweezers(int variant) {
    const Palette p = PaletteOf(variant);
    MeshBuilder rest = TweezersPose(p, 0.012f);
    MeshBuilder closed = TweezersPose(p, 0.0012f);
    // Both poses must get the same tilt before the shape is made, or "Close" would also swing the
    // tool by the tilt angle. Finish would tilt only the one builder it is given.
    const Matrix4x4 tilt = Place({0, 0, 0}, {kHoldTilt, 0, 0});
    rest.Transform(tilt);
    closed.Transform(tilt);
    ToolModel model;
    model.mesh = rest.Build("Tweezers");
    // One frame is enough here, because the tips slide straight along x, from 0.006 to 0.0006 off
    // the middle.
    AddShapeFromPose(*model.mesh, "Close", 100.0f, rest, closed);
    model.detect = DetectBox({0, 0, 0}, {0.02f, 0.015f, 0.02f});
    return model;
}

ToolModel BuildPimpleTool(int variant) {
    const Palette p = PaletteOf(variant);
    MeshBuilder b;
    AddTorus(b, 0.0045f, 0.0008f, 20, 6, p.metal, Place({0, 0, 0}, {90, 0, 0}));
    // Begins on the loop's rim with the same 0.0008 radius as its wire, so the two join without a
    // step.
    const Vector3 stem[] = {{0, -0.0045f, 0}, {0, -0.01f, -0.012f}, {0, -0.012f, -0.03f}};
    const float stemRadii[] = {0.0008f, 0.0011f, 0.0015f};
    AddTube(b, stem, stemRadii, 8, p.metal);
    AddCylinder(b, 0.0035f, 0.0035f, 0.1f, 14, p.body, Place({0, -0.012f, -0.08f}, {90, 0, 0}));
    AddCone(b, 0.0035f, 0.012f, 14, p.metal, Place({0, -0.012f, -0.136f}, {-90, 0, 0}));
    return Finish(b, "PimpleTool", {0, 0, 0}, {0.015f, 0.015f, 0.015f});
}

}  // namespace snipwell::content
