#pragma once
// The SDK's remote values: interstitial grace and cooldowns. Process-wide, compiled defaults until
// the SDK's loader has fetched and activated; readers read the field they need. Main thread only.

#include <cstdint>

namespace Qorvel {

class RemoteConfigValues {
  public:
    /// "int_sessions_grace"; kept, not read.
    static inline double int_sessions_grace = 0.0;
    /// Seconds without interstitials from the moment the values arrive ("int_grace_time").
    static inline double int_grace_time = 0.0;
    /// "int_grace_level"; kept, not read.
    static inline int64_t int_grace_level = 0;
    /// Seconds without interstitials after an interstitial closes ("cooldown_between_INTs").
    static inline double cooldown_between_INTs = 0.0;
    /// Seconds without interstitials after a rewarded video closes ("cooldown_after_RVs").
    static inline double cooldown_after_RVs = 0.0;
    /// "show_int_if_fail"; kept, not read.
    static inline bool show_int_if_fail = false;
    /// "int_in_stage"; kept, not read.
    static inline bool int_in_stage = false;

    /// Every field back to its compiled default; test fixtures call it between cases.
    static void ResetToDefaults();
};

}  // namespace Qorvel
