#pragma once
// Strict reading of numbers written as text (remote values, the level order): the whole text must
// be the number, so "12abc" or "4,10" is no number at all. Decimal, with '.' whatever the device's
// number format, since the texts come from the publisher's server, not from the player.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace snipwell {

/// Reads `text` as a decimal int32: white space around it and one leading '+' or '-' allowed.
/// False, with `out` untouched, for anything else or a number out of the int32 range.
bool ParseInt32(std::string_view text, int32_t& out);
/// Reads `text` as a finite decimal number ("0.5", "-3", "1e-3"), white space around it allowed.
/// False, with `out` untouched, for anything else or a number beyond the float range.
bool ParseFloat(std::string_view text, float& out);
/// The pieces of `text` between the separators: "1,2," gives "1", "2" and ""; "" gives one "".
std::vector<std::string> SplitText(std::string_view text, char separator);

}  // namespace snipwell
