#pragma once
// The shampoo task on one hair mesh, in two phases. Lather: the shampoo tool recolours every
// vertex inside its working volume to the foam colour and drops a foam blob (a child of the hair)
// every 0.1 s of painting; at 80 % foam coverage the game celebrates and swaps in the water tool.
// Rinse: the water tool's ShampooCollider washes blobs away, the shampoo bar and the hair's gloss
// follow the share of blobs gone, and at 90 % the task finishes.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prefab.h"
#include "grooming/hair_mesh.h"

namespace snip {
class ParticleSystem;
}

namespace snipwell {

class Tool;

class HairShampoo : public snip::Behaviour, public HairMesh {
  public:
    HairShampoo() = default;
    ~HairShampoo() override;

    /// The bound tool's DetectMesh.
    snip::Handle<snip::Renderer> detect;
    /// The foam blob template, dropped while lathering.
    snip::Prefab hairPS;
    snip::Color StartColor = snip::Color::White();
    /// The foam colour of the lather phase.
    snip::Color paintColor = snip::Color::White();
    /// The colour of the rinse phase.
    snip::Color FinalColor = snip::Color::White();
    /// The hair material; its float "_GlossMapScale" shows wetness.
    std::shared_ptr<snip::Material> WetMat;
    snip::Handle<snip::ParticleSystem> Sparkle;
    /// The colour painted now: paintColor, then FinalColor.
    snip::Color currentColor = snip::Color::White();
    snip::Handle<Tool> tool;
    /// Seconds since the last blob check.
    float pTime = 1.0f;
    /// Some vertex was painted since the last blob check.
    bool IsParticle = false;
    bool IsToolSet = false;
    /// The lather phase has been completed.
    bool IsNextBtn = false;
    /// The water tool template of the rinse phase.
    snip::Prefab WaterTool;
    /// The rinse phase is running.
    bool IsRubDone = false;
    /// Children of the hair (the blobs) when the rinse began.
    int32_t totalPs = 0;

    void Start() override;
    void Update() override;

    void SetTool();
    void PaintVerts();
    /// Counts the foamed (or rinsed) vertices over the whole list and reports their share.
    void CheckProgress();
    void ShowNextButton();
    void btnNext();
    void SwitchWater();
    void PaintWhite();

    /// The shampoo bar's fill as last written.
    float BarFill() const { return barFill; }
    /// The task has finished (the rinse reached 90 %).
    bool IsFinished() const { return finished; }

  private:
    void SetBarFill(float fill);
    /// Reports `coverage`, the foamed (or rinsed) share, as the bar's fill.
    void ReportCoverage(float coverage);
    void DropBlob();
    void Rinse();
    void Finish();

    float barFill = 0.0f;
    bool started = false;
    bool finished = false;
};

/// Starts the shampoo task's presentation when enabled: the rub props and hint, the first bit of
/// progress, the progress canvas and the rotate slider; the bottle itself hides.
class ShampooBottle : public snip::Behaviour {
  public:
    ShampooBottle() = default;
    ~ShampooBottle() override;

    snip::Handle<snip::GameObject> RubGO;
    snip::Handle<snip::GameObject> CanvasProgress;

    void OnEnable() override;
};

/// On each foam blob: one of its looks at random, and a bubble half of the time.
class ShampooParticle : public snip::Behaviour {
  public:
    ShampooParticle() = default;
    ~ShampooParticle() override;

    std::vector<snip::Handle<snip::GameObject>> Particles;
    snip::Handle<snip::GameObject> bubble;

    void Start() override;
};

}  // namespace snipwell
