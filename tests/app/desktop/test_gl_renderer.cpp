// The renderer drawing into an offscreen GL context, checked pixel by pixel: the demo scene,
// the letterbox, alpha modes (cut hair), depth and camera order, streamed colours, render
// textures, UI fills and shapes, text, particles, lighting, hair, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/demo_scene.h"
#include "engine/core/log.h"
#include "tests/app/desktop/gl_test_support.h"

namespace snip::desktop {
namespace {

using test::OffscreenGl;
using test::PixelAt;
using test::PixelNear;
using test::TestQuad;

// Screen pixel (y from the top) under a logical point.
struct Pixel {
    // Whole pixels with y counted down from the top row, the order in which ReadPixels returns an
    // image, so both can go straight into PixelNear and PixelAt.
    int x, y;
};
// Maps through the letterbox the frame was drawn with, then truncates to the pixel holding the
// point. A logical point that lands at 252.7 samples column 252.
Pixel ScreenPixel(const ScreenTarget& screen, Vector2 logical) {
    const Vector2 w = screen.letterbox.ToWindow(logical);
    return {static_cast<int>(w.x), static_cast<int>(w.y)};
}

// Keeps the top four bits of red, green and blue and packs them into one key, so (200, 100, 50)
// becomes 12, 6, 3 and then 0xC63. Shades within one bucket of 16 count once, which keeps faint
// gradients from inflating the total. Alpha is ignored.
int DistinctColours(const Image& image) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        seen.insert((image.rgba[i] >> 4) << 8 | (image.rgba[i + 1] >> 4) << 4 | (image.rgba[i + 2] >> 4));
    }
    return static_cast<int>(seen.size());
}

// ---------------------------------------------------------------------------------------------
// The demo scene on the default 720 x 1280 window.

class DemoScreen : public ::testing::Test {
protected:
    // One context serves the whole suite, since gtest calls this once before the suite's first
    // test. release() gives up the smart pointer, so the static gl owns the object until
    // TearDownTestSuite deletes it.
    static void SetUpTestSuite() { gl = OffscreenGl::Open(720, 1280).release(); }
    static void TearDownTestSuite() {
        // Deleting a null pointer does nothing, so this also holds when Open returned none.
        // Clearing gl afterwards keeps a later suite that shares the static from seeing the old
        // pointer.
        delete gl;
        gl = nullptr;
    }
    // Checks both levels, as Open may give no object or an object without a renderer. A fatal
    // failure in SetUp makes gtest skip the test body.
    void SetUp() override { ASSERT_TRUE(gl && gl->renderer) << "no offscreen OpenGL 3.3 context (see the log above)"; }
    // Derived fixtures inherit this same static member. That works because gtest finishes one
    // suite, with its teardown, before it sets up the next.
    static OffscreenGl* gl;
};
OffscreenGl* DemoScreen::gl = nullptr;

TEST_F(DemoScreen, DrawsEveryPartWhereItBelongs) {
    DemoScene scene(*gl->renderer);
    const ScreenTarget screen = gl->platform->Screen();
    // The drawable size is asserted first because the pixel positions below come from this
    // screen's letterbox.
    ASSERT_EQ(screen.drawableWidth, 720);
    ASSERT_EQ(screen.drawableHeight, 1280);
    gl->renderer->Render(scene.Build(0.0f), screen);
    const Image shot = gl->renderer->ReadPixels();
    ASSERT_EQ(shot.width, 720);
    ASSERT_EQ(shot.height, 1280);
    EXPECT_GE(DistinctColours(shot), 60) << "the frame looks nearly blank";

    auto at = [&](Vector2 logical) { return ScreenPixel(screen, logical); };
    const Rect bar = DemoScene::kBar;
    // The two probes at 35% and 90% of the bar's width bracket the end of the fill at time 0, so
    // the fill may end anywhere between them.
    const Pixel filled = at({bar.x + bar.width * 0.35f, bar.Center().y});
    const Pixel empty = at({bar.x + bar.width * 0.9f, bar.Center().y});
    EXPECT_TRUE(PixelNear(shot, filled.x, filled.y, DemoScene::kBarFill, 6)) << "the bar's filled part";
    EXPECT_TRUE(PixelNear(shot, empty.x, empty.y, DemoScene::kBarTrack, 6)) << "the bar's empty part";

    // Cut hair (alpha 0 under the cutoff) shows the camera's background; kept hair does not.
    const Pixel cut = at(scene.HairCutPoint());
    // A wide tolerance makes a negative check stricter: 40 demands a clear difference from the
    // background, where 3 would let a faint tint pass as hair.
    const Pixel kept = at(scene.HairKeptPoint());
    EXPECT_TRUE(PixelNear(shot, cut.x, cut.y, DemoScene::kBackground, 3)) << "the cut half of the hair";
    EXPECT_FALSE(PixelNear(shot, kept.x, kept.y, DemoScene::kBackground, 40)) << "the kept half of the hair";
    const Color hair = PixelAt(shot, kept.x, kept.y);
    EXPECT_GT(hair.r, hair.b) << "kept hair is brown";

    const Rect button = DemoScene::kButtonRect;
    // Sampled near the left end, not at the centre, so that anything drawn in the middle of the
    // button does not decide the result.
    const Pixel buttonSide = at({button.x + 30, button.Center().y});
    EXPECT_TRUE(PixelNear(shot, buttonSide.x, buttonSide.y, DemoScene::kButton, 6));

    // The render texture's clear colour shows in its picture, at a corner the cube does not reach.
    const Pixel picture = at({DemoScene::kPicture.x + 20, DemoScene::kPicture.Top() - 20});
    EXPECT_TRUE(PixelNear(shot, picture.x, picture.y, DemoScene::kPictureClear, 6));
}

TEST_F(DemoScreen, ScreenshotFileHoldsTheFramePixels) {
    DemoScene scene(*gl->renderer);
    gl->renderer->Render(scene.Build(1.0f), gl->platform->Screen());
    const Image frame = gl->renderer->ReadPixels();
    const std::string path = (std::filesystem::temp_directory_path() / "snip_desktop_shot.png").string();
    // A file left by an earlier run must not pass for this run's screenshot, so it goes before the
    // save. The second removal comes right after loading, ahead of the assertions, so a failed one
    // leaves nothing behind.
    std::remove(path.c_str());
    ASSERT_TRUE(gl->renderer->SaveScreenshot(path));
    const Image file = LoadImageFile(path);
    std::remove(path.c_str());
    ASSERT_EQ(file.width, 720);
    ASSERT_EQ(file.height, 1280);
    // Exact equality is fair because PNG is lossless and nothing is rendered between ReadPixels
    // and SaveScreenshot. It covers the alpha bytes too.
    EXPECT_TRUE(file.rgba == frame.rgba);
    // Rows are top first: the top bar of the UI is near the top of the picture.
    EXPECT_FALSE(PixelNear(file, 360, 30, DemoScene::kBackground, 20));
    // The byte comparison would still hold if the frame and the file were both upside down. Row 30
    // showing UI and row 200 showing background pins the direction.
    EXPECT_TRUE(PixelNear(file, 360, 200, DemoScene::kBackground, 3));
}

// ---------------------------------------------------------------------------------------------
// The same scene in a window of another shape: bars, and the game area where input maps it.

class LetterboxedScreen : public DemoScreen {
protected:
    // 800 by 1000 is wider in proportion (0.8) than 720 by 1280 (0.5625), so the spare space falls
    // to the left and right of the game area.
    static void SetUpTestSuite() { gl = OffscreenGl::Open(800, 1000).release(); }
    // The context opened above sits in the gl inherited from DemoScreen, so the base teardown
    // frees it.
    static void TearDownTestSuite() { DemoScreen::TearDownTestSuite(); }
};

TEST_F(LetterboxedScreen, BarsAreBlackAndTheUiSitsWhereClicksLand) {
    DemoScene scene(*gl->renderer);
    const ScreenTarget screen = gl->platform->Screen();
    ASSERT_EQ(screen.drawableWidth, 800);
    ASSERT_EQ(screen.drawableHeight, 1000);
    // The mapping input uses, for the same window.
    const Letterbox& input = gl->platform->InputLetterbox();
    // Asserted, not just expected, because the checks below use input.x as the edge of what was
    // drawn. If the two mappings differed, they would sample the wrong columns.
    ASSERT_EQ(input.x, screen.letterbox.x);
    ASSERT_EQ(input.width, screen.letterbox.width);

    gl->renderer->Render(scene.Build(0.0f), screen);
    const Image shot = gl->renderer->ReadPixels();
    ASSERT_EQ(shot.width, 800);
    EXPECT_TRUE(PixelNear(shot, 20, 500, Color::Black(), 0)) << "left bar";
    EXPECT_TRUE(PixelNear(shot, 790, 500, Color::Black(), 0)) << "right bar";
    // Together with the next check this pins the left edge of the game area: background one column
    // inside input.x, black one column outside it. An error of a few pixels in either direction
    // fails one of them.
    EXPECT_TRUE(PixelNear(shot, input.x + 1, 400, DemoScene::kBackground, 3)) << "first column of the game area";
    EXPECT_TRUE(PixelNear(shot, input.x - 1, 400, Color::Black(), 0)) << "last column of the bar";

    // A click on the bar's filled part maps to a logical point inside it.
    const Rect bar = DemoScene::kBar;
    const Pixel filled = ScreenPixel(screen, {bar.x + bar.width * 0.35f, bar.Center().y});
    EXPECT_TRUE(PixelNear(shot, filled.x, filled.y, DemoScene::kBarFill, 6));
    // ScreenPixel truncated to a whole pixel, so half a pixel is added to click its centre rather
    // than its corner. The way back uses the input mapping, while the way there used the drawing
    // one.
    const LogicalPoint back = input.ToLogical({filled.x + 0.5f, filled.y + 0.5f});
    EXPECT_TRUE(back.inside);
    EXPECT_TRUE(bar.Contains(back.position));
}

// ---------------------------------------------------------------------------------------------
// Small scenes rendered into a render target, looked at by an orthographic camera that sees
// x and y in -1..1.

class GlRenderTest : public DemoScreen {
protected:
    void SetUp() override {
        DemoScreen::SetUp();
        // Each test gets its own square target, so nothing drawn by an earlier test can show in
        // its pixels.
        target = gl->renderer->CreateRenderTarget(kSize, kSize);
        ASSERT_TRUE(target);
    }
    void TearDown() override {
        // gtest runs TearDown even when an assertion in SetUp has failed, so the target may still
        // be empty here.
        if (gl && gl->renderer && target) gl->renderer->DestroyRenderTarget(target);
    }

    // The eye sits at z = -10 and looks towards +z, so a larger z is farther away. With x and y in
    // -1..1 over 200 pixels, a world coordinate w lands at pixel (w + 1) * 100: -0.5 becomes 50
    // and 0.7 becomes 170. Tests rely on this when they choose probes.
    CameraPass Camera(Color clear = Color::Blue()) const {
        CameraPass pass;
        pass.target = target;
        pass.view = LookAtLH({0, 0, -10}, {0, 0, 0});
        pass.projection = OrthographicLH(1.0f, 1.0f, 0.1f, 100.0f);
        pass.clearColor = clear;
        return pass;
    }
    // Turning lighting off makes the vertex colour reach the target unchanged, so tests can
    // compare with exact colours. Tests that need light or another look change the returned draw.
    static MeshDraw Unlit(const MeshView& view, AlphaMode mode = AlphaMode::Opaque) {
        MeshDraw d;
        d.mesh = view;
        d.lit = false;
        d.alphaMode = mode;
        return d;
    }
    // Reads back the fixture's target, not the window. Passes in the list that name no target are
    // rendered but do not appear in the returned image.
    Image Draw(const DrawList& list) {
        gl->renderer->Render(list, gl->platform->Screen());
        return gl->renderer->ReadPixels(target);
    }
    // Takes the pass by value and moves that copy into a list, so a caller's named pass keeps its
    // contents.
    Image Draw(CameraPass pass) {
        DrawList list;
        list.cameras.push_back(std::move(pass));
        return Draw(list);
    }
    // A UI pass on the target over a white clear; UI units are the target's pixels.
    Image DrawUi(std::vector<UiCommand> commands) {
        DrawList list;
        // The camera pass holds no meshes and is there for its clear alone. The UI goes into
        // overlays, which are drawn on top of what the cameras left in the same target.
        list.cameras.push_back(Camera(Color::White()));
        UiPass ui;
        ui.target = target;
        ui.commands = std::move(commands);
        list.overlays.push_back(std::move(ui));
        return Draw(list);
    }
    // Pixel of a target point given y up.
    ::testing::AssertionResult At(const Image& image, float x, float y, Color expected, int tolerance = 3) {
        // Images are stored top row first, while tests think with y up, so the row is flipped: y =
        // 30 reads row 200 - 1 - 30 = 169, and y = 0 reads the last row.
        return PixelNear(image, static_cast<int>(x), kSize - 1 - static_cast<int>(y), expected, tolerance);
    }

    // At 200 pixels one world unit is 100 pixels, and UI units equal pixels, which keeps the probe
    // positions round.
    static constexpr int kSize = 200;
    // The renderer lives as long as the suite and caches mesh buffers by key. Taking ++nextKey for
    // each new mesh stops it from matching an earlier mesh with equal versions, whose old contents
    // would be drawn instead. The counter is static, so it keeps rising from test to test.
    static inline uint64_t nextKey = 1000;
    RenderTargetId target;
};

struct AlphaCase {
    const char* name;
    AlphaMode mode;
    // Alpha given to all four corners of a red quad. The expected colour is what its centre shows
    // over the blue clear.
    float alpha;
    Color expected;
};

TEST_F(GlRenderTest, AlphaModesHideOrBlendLowAlphaVertices) {
    // No case sets alphaCutoff, so the cutoff rows also require the default to lie between 0.3 and
    // 0.7. For blending, half red over half blue gives (0.5, 0, 0.5).
    const AlphaCase cases[] = {
        {"opaque ignores alpha", AlphaMode::Opaque, 0.0f, Color::Red()},
        {"cutoff drops alpha below it", AlphaMode::Cutoff, 0.3f, Color::Blue()},
        {"cutoff drops alpha 0", AlphaMode::Cutoff, 0.0f, Color::Blue()},
        {"cutoff keeps alpha above it", AlphaMode::Cutoff, 0.7f, Color::Red()},
        {"blend mixes by alpha", AlphaMode::Blend, 0.5f, {0.5f, 0.0f, 0.5f, 1}},
        {"blend at alpha 0 shows nothing", AlphaMode::Blend, 0.0f, Color::Blue()},
    };
    for (const AlphaCase& c : cases) {
        TestQuad quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f, {1, 0, 0, c.alpha});
        CameraPass pass = Camera();
        pass.meshes.push_back(Unlit(quad.View(++nextKey), c.mode));
        const Image image = Draw(pass);
        EXPECT_TRUE(At(image, 100, 100, c.expected, 3)) << c.name;
        // The quad covers pixels 50 to 150, so (10, 10) must hold the untouched clear colour,
        // hence the tolerance of 0.
        EXPECT_TRUE(At(image, 10, 10, Color::Blue(), 0)) << c.name << ": outside the quad";
    }
}

TEST_F(GlRenderTest, CutoffFollowsAlphaAcrossOneMesh) {
    // Left corners cut (alpha 0), right corners kept: the left part vanishes, the right stays.
    TestQuad quad(-1, -1, 1, 1, 0, Color::Red());
    // Corners 0 and 3 are the left ones. Alpha then rises evenly from 0 at the left edge to 1 at
    // the right and crosses the cutoff of 0.5 at x = 100. The probes at 30 and 170 see about 0.15
    // and 0.85.
    quad.colors[0].a = quad.colors[3].a = 0.0f;
    CameraPass pass = Camera();
    MeshDraw draw = Unlit(quad.View(++nextKey), AlphaMode::Cutoff);
    draw.alphaCutoff = 0.5f;
    pass.meshes.push_back(draw);
    const Image image = Draw(pass);
    EXPECT_TRUE(At(image, 30, 100, Color::Blue()));
    EXPECT_TRUE(At(image, 170, 100, Color::Red()));
}

TEST_F(GlRenderTest, DepthDecidesWithinACameraAndALaterCameraDrawsOver) {
    TestQuad nearGreen(-0.5f, -0.5f, 0.5f, 0.5f, 2.0f, Color::Green());
    TestQuad farRed(-0.8f, -0.8f, 0.8f, 0.8f, 5.0f, Color::Red());
    TestQuad tool(-0.2f, -0.2f, 0.2f, 0.2f, 9.0f, Color::Yellow());
    CameraPass main = Camera();
    main.meshes.push_back(Unlit(nearGreen.View(++nextKey)));
    main.meshes.push_back(Unlit(farRed.View(++nextKey)));  // drawn later, but behind
    CameraPass toolCamera = Camera();
    // Clearing depth alone keeps the colours of the first camera but forgets its distances, so the
    // tool at z = 9 is no longer behind anything.
    toolCamera.clear = ClearMode::DepthOnly;
    toolCamera.meshes.push_back(Unlit(tool.View(++nextKey)));  // farthest of all
    DrawList list;
    list.cameras.push_back(main);
    list.cameras.push_back(toolCamera);
    const Image image = Draw(list);
    EXPECT_TRUE(At(image, 100, 100, Color::Yellow())) << "the tool camera draws over the scene";
    // The quads cover 80 to 120 (tool), 50 to 150 (green) and 20 to 180 (red) on both axes. (60,
    // 60) therefore lies in green outside the tool, and (30, 30) in red outside green.
    EXPECT_TRUE(At(image, 60, 60, Color::Green())) << "the near quad hides the far one";
    EXPECT_TRUE(At(image, 30, 30, Color::Red())) << "the far quad shows around it";

    // Without the depth clear the tool is hidden behind the scene.
    list.cameras[1].clear = ClearMode::Nothing;
    // push_back copied the passes, so the clear mode has to be changed in the list; changing
    // toolCamera would have no effect here.
    EXPECT_TRUE(At(Draw(list), 100, 100, Color::Green()));
}

TEST_F(GlRenderTest, CameraViewportDrawsIntoItsPartOfTheTarget) {
    TestQuad full(-1, -1, 1, 1, 0, Color::Red());
    CameraPass pass = Camera();
    // The viewport is given in fractions of the target with y up, so this one covers pixels 100 to
    // 200 across and 0 to 100 upward. The whole -1..1 view is squeezed into it.
    pass.viewport = {0.5f, 0.0f, 0.5f, 0.5f};  // bottom-right quarter
    pass.meshes.push_back(Unlit(full.View(++nextKey)));
    DrawList list;
    list.cameras.push_back(Camera(Color::White()));
    list.cameras.push_back(pass);
    const Image image = Draw(list);
    EXPECT_TRUE(At(image, 150, 50, Color::Red()));
    // The second camera clears to blue. White here and in the next check shows that its clear
    // stays inside its viewport, not just its meshes.
    EXPECT_TRUE(At(image, 50, 50, Color::White()));
    EXPECT_TRUE(At(image, 150, 150, Color::White()));
}

TEST_F(GlRenderTest, ColourChangesStreamIntoTheColourBufferOnly) {
    TestQuad quad(-1, -1, 1, 1, 0, Color::Red());
    // The key is fixed for the whole test, unlike elsewhere, because the test is about what the
    // renderer does when it meets a known mesh again.
    const uint64_t key = ++nextKey;
    // Captures the quad by reference and builds a new view on each call, so each frame sees the
    // current data and versions.
    auto frame = [&]() {
        CameraPass pass = Camera();
        pass.meshes.push_back(Unlit(quad.View(key)));
        return Draw(pass);
    };
    EXPECT_TRUE(At(frame(), 100, 100, Color::Red()));
    // The quad supplies no normals, yet they take a buffer: the renderer computes them from the
    // triangles. LastStats describes the latest Render call, so it has to be read before the next
    // frame.
    EXPECT_EQ(gl->renderer->LastStats().bufferAllocations, 4) << "first sight: positions, normals, colours, indices";

    // New colours with a new colour version: one in-place colour update, nothing else.
    quad.colors.assign(4, Color::Green());
    ++quad.versions.colors;
    EXPECT_TRUE(At(frame(), 100, 100, Color::Green()));
    RenderStats stats = gl->renderer->LastStats();
    EXPECT_EQ(stats.colorUpdates, 1);
    // bufferUpdates counts the colour update as well, so 1 here means that the colours were the
    // one buffer touched.
    EXPECT_EQ(stats.bufferUpdates, 1);
    EXPECT_EQ(stats.bufferAllocations, 0);

    // Unchanged versions upload nothing, even if the caller touched the data: versions decide.
    quad.colors.assign(4, Color::Red());
    EXPECT_TRUE(At(frame(), 100, 100, Color::Green()));
    stats = gl->renderer->LastStats();
    EXPECT_EQ(stats.bufferUpdates + stats.bufferAllocations, 0);

    // Moved vertices: positions and the normals computed from them, but not the colours.
    for (Vector3& p : quad.positions) p.x *= 0.5f;
    // Halving x leaves the quad on pixels 50 to 150, so x = 20 now shows the clear. The colours in
    // memory are still red with an unchanged version and must not be uploaded along with the
    // positions.
    ++quad.versions.positions;
    const Image moved = frame();
    EXPECT_TRUE(At(moved, 20, 100, Color::Blue()));
    stats = gl->renderer->LastStats();
    EXPECT_EQ(stats.bufferUpdates, 2);
    EXPECT_EQ(stats.colorUpdates, 0);

    // A different vertex count reallocates.
    quad.positions.push_back({0, 0, 0});
    // No version is raised and the new vertex belongs to no triangle, so the changed count alone
    // has to trigger the new buffers. At least three are expected: positions, normals and colours
    // all hold one entry per vertex.
    quad.colors.push_back(Color::Green());
    frame();
    EXPECT_GE(gl->renderer->LastStats().bufferAllocations, 3);

    // A mesh drawn twice in one frame is uploaded once.
    ++quad.versions.colors;
    CameraPass twice = Camera();
    twice.meshes.push_back(Unlit(quad.View(key)));
    twice.meshes.push_back(Unlit(quad.View(key)));
    Draw(twice);
    EXPECT_EQ(gl->renderer->LastStats().colorUpdates, 1);
    // Draws are counted one by one although the upload is shared, so the same key twice gives two
    // meshes drawn and one colour update.
    EXPECT_EQ(gl->renderer->LastStats().meshesDrawn, 2);
}

TEST_F(GlRenderTest, MeshBuffersAreFreedWhenReleasedOrLongUnused) {
    RendererOptions options;
    options.meshIdleFrames = 10;
    // A renderer of its own starts with an empty cache, so exact counts can be expected and keys 1
    // and 2 cannot clash with meshes of other tests. It also allows a short idle limit.
    auto renderer = GlRenderer::Create(options);
    ASSERT_TRUE(renderer);
    TestQuad a(-1, -1, 0, 0, 0, Color::Red()), b(0, 0, 1, 1, 0, Color::Green());
    CameraPass pass;
    pass.meshes.push_back(Unlit(a.View(1)));
    pass.meshes.push_back(Unlit(b.View(2)));
    DrawList list;
    list.cameras.push_back(pass);
    renderer->Render(list, gl->platform->Screen());
    EXPECT_EQ(renderer->CachedMeshCount(), 2);
    renderer->ReleaseMesh(1);
    EXPECT_EQ(renderer->CachedMeshCount(), 1);
    // Empty draw lists still count as frames in which the mesh goes unused. Sixty of them are well
    // past the limit of 10, so the test does not depend on the exact frame in which the buffers
    // are freed.
    for (int i = 0; i < 60; ++i) renderer->Render({}, gl->platform->Screen());
    EXPECT_EQ(renderer->CachedMeshCount(), 0);
}

TEST_F(GlRenderTest, TexturesShowTheRightWayUp) {
    // A render target: red in its top half, blue in its bottom half.
    const RenderTargetId picture = gl->renderer->CreateRenderTarget(64, 64);
    ASSERT_TRUE(picture);
    CameraPass pictureCamera = Camera(Color::Blue());
    // Camera() aims at the fixture's target, so the pass is redirected. Its clear supplies the
    // blue lower half, and the quad from y = 0 to 1 covers the upper half in red.
    pictureCamera.target = picture;
    TestQuad top(-1, 0, 1, 1, 0, Color::Red());
    pictureCamera.meshes.push_back(Unlit(top.View(++nextKey)));

    // A picture from memory, rows top first: white on top, black below.
    Image image = Image::Filled(2, 2, 0, 0, 0);
    // At gives the first byte of a pixel. Red, green and blue of row 0 are set to 255, and alpha
    // keeps the value Filled gave it.
    for (int x = 0; x < 2; ++x) image.At(x, 0)[0] = image.At(x, 0)[1] = image.At(x, 0)[2] = 255;
    const TextureId texture = gl->renderer->CreateTexture(image, false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(gl->renderer->TextureSize(texture), Vector2(2, 2));

    DrawList list;
    // The camera that paints the picture is in the same list as the overlay that shows it. Its
    // pass has to run first, or the quad would show a target without content.
    list.cameras.push_back(pictureCamera);
    list.cameras.push_back(Camera(Color::White()));
    UiPass ui;
    ui.target = target;
    UiQuad shown;
    shown.rect = {0, 0, 100, 200};
    shown.texture = gl->renderer->RenderTargetTexture(picture);
    // The command list stores a copy, so the same quad can be changed and pushed again for the
    // right half.
    ui.commands.push_back(shown);
    shown.rect = {100, 0, 100, 200};
    shown.texture = texture;
    ui.commands.push_back(shown);
    list.overlays.push_back(ui);
    const Image out = Draw(list);
    EXPECT_TRUE(At(out, 50, 170, Color::Red())) << "render target, top";
    EXPECT_TRUE(At(out, 50, 30, Color::Blue())) << "render target, bottom";
    // Two texel rows stretched over 200 pixels have their centres at y = 50 and 150. Probing at
    // 170 and 30 stays outside the stretch between them, where filtering could mix white and
    // black.
    EXPECT_TRUE(At(out, 150, 170, Color::White())) << "picture, top";
    EXPECT_TRUE(At(out, 150, 30, Color::Black())) << "picture, bottom";
    // The target itself reads top first too.
    const Image direct = gl->renderer->ReadPixels(picture);
    EXPECT_TRUE(PixelNear(direct, 32, 5, Color::Red()));
    EXPECT_TRUE(PixelNear(direct, 32, 58, Color::Blue()));
    gl->renderer->DestroyTexture(texture);
    gl->renderer->DestroyRenderTarget(picture);
    // After destruction the id resolves to an empty texture id, not to the texture it used to
    // have.
    EXPECT_EQ(gl->renderer->RenderTargetTexture(picture), TextureId{});
}

struct Probe {
    // A target pixel with y up. It must be red when coloured is true and the white clear
    // otherwise.
    Vector2 point;
    bool coloured;
};

struct UiCase {
    const char* name;
    UiQuad quad;
    std::vector<Probe> probes;
};

// The quad covers the whole target, so a probe's position is also its position in the quad. The
// meaning of origin depends on the method: 0 and 1 are left and right for horizontal, bottom and
// top for vertical, while for Radial360 0 is the bottom and 2 the top.
UiQuad Filled(FillMethod method, float amount, int origin, bool clockwise = true) {
    UiQuad q;
    q.rect = {0, 0, 200, 200};
    q.color = Color::Red();
    q.fill = method;
    q.fillAmount = amount;
    q.fillOrigin = origin;
    q.fillClockwise = clockwise;
    return q;
}

TEST_F(GlRenderTest, UiFillsShapesAndClips) {
    UiQuad rounded = Filled(FillMethod::None, 1, 0);
    // The corner arc is centred at (60, 60). The probe at (4, 4) is 56 away on both axes, about 79
    // in all and beyond the radius of 60, so it stays white. (100, 3) lies on the straight part of
    // the edge and is red.
    rounded.cornerRadius = 60;
    UiQuad rotated = Filled(FillMethod::None, 1, 0);
    rotated.rect = {50, 50, 100, 100};
    // The square turns about its centre, and its corners then reach 70.7 pixels along the axes.
    // (165, 100) is 65 from the centre, so it is now inside, while (55, 55) was inside before the
    // turn and now is not.
    rotated.rotation = 45;
    UiQuad clipped = Filled(FillMethod::None, 1, 0);
    clipped.clipped = true;
    clipped.clip = {0, 0, 100, 200};
    // Radial rows follow from the angle swept. Radial90 from the bottom-left at half fill sweeps
    // 45 degrees, clockwise from the left edge: (20, 150) is about 8 degrees from that edge and
    // red, (150, 20) about 82 and white. Counter-clockwise starts at the bottom edge and swaps
    // them.
    const UiCase cases[] = {
        {"horizontal from the left", Filled(FillMethod::Horizontal, 0.5f, 0), {{{50, 100}, true}, {{150, 100}, false}}},
        {"horizontal from the right", Filled(FillMethod::Horizontal, 0.5f, 1), {{{50, 100}, false}, {{150, 100}, true}}},
        {"vertical from the bottom", Filled(FillMethod::Vertical, 0.25f, 0), {{{100, 25}, true}, {{100, 75}, false}}},
        {"vertical from the top", Filled(FillMethod::Vertical, 0.25f, 1), {{{100, 175}, true}, {{100, 125}, false}}},
        {"radial 360 from the top, clockwise", Filled(FillMethod::Radial360, 0.25f, 2),
         {{{150, 150}, true}, {{50, 150}, false}, {{150, 50}, false}}},
        {"radial 360 from the top, counter-clockwise", Filled(FillMethod::Radial360, 0.25f, 2, false),
         {{{50, 150}, true}, {{150, 150}, false}}},
        {"radial 360 half from the bottom", Filled(FillMethod::Radial360, 0.5f, 0), {{{50, 100}, true}, {{150, 100}, false}}},
        {"radial 90 from the bottom-left corner", Filled(FillMethod::Radial90, 0.5f, 0),
         {{{20, 150}, true}, {{150, 20}, false}}},
        {"radial 90 from the bottom-left corner, counter-clockwise", Filled(FillMethod::Radial90, 0.5f, 0, false),
         {{{150, 20}, true}, {{20, 150}, false}}},
        {"radial 90 from the top-right corner", Filled(FillMethod::Radial90, 0.5f, 2), {{{180, 50}, true}, {{50, 180}, false}}},
        {"radial 180 from the bottom edge", Filled(FillMethod::Radial180, 0.5f, 0), {{{30, 60}, true}, {{170, 60}, false}}},
        {"nothing at fill 0", Filled(FillMethod::Horizontal, 0.0f, 0), {{{100, 100}, false}, {{1, 1}, false}}},
        {"rounded corners", rounded, {{{4, 4}, false}, {{196, 196}, false}, {{100, 100}, true}, {{100, 3}, true}}},
        {"rotated 45 degrees", rotated, {{{100, 100}, true}, {{55, 55}, false}, {{165, 100}, true}}},
        {"clipped to the left half", clipped, {{{50, 100}, true}, {{150, 100}, false}}},
    };
    for (const UiCase& c : cases) {
        // Each case is drawn in a frame of its own, so the white clear wipes the case before it.
        const Image image = DrawUi({c.quad});
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(At(image, p.point.x, p.point.y, p.coloured ? Color::Red() : Color::White(), 3))
                << c.name << " at (" << p.point.x << ", " << p.point.y << ")";
        }
    }
}

TEST_F(GlRenderTest, TextRunsDrawInTheirColoursInsideTheirRect) {
    TextSpan dark, red;
    // The trailing space matters. With three equal letters on both sides the centred line has this
    // space straddling x = 100, so the dark run ends before the middle and the red one begins
    // after it.
    dark.text = "HHH ";
    dark.size = 40;
    dark.color = Color::Black();
    red.text = "HHH";
    red.size = 40;
    red.color = Color::Red();
    UiText text;
    text.rect = {0, 60, 200, 80};
    text.spans = {dark, red};
    text.style.alignment = TextAnchor::MiddleCenter;
    text.style.wrap = false;
    const Image image = DrawUi({text});
    // Fatal, because without a font the pixel counts below would fail too and hide the real cause.
    ASSERT_GT(gl->renderer->LastStats().glyphs, 0) << "no glyphs drawn: is fonts-dejavu-core installed?";
    int black = 0, redPixels = 0, outside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Color c = PixelAt(image, x, y);
            // Any pixel clearly darker than white in red or green counts as ink, including the
            // soft edges of glyphs. Red text is caught by its low green.
            const bool ink = c.r < 0.9f || c.g < 0.9f;
            const int up = kSize - 1 - y;
            if (ink && (up < 60 || up >= 140)) ++outside;
            // Solid pixels of a run on the wrong side of x = 100 are added to outside. A pixel may
            // be counted there twice, which does no harm since the total must be 0.
            if (c.r < 0.2f && c.g < 0.2f) (x < 100 ? black : outside)++;
            if (c.r > 0.8f && c.g < 0.2f) (x >= 100 ? redPixels : outside)++;
        }
    }
    EXPECT_GT(black, 150) << "dark run on the left";
    EXPECT_GT(redPixels, 150) << "red run on the right";
    EXPECT_EQ(outside, 0) << "ink outside the text's place";
    // What is drawn is what Text() measures: the six letters fit in 200 pixels.
    const Vector2 measured = gl->renderer->Text().Measure(text.spans);
    EXPECT_GT(measured.x, 100.0f);
    EXPECT_LT(measured.x, 200.0f);
}

TEST_F(GlRenderTest, ParticlesFaceTheCamera) {
    const Particle particles[] = {{{0, 0, 0}, 0.5f, Color::Green(), 0.0f}, {{0.7f, 0.7f, 0}, 0.2f, Color::Red(), 30.0f}};
    CameraPass pass = Camera();
    ParticleDraw draw;
    draw.particles = particles;
    pass.particles.push_back(draw);
    const Image image = Draw(pass);
    EXPECT_TRUE(At(image, 100, 100, Color::Green(), 6));
    EXPECT_TRUE(At(image, 170, 170, Color::Red(), 6));
    // This is the world point (0, 0.6), above the first particle and left of the second, so it
    // shows that neither is drawn larger than its size allows.
    EXPECT_TRUE(At(image, 100, 160, Color::Blue(), 0));
    EXPECT_EQ(gl->renderer->LastStats().particles, 2);
}

struct CullCase {
    const char* name;
    // Whether the triangles are listed in the opposite winding, which turns the quad's back to the
    // camera without moving it.
    bool reversed;
    CullMode cull;
    bool visible;
};

TEST_F(GlRenderTest, CullingRemovesTheFacesTurnedAway) {
    // Front faces wind clockwise as the camera sees them.
    const CullCase cases[] = {
        {"front face, back culling", false, CullMode::Back, true},
        {"front face, front culling", false, CullMode::Front, false},
        {"back face, back culling", true, CullMode::Back, false},
        {"back face, no culling", true, CullMode::Off, true},
    };
    for (const CullCase& c : cases) {
        TestQuad quad(-1, -1, 1, 1, 0, Color::Red());
        // Both triangles now run counter-clockwise from the camera's side: bottom left, top right,
        // top left, then bottom left, bottom right, top right. The quad covers the same pixels, so
        // culling alone decides what is seen.
        if (c.reversed) quad.triangles = {0, 2, 3, 0, 1, 2};
        CameraPass pass = Camera();
        MeshDraw draw = Unlit(quad.View(++nextKey));
        draw.cull = c.cull;
        pass.meshes.push_back(draw);
        EXPECT_TRUE(At(Draw(pass), 100, 100, c.visible ? Color::Red() : Color::Blue())) << c.name;
    }
}

struct LightCase {
    const char* name;
    bool lit;
    // The way the light travels, not where it comes from: (0, 0, 1) goes from the camera's side
    // into the quad's face.
    Vector3 direction;
    // below is the ambient light from underneath; the one from above stays at 0.2 in all cases.
    float below, fill, wrap;
    float expected;
};

TEST_F(GlRenderTest, DirectionalLightAmbientAndFill) {
    // The quad faces the camera (-z), sideways to the ambient light's above and below; its
    // normals are computed from its winding. Key light 0.5, ambient above 0.2.
    const LightCase cases[] = {
        {"unlit shows the colour", false, {0, 0, 1}, 0.2f, 0.0f, 0.0f, 1.0f},
        {"light on the face adds to ambient", true, {0, 0, 1}, 0.2f, 0.0f, 0.0f, 0.7f},
        {"light from behind leaves ambient", true, {0, 0, -1}, 0.2f, 0.0f, 0.0f, 0.2f},
        {"light at 60 degrees adds half", true, {0, -0.8660254f, 0.5f}, 0.2f, 0.0f, 0.0f, 0.45f},
        {"a side face gets the mean of ambient above and below", true, {0, 0, -1}, 0.4f, 0.0f, 0.0f, 0.3f},
        {"the camera's fill lights what it faces", true, {0, 0, -1}, 0.2f, 0.3f, 0.0f, 0.5f},
        {"wrapped light reaches past the terminator", true, {0, 1, 0}, 0.2f, 0.0f, 0.5f, 0.2f + 0.5f / 3.0f},
        {"wrap leaves the lit face as it is", true, {0, 0, 1}, 0.2f, 0.0f, 0.5f, 0.7f},
    };
    for (const LightCase& c : cases) {
        TestQuad quad(-1, -1, 1, 1, 0, Color::White());
        CameraPass pass = Camera();
        pass.lighting.direction = c.direction;
        pass.lighting.color = {0.5f, 0.5f, 0.5f, 1};
        pass.lighting.ambient = {0.2f, 0.2f, 0.2f, 1};
        pass.lighting.ambientBelow = {c.below, c.below, c.below, 1};
        pass.lighting.fill = {c.fill, c.fill, c.fill, 1};
        pass.lighting.wrap = c.wrap;
        MeshDraw draw = Unlit(quad.View(++nextKey));
        // Unlit is used here just to build the draw; the case then decides about lighting.
        draw.lit = c.lit;
        pass.meshes.push_back(draw);
        EXPECT_TRUE(At(Draw(pass), 100, 100, {c.expected, c.expected, c.expected, 1}, 3)) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Hair: a sheet of n x n vertices filling the view, row r at y = -1 + 2r / (n - 1), laid out as
// the game's hair sheets are (row by row, uv on the grid), its alpha the hair left.

struct TestSheet {
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    template <typename Alpha>
    TestSheet(int n, Alpha alpha) {
        // alpha is called with the column first and the row second. n must be at least 2, because
        // the grid is divided by n - 1.
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const float u = static_cast<float>(c) / static_cast<float>(n - 1);
                const float v = static_cast<float>(r) / static_cast<float>(n - 1);
                // Row 0 is the bottom of the view and column 0 its left, so u and v grow the same
                // way as x and y.
                positions.push_back({-1.0f + 2.0f * u, -1.0f + 2.0f * v, 0.0f});
                uv.push_back({u, v});
                colors.push_back({0.8f, 0.3f, 0.1f, alpha(c, r)});
            }
        for (int r = 0; r + 1 < n; ++r)
            for (int c = 0; c + 1 < n; ++c) {
                const int i = r * n + c;
                // i is the cell's bottom-left vertex, i + n the one above it. For n = 7 the first
                // cell gives 0, 8, 1 and 0, 7, 8: both clockwise, so they face the camera, and
                // split along the diagonal from bottom left to top right.
                for (int k : {i, i + 1 + n, i + 1, i, i + n, i + 1 + n}) triangles.push_back(k);
            }
    }
    // No versions are set, so two sheets with different contents need different keys to be told
    // apart by the renderer.
    MeshView View(uint64_t key) const {
        MeshView v;
        v.key = key;
        v.positions = positions;
        v.colors = colors;
        v.uv = uv;
        v.triangles = triangles;
        return v;
    }
};

class HairRenderTest : public GlRenderTest {
protected:
    // Lit from the camera's side, so every kept fragment is warm and the clear stays blue.
    CameraPass HairCamera() const {
        CameraPass pass = Camera();
        pass.lighting.direction = {0, 0, 1};
        pass.lighting.ambient = pass.lighting.ambientBelow = {0.3f, 0.3f, 0.3f, 1};
        return pass;
    }
    static MeshDraw Hair(const MeshView& view, HairLook::Kind kind = HairLook::Kind::Strands,
                         float strands = 260.0f) {
        MeshDraw d;
        d.mesh = view;
        d.shading = Shading::Hair;
        // Sparse hair has to mix with what lies behind it and is blended; the other kinds keep or
        // drop whole fragments by cutoff.
        d.alphaMode = kind == HairLook::Kind::Sparse ? AlphaMode::Blend : AlphaMode::Cutoff;
        d.hair.kind = kind;
        // Strands across the sheet's width. The sheet fills 200 pixels, so 40 makes them 5 pixels
        // wide and the default of 260 slightly finer than a pixel.
        d.hair.strands = strands;
        return d;
    }
    // Whether the hair (not the blue clear) shows at pixel x, y of the target (y up).
    static bool HairAt(const Image& image, int x, int y) {
        const Color c = PixelAt(image, x, kSize - 1 - y);
        // The sheet's colour has far more red than blue and the clear is pure blue, so this holds
        // under any brightness of the white lights. A blended pixel counts as hair once its red
        // exceeds its blue.
        return c.r > c.b;
    }
    // The share of pixels showing hair in the square [from, to) of the target.
    static double HairShare(const Image& image, int from, int to) {
        // The square must not be empty, as the count of its pixels is the divisor.
        int hair = 0, all = 0;
        for (int y = from; y < to; ++y)
            for (int x = from; x < to; ++x, ++all) hair += HairAt(image, x, y) ? 1 : 0;
        return static_cast<double>(hair) / all;
    }
};

TEST_F(HairRenderTest, ACutPatchShowsWhereItsVerticesAre) {
    // Cut: the bottom right (u above 0.55, v below 0.3). Read across or upside down, the hole
    // would show in another corner.
    const TestSheet sheet(17, [](int c, int r) { return c > 9 && r < 5 ? 0.0f : 1.0f; });
    // With 17 columns the first fully cut one is c = 10, at pixel 125, and the last cut row is r =
    // 4, at pixel 50. (170, 20) is well inside that corner, and the other probes are far from the
    // ramp around it.
    CameraPass pass = HairCamera();
    pass.meshes.push_back(Hair(sheet.View(++nextKey)));
    const Image image = Draw(pass);
    EXPECT_FALSE(HairAt(image, 170, 20)) << "the cut patch";
    EXPECT_TRUE(HairAt(image, 30, 20)) << "bottom left";
    EXPECT_TRUE(HairAt(image, 30, 170)) << "top left";
    EXPECT_TRUE(HairAt(image, 170, 170)) << "top right";
    EXPECT_TRUE(HairAt(image, 100, 100)) << "middle";
}

TEST_F(HairRenderTest, ACutEdgeRunsSmoothlyAcrossTheTriangles) {
    // Kept below the anti-diagonal, cut above it; the triangles' diagonals run the other way, so
    // interpolated alone the edge is a staircase. Strands far finer than a pixel: every strand
    // gives out at the same alpha, and only the edge's shape is left to see.
    const TestSheet sheet(7, [](int c, int r) { return c + r < 6 ? 1.0f : 0.0f; });
    // How far the edge strays from a straight line over the middle rows (pixels), clear of the
    // sheet's border, where hair thins out.
    auto straying = [&](const MeshDraw& draw) {
        // The draw to measure is the caller's, so the plain mesh and the hair shading are judged
        // by the same camera and the same scan.
        CameraPass pass = HairCamera();
        pass.meshes.push_back(draw);
        const Image image = Draw(pass);
        std::vector<int> sums;
        for (int y = 60; y < 130; ++y) {
            int x = kSize - 1;
            while (x > 0 && !HairAt(image, x, y)) --x;
            // x is now the rightmost hair pixel of the row. Along a straight anti-diagonal edge x
            // falls by one as y rises by one, so x + y stays constant, and the spread of these
            // sums is how far the edge strays.
            sums.push_back(x + y);
        }
        const auto [lo, hi] = std::minmax_element(sums.begin(), sums.end());
        return *hi - *lo;
    };
    // A step of the staircase is a whole cell, 33 pixels.
    EXPECT_GE(straying(Unlit(sheet.View(++nextKey), AlphaMode::Cutoff)), 20)
        << "the triangles' own edge, to compare";
    // 4096 strands over 200 pixels are about 20 to a pixel, too fine to add any raggedness of
    // their own to the measured edge.
    EXPECT_LE(straying(Hair(sheet.View(++nextKey), HairLook::Kind::Strands, 4096.0f)), 6);
}

TEST_F(HairRenderTest, PartlyCutHairThinsOutStrandByStrand) {
    struct Case {
        float alpha;
        // Bounds on the share of pixels that show hair. At alpha 0.1 none may be left and at 0.9
        // none may be missing, so the strands have to give out somewhere between the two.
        double least, most;
    };
    // Strands five pixels wide, each giving out at its own share of the hair left.
    for (const Case& c : {Case{0.1f, 0.0, 0.0}, Case{0.5f, 0.25, 0.75}, Case{0.9f, 1.0, 1.0}}) {
        const TestSheet sheet(9, [&](int, int) { return c.alpha; });
        CameraPass pass = HairCamera();
        pass.meshes.push_back(Hair(sheet.View(++nextKey), HairLook::Kind::Strands, 40.0f));
        // The middle 100 by 100 pixels are measured, away from the sheet's border, where hair
        // thins out whatever its alpha is.
        const double share = HairShare(Draw(pass), 50, 150);
        EXPECT_GE(share, c.least) << "alpha " << c.alpha;
        EXPECT_LE(share, c.most) << "alpha " << c.alpha;
    }
}

TEST_F(HairRenderTest, SparseHairLetsTheSurfaceShowBetweenItsHairs) {
    // Alpha is 1 everywhere, so gaps can come from the sparse look itself and not from cutting.
    const TestSheet sheet(9, [](int, int) { return 1.0f; });
    CameraPass pass = HairCamera();
    pass.meshes.push_back(Hair(sheet.View(++nextKey), HairLook::Kind::Sparse, 3.0f));
    const Image image = Draw(pass);
    // Bare: the clear's blue with at most a light haze of the hair over it.
    int bare = 0, hair = 0;
    for (int y = 60; y < 140; ++y)
        for (int x = 60; x < 140; ++x) {
            // Rows are read directly here but flipped in HairAt. The square is symmetric, 60 to
            // 139 mapping onto itself, so both counts still cover the same pixels.
            bare += PixelAt(image, x, y).b > 0.7f ? 1 : 0;
            hair += HairAt(image, x, y) ? 1 : 0;
        }
    // The limits are 640 and 128 of 6400 pixels. The counts are separate tests, and a half-covered
    // pixel may fall into neither.
    EXPECT_GT(bare, 80 * 80 / 10) << "the surface shows between the hairs";
    EXPECT_GT(hair, 80 * 80 / 50) << "the hairs show";
}

TEST_F(GlRenderTest, BadInputIsRefusedWithAWarningAndNothingBreaks) {
    // Must exist before the first draw, since the messages checked at the end are the ones logged
    // while it is alive.
    LogCapture log;
    TestQuad outOfRange(-1, -1, 1, 1, 0, Color::Red());
    outOfRange.triangles = {0, 1, 7};
    TestQuad noKey(-1, -1, 1, 1, 0, Color::Red());
    TestQuad ragged(-1, -1, 1, 1, 0, Color::Green());
    ragged.triangles = {0, 3, 2, 0, 2, 1, 3};  // a stray index after two whole triangles
    TestQuad fewColours(-1, -1, 0, 0, 0, Color::Red());
    // Corners 0 and 1 keep their red, while corners 2 and 3 have no colour of their own.
    fewColours.colors.resize(2);

    CameraPass pass = Camera();
    pass.meshes.push_back(Unlit(outOfRange.View(++nextKey)));
    // Key 0 stands for no key. Without one the renderer has nothing to file the buffers under, so
    // the mesh is refused.
    pass.meshes.push_back(Unlit(noKey.View(0)));
    pass.meshes.push_back(Unlit(ragged.View(++nextKey)));
    pass.meshes.push_back(Unlit(fewColours.View(++nextKey)));
    DrawList list;
    list.cameras.push_back(pass);
    CameraPass lost = Camera();
    // An id that was never handed out. The pass shares the list with a valid one, which must still
    // be drawn.
    lost.target = RenderTargetId{987654};
    list.cameras.push_back(lost);
    UiPass ui;
    UiQuad ghost;
    ghost.rect = {0, 0, 10, 10};
    ghost.texture = TextureId{123456};
    ui.commands.push_back(ghost);
    UiQuad broken;
    broken.rect = {0, 0, std::nanf(""), 10};
    ui.commands.push_back(broken);
    list.overlays.push_back(ui);

    const Image image = Draw(list);
    // The index out of range and the missing key cost those meshes their draw. The other two are
    // mended: the stray index is dropped and the missing colours are filled in.
    EXPECT_EQ(gl->renderer->LastStats().meshesSkipped, 2);
    EXPECT_TRUE(At(image, 150, 150, Color::Green())) << "the whole triangles of the ragged mesh are drawn";
    // The small quad covers pixels 0 to 100, and its centre lies halfway between a red and a white
    // corner, which gives (1, 0.5, 0.5). It has the same depth as the green mesh and is drawn
    // later, so this also needs equal depth to pass.
    EXPECT_TRUE(At(image, 50, 50, {1.0f, 0.5f, 0.5f, 1}, 4)) << "the mesh with too few colours is drawn, padded with white";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside its 4 vertices"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "without a key"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a multiple of 3"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "2 colours for 4 vertices"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "render target 987654 does not exist"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UI texture 123456 does not exist"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "non-finite"));

    // Resources that cannot exist.
    EXPECT_FALSE(gl->renderer->CreateRenderTarget(0, 64));
    // An image without pixels gives an empty id, as does a target with a zero side or a file that
    // cannot be read. Callers can test the id as a condition.
    EXPECT_FALSE(gl->renderer->CreateTexture(Image{}));
    EXPECT_FALSE(gl->renderer->LoadTexture("/nonexistent/picture.png"));
    EXPECT_TRUE(gl->renderer->ReadPixels(RenderTargetId{987654}).Empty());
    EXPECT_FALSE(gl->renderer->UpdateTexture(TextureId{55555}, Image::Filled(1, 1, 0, 0, 0)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "render target of 0x64"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read '/nonexistent/picture.png'"));
    // Bad input has to be turned away before it reaches OpenGL, so the driver must have had
    // nothing to report.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "OpenGL reported error"));
}

}  // namespace
}  // namespace snip::desktop
