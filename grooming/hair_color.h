#pragma once
// Hair colour on one hair mesh: while the bound spray works, every vertex inside its working
// volume takes the target colour, one slice per frame (hair_sweep.h), and progress is the share of
// vertices whose red equals the target's red. Colouring after-hair is bad progress. Surprise hair
// (IsJustColor) is coloured with the game manager's tool2, keeps each vertex's alpha (a surprise
// haircut may share the mesh) and reports no progress. HairAfterColor gives a mesh one colour.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/trigger_listener.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "grooming/hair_mesh.h"

namespace snipwell {

class Tool;

class HairColor : public snip::Behaviour, public HairMesh, public snip::TriggerListener {
  public:
    HairColor() = default;
    ~HairColor() override;

    snip::Handle<snip::Renderer> detect;
    /// Colouring this mesh is bad progress.
    bool IsAfterHair = false;
    snip::Color StartColor = snip::Color::White();
    /// The target colour; on a surprise level set through the client's SetPaintColor.
    snip::Color paintColor = snip::Color::Red();
    /// Surprise hair, coloured with the game manager's tool2.
    bool IsJustColor = false;
    snip::Handle<Tool> tool;
    bool IsToolSet = false;

    void Start() override;
    void Update() override;
    void OnTriggerStay(snip::Collider& other) override;

    void SetTool();
    void PaintVerts();
    void JustPaintVerts();
    /// Counts the dyed vertices over the whole list and reports their share.
    void CheckProgress();
    void PaintWhite();

  private:
    /// One slice; true when some vertex was inside. `keepAlpha` for surprise hair.
    bool Sweep(bool keepAlpha);
    /// Reports `coverage`, the dyed share, as progress.
    void ReportCoverage(float coverage);
    Tool* CurrentToolOfManager() const;

    bool started = false;
};

/// Gives a hair mesh one colour, afterColor, on its first frame.
class HairAfterColor : public snip::Behaviour {
  public:
    HairAfterColor() = default;
    ~HairAfterColor() override;

    snip::Handle<snip::MeshFilter> mesh;
    snip::Handle<snip::SkinnedMeshRenderer> sMesh;
    std::vector<snip::Color> colors;
    snip::Color afterColor = snip::Color::White();

    void Start() override;
};

}  // namespace snipwell
