#pragma once
// The spa task's timing game, on the gameplay screen's spa panel. Holding the finger down drives
// the needle right, faster each frame; letting go sends it back at 15 units a frame. Every held
// frame with the needle inside the green zone adds 0.008 to the task; past the green zone lies the
// red zone, where the client frowns. The zones move every 2 s. At 0.97 the task is done and the
// panel hides.
//
// Zones, with g and r the fills of GreenBar and RedBar: green is needle x strictly between
// (1 - g) x 700 and (1 - r) x 700, red is x strictly above (1 - r) x 700. The needle travels 0..700.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace snip {
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace snip

namespace snipwell {

class SpaToolController : public snip::Behaviour {
  public:
    /// The needle's travel, in the panel's units.
    static constexpr float kTravel = 700.0f;
    static constexpr float kAcceleration = 0.5f;
    static constexpr float kReturnSpeed = 15.0f;
    static constexpr float kGreenStep = 0.008f;
    static constexpr float kDone = 0.97f;
    static constexpr float kBarSeconds = 2.0f;

    SpaToolController() = default;
    ~SpaToolController() override;

    /// The needle; its anchored x is its position, 0..700.
    snip::Handle<snip::RectTransform> Arrow;
    /// The finger is up: the needle falls back.
    bool IsMouseUp = false;
    /// Needle speed in units a frame.
    float speed = 1.0f;
    /// The spa machine shown during the task, the part of it that tilts when pressed, its smoke,
    /// and the dark smoke over the red zone.
    snip::Handle<snip::GameObject> SpaMachine;
    snip::Handle<snip::Transform> SpaRotate;
    snip::Handle<snip::ParticleSystem> psSmoke;
    snip::Handle<snip::ParticleSystem> psDarkSmoke;
    /// Filled images whose fills place the zones.
    snip::Handle<snip::Image> GreenBar;
    snip::Handle<snip::Image> RedBar;
    /// The task's progress, 0..1.
    float progress = 0.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// New zones: r in 0.1..0.3, g in r..0.8, both fills tweened there over 2 s, linear.
    void ChangeBarPosition();
    void Update() override;

    /// The zone tests, on the current fills.
    bool InGreen(float x) const;
    bool InRed(float x) const;

  private:
    float ArrowX() const;
    void MoveArrow(float dx);

    snip::Tween greenTween;
    snip::Tween redTween;
};

}  // namespace snipwell
