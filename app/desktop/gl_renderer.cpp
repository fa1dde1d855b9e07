/*
 * Draws a frame's list with OpenGL: camera passes with meshes and particles first, then UI
 * overlays, into the window's letterbox or into render targets. Create needs a current context and
 * hands out a renderer only after Impl::Init has built the programs, buffers and atlas. Render
 * clears the window and sends the passes to DrawCamera and DrawUi, which bind their target through
 * BindTarget and their pictures through BindTexture. Textures and targets live in tables keyed by
 * ids, and a target's colour is an entry of the texture table too. GL state is shared by all
 * steps, so each pass sets what it needs and puts back masks, blending and tests.
 */
#include "app/desktop/gl_api.h"

#include "app/desktop/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/gl_mesh_cache.h"
#include "app/desktop/gl_program.h"
#include "app/desktop/glyph_atlas.h"
#include "app/desktop/log_once.h"
#include "app/desktop/ui_geometry.h"
#include "engine/core/log.h"

namespace snip::desktop {

// The vertex attributes point straight into arrays of these types, so padding or an extra member
// would shift what the shaders read.
static_assert(sizeof(Color) == 4 * sizeof(float), "vertex colours are uploaded as four floats");
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Vector2) == 2 * sizeof(float));
// Position 3, size 1, colour 4 and rotation 1 make the nine floats that Init's instance attributes
// describe.
static_assert(sizeof(Particle) == 9 * sizeof(float), "particles are uploaded as they are laid out");

namespace {

// A plain record that frees nothing when copied or dropped; whoever removes it from the table
// deletes the GL texture.
struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    /// Render-target colour: rows bottom first, owned by the target.
    bool bottomUp = false;
};

// Owns its framebuffer and depth buffer, but holds its colour only as an id into the texture
// table, so that a draw can use it like a loaded picture.
struct Target {
    GLuint framebuffer = 0;
    GLuint depth = 0;
    TextureId color;
    int width = 0;
    int height = 0;
};

// A pixel rect in GL's bottom-left convention.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Rounds the two edges rather than the size, so neighbouring viewports meet without a gap or
// overlap: in 101 pixels the left half ends at lround(50.5) = 51 and the right half starts there
// with 50 left. Parts outside 0 to 1 are cut off, and the result may be empty, which DrawCamera
// checks.
PixelRect SubRect(const PixelRect& area, const Rect& fraction) {
    const float fx = std::clamp(fraction.x, 0.0f, 1.0f), fy = std::clamp(fraction.y, 0.0f, 1.0f);
    const float fr = std::clamp(fraction.x + fraction.width, 0.0f, 1.0f);
    const float ft = std::clamp(fraction.y + fraction.height, 0.0f, 1.0f);
    PixelRect r;
    r.x = area.x + static_cast<int>(std::lround(fx * static_cast<float>(area.width)));
    r.y = area.y + static_cast<int>(std::lround(fy * static_cast<float>(area.height)));
    r.width = area.x + static_cast<int>(std::lround(fr * static_cast<float>(area.width))) - r.x;
    r.height = area.y + static_cast<int>(std::lround(ft * static_cast<float>(area.height))) - r.y;
    return r;
}

void SetUniformColor3(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

struct GlRenderer::Impl {
    RendererOptions options;
    FontSet fonts;
    // Initialised from the fonts, so it has to stay declared after them: members are built in the
    // order of declaration.
    TextLayouter layouter{fonts};
    GlyphAtlas atlas;
    GLuint atlasTexture = 0;

    // The plain mesh program and the hair program share their uniforms' names.
    struct MeshUniforms {
        // Init fills this struct by position, so the order here and the order of the lookups there
        // have to change together.
        GLint model, viewProjection, normalMatrix, tint, lightDirection, lightColor, ambient, ambientBelow,
            fill, wrap, eye, lit, alphaMode, alphaCutoff, twoSided, useTexture, flipTextureV, texture;
        // A program that does not use one of these gets location -1, which glUniform calls
        // silently ignore.
        GLint hairState, hairGrid, hairKind, hairLook;
    };
    struct MeshProgram {
        GlProgram program;
        MeshUniforms u{};
    };
    MeshProgram plain, hair;
    GlProgram uiProgram, particleProgram;
    // The most vertices a mesh may have for its colours to be read through a buffer texture;
    // larger hair meshes are drawn without the grid.
    GLint maxTextureBufferTexels = 0;
    struct {
        GLint projection, texture;
    } uu{};
    struct {
        GLint view, projection, useTexture, flipTextureV, texture;
    } pu{};

    GlMeshCache meshes;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;
    GLuint particleVao = 0, particleCornerVbo = 0, particleInstanceVbo = 0;
    // One white pixel, bound for UI batches without a texture and in place of textures that do not
    // exist.
    GLuint whiteTexture = 0;

    // Holds the colour textures of render targets as well; bottomUp tells them apart.
    std::unordered_map<uint32_t, Texture> textures;
    std::unordered_map<uint32_t, Target> targets;
    // Ids count up from 1 and are not given back, so an id kept after its texture was destroyed is
    // reported as unknown instead of showing a newer texture.
    uint32_t nextTexture = 1;
    uint32_t nextTarget = 1;

    UiGeometry uiGeometry;
    RenderStats stats;
    // Counts calls of Render; the mesh cache gets it to tell how long a mesh has been idle.
    uint64_t frame = 0;
    // The screen given to the latest Render; BindTarget takes the letterbox from it and ReadPixels
    // the window's size.
    ScreenTarget lastScreen;
    // The mesh program DrawMesh bound last, to spare repeated switches. The particle and UI passes
    // bind theirs without telling it, so DrawCamera sets it to null before its first mesh.
    const MeshProgram* currentProgram = nullptr;

    explicit Impl(const RendererOptions& o) : options(o), atlas(o.glyphAtlasSize) {}

    // Needs the GL context to be current still. Ids that are 0 are ignored by the delete calls, so
    // this also cleans up after an Init that stopped early.
    ~Impl() {
        for (auto& [id, t] : targets) {
            glDeleteFramebuffers(1, &t.framebuffer);
            glDeleteRenderbuffers(1, &t.depth);
        }
        // Includes the colour textures of the targets, which is why the loop above leaves them
        // alone.
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &atlasTexture);
        glDeleteTextures(1, &whiteTexture);
        glDeleteBuffers(1, &uiVbo);
        glDeleteBuffers(1, &uiEbo);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &particleCornerVbo);
        glDeleteBuffers(1, &particleInstanceVbo);
        glDeleteVertexArrays(1, &particleVao);
    }

    // Returns false when one of the four programs is empty or GL reports an error at the end;
    // Create then drops the whole Impl, whose destructor frees what was made so far.
    bool Init() {
        plain.program = GlProgram("mesh", shaders::kMeshVertex, shaders::MeshFragment(false).c_str());
        hair.program = GlProgram("hair", shaders::kMeshVertex, shaders::MeshFragment(true).c_str());
        uiProgram = GlProgram("UI", shaders::kUiVertex, shaders::kUiFragment);
        particleProgram = GlProgram("particle", shaders::kParticleVertex, shaders::kParticleFragment);
        if (!plain.program || !hair.program || !uiProgram || !particleProgram) return false;

        // Locations belong to one linked program, so the two programs are asked separately even
        // though the names agree.
        for (MeshProgram* p : {&plain, &hair}) {
            const GlProgram& g = p->program;
            p->u = {g.Uniform("uModel"),
                    g.Uniform("uViewProjection"),
                    g.Uniform("uNormalMatrix"),
                    g.Uniform("uTint"),
                    g.Uniform("uLightDirection"),
                    g.Uniform("uLightColor"),
                    g.Uniform("uAmbient"),
                    g.Uniform("uAmbientBelow"),
                    g.Uniform("uFill"),
                    g.Uniform("uWrap"),
                    g.Uniform("uEye"),
                    g.Uniform("uLit"),
                    g.Uniform("uAlphaMode"),
                    g.Uniform("uAlphaCutoff"),
                    g.Uniform("uTwoSided"),
                    g.Uniform("uUseTexture"),
                    g.Uniform("uFlipTextureV"),
                    g.Uniform("uTexture"),
                    g.Uniform("uHairState"),
                    g.Uniform("uHairGrid"),
                    g.Uniform("uHairKind"),
                    g.Uniform("uHairLook")};
        }
        maxTextureBufferTexels = MaxBufferTextureTexels();
        uu = {uiProgram.Uniform("uProjection"), uiProgram.Uniform("uTexture")};
        pu = {particleProgram.Uniform("uView"), particleProgram.Uniform("uProjection"),
              particleProgram.Uniform("uUseTexture"), particleProgram.Uniform("uFlipTextureV"),
              particleProgram.Uniform("uTexture")};

        // UI: one interleaved stream of quads, rewritten every frame.
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glGenBuffers(1, &uiEbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // The index buffer binding is stored in the vertex array, so it must be made while uiVao
        // is bound. DrawUi relies on that and fills the buffer without binding it again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        // Records the buffer bound to GL_ARRAY_BUFFER at the time of the call; the offset is a
        // byte position within a vertex, passed as a pointer because the GL call asks for one.
        auto attrib = [&](GLuint index, GLint count, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        };
        attrib(0, 2, offsetof(UiVertex, position));
        attrib(1, 2, offsetof(UiVertex, uv));
        attrib(2, 4, offsetof(UiVertex, color));
        attrib(3, 2, offsetof(UiVertex, local));
        attrib(4, 4, offsetof(UiVertex, shape));
        attrib(5, 4, offsetof(UiVertex, fill));
        attrib(6, 4, offsetof(UiVertex, clip));

        // Particles: a unit quad drawn once per particle, the particle array as instance data.
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleCornerVbo);
        glGenBuffers(1, &particleInstanceVbo);
        glBindVertexArray(particleVao);
        // A square around the origin in strip order: lower left, lower right, upper left, upper
        // right. The two triangles of the strip share the middle two corners.
        const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        // Has to be bound before the attributes below are set, as they remember this buffer.
        // DrawParticles later refills it under the same name, so the attributes stay valid.
        glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
        const auto pstride = static_cast<GLsizei>(sizeof(Particle));
        auto instanced = [&](GLuint index, GLint count, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(offset));
            // Moves on once per particle instead of once per corner; attribute 0 has no divisor
            // and so still steps through the four corners.
            glVertexAttribDivisor(index, 1);
        };
        instanced(1, 3, offsetof(Particle, position));
        instanced(2, 1, offsetof(Particle, size));
        instanced(3, 4, offsetof(Particle, color));
        instanced(4, 1, offsetof(Particle, rotation));
        glBindVertexArray(0);

        glGenTextures(1, &atlasTexture);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // The default minifying filter expects mipmaps; with only level 0 present the texture
        // would count as incomplete and not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Atlas rows have one byte per pixel. The default alignment of 4 would make GL expect
        // padding after rows whose width is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Size(), atlas.Size(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas.Pixels().data());
        // The whole atlas has just been sent, so UploadAtlas need only send rows changed from here
        // on.
        atlas.MarkClean();

        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glBindTexture(GL_TEXTURE_2D, 0);

        fonts = FontSet::FindDejaVuSans(options.fontFolder);
        // Judges the GL calls alone; the outcome of the font search is not looked at here.
        return glGetError() == GL_NO_ERROR;
    }

    // The pointer stays valid while other textures are added, since an unordered_map does not move
    // its elements, but not once this texture is erased.
    const Texture* FindTexture(TextureId id) const {
        auto it = textures.find(id.value);
        return it == textures.end() ? nullptr : &it->second;
    }

    // Binds a texture to unit 0 and says whether its rows are bottom first; white when unknown.
    bool BindTexture(TextureId id, bool& flipV) {
        const Texture* t = FindTexture(id);
        // The draw is not dropped: the callers ignore the result and go on with the white pixel.
        // The id is part of the log key, so different missing textures are reported separately.
        if (!t) {
            LogOnce("tex:" + std::to_string(id.value), LogLevel::Warning,
                    "Renderer: texture " + std::to_string(id.value) + " does not exist; drawn white");
            glBindTexture(GL_TEXTURE_2D, whiteTexture);
            flipV = false;
            return false;
        }
        // Binds to whichever unit is active, so callers must have unit 0 active; DrawMesh returns
        // to it after using unit 1 for hair.
        glBindTexture(GL_TEXTURE_2D, t->id);
        // Mesh and particle UVs count v from the bottom; pictures keep their top row first.
        flipV = !t->bottomUp;
        return true;
    }

    // Binds the target of a pass and returns its drawing area; false when there is none.
    bool BindTarget(RenderTargetId id, PixelRect& area, Vector2& units) {
        // An empty id means the window. Its area is the letterbox in pixels, while its units are
        // the fixed logical size, so UI coordinates do not depend on the window's size.
        if (!id) {
            const Letterbox& box = lastScreen.letterbox;
            // With no room to draw, as when the window has no area, the pass is skipped without
            // touching the framebuffer.
            if (box.Empty()) return false;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            area = {box.x, box.GlViewportY(), box.width, box.height};
            units = {static_cast<float>(Letterbox::kLogicalWidth), static_cast<float>(Letterbox::kLogicalHeight)};
            return true;
        }
        auto it = targets.find(id.value);
        if (it == targets.end()) {
            LogOnce("target:" + std::to_string(id.value), LogLevel::Warning,
                    "Renderer: render target " + std::to_string(id.value) + " does not exist; its pass is skipped");
            return false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
        area = {0, 0, it->second.width, it->second.height};
        // In a render target one unit is one pixel.
        units = {static_cast<float>(it->second.width), static_cast<float>(it->second.height)};
        return true;
    }

    // Draws one camera: clears its view, gives both mesh programs the pass's values, then draws
    // opaque and cutoff meshes, blended meshes and particles in that order. A pass without a
    // target or with an empty view does nothing, not even the clear.
    void DrawCamera(const CameraPass& pass) {
        PixelRect area;
        Vector2 units;
        if (!BindTarget(pass.target, area, units)) return;
        const PixelRect view = SubRect(area, pass.viewport);
        if (view.width <= 0 || view.height <= 0) return;
        glViewport(view.x, view.y, view.width, view.height);
        // glClear pays no heed to the viewport but does obey the scissor, so without this a camera
        // with a small viewport would wipe the whole target.
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.x, view.y, view.width, view.height);
        if (pass.clear != ClearMode::Nothing) {
            // glClear skips the depth buffer while depth writes are off, so they are turned on
            // first.
            glDepthMask(GL_TRUE);
            GLbitfield bits = GL_DEPTH_BUFFER_BIT;
            // Clearing depth alone keeps the picture already there, so this camera's meshes are
            // drawn over an earlier camera's.
            if (pass.clear == ClearMode::ColorAndDepth) {
                glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
                bits |= GL_COLOR_BUFFER_BIT;
            }
            glClear(bits);
        }

        const Matrix4x4 viewProjection = pass.projection * pass.view;
        glEnable(GL_DEPTH_TEST);
        // Equal depths pass, so of two draws at exactly the same depth the later one shows.
        glDepthFunc(GL_LEQUAL);
        // Front faces wind clockwise on screen (gl_FrontFacing and culling both follow this).
        glFrontFace(GL_CW);
        Vector3 light = pass.lighting.direction;
        const float len = glm::length(light);
        // A direction of length zero cannot be normalised and would fill the shader with NaN;
        // straight down stands in for it.
        light = len > 1e-6f ? light / len : Vector3(0, -1, 0);
        // Toward the camera: from its position, or for an orthographic camera (no perspective
        // divide) along its view, unprojected from the near and far planes.
        Vector4 eye(0.0f);
        const Matrix4x4 inverse = glm::inverse(viewProjection);
        // GLM indexes by column first, so [2][3] is the factor that carries z into w. An
        // orthographic matrix has 0 there and 1 at [3][3]; glm::perspective has -1 and 0, and so
        // takes the other branch.
        if (std::abs(pass.projection[3][3] - 1.0f) < 1e-6f && std::abs(pass.projection[2][3]) < 1e-6f) {
            const Vector4 nearPoint = inverse * Vector4(0, 0, -1, 1),
                          farPoint = inverse * Vector4(0, 0, 1, 1);
            // From the far point to the near one on the view's centre line, which is the direction
            // back to the viewer. Both are divided by w to become world positions first.
            Vector3 toward = Vector3(nearPoint) / nearPoint.w - Vector3(farPoint) / farPoint.w;
            const float l = glm::length(toward);
            toward = l > 1e-9f ? toward / l : Vector3(0, 0, -1);
            // The fourth component tells the cases apart: 0 for a direction shared by all points,
            // 1 below for a position.
            eye = Vector4(toward, 0.0f);
        } else {
            // The last column of the inverted view matrix is the camera's place in the world.
            eye = Vector4(Vector3(glm::inverse(pass.view)[3]), 1.0f);
        }
        // Uniform values are kept per program, so both get the pass's values here and DrawMesh
        // only has to set what differs from draw to draw.
        for (MeshProgram* p : {&plain, &hair}) {
            const MeshUniforms& u = p->u;
            glUseProgram(p->program.Id());
            glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3f(u.lightDirection, light.x, light.y, light.z);
            SetUniformColor3(u.lightColor, pass.lighting.color);
            SetUniformColor3(u.ambient, pass.lighting.ambient);
            SetUniformColor3(u.ambientBelow, pass.lighting.ambientBelow);
            SetUniformColor3(u.fill, pass.lighting.fill);
            glUniform1f(u.wrap, std::clamp(pass.lighting.wrap, 0.0f, 1.0f));
            glUniform4f(u.eye, eye.x, eye.y, eye.z, eye.w);
            glUniform1i(u.texture, 0);
            // Kept on a unit of its own even when no hair colours are bound: GL refuses to draw
            // when samplers of different types point to the same unit.
            glUniform1i(u.hairState, 1);
        }
        // The loop left the hair program bound, so the first mesh must bind its own.
        currentProgram = nullptr;
        glActiveTexture(GL_TEXTURE0);

        // Opaque and cutoff draws in the given order, then blended ones from far to near.
        std::vector<const MeshDraw*> blended;
        for (const MeshDraw& draw : pass.meshes) {
            if (draw.alphaMode == AlphaMode::Blend) blended.push_back(&draw);
            else DrawMesh(draw);
        }
        if (!blended.empty()) {
            std::vector<std::pair<float, const MeshDraw*>> order;
            order.reserve(blended.size());
            for (const MeshDraw* d : blended) {
                // Sorts by the depth of the model's origin, not of its triangles. Depth after the
                // division grows with distance, so a mesh at 0.9 is drawn before one at 0.4. Where
                // w is almost 0 the undivided z is used to avoid a division by zero.
                const Vector4 clip = viewProjection * d->model * Vector4(0, 0, 0, 1);
                order.emplace_back(std::abs(clip.w) > 1e-6f ? clip.z / clip.w : clip.z, d);
            }
            // Stable, so meshes at the same depth, such as layers sharing one origin, keep the
            // order of the list.
            std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 *
            // 0.5 = 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended meshes are still hidden by opaque ones but write no depth, so they cannot
            // block blended surfaces drawn after them.
            glDepthMask(GL_FALSE);
            for (const auto& [depth, d] : order) DrawMesh(*d);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        // DrawMesh leaves culling as its last mesh wanted it, and the particles must not inherit
        // that.
        glDisable(GL_CULL_FACE);

        // Last, so that particles are tested against the depth of the solid meshes and blend over
        // everything else in the pass.
        if (!pass.particles.empty()) DrawParticles(pass);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    // Draws one mesh or a run of its triangles; DrawCamera must have set the pass's uniforms,
    // depth state and blending. The GL buffers come from the mesh cache, which is given the
    // current frame.
    void DrawMesh(const MeshDraw& draw) {
        const GlMeshCache::Entry* entry = meshes.Prepare(draw.mesh, frame, stats);
        if (!entry) {
            // A mesh with no positions or triangles is simply nothing to draw; only one with data
            // that could not be prepared counts as skipped.
            if (!draw.mesh.positions.empty() && !draw.mesh.triangles.empty()) ++stats.meshesSkipped;
            return;
        }
        const int triangles = entry->indexCount / 3;
        const int first = std::clamp(draw.firstTriangle, 0, triangles);
        // A triangleCount of 0 or less means all the rest. With 100 triangles and firstTriangle
        // 90, a count of 20 is cut to 10, and a count of 0 also gives 10.
        int count = draw.triangleCount > 0 ? draw.triangleCount : triangles - first;
        count = std::min(count, triangles - first);
        if (count <= 0) return;

        // Hair drawn unlit goes through the plain program.
        const bool hairDraw = draw.shading == Shading::Hair && draw.lit;
        MeshProgram& p = hairDraw ? hair : plain;
        const MeshUniforms& mu = p.u;
        if (currentProgram != &p) {
            glUseProgram(p.program.Id());
            currentProgram = &p;
        }
        glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(draw.model));
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
        // a scale of 2 along x multiplies the normal's x by 0.5.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.model));
        glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(mu.tint, draw.tint.r, draw.tint.g, draw.tint.b, draw.tint.a);
        glUniform1i(mu.lit, draw.lit ? 1 : 0);
        // The shader receives the enum's number, so reordering AlphaMode would change what it
        // does.
        glUniform1i(mu.alphaMode, static_cast<int>(draw.alphaMode));
        glUniform1f(mu.alphaCutoff, draw.alphaCutoff);
        glUniform1i(mu.twoSided, draw.cull == CullMode::Off ? 1 : 0);
        if (hairDraw) {
            const HairLook& look = draw.hair;
            const int kind = look.kind == HairLook::Kind::Sparse ? 1
                             : look.kind == HairLook::Kind::Foam ? 2
                                                                 : 0;
            glUniform1i(mu.hairKind, kind);
            // Each value is tested before clamping because std::clamp lets NaN through. Strands of
            // 5000 become 4096, while NaN or infinity gives the default of 260.
            glUniform3f(mu.hairLook,
                        std::isfinite(look.strands) ? std::clamp(look.strands, 0.01f, 4096.0f) : 260.0f,
                        std::isfinite(look.sheen) ? std::clamp(look.sheen, 0.0f, 4.0f) : 0.35f,
                        std::isfinite(look.density) ? std::clamp(look.density, 0.0f, 1.0f) : 0.7f);
            // The grid's smoothing reads the colours straight from the mesh's buffer.
            const GLuint state = entry->grid.columns > 0 && entry->vertexCount <= maxTextureBufferTexels
                                     ? meshes.ColorTexture(draw.mesh.key)
                                     : 0;
            if (state) {
                glUniform3i(mu.hairGrid, entry->grid.columns, entry->grid.fullRows, entry->grid.allRows);
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(kBufferTextureTarget, state);
                // Back to unit 0, where BindTexture expects to put the mesh's picture.
                glActiveTexture(GL_TEXTURE0);
            } else {
                // Uniforms outlive a draw, so without these zeros the grid of the previous hair
                // mesh would be applied to this one.
                glUniform3i(mu.hairGrid, 0, 0, 0);
            }
        }
        const bool textured = static_cast<bool>(draw.texture);
        glUniform1i(mu.useTexture, textured ? 1 : 0);
        if (textured) {
            bool flip = false;
            BindTexture(draw.texture, flip);
            glUniform1i(mu.flipTextureV, flip ? 1 : 0);
        }
        if (draw.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // Which side is the front follows the clockwise rule set in DrawCamera.
            glCullFace(draw.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        glBindVertexArray(entry->vao);
        // A whole-mesh draw leaves out the triangles that can only discard: those of a blended
        // plain draw whose vertices are all transparent, and those of hair that lies wholly
        // below its strands' shortest end (its first discard). Hidden layers of hair and lather
        // are such meshes, mostly or wholly, as is the cut part of a haircut.
        GLuint shownBuffer = 0;
        const bool plainBlend = !hairDraw && draw.alphaMode == AlphaMode::Blend;
        const bool hairCutoff = hairDraw && draw.alphaMode == AlphaMode::Cutoff;
        // The shortened lists cover whole meshes, so a draw of part of the triangles cannot use
        // them: its first and count refer to the full list. The test on tint also turns away a NaN
        // alpha.
        if ((plainBlend || hairCutoff) && draw.tint.a >= 0.0f && first == 0 && count == triangles) {
            // The same conditions as for binding the grid's colours above, so the list is chosen
            // for the way the shader will read them.
            const bool onGrid = hairCutoff && entry->grid.columns > 0 && entry->vertexCount <= maxTextureBufferTexels;
            // For hair the limit follows the cutoff: 0.5 gives 0.5 - 0.32 - 0.001 = 0.179. A
            // buffer of 0 means there is no shortened list and the full one is drawn; a buffer
            // with no indices means nothing of the mesh would show.
            const auto [buffer, indices] =
                plainBlend ? meshes.ShownTriangles(draw.mesh, draw.tint.a, 0.0f, true, false)
                           // A thousandth below the shader's limit: its smoothing may round up a little.
                           : meshes.ShownTriangles(draw.mesh, draw.tint.a, draw.alphaCutoff - 0.32f - 1e-3f, false, onGrid);
            if (buffer && indices == 0) {
                ++stats.meshesHidden;
                return;
            }
            if (buffer) {
                // With 100 triangles and 240 indices left, 80 are drawn and 20 are counted as left
                // out.
                stats.trianglesLeftOut += count - indices / 3;
                glBindVertexArray(entry->vao);
                // This changes the index buffer stored in the mesh's own vertex array, hence the
                // bind before it and the restoring after the draw.
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
                count = indices / 3;
                shownBuffer = buffer;
            }
        }
        // The start is a byte offset into the index buffer: triangle 10 begins at 10 * 3 * 4 =
        // 120.
        glDrawElements(GL_TRIANGLES, count * 3, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(first) * 3 * sizeof(uint32_t)));
        // Otherwise the mesh's next draw would read the shortened list with counts meant for the
        // full one.
        if (shownBuffer) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry->indexBuffer);
        ++stats.drawCalls;
        ++stats.meshesDrawn;
    }

    // Draws within DrawCamera's viewport and depth test, one instanced call per group, in the
    // order given. Particles are not sorted here.
    void DrawParticles(const CameraPass& pass) {
        glUseProgram(particleProgram.Id());
        glUniformMatrix4fv(pu.view, 1, GL_FALSE, glm::value_ptr(pass.view));
        glUniformMatrix4fv(pu.projection, 1, GL_FALSE, glm::value_ptr(pass.projection));
        glUniform1i(pu.texture, 0);
        glEnable(GL_BLEND);
        // Particles are hidden by solid meshes but do not hide each other.
        glDepthMask(GL_FALSE);
        glBindVertexArray(particleVao);
        for (const ParticleDraw& draw : pass.particles) {
            if (draw.particles.empty()) continue;
            // Adds the particle's colour times its alpha to the picture and leaves the target's
            // own alpha as it was, so a glow does not make a transparent target opaque.
            if (draw.blend == ParticleBlend::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            const bool textured = static_cast<bool>(draw.texture);
            glUniform1i(pu.useTexture, textured ? 1 : 0);
            if (textured) {
                bool flip = false;
                BindTexture(draw.texture, flip);
                glUniform1i(pu.flipTextureV, flip ? 1 : 0);
            }
            glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
            // Orphan the buffer each draw: the driver need not wait for the previous draw's copy.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(draw.particles.size_bytes()), nullptr, GL_STREAM_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(draw.particles.size_bytes()), draw.particles.data());
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(draw.particles.size()));
            ++stats.drawCalls;
            stats.particles += static_cast<int>(draw.particles.size());
        }
        // The next camera's solid meshes need depth writes on again.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Turns a UI pass into quads on the CPU, then draws them in batches, one per texture change
    // the builder chose. Neither depth nor culling applies, so later batches cover earlier ones.
    void DrawUi(const UiPass& pass) {
        PixelRect area;
        Vector2 units;
        if (!BindTarget(pass.target, area, units)) return;
        // Pixels per UI unit: 1 in a render target, and the letterbox's width over the logical
        // width in the window. The builder gets it along with the pass.
        const float pixelScale = static_cast<float>(area.width) / units.x;

        uiGeometry.Clear();
        UiGeometryBuilder builder(layouter, atlas);
        // The builder learns through this lookup whether a texture exists and which way up its
        // rows are, so it needs no access to the texture table.
        builder.Build(pass, pixelScale, [this](TextureId id) {
            const Texture* t = FindTexture(id);
            return t ? UiTextureInfo{true, t->bottomUp} : UiTextureInfo{};
        }, uiGeometry);
        stats.uiQuads += uiGeometry.quads;
        stats.glyphs += uiGeometry.glyphs;
        if (uiGeometry.indices.empty()) return;

        // Must come after Build, which is given the atlas to work with, and before the draws that
        // sample it.
        UploadAtlas();
        glViewport(area.x, area.y, area.width, area.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProgram.Id());
        // Puts the origin at the lower left with y pointing up, in the units BindTarget chose.
        const Matrix4x4 projection = glm::ortho(0.0f, units.x, 0.0f, units.y, -1.0f, 1.0f);
        glUniformMatrix4fv(uu.projection, 1, GL_FALSE, glm::value_ptr(projection));
        glUniform1i(uu.texture, 0);
        glActiveTexture(GL_TEXTURE0);

        glBindVertexArray(uiVao);
        // Unlike the index buffer, this binding is not part of the vertex array, so it has to be
        // made again before the upload.
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiGeometry.vertices.size() * sizeof(UiVertex)),
                     uiGeometry.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiGeometry.indices.size() * sizeof(uint32_t)),
                     uiGeometry.indices.data(), GL_STREAM_DRAW);
        for (const UiBatch& batch : uiGeometry.batches) {
            // Compared first because the atlas's texture lives outside the table and BindTexture
            // would not find it there.
            if (batch.texture == kGlyphAtlasTexture) {
                glBindTexture(GL_TEXTURE_2D, atlasTexture);
            } else if (batch.texture) {
                // The row order was already given to the builder by the lookup above, so the flag
                // is not needed here.
                bool flip = false;
                BindTexture(batch.texture, flip);
            } else {
                glBindTexture(GL_TEXTURE_2D, whiteTexture);
            }
            glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }

    // Sends only the band of rows changed since the last upload, in full width. With a size of
    // 1024 and rows 10 to 14 dirty, 4 rows go out, starting at byte 10240. An empty band costs no
    // GL call.
    void UploadAtlas() {
        if (atlas.DirtyTop() >= atlas.DirtyBottom()) return;
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const int top = atlas.DirtyTop(), rows = atlas.DirtyBottom() - atlas.DirtyTop();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, atlas.Size(), rows, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.Pixels().data() + static_cast<size_t>(top) * atlas.Size());
        atlas.MarkClean();
    }

    // Hands the GL texture over to the table; from then on it is freed by a Destroy call or with
    // the renderer.
    TextureId AddTexture(const Texture& t) {
        const TextureId id{nextTexture++};
        textures[id.value] = t;
        return id;
    }

    // Sets the storage anew each time, so the picture may change its size while the GL id stays
    // the same.
    static void Upload(GLuint id, const Image& image, bool smooth) {
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        // Built from level 0, so it has to follow the upload, and again after each change of the
        // picture.
        if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
};

namespace {
// GL reads width * height * 4 bytes without knowing the vector's length, so a short one would be
// read past its end; 2x3 pixels need exactly 24. The cast comes first so that the product is not
// computed in int.
bool ImageUsable(const Image& image) {
    if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("Renderer: an image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                   " with " + std::to_string(image.rgba.size()) + " bytes cannot be a texture");
        return false;
    }
    return true;
}
}  // namespace

GlRenderer::GlRenderer(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
// Defined here, where Impl is complete, because the unique_ptr needs its full type to delete it.
GlRenderer::~GlRenderer() = default;

// Returns null on failure, after logging the reason; a half-built Impl is destroyed on the way
// out.
std::unique_ptr<GlRenderer> GlRenderer::Create(const RendererOptions& options) {
    if (!GlContextUsable()) {
        Log::Error("Renderer: needs a current OpenGL 3.3 core (or, in a browser, WebGL2) context");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(options);
    if (!impl->Init()) {
        Log::Error("Renderer: could not set up its GL objects");
        return nullptr;
    }
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

// Returns an empty id for an unusable image. GL copies the pixels, so the image need not outlive
// the call.
TextureId GlRenderer::CreateTexture(const Image& image, bool smooth) {
    if (!ImageUsable(image)) return {};
    Texture t;
    glGenTextures(1, &t.id);
    t.width = image.width;
    t.height = image.height;
    Impl::Upload(t.id, image, smooth);
    return impl->AddTexture(t);
}

TextureId GlRenderer::LoadTexture(const std::string& path, bool smooth) {
    const Image image = LoadImageFile(path);
    // Stops here when loading gave nothing, before ImageUsable would log it as a picture of the
    // wrong size.
    if (image.Empty()) return {};
    return CreateTexture(image, smooth);
}

// Keeps the id, so draws that name it show the new picture. Nothing changes when the image is
// unusable.
bool GlRenderer::UpdateTexture(TextureId texture, const Image& image) {
    auto it = impl->textures.find(texture.value);
    // The colour texture of a target is turned away: new storage of another size would no longer
    // match the target's depth buffer.
    if (it == impl->textures.end() || it->second.bottomUp) {
        Log::Warning("Renderer: texture " + std::to_string(texture.value) + " cannot be updated (unknown or a render target)");
        return false;
    }
    if (!ImageUsable(image)) return false;
    it->second.width = image.width;
    it->second.height = image.height;
    Impl::Upload(it->second.id, image, true);
    return true;
}

void GlRenderer::DestroyTexture(TextureId texture) {
    auto it = impl->textures.find(texture.value);
    // A target's colour goes only with its target; deleting it here would leave the framebuffer
    // without a picture to draw into.
    if (it == impl->textures.end() || it->second.bottomUp) {
        Log::Warning("Renderer: texture " + std::to_string(texture.value) + " cannot be destroyed (unknown or a render target)");
        return;
    }
    glDeleteTextures(1, &it->second.id);
    impl->textures.erase(it);
}

// Gives (0, 0) for an unknown id.
Vector2 GlRenderer::TextureSize(TextureId texture) const {
    const Texture* t = impl->FindTexture(texture);
    return t ? Vector2(static_cast<float>(t->width), static_cast<float>(t->height)) : Vector2(0, 0);
}

// Makes a colour texture and a depth buffer and joins them in a framebuffer. It leaves the
// window's framebuffer bound and is entered in the tables only once complete, so passes do not
// meet a broken target.
RenderTargetId GlRenderer::CreateRenderTarget(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Error("Renderer: a render target of " + std::to_string(width) + "x" + std::to_string(height) + " is not possible");
        return {};
    }
    Texture color;
    color.width = width;
    color.height = height;
    // GL draws with the bottom row first; this mark keeps mesh and particle UVs from being flipped
    // and bars the texture from being updated or destroyed on its own.
    color.bottomUp = true;
    glGenTextures(1, &color.id);
    glBindTexture(GL_TEXTURE_2D, color.id);
    // Null reserves the memory without filling it; the clear below gives it its first contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    Target t;
    t.width = width;
    t.height = height;
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // A new target starts transparent black rather than with whatever the memory held.
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: the render target is incomplete (status " + std::to_string(status) + ")");
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteRenderbuffers(1, &t.depth);
        glDeleteTextures(1, &color.id);
        return {};
    }
    t.color = impl->AddTexture(color);
    const RenderTargetId id{impl->nextTarget++};
    impl->targets[id.value] = t;
    return id;
}

// The returned id works in draws like that of a loaded picture, until the target is destroyed.
TextureId GlRenderer::RenderTargetTexture(RenderTargetId target) const {
    auto it = impl->targets.find(target.value);
    return it == impl->targets.end() ? TextureId{} : it->second.color;
}

// Also removes the colour texture, so draws still naming its id turn white. An unknown target is
// ignored without a message.
void GlRenderer::DestroyRenderTarget(RenderTargetId target) {
    auto it = impl->targets.find(target.value);
    if (it == impl->targets.end()) return;
    glDeleteFramebuffers(1, &it->second.framebuffer);
    glDeleteRenderbuffers(1, &it->second.depth);
    auto tex = impl->textures.find(it->second.color.value);
    if (tex != impl->textures.end()) {
        glDeleteTextures(1, &tex->second.id);
        impl->textures.erase(tex);
    }
    impl->targets.erase(it);
}

void GlRenderer::ReleaseMesh(uint64_t key) { impl->meshes.Release(key); }
int GlRenderer::CachedMeshCount() const { return impl->meshes.Count(); }

// Draws a whole frame: all cameras in list order, then all overlays. A camera that fills a render
// target must come before the one that shows it, and an overlay drawn into a target is seen by
// cameras only in the next frame.
void GlRenderer::Render(const DrawList& list, const ScreenTarget& screen) {
    Impl& r = *impl;
    r.stats = {};
    ++r.frame;
    // Set before the passes, as BindTarget reads the letterbox from here.
    r.lastScreen = screen;
    // Emptied only between frames, so no pass loses its glyphs while it is being built or drawn.
    if (r.atlas.Full()) {
        Log::Info("Renderer: the glyph atlas is full; it starts again empty");
        r.atlas.Reset();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Without the scissor the clear reaches the bars around the letterbox; the cameras clear only
    // their own view, so the bars keep this colour.
    glDisable(GL_SCISSOR_TEST);
    // A negative size would be a GL error.
    glViewport(0, 0, std::max(screen.drawableWidth, 0), std::max(screen.drawableHeight, 0));
    glDepthMask(GL_TRUE);
    glClearColor(list.barColor.r, list.barColor.g, list.barColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const CameraPass& pass : list.cameras) r.DrawCamera(pass);
    for (const UiPass& pass : list.overlays) r.DrawUi(pass);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);

    // Unused meshes are looked for on frames 60, 120 and so on, not on each one.
    if (r.frame % 60 == 0) r.meshes.Collect(r.frame, r.options.meshIdleFrames);
    // GL keeps an error until it is asked, so one raised by a call between frames can show up here
    // too.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        LogOnce("gl-error:" + std::to_string(error), LogLevel::Error,
                "Renderer: OpenGL reported error " + std::to_string(error) + " during a frame");
    }
}

// Reads back a target, or the window when the id is empty, with the top row first. A window's back
// buffer is undefined after a swap, so read it after Render and before swapping. It returns an
// empty image when there is nothing to read.
Image GlRenderer::ReadPixels(RenderTargetId target) const {
    Image image;
    if (target) {
        auto it = impl->targets.find(target.value);
        if (it == impl->targets.end()) {
            Log::Warning("Renderer: render target " + std::to_string(target.value) + " does not exist; nothing read");
            return image;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.framebuffer);
        image.width = it->second.width;
        image.height = it->second.height;
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // The whole window, bars included, at the size of the latest Render.
        image.width = impl->lastScreen.drawableWidth;
        image.height = impl->lastScreen.drawableHeight;
    }
    if (image.Empty()) {
        Log::Warning("Renderer: nothing to read before the first frame");
        return {};
    }
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // glReadPixels delivers the bottom row first.
    image.FlipRows();
    if (!target) {
        // The screen's alpha only records how the UI blended; a screenshot is opaque.
        for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    }
    return image;
}

// Returns false when nothing could be read or the file could not be written.
bool GlRenderer::SaveScreenshot(const std::string& path, RenderTargetId target) const {
    const Image image = ReadPixels(target);
    if (image.Empty()) return false;
    return WritePng(path, image);
}

// The same layouter the UI passes use, so text measured with it matches what is drawn.
const TextLayouter& GlRenderer::Text() const { return impl->layouter; }
// Describes the latest Render; the next one resets the object behind this reference, so copy it to
// keep the numbers.
const RenderStats& GlRenderer::LastStats() const { return impl->stats; }

}  // namespace snip::desktop
