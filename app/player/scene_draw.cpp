/*
 * Fills a draw list with one pass per camera, each holding the meshes and particles its layers let
 * through. AddCameras and AddStills gather particles and lighting once, and AddPass reads them for
 * each camera. Posed meshes, smoothed hair sheets and render targets sit in maps under 64-bit
 * object keys, and are marked used when a pass or a 2D image asks for them. Collect, called once
 * per drawn frame, drops what went unmarked since the last call and clears the marks. The passes
 * refer to the gathered particles, so the list has to be rendered before the next gathering.
 */
#include "app/player/scene_draw.h"

#include <algorithm>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"

namespace snipwell::player {
namespace dk = snip::desktop;

// The slot goes in the high half and the generation in the low half: index 3, generation 2 gives
// 0x300000002. A slot taken again under a new generation gets a new key, so the maps never hand it
// the old object's entry. The cast comes before the shift so that the index bits are not lost.
uint64_t KeyOf(snip::ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

namespace {

// Shaders the content uses, and how the renderer treats their alpha.
void ApplyShader(const snip::Material& m, dk::MeshDraw& draw) {
    // The name picks the look by exact match; a name not listed here keeps the defaults of
    // MeshDraw and takes only the tint.
    const std::string& shader = m.shader;
    if (shader == "Hair" || shader == "Lather") {
        // Cut hair is hair whose alpha fell: it thins out strand by strand and vanishes.
        draw.shading = dk::Shading::Hair;
        draw.alphaMode = dk::AlphaMode::Cutoff;
        draw.alphaCutoff = m.HasProperty("_Cutoff") ? m.GetFloat("_Cutoff") : 0.5f;
        if (shader == "Lather") {
            draw.hair.kind = dk::HairLook::Kind::Foam;
            draw.hair.strands = 1.4f;
        }
        // Wet hair (the shampoo raises this while it lathers) shines.
        if (m.HasProperty("_GlossMapScale"))
            draw.hair.sheen += 1.2f * std::clamp(m.GetFloat("_GlossMapScale"), 0.0f, 1.0f);
    } else if (shader == "BodyHair") {
        // Thin hair: scattered hairs over the skin, which shows between them.
        draw.shading = dk::Shading::Hair;
        draw.alphaMode = dk::AlphaMode::Blend;
        // Sparse also tells AddPass to leave the positions alone: it smooths the other hair kinds,
        // lather and foam included.
        draw.hair.kind = dk::HairLook::Kind::Sparse;
        draw.hair.strands = 1.3f;
        draw.hair.density = 0.8f;
        draw.hair.sheen = 0.15f;
    } else if (shader == "Transparent" || shader == "Fade") {
        draw.alphaMode = dk::AlphaMode::Blend;
    } else if (shader == "Foam") {
        // Lather is opaque until its colour fades: blended, the heaped blobs would be drawn
        // without depth and show through one another.
        if (m.HasProperty("_Color") && m.GetColor("_Color").a < 1.0f) draw.alphaMode = dk::AlphaMode::Blend;
        draw.shading = dk::Shading::Hair;
        draw.hair.kind = dk::HairLook::Kind::Foam;
        draw.hair.strands = 2.5f;
    } else if (shader == "Unlit") {
        draw.lit = false;
    }
    // Runs for every shader, after the chain, and without a _Color property the default tint
    // stays.
    if (m.HasProperty("_Color")) draw.tint = m.GetColor("_Color");
}

// A skybox camera is cleared to its plain background colour, as no sky is drawn here.
dk::ClearMode ClearOf(const snip::Camera& c) {
    switch (c.clearFlags) {
        case snip::CameraClearFlags::Skybox:
        case snip::CameraClearFlags::SolidColor: return dk::ClearMode::ColorAndDepth;
        case snip::CameraClearFlags::Depth: return dk::ClearMode::DepthOnly;
        case snip::CameraClearFlags::Nothing: return dk::ClearMode::Nothing;
    }
    return dk::ClearMode::ColorAndDepth;
}

}  // namespace

dk::MeshView SceneDraw::ViewOf(const snip::Mesh& mesh, uint64_t key) const {
    dk::MeshView v;
    v.key = key;
    // Each attribute carries its own version, so a change to the colours alone can be told from a
    // change to the positions under the same key.
    v.versions.positions = mesh.verticesVersion();
    v.versions.normals = mesh.normalsVersion();
    v.versions.colors = mesh.colorsVersion();
    v.versions.uv = mesh.uvVersion();
    v.versions.triangles = mesh.trianglesVersion();
    v.positions = mesh.vertices();
    v.normals = mesh.normals();
    v.colors = mesh.colors();
    v.uv = mesh.uv();
    v.triangles = mesh.triangles();
    return v;
}

// Returns the source itself when no blend shape is in effect, and otherwise a baked copy owned by
// the posed map. AddPass compares the returned pointer with the source to tell which it got, so
// the unposed case must not return a copy.
const snip::Mesh* SceneDraw::PoseOf(const snip::SkinnedMeshRenderer& r, const snip::Mesh& source) {
    auto weights = r.blendShapeWeights();
    bool any = std::any_of(weights.begin(), weights.end(), [](float w) { return w != 0.0f; });
    if (!any || source.blendShapeCount() == 0) return &source;
    // Keyed by the renderer and not by the mesh, because the weights are the renderer's: two
    // renderers may share one mesh in different poses.
    Posed& p = posed[KeyOf(r.Id())];
    p.used = true;
    if (!p.mesh) p.mesh = snip::Mesh::Create("posed");
    // Baking is repeated only when the source mesh or the weights have changed; a still pose costs
    // two comparisons a frame.
    if (p.sourceVersion != source.version() || p.weightsVersion != r.weightsVersion()) {
        r.BakeMesh(*p.mesh);
        p.sourceVersion = source.version();
        p.weightsVersion = r.weightsVersion();
    }
    return p.mesh.get();
}

// Each vertex is moved by half the gap, measured along its normal, between it and the mean of its
// up to four grid neighbours. With a vertex at lift 0 among neighbours at 1, the gap is 1 and it
// rises to 0.5; a neighbour at 1 among zeros has a gap of -1 and sinks to 0.5, so the two meet.
std::vector<snip::Vector3> RelaxedSheet(std::span<const snip::Vector3> p, std::span<const snip::Vector3> n,
                                        std::span<const snip::Vector2> uv) {
    std::vector<snip::Vector3> out;
    const dk::UvGrid grid = dk::GridOfUvs(uv);
    // An empty result means the sheet cannot be smoothed; AddPass sees that the sizes differ and
    // draws the mesh's own positions.
    if (grid.columns == 0 || n.size() != p.size() || uv.size() != p.size()) return out;
    // Starting from a full copy leaves vertices beyond the last full row where they were.
    out.assign(p.begin(), p.end());
    const int columns = grid.columns, rows = grid.fullRows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // Vertices are stored row by row: with 5 columns, row 2, column 3 is vertex 13.
            const size_t i = static_cast<size_t>(row) * columns + column;
            snip::Vector3 sum(0.0f);
            int count = 0;
            auto add = [&](int r, int c) {
                if (r < 0 || r >= rows || c < 0 || c >= columns) return;
                // The sum reads the original positions, not the ones already moved, so the result
                // does not depend on the order of the loop.
                sum += p[static_cast<size_t>(r) * columns + c];
                ++count;
            };
            add(row - 1, column);
            add(row + 1, column);
            add(row, column - 1);
            add(row, column + 1);
            // Half way to the neighbours' mean along the normal: a checker of lifts evens out,
            // the sheet keeps its place.
            out[i] += n[i] * (0.5f * glm::dot(sum / static_cast<float>(count) - p[i], n[i]));
        }
    return out;
}

// The reference points into the map; unordered_map keeps its elements in place as it grows, so it
// holds until Collect erases the entry.
const std::vector<snip::Vector3>& SceneDraw::RelaxedOf(const snip::Mesh& mesh, uint64_t key) {
    Relaxed& r = relaxed[key];
    r.used = true;
    // An empty result is kept too, so a mesh that lies on no grid is not tried again until its
    // positions or UVs change.
    if (r.positionsVersion == mesh.verticesVersion() && r.uvVersion == mesh.uvVersion()) return r.positions;
    r.positionsVersion = mesh.verticesVersion();
    r.uvVersion = mesh.uvVersion();
    r.positions = RelaxedSheet(mesh.vertices(), mesh.normals(), mesh.uv());
    return r.positions;
}

dk::RenderTargetId SceneDraw::TargetOf(const snip::RenderTexture& texture) {
    Target& t = targets[KeyOf(texture.Id())];
    t.used = true;
    // A resize replaces the target under the same key, and the old id is then dead. Callers should
    // ask again each frame instead of keeping an id.
    if (!t.id || t.width != texture.width() || t.height != texture.height()) {
        if (t.id) gl->DestroyRenderTarget(t.id);
        t.id = gl->CreateRenderTarget(texture.width(), texture.height());
        t.width = texture.width();
        t.height = texture.height();
    }
    return t.id;
}

dk::TextureId SceneDraw::TextureOf(const snip::RenderTexture& texture) {
    return gl->RenderTargetTexture(TargetOf(texture));
}

dk::Lighting SceneDraw::GatherLighting(snip::World& world) const {
    // A warm room: light from the ceiling and dimmer from the floor, and a fill from the camera
    // so that the side of the client the camera sees (the back of the head) is never dark.
    dk::Lighting lighting;
    lighting.ambient = {0.36f, 0.34f, 0.34f, 1.0f};
    lighting.ambientBelow = {0.2f, 0.17f, 0.16f, 1.0f};
    lighting.fill = {0.24f, 0.22f, 0.2f, 1.0f};
    lighting.wrap = 0.35f;
    // The first directional light in the list is the one used. With none, direction and colour
    // keep the defaults of Lighting, beside the fixed room values above.
    for (const auto& h : world.GetSystem<snip::RenderWorld>().Lights()) {
        const snip::Light* l = h.Get();
        if (!l || l->type != snip::LightType::Directional) continue;
        lighting.direction = l->transform()->forward();
        lighting.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1.0f};
        break;
    }
    return lighting;
}

// Returns how many entries of particleFrames belong to this frame. That vector never shrinks, so
// entries past the count are left over from earlier frames and must not be drawn.
size_t SceneDraw::GatherParticles(snip::World& world) {
    // Every live particle system's particles in world space, shared by the cameras that see them.
    size_t systems = 0;
    particleLayers.clear();
    std::vector<snip::ParticleSystem::Particle>& live = liveParticles;
    for (snip::ParticleSystem* ps : world.FindObjectsOfType<snip::ParticleSystem>()) {
        if (!ps->isActiveAndEnabled() || ps->GetParticles(live) == 0) continue;
        const bool local = ps->main.simulationSpace == snip::ParticleSystemSimulationSpace::Local;
        snip::Matrix4x4 toWorld = ps->transform()->localToWorldMatrix();
        if (particleFrames.size() <= systems) particleFrames.emplace_back();
        std::vector<dk::Particle>& drawn = particleFrames[systems++];
        drawn.clear();
        for (const auto& p : live) {
            dk::Particle d;
            // Particles simulated in local space are moved by the system's matrix; the others are
            // in world space already.
            d.position = local ? snip::math::MultiplyPoint(toWorld, p.position) : p.position;
            d.size = p.startSize;
            d.color = p.startColor;
            drawn.push_back(d);
        }
        // The mask keeps the layer within 0 to 31, the range the shift in AddPass can take.
        particleLayers.push_back(ps->gameObject()->layer & 31);
    }
    return systems;
}

void SceneDraw::AddPass(snip::World& world, snip::Camera& cam, const dk::Lighting& lighting, size_t systems,
                        bool& screenCleared, dk::DrawList& list) {
    snip::RenderWorld& rw = world.GetSystem<snip::RenderWorld>();
    dk::CameraPass pass;
    pass.view = cam.WorldToCameraMatrix();
    pass.projection = cam.ProjectionMatrix();
    pass.clear = ClearOf(cam);
    pass.clearColor = cam.backgroundColor;
    // The background is made opaque here, so a caller who wants a transparent picture has to
    // change the pass's clear colour after AddCameras, as the tool pictures do.
    pass.clearColor.a = 1.0f;
    pass.lighting = lighting;
    if (cam.targetTexture) {
        pass.target = TargetOf(*cam.targetTexture);
    } else {
        // The first screen camera always clears, so nothing of the last frame shows through.
        if (!screenCleared && pass.clear != dk::ClearMode::ColorAndDepth) pass.clear = dk::ClearMode::ColorAndDepth;
        // Cameras with a target texture do not set this, so they cannot use up the screen's forced
        // clear. Of two depth-only screen cameras, the first clears colour and depth and the
        // second only depth, keeping the first one's picture.
        screenCleared = true;
    }
    for (const auto& h : rw.Renderers()) {
        snip::Renderer* r = h.Get();
        if (!r) continue;
        snip::GameObject* g = r->gameObject();
        // Layer 5 is tested against bit value 32 of the mask.
        if ((cam.cullingMask & (1 << (g->layer & 31))) == 0) continue;
        std::shared_ptr<snip::Mesh> mesh = r->DrawnMesh();
        if (!mesh || mesh->vertexCount() == 0) continue;
        const snip::Mesh* drawn = mesh.get();
        uint64_t key = KeyOf(mesh->Id());
        if (auto* skinned = dynamic_cast<snip::SkinnedMeshRenderer*>(r)) {
            drawn = PoseOf(*skinned, *mesh);
            // A posed mesh takes its renderer's key with the top bit flipped, to keep it apart
            // from the keys of plain meshes, which share the same maps.
            if (drawn != mesh.get()) key = KeyOf(skinned->Id()) ^ 0x8000000000000000ull;
        }
        dk::MeshDraw draw;
        draw.mesh = ViewOf(*drawn, key);
        draw.model = r->localToWorldMatrix();
        if (auto m = r->sharedMaterial()) ApplyShader(*m, draw);
        if (draw.shading == dk::Shading::Hair && draw.hair.kind != dk::HairLook::Kind::Sparse) {
            const std::vector<snip::Vector3>& smooth = RelaxedOf(*drawn, key);
            if (smooth.size() == drawn->vertices().size()) draw.mesh.positions = smooth;
        }
        pass.meshes.push_back(draw);
    }
    for (size_t i = 0; i < systems; ++i)
        if (cam.cullingMask & (1 << particleLayers[i])) {
            dk::ParticleDraw pd;
            pd.particles = particleFrames[i];
            pass.particles.push_back(pd);
        }
    // The pass is added even when it holds nothing to draw, so that its clear still takes place.
    list.cameras.push_back(std::move(pass));
}

void SceneDraw::AddStillPasses(snip::World& world, const dk::Lighting& lighting, size_t systems,
                               dk::DrawList& list) {
    bool screenCleared = true;  // a still never draws on the screen
    for (const snip::Handle<snip::Camera>& h : world.GetSystem<snip::RenderWorld>().TakeStills()) {
        snip::Camera* cam = h.Get();
        // Without a target texture AddPass would treat the camera as a screen camera, so such a
        // request is dropped.
        if (!cam || !cam->targetTexture) continue;
        AddPass(world, *cam, lighting, systems, screenCleared, list);
        // The picture stays in its target while the texture lives, drawn or not.
        targets[KeyOf(cam->targetTexture->Id())].still = cam->targetTexture;
        // When two stills share a name, the later one answers to it.
        stillNames[cam->targetTexture->name] = cam->targetTexture;
    }
}

void SceneDraw::AddStills(snip::World& world, dk::DrawList& list) {
    // Leaving early spares the particle and light gathering on frames where no picture was asked
    // for.
    if (!world.GetSystem<snip::RenderWorld>().HasStills()) return;
    const size_t systems = GatherParticles(world);
    AddStillPasses(world, GatherLighting(world), systems, list);
}

void SceneDraw::AddCameras(snip::World& world, dk::DrawList& list) {
    snip::RenderWorld& rw = world.GetSystem<snip::RenderWorld>();

    std::vector<snip::Camera*>& cams = cameras;
    cams.clear();
    for (const auto& h : rw.Cameras())
        if (snip::Camera* c = h.Get()) cams.push_back(c);
    // Cameras drawing into textures go first; then the screen's, lowest depth first.
    std::stable_sort(cams.begin(), cams.end(), [](const snip::Camera* a, const snip::Camera* b) {
        bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;
        // Reached when both cameras draw to textures or both to the screen, so depth orders each
        // group. Texture depth 5 with screen depths 0 and -1 gives 5, -1, 0; equal depths keep
        // their listed order.
        return a->depth < b->depth;
    });

    const dk::Lighting lighting = GatherLighting(world);
    // Gathered once for stills and cameras alike: gathering again before the list is drawn would
    // overwrite the particles that earlier passes refer to.
    const size_t systems = GatherParticles(world);
    AddStillPasses(world, lighting, systems, list);
    bool screenCleared = false;
    for (snip::Camera* cam : cams) AddPass(world, *cam, lighting, systems, screenCleared, list);
}

const snip::RenderTexture* SceneDraw::StillTexture(const std::string& name) const {
    auto it = stillNames.find(name);
    if (it == stillNames.end()) return nullptr;
    // The pointer does not keep the texture alive, and is null if the texture died before Collect
    // removed its name.
    return it->second.lock().get();
}

// An entry used since the last call survives this one and goes at the next if nothing asks for it
// in between. Two calls with no drawing between them would empty the caches, except for targets of
// living stills.
void SceneDraw::Collect() {
    for (auto it = stillNames.begin(); it != stillNames.end();) {
        if (it->second.expired()) it = stillNames.erase(it);
        else ++it;
    }
    for (auto it = relaxed.begin(); it != relaxed.end();) {
        if (!it->second.used)
            it = relaxed.erase(it);
        else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = posed.begin(); it != posed.end();) {
        if (!it->second.used) it = posed.erase(it);
        else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = targets.begin(); it != targets.end();) {
        // A target that never held a still has an empty weak pointer, which counts as expired, so
        // disuse alone frees it.
        if (!it->second.used && it->second.still.expired()) {
            // The GPU target is destroyed before its entry, since the entry holds the id needed to
            // do it.
            gl->DestroyRenderTarget(it->second.id);
            it = targets.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace snipwell::player
