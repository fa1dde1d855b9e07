#pragma once
// A stand-alone trimmer without slices or progress: it follows the finger (a ray from cam) and
// clears every vertex of the skinned hair inside the detect renderer's world box.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace snip {
class ParticleSystem;
}

namespace snipwell {

class TrimmerController : public snip::Behaviour {
  public:
    TrimmerController() = default;
    ~TrimmerController() override;

    snip::Handle<snip::SkinnedMeshRenderer> SkinnedMesh;
    snip::Handle<snip::Renderer> detect;
    snip::Handle<snip::ParticleSystem> hairPS;
    snip::Handle<snip::Camera> cam;

    void Start() override;
    void Update() override;

  private:
    void Paint();

    std::shared_ptr<snip::Mesh> hairMesh;
    std::vector<snip::Color> colors;
    int vertCount = 0;
};

}  // namespace snipwell
