/*
 * Reads int32 and float values through TextNumber, writing the caller's variable only on success,
 * and cuts text at a separator.
 */
#include "game/number_text.h"

#include <optional>

#include "engine/storage/checked_number.h"

namespace snipwell {

bool ParseInt32(std::string_view text, int32_t& out) {
    const std::optional<int32_t> v = snip::TextNumber<int32_t>(text);
    if (!v) return false;
    out = *v;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    // "inf", "nan" and numbers past the float range would poison every product they enter.
    const std::optional<float> v = snip::TextNumber<float>(text);
    if (!v) return false;
    out = *v;
    return true;
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator counts as a piece even when empty: for "1,2,"
            // start ends at 4, the text's length, where substr is still valid and gives "".
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace snipwell
