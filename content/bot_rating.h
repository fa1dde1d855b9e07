#pragma once
// The bot at the salon rating's screens, and the lines the rating's moments print.
//
// BotRating: the new-star celebration and the apron offer ("StarClaimBtn", "StarNoThanksBtn",
// "ApronClaimBtn", "ApronNoThanksBtn", first in the bot's preference) are taken by video: the
// bot looks at the screen for a moment as a player does, taps its claim button, watches the
// video, and taps no-thanks only when three claims brought no video.
//
// RatingWatch: one line per answered celebration or offer (read after every frame from the
// screens, as a player sees them), for --progress:
//   meta=star star=1 video reward=1500 balance=1900
//   meta=star star=2 no-thanks
//   meta=apron apron=1 video worn=1 next=2
//   meta=apron apron=2 no-thanks next=3
// It also counts the coins the star rewards paid, which are no level's pay.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "idle/idle_currency.h"

namespace snipwell::content {

class BotRating {
  public:
    /// Claims on one screen before the bot gives up on its video.
    static constexpr int kClaimTries = 3;
    /// Seconds the bot looks at an opened screen before it answers.
    static constexpr double kLookAtScreen = 3.0;

    /// Follows which screen is open; call once a frame before the bot looks for buttons.
    void Look(snip::World& world);
    /// False for a button the bot does not want at `now`: any other button while one of these
    /// screens is open, theirs in its first moment, no-thanks while a claim may still bring its
    /// video, the claim once it has not.
    bool Wants(const std::string& name, double now) const;
    /// The bot tapped `name`.
    void Tapped(const std::string& name);
    /// True for the claim buttons, whose video takes a moment to come up.
    static bool IsVideoButton(const std::string& name);
    /// True while the celebration or the apron offer is open (it comes first, over any view).
    bool IsOpen() const { return starOpen || apronOpen; }

  private:
    bool starOpen = false;
    bool apronOpen = false;
    double openedAt = 0.0;
    int claims = 0;
};

class RatingWatch {
  public:
    /// Call after every frame.
    void Observe(snip::World& world);
    /// The lines since the last call.
    std::vector<std::string> Drain();
    /// The coins star rewards paid since the last call.
    IdleCurrency TakeRewards();

  private:
    bool starOpen = false;
    bool starPaid = false;
    int32_t star = 0;
    bool apronOpen = false;
    int32_t offered = -1;
    IdleCurrency rewards;
    std::vector<std::string> lines;
};

}  // namespace snipwell::content
