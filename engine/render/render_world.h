#pragma once
// The scene's drawables as the desktop renderer walks them: every live (enabled, on an active
// object) renderer, camera, light and reflection probe of one world, each list in the order its
// members were enabled. Components add and remove themselves from OnEnable and OnDisable.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace snip {

class Camera;
class Light;
class ReflectionProbe;
class Renderer;

class RenderWorld final : public WorldSystem {
  public:
    /// Live members; the handles are never null between frames (destroyed ones leave at once).
    const std::vector<Handle<Renderer>>& Renderers() const { return renderers; }
    const std::vector<Handle<Camera>>& Cameras() const { return cameras; }
    const std::vector<Handle<Light>>& Lights() const { return lights; }
    const std::vector<Handle<ReflectionProbe>>& ReflectionProbes() const { return probes; }

    /// Called by the components themselves.
    void Add(Renderer& r);
    void Remove(Renderer& r);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(ReflectionProbe& p);
    void Remove(ReflectionProbe& p);

    /// Stills: cameras asked for one picture into their texture (Camera::Render), in the order
    /// asked, each once until taken. The drawer takes them at the next frame it draws; headless,
    /// nothing takes them and the list holds at most one entry per camera.
    void AddStill(Camera& c);
    bool HasStills() const { return !stills.empty(); }
    /// Hands out the stills asked for so far (live cameras only) and forgets them.
    std::vector<Handle<Camera>> TakeStills();

    /// The render world of the component's world, made on first use; null without a world.
    static RenderWorld* Of(const Component& c);

  private:
    std::vector<Handle<Camera>> stills;
    std::vector<Handle<Renderer>> renderers;
    std::vector<Handle<Camera>> cameras;
    std::vector<Handle<Light>> lights;
    std::vector<Handle<ReflectionProbe>> probes;
};

}  // namespace snip
