#pragma once
// Per-frame code meets the same bad data every frame; this says so once, not sixty times a second.

#include <string>

#include "engine/core/log.h"

namespace snip::desktop {

/// Writes `text` the first time `key` is seen in this process. After 512 distinct keys one
/// line says so and later new keys are dropped, so bad data can never flood the log.
void LogOnce(const std::string& key, LogLevel level, const std::string& text);

}  // namespace snip::desktop
