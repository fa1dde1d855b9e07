#pragma once
// The new-star celebration, opened by the rating panel when the salon reaches a new whole star:
// rays, the star with its number, a bouncing headline and confetti, a claim of 1500 coins by
// rewarded video ("StarRating") and, after 2 s, a no-thanks button. The reward is saved with the
// progress record at once.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace snip {
class Canvas;
class ParticleSystem;
class Text;
}  // namespace snip

namespace snipwell {

class PSAnim;

class StarRatingScreen : public snip::Behaviour {
  public:
    StarRatingScreen() = default;
    ~StarRatingScreen() override;

    snip::Handle<snip::Canvas> canvas;
    /// The star's number.
    snip::Handle<snip::Text> tStar;
    /// The headline (scaled in), the rotating rays and the pulsing star.
    snip::Handle<snip::Transform> awesome;
    snip::Handle<snip::Transform> rays;
    snip::Handle<snip::Transform> star;
    snip::Handle<snip::GameObject> NoThanksBtn;
    snip::Handle<snip::GameObject> ClaimBtn;
    /// The coin flight of the reward.
    snip::Handle<PSAnim> coinPS;
    snip::Handle<snip::ParticleSystem> ConfettiPS;

    /// The star the open screen celebrates (0 before the first), and whether its reward was paid:
    /// one reward per opened screen, however many answers a video gives.
    int32_t shownStar = 0;
    bool rewarded = false;

    /// Coins of the reward.
    static constexpr int32_t kReward = 1500;
    static constexpr const char* kPlacement = "StarRating";

    /// Joins the UI manager when the scene left it unset.
    void Start() override;
    /// Opens the celebration of whole star `starn`.
    void ShowStarScreen(int32_t starn);
    /// Button sound, medium haptic, and the no-thanks button (2 s after opening).
    void ShowNoThanks();
    /// Asks for the rewarded video.
    void btnClaim();
    /// The video's answer: granted pays the reward and closes a second later; otherwise both
    /// buttons return.
    void OnReward(bool isreward);
    void BtnNoThanks();
    /// Hides the screen and stops the rays and the star.
    void DisableCanvas();
};

}  // namespace snipwell
