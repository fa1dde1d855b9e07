#pragma once
// The desktop demo's scene, built straight as a draw list: a lit cube with coloured corners, a
// patch of "hair" whose left half is cut (alpha 0), sparkles, a tool drawn by a second camera
// over the first, a camera rendering into a texture, and a UI panel with a title in two sizes
// and colours, a progress bar, wrapped text, a button, a radial timer and the picture of the
// render texture. The smoke test checks the pixels of the places named here.

#include <vector>

#include "app/desktop/draw_list.h"
#include "app/desktop/gl_renderer.h"

namespace snip::desktop {

class DemoScene {
public:
    static constexpr Color kBackground{0.62f, 0.78f, 0.86f, 1.0f};
    static constexpr Color kHairColor{0.45f, 0.27f, 0.12f, 1.0f};
    static constexpr Color kBarTrack{0.82f, 0.84f, 0.88f, 1.0f};
    static constexpr Color kBarFill{0.30f, 0.78f, 0.42f, 1.0f};
    static constexpr Color kButton{0.93f, 0.33f, 0.45f, 1.0f};
    static constexpr Color kPictureClear{0.98f, 0.85f, 0.72f, 1.0f};
    /// The progress bar, in logical pixels, and how full it is.
    static constexpr Rect kBar{100, 650, 880, 56};
    static constexpr float kBarAmount = 0.7f;
    static constexpr Rect kButtonRect{700, 470, 280, 120};
    /// Where the render texture's picture is shown.
    static constexpr Rect kPicture{100, 130, 300, 300};

    /// Makes the scene's render target on `renderer`, which must outlive the scene.
    explicit DemoScene(GlRenderer& renderer);
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    /// The frame at `time` seconds of animation; valid until the next call.
    const DrawList& Build(float time);

    /// Where the main camera shows a world point, in logical pixels.
    Vector2 WorldToLogical(Vector3 world) const;
    /// A logical point inside the cut half of the hair (the background must show there) and one
    /// inside the half that is kept.
    Vector2 HairCutPoint() const;
    Vector2 HairKeptPoint() const;
    RenderTargetId PictureTarget() const { return picture; }

private:
    struct MeshData {
        std::vector<Vector3> positions;
        std::vector<Vector3> normals;
        std::vector<Color> colors;
        std::vector<int> triangles;
        MeshView View(uint64_t key) const;
    };

    GlRenderer* renderer;
    RenderTargetId picture;
    MeshData cube, hair, tool;
    std::vector<Particle> sparkles;
    Matrix4x4 mainView{1.0f}, mainProjection{1.0f};
    DrawList list;
};

}  // namespace snip::desktop
