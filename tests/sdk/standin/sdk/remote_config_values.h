/*
 * Holds the remote values as process-wide statics, which the loader overwrites once a fetch has
 * been activated.
 */
#pragma once
// Stand-in until the SDK's remote-config loader is merged: the SDK's remote values.

#include <cstdint>

namespace Qorvel {

class RemoteConfigValues {
  public:
    static inline double int_sessions_grace = 0.0;
    static inline double int_grace_time = 0.0;
    static inline int64_t int_grace_level = 0;
    static inline double cooldown_between_INTs = 0.0;
    static inline double cooldown_after_RVs = 0.0;
    static inline bool show_int_if_fail = false;
    static inline bool int_in_stage = false;

    // Repeats the initialisers above; a new field needs a line here too, or its value carries over
    // from one test to the next.
    static void ResetToDefaults() {
        int_sessions_grace = 0.0;
        int_grace_time = 0.0;
        int_grace_level = 0;
        cooldown_between_INTs = 0.0;
        cooldown_after_RVs = 0.0;
        show_int_if_fail = false;
        int_in_stage = false;
    }
};

}  // namespace Qorvel
