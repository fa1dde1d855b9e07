#pragma once
// The play-time tracker's process-wide state that the ad code shares with it: whether the focus
// went to a full-screen ad. The tracker itself (sessions, level timing) builds on this class.

namespace Qorvel {

class PlaytimeCalculator {
  public:
    /// True while a full-screen ad is on screen, so time away counts as ad time.
    static inline bool isOnFocusFromAds = false;
};

}  // namespace Qorvel
