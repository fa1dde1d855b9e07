#pragma once
// An offscreen window with a GL context and a renderer for pixel tests: SDL's offscreen driver
// renders through EGL with no display server, so these tests run the same with or without one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop_platform.h"
#include "app/desktop/gl_renderer.h"

namespace snip::desktop::test {

struct OffscreenGl {
    std::unique_ptr<DesktopPlatform> platform;
    std::unique_ptr<GlRenderer> renderer;

    /// Opens a width x height offscreen window and its renderer; both null when that fails.
    static std::unique_ptr<OffscreenGl> Open(int width, int height) {
        // Without a display SDL would pick offscreen by itself; with one it would open a real window.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto gl = std::make_unique<OffscreenGl>();
        PlatformOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        gl->platform = DesktopPlatform::Create(options);
        if (gl->platform) gl->renderer = GlRenderer::Create();
        if (!gl->renderer) gl->platform.reset();
        return gl;
    }
    ~OffscreenGl() {
        renderer.reset();  // its GL objects go while the context still exists
        platform.reset();
    }
};

/// A quad in the z = `z` plane facing a camera that looks along +z, one colour per corner
/// (bottom left, bottom right, top right, top left).
struct TestQuad {
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<int> triangles{0, 3, 2, 0, 2, 1};
    MeshVersions versions;

    TestQuad(float left, float bottom, float right, float top, float z, Color color) {
        positions = {{left, bottom, z}, {right, bottom, z}, {right, top, z}, {left, top, z}};
        colors.assign(4, color);
    }
    MeshView View(uint64_t key) const {
        MeshView v;
        v.key = key;
        v.versions = versions;
        v.positions = positions;
        v.colors = colors;
        v.triangles = triangles;
        return v;
    }
};

/// Byte colour of an image pixel, y counted from the top.
inline Color PixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

/// True when the pixel matches `expected` in red, green and blue within `tolerance` / 255.
inline ::testing::AssertionResult PixelNear(const Image& image, int x, int y, Color expected, int tolerance = 3) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside the image";
    }
    const uint8_t* p = image.At(x, y);
    const float want[3] = {expected.r, expected.g, expected.b};
    for (int i = 0; i < 3; ++i) {
        const int w = static_cast<int>(want[i] * 255.0f + 0.5f);
        if (std::abs(p[i] - w) > tolerance) {
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(p[0]) << ", " << int(p[1])
                                                 << ", " << int(p[2]) << "), expected about ("
                                                 << static_cast<int>(expected.r * 255 + 0.5f) << ", "
                                                 << static_cast<int>(expected.g * 255 + 0.5f) << ", "
                                                 << static_cast<int>(expected.b * 255 + 0.5f) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace snip::desktop::test
