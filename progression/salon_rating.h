#pragma once
// What the game asks of the salon's star rating: the XP a finished level is worth, the awards
// themselves and the rating panel's canvas. The rating panel (SalonRatingScreen) installs itself
// under this interface on its world (`world.Services().Set<ISalonRating>(panel)`); without one a
// level is worth 0 XP, nothing is awarded and there is no canvas to show.
//
// Callers: the level-complete screen (its "+N XP", the canvas hidden while it is open and shown
// again with the next client), the gameplay screen (the canvas hidden at the target-style
// prompt), the UI manager (the canvas shown and the XP awarded when the level ends) and the
// decorations (a bought level pays `DecorXp()` through `UpdateXpValue(DecorXp(), 0)`).

#include <cstdint>

namespace snipwell {

class ISalonRating {
  public:
    virtual ~ISalonRating() = default;

    /// XP of a finished level: the rating's SucessXp for a satisfied client, else its FailXp.
    virtual int32_t LevelXp(bool liked) const = 0;
    /// Awards a finished level's XP (LevelXp of the verdict) with the level's wait of 2 s.
    virtual void AwardLevelXp(bool liked) = 0;
    /// XP for one decoration bought with money.
    virtual int32_t DecorXp() const = 0;
    /// Awards `value` XP: after `wait` whole seconds the panel counts it up in steps of 10, 0.1 s
    /// apart (an amount that is no multiple of 10 counts up to the next one), saving each step,
    /// and then opens the new-star or half-star screen the gain reached. Values at or below 0
    /// award nothing; a negative wait counts as 0.
    virtual void UpdateXpValue(int32_t value, int32_t wait) = 0;
    /// Shows or hides the rating panel's canvas (a gain in progress goes on either way).
    virtual void SetCanvasShown(bool shown) = 0;

  protected:
    ISalonRating() = default;
    ISalonRating(const ISalonRating&) = default;
    ISalonRating& operator=(const ISalonRating&) = default;
};

}  // namespace snipwell
