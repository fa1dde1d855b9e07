/*
 * Parses numbers with std::from_chars after trimming, and writes the result only when the whole
 * text was consumed and in range. SplitText cuts a list into pieces for such parsing, as
 * GameManager::SetToolLoop does with ParseInt32.
 */
#include "game/number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace snipwell {
namespace {

// The result is a view into the caller's text, so it must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

bool ParseInt32(std::string_view text, int32_t& out) {
    std::string_view t = Trim(text);
    // from_chars takes a '-' but no '+'; a server may well send "+3".
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        // Without this test "+-3" would be read as -3, since from_chars accepts the minus left
        // behind.
        if (!t.empty() && (t.front() == '-' || t.front() == '+')) return false;
    }
    if (t.empty()) return false;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 10);
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    out = value;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && (t.front() == '-' || t.front() == '+')) return false;
    }
    if (t.empty()) return false;
    double value = 0.0;
    // Read as a double, so 1e39 still parses here and is then refused by the float range test
    // below.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    // "inf", "nan" and numbers past the float range would poison every product they enter.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(value);
    return true;
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest is a piece even when empty, so "500,800,1100," gives four pieces and
            // SetToolLoop falls back to its defaults.
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace snipwell
