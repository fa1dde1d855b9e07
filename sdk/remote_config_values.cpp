/*
 * Restores the compiled defaults by hand; each value must match its initializer in the header.
 */
#include "sdk/remote_config_values.h"

namespace Qorvel {

void RemoteConfigValues::ResetToDefaults() {
    int_sessions_grace = 0.0;
    int_grace_time = 0.0;
    int_grace_level = 0;
    cooldown_between_INTs = 0.0;
    cooldown_after_RVs = 0.0;
    show_int_if_fail = false;
    int_in_stage = false;
}

}  // namespace Qorvel
