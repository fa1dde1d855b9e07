#pragma once
// The haircut on one hair mesh (hair, beard, body hair). A vertex's colour alpha is how much hair
// is left there; while the bound tool works, every vertex inside the tool's working volume loses
// alpha, one slice of the vertex list per frame (hair_sweep.h), and progress is the share of
// vertices whose alpha fell below 0.1. After-hair is hair that must stay: each vertex survives
// HoldCount passes, then goes at once, and the share cut is reported as bad progress. Surprise
// hair (IsJustHairCut) is cut with the game manager's tool1 and reports no progress.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/trigger_listener.h"
#include "engine/render/renderer.h"
#include "game/loop_threshold_listener.h"
#include "grooming/hair_mesh.h"

namespace snip {
class ParticleSystem;
}

namespace snipwell {

class Tool;

class HairCut : public snip::Behaviour, public HairMesh, public LoopThresholdListener, public snip::TriggerListener {
  public:
    HairCut() = default;
    ~HairCut() override;

    /// The bound tool's DetectMesh: its world box is the working volume.
    snip::Handle<snip::Renderer> detect;
    /// The bound tool's HairPs.
    snip::Handle<snip::ParticleSystem> hairPS;
    /// After-hair only: passes each vertex still survives.
    std::vector<int32_t> vertHoldList;
    int32_t HoldCount = 0;
    /// Every vertex's colour at the start and after a restart; its alpha is the full hair.
    snip::Color StartColor = snip::Color::White();
    bool IsAfterHair = false;
    bool IsJustHairCut = false;
    snip::Handle<Tool> tool;
    bool IsToolSet = false;
    /// Seconds since the last vertex was cut.
    float pTime = 0.0f;
    bool IsParticle = false;
    /// Alpha taken from a vertex per pass.
    float mi = 0.1f;
    /// A cut after-hair vertex.
    snip::Color fc{0.1f, 0.1f, 0.1f, 0.0f};
    /// Last computed progress, 0..1.
    float prog = 0.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(snip::Collider& other) override;

    /// The level restarts: the hair grows back.
    void OnRestart();
    /// Binds the current tool (tool1 for surprise hair) and sizes the slices.
    void SetTool();
    /// Sizes the slices again from the game manager's loop lengths; the slice index stays.
    void SetLoopThreshold() override;
    void PaintVerts();
    void JustPaintVerts();
    void PaintVertsFinalHair();
    void CheckProgress();
    void PaintWhite();

    /// Vertices of vColors whose alpha is below 0.1, kept in step with every change.
    int32_t CutCount() const { return cutCount; }

  private:
    enum class Mode { Plain, FinalHair, Just };
    /// One slice of the sweep in `mode`; true when some vertex changed.
    bool Sweep(Mode mode);
    /// Re-reads vColors from the mesh (sized to the vertex count) and recounts the cut vertices.
    void ReadColors();
    void WriteColors();
    void Cut(snip::Color& c, const snip::Color& to);
    void StartParticles();
    void StopParticles();
    Tool* CurrentToolOfManager() const;

    snip::ScopedConnection<> restart;
    bool started = false;
    int32_t cutCount = 0;
};

}  // namespace snipwell
