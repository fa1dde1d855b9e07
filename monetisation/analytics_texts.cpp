/*
 * Turns placements and saved level indices into the text that analytics events carry. LevelName
 * builds on LevelNumber, so both forms share one numbering and one warning.
 */
#include "monetisation/analytics_texts.h"

#include <algorithm>

#include "engine/core/log.h"

namespace snipwell {

std::string AnalyticsTexts::Placement(const std::string& placement) {
    std::string text = placement;
    // Each space is replaced on its own, so two in a row give two underscores.
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

std::string AnalyticsTexts::LevelNumber(int32_t client) {
    if (client < 0)
        snip::Log::Warning("Analytics: level index " + std::to_string(client) +
                           " is below 0; the level number is sent as it comes out");
    // Widened first, so the last index still gets its number.
    return std::to_string(static_cast<int64_t>(client) + 1);
}

std::string AnalyticsTexts::LevelName(int32_t client) {
    return "Level " + LevelNumber(client);
}

}  // namespace snipwell
