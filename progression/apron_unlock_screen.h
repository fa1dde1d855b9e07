#pragma once
// The apron offer: every new half star of the salon rating opens it with the next locked apron,
// offered for one rewarded video ("ApronUnlock"). A won apron is unlocked and worn from the next
// client on; declining moves the offer on to another locked apron for next time. With every apron
// unlocked a half star opens nothing.
//
// The screen is the world's IAprons while it lives (an arriving client asks it for the worn
// apron's material), and loads the apron record when it is created, with the scene, so the first
// client of a run already wears the saved apron. nextAp lives as long as the screen: after a
// restart the offer begins again at the first locked apron.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "progression/apron_data.h"
#include "progression/aprons.h"

namespace snip {
class Canvas;
class Image;
class ParticleSystem;
}  // namespace snip

namespace snipwell {

class ApronUnlockScreen : public snip::Behaviour, public IAprons {
  public:
    ApronUnlockScreen() = default;
    ~ApronUnlockScreen() override;

    /// The apron asset; the build's when the scene leaves it unset.
    std::shared_ptr<ApronData> Data;
    snip::Handle<snip::Canvas> canvas;
    /// The offered apron's picture.
    snip::Handle<snip::Image> ApronImage;
    /// The worn apron and the apron to offer next.
    int32_t currentAp = 0;
    int32_t nextAp = 0;
    /// Confetti on opening, and on winning.
    snip::Handle<snip::ParticleSystem> ConfettiPS;
    snip::Handle<snip::ParticleSystem> ConfettiPSUnlcok;
    /// The headline (scaled in), the rotating rays and the pulsing star.
    snip::Handle<snip::Transform> awesome;
    snip::Handle<snip::Transform> rays;
    snip::Handle<snip::Transform> star;
    snip::Handle<snip::GameObject> NoThanksBtn;
    snip::Handle<snip::GameObject> ClaimBtn;

    /// The apron the open screen offers (-1 before the first offer), and whether it was won:
    /// one apron per opened offer, however many answers a video gives.
    int32_t offeredAp = -1;
    bool won = false;

    static constexpr const char* kPlacement = "ApronUnlock";

    // ---- lifecycle ----
    /// Loads the record, picks the first offer and installs the screen as the world's IAprons.
    void Awake() override;
    /// Joins the UI manager when the scene left it unset.
    void Start() override;
    void OnDestroy() override;

    /// The half-star offer of the next locked apron; nothing when every apron is unlocked.
    void ShowApron();
    /// True when at least one apron is locked.
    bool IsApronAvailable() const;
    /// Button sound, medium haptic, and the no-thanks button (2 s after opening).
    void ShowNoThanks();
    /// Asks for the rewarded video.
    void btnClaim();
    /// The video's answer: granted wins the offered apron, otherwise both buttons return.
    void OnReward(bool isreward);
    void BtnNoThanks();
    /// Hides the screen and stops the rays and the star.
    void DisableCanvas();
    /// Moves the offer to the next locked apron after it, wrapping to the first locked one.
    void UpdateNextAp();

    // ---- IAprons ----
    std::shared_ptr<snip::Material> CurrentApronMaterial() const override;
};

}  // namespace snipwell
