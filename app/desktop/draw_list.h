#pragma once
// What the desktop renderer draws in one frame, as plain data: camera passes with meshes and
// particles, then 2D passes in logical screen pixels. An adapter builds it from the scene each
// frame; the renderer keeps GPU copies of meshes between frames, keyed by MeshView::key.
//
// Spans point into the caller's arrays and are read during GlRenderer::Render only (transient:
// do not keep a DrawList past the frame it was built for).
//
// Matrices: projection * view * model must take a model point to GL clip space (x right, y up,
// NDC z from -1 near to +1 far). The engine's space is left-handed, y up, z forward; LookAtLH,
// PerspectiveLH and OrthographicLH below build such matrices from it, and a camera that gives a
// GL projection with a z-flipping world-to-camera matrix works the same. Either way the picture
// is not mirrored, so a face whose corners wind clockwise as the camera sees it is a front face
// (CullMode::Back removes the others).

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/desktop/rect.h"
#include "app/desktop/text_layout.h"
#include "engine/math/math.h"

namespace snip::desktop {

/// A texture the renderer owns; zero is none.
struct TextureId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(TextureId, TextureId) = default;
};

/// An offscreen colour + depth target; zero is the screen.
struct RenderTargetId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RenderTargetId, RenderTargetId) = default;
};

/// Change counters of a mesh's arrays. Only the arrays whose counter moved since the renderer
/// last saw the mesh are uploaded again, each into its own buffer, so streaming vertex colours
/// every frame costs one glBufferSubData of the colour array.
struct MeshVersions {
    uint64_t positions = 1;
    uint64_t normals = 1;
    uint64_t colors = 1;
    uint64_t uv = 1;
    uint64_t triangles = 1;
};

/// A mesh as the renderer reads it. Arrays other than positions may be empty: missing normals
/// are computed (smooth, from the triangles), missing colours are white, missing UVs are (0, 0).
struct MeshView {
    /// Stable identity, for example the mesh object's instance id; 0 is refused with a warning.
    uint64_t key = 0;
    MeshVersions versions;
    std::span<const Vector3> positions;
    std::span<const Vector3> normals;
    std::span<const Color> colors;
    std::span<const Vector2> uv;
    /// Three vertex indices per triangle.
    std::span<const int> triangles;
};

/// Vertices laid out row by row on a grid: vertex i of the first `fullRows` rows is in row
/// i / columns and column i % columns with uv (column / (columns - 1), row / (allRows - 1)); a
/// shorter last row (allRows = fullRows + 1) may follow.
struct UvGrid {
    int columns = 0;
    int fullRows = 0;
    int allRows = 0;
};

/// The grid `uv` follows, or none (0 columns) when the vertices do not lie so.
UvGrid GridOfUvs(std::span<const Vector2> uv);

/// How a mesh treats the alpha of colour (vertex colour x tint, x texture when one is set).
enum class AlphaMode {
    /// Alpha is ignored.
    Opaque,
    /// Fragments whose alpha is below alphaCutoff are dropped; the rest are opaque (hair that is
    /// cut away disappears and the background shows through).
    Cutoff,
    /// Alpha-blended over what is behind, after the opaque draws of the pass, farthest first,
    /// without writing depth.
    Blend,
};

enum class CullMode { Off, Back, Front };

/// How a lit mesh's surface is shaded.
enum class Shading {
    /// Diffuse colour under the pass's lights.
    Plain,
    /// Hair on a dense sheet whose v runs along the strands: fine strands and clumps across u,
    /// a sheen that runs across the strands, and, for a Cutoff draw, cut edges that thin out
    /// strand by strand (see HairLook).
    Hair,
};

/// The look of a Hair draw.
struct HairLook {
    enum class Kind {
        /// A full head of hair (or a beard): strands cover the sheet where its alpha is kept.
        Strands,
        /// Short scattered hairs with the surface behind showing between them (body hair); the
        /// draw should blend (AlphaMode::Blend).
        Sparse,
        /// Lather: small bubbles instead of strands.
        Foam,
    };
    Kind kind = Kind::Strands;
    /// Strands across the sheet's u (0..1); for Sparse and Foam, cells per grid cell.
    float strands = 260.0f;
    /// Strength of the sheen (0 matte; wet hair shines more).
    float sheen = 0.35f;
    /// Sparse: the share of cells that grow a hair.
    float density = 0.7f;
};

struct MeshDraw {
    MeshView mesh;
    Matrix4x4 model{1.0f};
    /// Multiplies every vertex colour (a material's main colour).
    Color tint = Color::White();
    AlphaMode alphaMode = AlphaMode::Opaque;
    float alphaCutoff = 0.5f;
    /// Lit by the pass's light; unlit draws show their colour as is.
    bool lit = true;
    CullMode cull = CullMode::Off;
    /// Optional texture sampled at the mesh's UVs and multiplied in.
    TextureId texture;
    /// Draws triangles [firstTriangle, firstTriangle + triangleCount) only; a count of 0 or
    /// below means to the end (submeshes).
    int firstTriangle = 0;
    int triangleCount = 0;
    Shading shading = Shading::Plain;
    HairLook hair;
};

/// One directional light, ambient light and a fill light from the camera, in world space.
struct Lighting {
    /// Direction the light travels (need not be normalised).
    Vector3 direction{0.3f, -1.0f, 0.5f};
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    /// Ambient light from above; surfaces facing sideways get the mean of it and `ambientBelow`.
    Color ambient{0.38f, 0.38f, 0.42f, 1.0f};
    Color ambientBelow{0.38f, 0.38f, 0.42f, 1.0f};
    /// A light travelling along the camera's view: what the camera faces is never left in the
    /// ambient light alone (the back of a head seen from behind).
    Color fill{0.0f, 0.0f, 0.0f, 1.0f};
    /// How far the directional light wraps round past the terminator, 0 (none) .. 1: soft
    /// shading for skin and cloth.
    float wrap = 0.0f;
};

/// A camera-facing particle; its size is the quad's side in world units.
struct Particle {
    Vector3 position{0, 0, 0};
    float size = 0.1f;
    Color color = Color::White();
    /// Degrees counter-clockwise as seen by the camera.
    float rotation = 0.0f;
};

enum class ParticleBlend { Alpha, Additive };

struct ParticleDraw {
    std::span<const Particle> particles;
    ParticleBlend blend = ParticleBlend::Alpha;
    /// Texture of each quad; none draws a soft round dot.
    TextureId texture;
};

enum class ClearMode { Nothing, DepthOnly, ColorAndDepth };

/// One camera: its matrices, where on the target it draws, how it clears, and what it sees.
struct CameraPass {
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    /// Part of the target drawn into, in 0..1 fractions from its bottom left (the screen's target
    /// is the letterboxed game area).
    Rect viewport{0, 0, 1, 1};
    ClearMode clear = ClearMode::ColorAndDepth;
    Color clearColor = Color::Black();
    /// Zero draws to the screen; otherwise a target made by GlRenderer::CreateRenderTarget.
    RenderTargetId target;
    Lighting lighting;
    /// Opaque and cutoff meshes in this order, then blended ones farthest first.
    std::vector<MeshDraw> meshes;
    /// Drawn after the meshes, depth-tested against them, without writing depth.
    std::vector<ParticleDraw> particles;
};

/// How an image shows only part of itself.
enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// A filled, textured, rounded or rotated rectangle in 2D.
struct UiQuad {
    /// Bottom-left corner and size before rotation, in pass pixels (logical on the screen).
    Rect rect;
    Color color = Color::White();
    /// None draws the colour alone.
    TextureId texture;
    /// Part of the texture shown, (0, 0) its bottom left and (1, 1) its top right.
    Rect uv{0, 0, 1, 1};
    /// Degrees counter-clockwise about the pivot.
    float rotation = 0.0f;
    /// Pivot in fractions of the rect (0.5, 0.5 is its centre).
    Vector2 pivot{0.5f, 0.5f};
    /// Radius of rounded corners in pixels (clamped to half the shorter side).
    float cornerRadius = 0.0f;
    FillMethod fill = FillMethod::None;
    /// 0..1 share shown when filled.
    float fillAmount = 1.0f;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: corner 0 bottom left,
    /// 1 top left, 2 top right, 3 bottom right. Radial180 and Radial360: edge 0 bottom, 1 left,
    /// 2 top, 3 right for 180 and 0 bottom, 1 right, 2 top, 3 left for 360.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Drawn only inside this screen-aligned rect when `clipped` (a scroll area's mask).
    bool clipped = false;
    Rect clip;
};

/// A block of styled text laid out in a rect.
struct UiText {
    std::vector<TextSpan> spans;
    Rect rect;
    TextBlockStyle style;
    bool clipped = false;
    Rect clip;
};

using UiCommand = std::variant<UiQuad, UiText>;

/// 2D drawing in painter's order, with y up: on the screen in logical pixels (1080 x 1920 over the
/// game area), on a render target in its own pixels.
struct UiPass {
    RenderTargetId target;
    std::vector<UiCommand> commands;
};

/// A frame: every camera pass in order, then every 2D pass in order. Passes that draw into a
/// render target should come before the passes that show it.
struct DrawList {
    std::vector<CameraPass> cameras;
    std::vector<UiPass> overlays;
    /// Colour of the letterbox bars and of any screen area no camera clears.
    Color barColor = Color::Black();
};

/// World-to-camera matrix of a left-handed camera at `eye` looking at `target`.
Matrix4x4 LookAtLH(Vector3 eye, Vector3 target, Vector3 up = {0, 1, 0});
/// GL projection for a left-handed view space (the camera looks along +z).
Matrix4x4 PerspectiveLH(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
/// GL orthographic projection for a left-handed view space; `size` is half the visible height.
Matrix4x4 OrthographicLH(float size, float aspect, float nearPlane, float farPlane);

}  // namespace snip::desktop
