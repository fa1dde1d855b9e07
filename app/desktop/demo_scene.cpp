/*
 * Builds the demo's picture as a draw list that depends only on the time passed in. The
 * constructor makes the render target, the three meshes and the main camera's matrices once; Build
 * then empties the list and fills it with three camera passes (into the texture, the main view,
 * the tool) and one UI overlay. The hair test points are projected through the same main matrices,
 * so they follow the camera if it is moved.
 */
#include "app/desktop/demo_scene.h"

#include <cmath>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace snip::desktop {

namespace {

// One distinct key per mesh; the cube passes the same key in both passes that draw it.
constexpr uint64_t kCubeKey = 1, kHairKey = 2, kToolKey = 3;
constexpr Vector3 kCubeAt{-0.72f, 1.5f, 0.0f};
constexpr Vector3 kHairAt{0.85f, 1.45f, 0.0f};
constexpr float kHairSize = 1.1f;
constexpr int kHairColumns = 9;

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

MeshDraw Draw(const MeshView& mesh, const Matrix4x4& model) {
    MeshDraw d;
    d.mesh = mesh;
    d.model = model;
    return d;
}

TextSpan Span(std::string text, float size, Color color, bool bold = false, bool italic = false) {
    TextSpan s;
    s.text = std::move(text);
    s.size = size;
    s.color = color;
    s.bold = bold;
    s.italic = italic;
    return s;
}

}  // namespace

// Hair and tool never fill normals, so their views carry an empty list there; only the cube has
// them.
MeshView DemoScene::MeshData::View(uint64_t key) const {
    MeshView v;
    v.key = key;
    v.positions = positions;
    v.normals = normals;
    v.colors = colors;
    v.triangles = triangles;
    return v;
}

DemoScene::DemoScene(GlRenderer& r) : renderer(&r) {
    picture = renderer->CreateRenderTarget(256, 256);

    // A unit cube with its own vertices per face, so each face has a flat normal and a colour
    // that runs from one corner to the opposite one.
    const Vector3 faceNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Color faceColors[6][2] = {{{0.95f, 0.35f, 0.35f}, {0.98f, 0.75f, 0.30f}}, {{0.35f, 0.55f, 0.95f}, {0.55f, 0.90f, 0.95f}},
                                    {{0.40f, 0.85f, 0.45f}, {0.90f, 0.95f, 0.40f}}, {{0.70f, 0.40f, 0.90f}, {0.95f, 0.55f, 0.80f}},
                                    {{0.95f, 0.60f, 0.25f}, {0.95f, 0.30f, 0.55f}}, {{0.30f, 0.80f, 0.75f}, {0.35f, 0.45f, 0.95f}}};
    for (int f = 0; f < 6; ++f) {
        const Vector3 n = faceNormals[f];
        // u must not be parallel to n, or the cross product below would be zero and the face would
        // collapse. The faces along y therefore take the x axis, the others the y axis. For n =
        // (0, 0, -1) this gives u = +y and v = +x.
        const Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 v = glm::cross(n, u);
        // Read before the four pushes, so it is the index of this face's first vertex: face 2
        // starts at 8 and gets triangles 8, 9, 10 and 8, 10, 11.
        const auto base = static_cast<int>(cube.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c) {
            cube.positions.push_back(0.5f * (n + corners[c][0] * u + corners[c][1] * v));
            cube.normals.push_back(n);
            // The blend weights are 0, 1/3, 2/3 and 1 in corner order.
            cube.colors.push_back(Mix(faceColors[f][0], faceColors[f][1], c / 3.0f));
        }
        // Clockwise as seen from outside: the front faces of a left-handed space.
        for (int i : {0, 1, 2, 0, 2, 3}) cube.triangles.push_back(base + i);
    }

    // Hair: a grid facing the camera (-z); the columns left of the middle are cut to alpha 0.
    for (int row = 0; row < kHairColumns; ++row) {
        for (int col = 0; col < kHairColumns; ++col) {
            // Both run from 0 to 1 inclusive, hence the division by one less than the column
            // count; column 4 of 0 to 8 gives 0.5, which lands on x = 0.
            const float fx = col / float(kHairColumns - 1), fy = row / float(kHairColumns - 1);
            const float wave = 0.06f * std::sin(fy * 9.0f + fx * 2.0f);
            hair.positions.push_back({(fx - 0.5f) * kHairSize, (fy - 0.5f) * kHairSize, wave});
            Color c = Mix(kHairColor, {0.62f, 0.40f, 0.20f, 1.0f}, fy);
            // Integer division: 9 / 2 is 4, so columns 0 to 3 get alpha 0 and the middle column is
            // kept.
            c.a = col < kHairColumns / 2 ? 0.0f : 1.0f;
            hair.colors.push_back(c);
        }
    }
    for (int row = 0; row + 1 < kHairColumns; ++row) {
        for (int col = 0; col + 1 < kHairColumns; ++col) {
            // The corners of one cell: a, its neighbour b in the same row, and c and d one row
            // higher. For row 1, column 2 they are 11, 12, 20 and 21. The loops stop one short of
            // the last row and column, so d stays inside the grid.
            const int a = row * kHairColumns + col, b = a + 1, c = a + kHairColumns, d = c + 1;
            for (int i : {a, c, d, a, d, b}) hair.triangles.push_back(i);
        }
    }

    // The tool: an octahedron.
    tool.positions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    tool.colors = {{1, 0.85f, 0.2f}, {1, 0.7f, 0.1f}, {1, 1, 0.5f}, {0.8f, 0.55f, 0.1f}, {1, 0.8f, 0.3f}, {1, 0.9f, 0.4f}};
    // Four triangles meet at the top vertex 2 and four at the bottom vertex 3. The vertices lie 1
    // unit from the centre; Build scales that down to 0.35.
    tool.triangles = {2, 4, 0, 2, 1, 4, 2, 5, 1, 2, 0, 5, 3, 0, 4, 3, 4, 1, 3, 1, 5, 3, 5, 0};

    // The count is fixed here; Build overwrites these entries in place each time and spaces them
    // by the size of this vector.
    sparkles.resize(24);
    mainView = LookAtLH({0, 3.2f, -8.5f}, {0, 0.1f, 0});
    // The aspect ratio comes from the logical canvas, not the window, so WorldToLogical gives the
    // same answer at any window size.
    mainProjection = PerspectiveLH(40.0f, float(Letterbox::kLogicalWidth) / Letterbox::kLogicalHeight, 0.1f, 50.0f);
}

DemoScene::~DemoScene() {
    if (picture) renderer->DestroyRenderTarget(picture);
}

Vector2 DemoScene::WorldToLogical(Vector3 world) const {
    // Dividing by w turns clip space into -1..1, which is then stretched over the canvas: 0 lands
    // in the middle and 1 at the full width or height. Y is not flipped, so it grows upwards. The
    // point has to be in front of the camera, since w is not checked.
    const Vector4 clip = mainProjection * mainView * Vector4(world, 1.0f);
    const Vector2 ndc = Vector2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * Letterbox::kLogicalWidth, (ndc.y + 1.0f) * 0.5f * Letterbox::kLogicalHeight};
}

// At 0.3 of the size from the centre, the two points fall at 0.2 and 0.8 across the grid. All
// vertices around the first have alpha 0 and all around the second alpha 1, so neither is near the
// cut edge. Changing the column count or the cut rule can break that.
Vector2 DemoScene::HairCutPoint() const { return WorldToLogical(kHairAt + Vector3(-0.3f * kHairSize, 0.0f, 0.0f)); }
Vector2 DemoScene::HairKeptPoint() const { return WorldToLogical(kHairAt + Vector3(0.3f * kHairSize, 0.0f, 0.0f)); }

const DrawList& DemoScene::Build(float time) {
    list = DrawList{};
    // Rotation is applied to the vertices before the translation, so the cube spins in place. The
    // angle is 30 degrees at time 0 and 100 degrees at time 2.
    const Matrix4x4 cubeModel =
        glm::rotate(glm::translate(Matrix4x4(1.0f), kCubeAt), glm::radians(35.0f * time + 30.0f), Vector3(0, 1, 0));
    const Matrix4x4 hairModel = glm::translate(Matrix4x4(1.0f), kHairAt);
    // At z = 2 the tool is farther from the camera than the cube and hair at z = 0, so it relies
    // on its own pass clearing the depth to show in front of them.
    const Matrix4x4 toolModel = glm::scale(
        glm::rotate(glm::translate(Matrix4x4(1.0f), Vector3(-0.35f, 0.85f, 2.0f)), glm::radians(60.0f * time), Vector3(0, 1, 0)),
        Vector3(0.35f));

    for (size_t i = 0; i < sparkles.size(); ++i) {
        // Spreads the 24 sparkles 15 degrees apart on a ring around the cube that turns by 0.8
        // radians per second; at time 0 sparkle 6 is straight above the centre.
        const float a = float(i) / float(sparkles.size()) * 2.0f * math::kPi + time * 0.8f;
        Particle& p = sparkles[i];
        p.position = kCubeAt + Vector3(std::cos(a) * 0.72f, std::sin(a) * 0.72f, -0.2f);
        // Pulses between 0.07 and 0.15; adding the index keeps the sparkles out of step with each
        // other.
        p.size = 0.11f + 0.04f * std::sin(time * 3.0f + float(i));
        // The offsets 2.1 and 4.2 are about one and two thirds of a turn, so the three channels
        // peak in turn around the ring. Each stays within 0..1.
        p.color = Color(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::cos(a + 2.1f), 0.5f + 0.5f * std::cos(a + 4.2f), 0.9f);
    }

    // The picture first: the UI below shows it in the same frame.
    CameraPass pictureCam;
    pictureCam.target = picture;
    pictureCam.view = LookAtLH(kCubeAt + Vector3(1.3f, 1.1f, -2.4f), kCubeAt);
    // Aspect 1 matches the square 256 x 256 target; a target of another shape needs this changed
    // too.
    pictureCam.projection = PerspectiveLH(45.0f, 1.0f, 0.1f, 20.0f);
    pictureCam.clearColor = kPictureClear;
    pictureCam.meshes.push_back(Draw(cube.View(kCubeKey), cubeModel));
    list.cameras.push_back(std::move(pictureCam));

    CameraPass main;
    main.view = mainView;
    main.projection = mainProjection;
    main.clearColor = kBackground;
    MeshDraw cubeDraw = Draw(cube.View(kCubeKey), cubeModel);
    cubeDraw.cull = CullMode::Back;
    main.meshes.push_back(cubeDraw);
    MeshDraw hairDraw = Draw(hair.View(kHairKey), hairModel);
    hairDraw.alphaMode = AlphaMode::Cutoff;
    // Lies between the two alpha values the hair vertices carry, 0 and 1, so it separates the cut
    // columns from the kept ones.
    hairDraw.alphaCutoff = 0.5f;
    main.meshes.push_back(hairDraw);
    main.particles.push_back({sparkles, ParticleBlend::Alpha, {}});
    list.cameras.push_back(std::move(main));

    // The tool camera draws over the scene whatever the depth, as a held tool should.
    CameraPass toolCam;
    toolCam.view = mainView;
    toolCam.projection = mainProjection;
    toolCam.clear = ClearMode::DepthOnly;
    toolCam.meshes.push_back(Draw(tool.View(kToolKey), toolModel));
    list.cameras.push_back(std::move(toolCam));

    UiPass ui;
    const Color ink{0.15f, 0.16f, 0.22f, 1.0f};
    auto quad = [&](Rect r, Color c, float radius = 0.0f) {
        UiQuad q;
        q.rect = r;
        q.color = c;
        q.cornerRadius = radius;
        return q;
    };
    auto text = [&](Rect r, std::vector<TextSpan> spans, TextAnchor anchor) {
        UiText t;
        t.rect = r;
        t.spans = std::move(spans);
        t.style.alignment = anchor;
        return t;
    };

    // Top bar: level and money.
    ui.commands.push_back(quad({40, 1780, 1000, 100}, {0.1f, 0.1f, 0.15f, 0.55f}, 50));
    ui.commands.push_back(text({90, 1780, 500, 100}, {Span("Level 12", 48, Color::White(), true)}, TextAnchor::MiddleLeft));
    ui.commands.push_back(text({540, 1780, 450, 100}, {Span("$ 1.25K", 48, {1.0f, 0.84f, 0.25f, 1.0f}, true)}, TextAnchor::MiddleRight));

    // The panel.
    ui.commands.push_back(quad({60, 80, 960, 820}, {1.0f, 1.0f, 1.0f, 0.92f}, 40));
    ui.commands.push_back(text({100, 760, 880, 110},
                               {Span("Snipwell ", 72, ink, true), Span("salon", 52, {0.95f, 0.50f, 0.20f, 1.0f}, false, true)},
                               TextAnchor::MiddleLeft));
    ui.commands.push_back(quad(kBar, kBarTrack, kBar.height * 0.5f));
    // The fill keeps the whole bar's rect and is limited by its fill amount instead of a narrower
    // rect: 0.7 of 880 is 616 units.
    UiQuad fill = quad(kBar, kBarFill, kBar.height * 0.5f);
    fill.fill = FillMethod::Horizontal;
    fill.fillAmount = kBarAmount;
    ui.commands.push_back(fill);

    // One text with three spans, so the sentence wraps as a whole. It ends at x = 660, short of
    // the button's left edge at 700.
    UiText paragraph = text({100, 470, 560, 150},
                            {Span("Drag the clippers over the hair. ", 34, ink),
                             Span("Short strokes", 34, {0.85f, 0.2f, 0.25f, 1.0f}, true),
                             Span(" keep the cut even.", 34, ink)},
                            TextAnchor::UpperLeft);
    ui.commands.push_back(std::move(paragraph));

    ui.commands.push_back(quad({kButtonRect.x, kButtonRect.y - 10, kButtonRect.width, kButtonRect.height},
                               {0.65f, 0.18f, 0.28f, 1.0f}, 60));
    ui.commands.push_back(quad(kButtonRect, kButton, 60));
    ui.commands.push_back(text(kButtonRect, {Span("PLAY", 56, Color::White(), true)}, TextAnchor::MiddleCenter));

    // The render texture's picture in a frame, with its caption.
    ui.commands.push_back(quad({kPicture.x - 8, kPicture.y - 8, kPicture.width + 16, kPicture.height + 16}, ink, 18));
    UiQuad pic = quad(kPicture, Color::White(), 12);
    pic.texture = renderer->RenderTargetTexture(picture);
    ui.commands.push_back(pic);
    ui.commands.push_back(text({kPicture.x, kPicture.Top() + 10, kPicture.width, 40}, {Span("Before", 30, ink)}, TextAnchor::LowerCenter));

    // A radial timer and a rotated badge.
    ui.commands.push_back(quad({470, 170, 220, 220}, kBarTrack, 110));
    UiQuad timer = quad({470, 170, 220, 220}, {0.98f, 0.62f, 0.18f, 1.0f}, 110);
    timer.fill = FillMethod::Radial360;
    timer.fillOrigin = 2;
    // Swings over the full 0..1 range; at time 0 it is about 0.78.
    timer.fillAmount = 0.5f + 0.5f * std::sin(time * 0.7f + 0.6f);
    ui.commands.push_back(timer);
    UiQuad badge = quad({770, 220, 130, 130}, {0.55f, 0.35f, 0.85f, 1.0f}, 16);
    badge.rotation = 45.0f + 20.0f * std::sin(time);
    ui.commands.push_back(badge);
    // Centred on (835, 285) like the badge, but in a separate unrotated rect, so the number stays
    // upright while the badge swings between 25 and 65 degrees.
    ui.commands.push_back(text({740, 190, 190, 190}, {Span("3", 64, Color::White(), true)}, TextAnchor::MiddleCenter));

    list.overlays.push_back(std::move(ui));
    return list;
}

}  // namespace snip::desktop
