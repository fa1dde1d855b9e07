#pragma once
// The desktop renderer: executes a DrawList with OpenGL 3.3 core and GLSL 330. It owns the GPU
// side of everything it draws: mesh buffers (kept per MeshView::key and refreshed array by array
// when their versions move; released after a while unused or on ReleaseMesh), textures, render
// targets, the glyph atlas and the fonts. A GL 3.3 core context must be current on the calling
// thread for every call, from Create to the destructor. No GL type appears here.

#include <memory>
#include <span>
#include <string>

#include "app/desktop/draw_list.h"
#include "app/desktop/image.h"
#include "app/desktop/letterbox.h"
#include "app/desktop/text_layout.h"

namespace snip::desktop {

struct RendererOptions {
    /// Folder of the game's own DejaVu Sans faces; a face not there is the installed one that
    /// fontconfig finds, and with none at all text is not drawn (one warning line).
    std::string fontFolder;
    int glyphAtlasSize = 2048;
    /// Frames a mesh may go undrawn before its buffers are freed (it is uploaded again if it returns).
    int meshIdleFrames = 600;
};

/// What the last Render did, for tests and the frame-time overlay.
struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    /// Draws refused for bad data (see the log for why).
    int meshesSkipped = 0;
    /// Whole-mesh draws left out, and triangles left out of the others, because they could
    /// only have discarded (transparent, or hair below its strands' shortest end).
    int meshesHidden = 0;
    int trianglesLeftOut = 0;
    /// Buffer (re)allocations with glBufferData, any array.
    int bufferAllocations = 0;
    /// In-place array updates with glBufferSubData, any array.
    int bufferUpdates = 0;
    /// In-place updates of colour arrays alone.
    int colorUpdates = 0;
    int particles = 0;
    int uiQuads = 0;
    int glyphs = 0;
};

class GlRenderer {
public:
    /// Compiles the shaders and loads the fonts; null with an error line when the context cannot
    /// run them.
    static std::unique_ptr<GlRenderer> Create(const RendererOptions& options = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Uploads an RGBA picture (rows top first); `smooth` filters it linearly with mipmaps, else
    /// nearest. None with an error line for an empty or inconsistent image.
    TextureId CreateTexture(const Image& image, bool smooth = true);
    /// Loads a picture file (PNG, JPEG, ...) as a texture; none with an error line on failure.
    TextureId LoadTexture(const std::string& path, bool smooth = true);
    /// Replaces a texture's pixels (its size may change); false with a warning for an unknown id.
    bool UpdateTexture(TextureId texture, const Image& image);
    /// Frees a texture; unknown ids and render-target textures are ignored with a warning.
    void DestroyTexture(TextureId texture);
    /// Size in pixels, (0, 0) for an unknown id.
    Vector2 TextureSize(TextureId texture) const;

    /// An offscreen colour + depth target of width x height pixels; none with an error line for
    /// a size the GPU refuses.
    RenderTargetId CreateRenderTarget(int width, int height);
    /// The colour texture of a target, to show it in a UiQuad or on a mesh.
    TextureId RenderTargetTexture(RenderTargetId target) const;
    void DestroyRenderTarget(RenderTargetId target);

    /// Frees the GPU copy of a mesh now (its next draw uploads it again).
    void ReleaseMesh(uint64_t key);
    /// How many meshes have GPU copies.
    int CachedMeshCount() const;

    /// Draws a frame: clears the screen to the bar colour, runs the camera passes, then the 2D
    /// passes. Does not present; read pixels or take a screenshot before DesktopPlatform::Present.
    void Render(const DrawList& list, const ScreenTarget& screen);

    /// The pixels of a render target, or of the whole screen (its size at the last Render, alpha
    /// forced opaque) for none; rows top first. Empty with a warning for an unknown target.
    Image ReadPixels(RenderTargetId target = {}) const;
    /// ReadPixels written as a PNG file.
    bool SaveScreenshot(const std::string& path, RenderTargetId target = {}) const;

    /// The layout engine with the renderer's fonts, for measuring text as it will be drawn.
    const TextLayouter& Text() const;
    const RenderStats& LastStats() const;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace snip::desktop
