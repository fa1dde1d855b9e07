#pragma once
// The salon rating panel: the XP bar, the XP count and a row of star images that fill in halves.
// It is the one entry point for everyone who awards XP (ISalonRating, installed on its world while
// it lives): a gain waits, then counts the XP up in steps of 10, saving the record at each step,
// and finally opens the new-star celebration (StarRatingScreen) or, on a new half star, the apron
// offer (ApronUnlockScreen), both found through the UI manager.
//
// Other screens show and hide only the panel's canvas: the gain routine runs on this object,
// which stays active, so hiding the panel never ends a gain. lastSt and curCycle live as long as
// the panel: each star and half star is celebrated once per run, and after a restart they start
// from the saved state.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "progression/salon_rating.h"
#include "progression/salon_rating_data.h"

namespace snip {
class Canvas;
class Image;
class Text;
}  // namespace snip

namespace snipwell {

class SalonRatingScreen : public snip::Behaviour, public ISalonRating {
  public:
    SalonRatingScreen() = default;
    ~SalonRatingScreen() override;

    /// The shared rating asset; the build's when the scene leaves it unset.
    std::shared_ptr<SalonRatingData> Data;
    /// The panel's canvas, shown or hidden as a whole.
    snip::Handle<snip::Canvas> canvas;
    /// The XP bar's fill image.
    snip::Handle<snip::Image> Progress;
    /// "xp/target", the target in white.
    snip::Handle<snip::Text> tXpValue;
    /// The floating "+N XP" of a gain.
    snip::Handle<snip::Text> taddValue;
    /// The star fill images, left to right.
    std::vector<snip::Handle<snip::Image>> Stars;
    /// Whole stars last celebrated, and the cycle of the last half-star offer.
    int32_t lastSt = 0;
    int32_t curCycle = 0;
    /// The development shortcut: the key S awards 300 XP. On in development builds only (the
    /// scene sets it from the build); a player's build must not hand out XP for a key.
    bool DevShortcut = false;

    /// Seconds between two 10-XP steps of a gain.
    static constexpr float kStepSeconds = 0.1f;
    /// XP of one step.
    static constexpr int32_t kStepXp = 10;

    // ---- lifecycle ----
    /// Loads the record, draws the panel, remembers the celebrated state and installs the panel
    /// as the world's ISalonRating.
    void Awake() override;
    /// Joins the UI manager when the scene left it unset.
    void Start() override;
    /// The development shortcut.
    void Update() override;
    void OnDestroy() override;

    /// Redraws the bar, the count and the stars; with every star full the panel hides itself.
    void SetUI();
    /// After a gain: opens the new-star screen, or the apron offer on a new odd cycle.
    void CheckStartComplete();
    /// The gain: waits `wait` s, floats the label, then counts up in steps of 10.
    snip::Routine IeUpdateXp(int32_t value, int32_t wait);

    // ---- ISalonRating ----
    int32_t LevelXp(bool liked) const override;
    void AwardLevelXp(bool liked) override;
    int32_t DecorXp() const override;
    void UpdateXpValue(int32_t value, int32_t wait) override;
    void SetCanvasShown(bool shown) override;
};

}  // namespace snipwell
