#pragma once
// Turns a world's scene model into the desktop renderer's draw list each frame: one camera pass
// per live camera in depth order (render-texture cameras first, so the images that show their
// pictures are current), with the renderers on the camera's layers, their materials' colours and
// the hair's alpha cutoff, and the skinned meshes posed by their blend-shape weights.

#include <cstdint>
#include <memory>
#include <string>
#include <span>
#include <unordered_map>
#include <vector>

#include "app/desktop/draw_list.h"
#include "app/desktop/gl_renderer.h"
#include "engine/core/world.h"
#include "engine/anim/particle_system.h"
#include "engine/render/mesh.h"

namespace snip {
class Camera;
class RenderTexture;
class SkinnedMeshRenderer;
}  // namespace snip

namespace snipwell::player {

class SceneDraw {
public:
    explicit SceneDraw(snip::desktop::GlRenderer& renderer) : gl(&renderer) {}

    /// Appends the camera passes of `world` to `list`: the stills asked for since the last drawn
    /// frame first, then the live cameras.
    void AddCameras(snip::World& world, snip::desktop::DrawList& list);
    /// Appends only the stills asked for (a frame that is not shown still takes its pictures).
    void AddStills(snip::World& world, snip::desktop::DrawList& list);
    /// The render texture named `name` that holds a still, while it lives; null otherwise. Valid
    /// for this call.
    const snip::RenderTexture* StillTexture(const std::string& name) const;
    /// The render target a render texture draws into (made on first use, remade on resize).
    snip::desktop::RenderTargetId TargetOf(const snip::RenderTexture& texture);
    /// The texture of a render texture's target, for 2D images that show it.
    snip::desktop::TextureId TextureOf(const snip::RenderTexture& texture);
    /// Frees GPU targets and posed meshes of objects that are gone.
    void Collect();

private:
    struct Target {
        snip::desktop::RenderTargetId id;
        int width = 0, height = 0;
        bool used = false;
        /// Set for a texture that holds a still: its target stays while the texture lives.
        std::weak_ptr<snip::RenderTexture> still;
    };
    struct Posed {
        std::shared_ptr<snip::Mesh> mesh;
        uint64_t sourceVersion = 0;
        uint64_t weightsVersion = 0;
        bool used = false;
    };
    /// One camera's pass into `list`; particles and lighting as gathered for the frame.
    void AddPass(snip::World& world, snip::Camera& cam, const snip::desktop::Lighting& lighting, size_t systems,
                 bool& screenCleared, snip::desktop::DrawList& list);
    /// Gathers the frame's particles (returns the number of systems) and the light.
    size_t GatherParticles(snip::World& world);
    snip::desktop::Lighting GatherLighting(snip::World& world) const;
    void AddStillPasses(snip::World& world, const snip::desktop::Lighting& lighting, size_t systems,
                        snip::desktop::DrawList& list);
    /// Hair sheets stand off the skin by a tufted lift (every other vertex lower); drawn with
    /// strands, they look better lying smooth. The positions with half of that taken out, along
    /// the normals (the mesh itself, which the tools work on, keeps its own).
    struct Relaxed {
        std::vector<snip::Vector3> positions;
        uint64_t positionsVersion = 0;
        uint64_t uvVersion = 0;
        bool used = false;
    };
    snip::desktop::MeshView ViewOf(const snip::Mesh& mesh, uint64_t key) const;
    const std::vector<snip::Vector3>& RelaxedOf(const snip::Mesh& mesh, uint64_t key);
    const snip::Mesh* PoseOf(const snip::SkinnedMeshRenderer& renderer, const snip::Mesh& source);

    snip::desktop::GlRenderer* gl;
    std::unordered_map<uint64_t, Target> targets;  // by render texture id
    std::unordered_map<uint64_t, Posed> posed;     // by renderer id
    std::unordered_map<std::string, std::weak_ptr<snip::RenderTexture>> stillNames;
    std::unordered_map<uint64_t, Relaxed> relaxed;  // by drawn mesh key
    // Per-frame lists, kept between frames so drawing does not allocate once they have grown.
    // Camera passes point into particleFrames until the frame is drawn.
    std::vector<std::vector<snip::desktop::Particle>> particleFrames;
    std::vector<int> particleLayers;
    std::vector<snip::ParticleSystem::Particle> liveParticles;
    std::vector<snip::Camera*> cameras;
};

/// A hair sheet's positions as drawn: each vertex of its grid (see desktop::GridOfUvs) moved
/// half way along its normal toward its neighbours' mean, so that the tufted lift of every other
/// vertex evens out. Empty when the vertices lie on no grid or the normals do not fit.
std::vector<snip::Vector3> RelaxedSheet(std::span<const snip::Vector3> positions,
                                        std::span<const snip::Vector3> normals,
                                        std::span<const snip::Vector2> uv);

/// The 64-bit key of a registry id (slot and generation), stable for the object's life.
uint64_t KeyOf(snip::ObjectId id);

}  // namespace snipwell::player
