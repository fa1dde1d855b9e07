#pragma once
// Per-frame code meets the same bad data every frame; this says so once, not sixty times a second.

#include <string>

#include "engine/core/log.h"

namespace snip::desktop {

/// Writes `text` the first time `key` is seen in this process (after 512 distinct keys, new
/// keys are no longer remembered and are written every time).
void LogOnce(const std::string& key, LogLevel level, const std::string& text);

}  // namespace snip::desktop
