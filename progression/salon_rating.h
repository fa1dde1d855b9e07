#pragma once
// What the level flow asks of the salon's star rating: the XP a finished level is worth, the
// award itself and the rating panel's canvas. The rating panel installs itself under this
// interface on its world (`world.Services().Set<ISalonRating>(panel)`); without one a level is
// worth 0 XP, nothing is awarded and there is no canvas to show.
//
// Callers: the level-complete screen (its "+N XP", the canvas hidden while it is open and shown
// again with the next client), the gameplay screen (the canvas hidden at the target-style
// prompt) and the UI manager (the canvas shown and the XP awarded when the level ends).

#include <cstdint>

namespace snipwell {

class ISalonRating {
  public:
    virtual ~ISalonRating() = default;

    /// XP of a finished level: the rating's SucessXp for a satisfied client, else its FailXp.
    virtual int32_t LevelXp(bool liked) const = 0;
    /// Awards a finished level's XP (LevelXp of the verdict), counted up on the panel.
    virtual void AwardLevelXp(bool liked) = 0;
    /// Shows or hides the rating panel's canvas.
    virtual void SetCanvasShown(bool shown) = 0;

  protected:
    ISalonRating() = default;
    ISalonRating(const ISalonRating&) = default;
    ISalonRating& operator=(const ISalonRating&) = default;
};

}  // namespace snipwell
