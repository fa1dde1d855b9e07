#pragma once
// The one way the project turns outside text into JSON: saves, state files, settings, content,
// remote answers. It survives any text: every error of the JSON library is caught (a syntax error,
// a number beyond the range of a double such as 1e400, running out of memory), and a text nested
// deeper than kJsonMaxDepth is refused by a flat scan before the parser builds anything, since
// copying, printing or comparing such a value would recurse once per level and overflow the stack.
//
// Texts we write ourselves never come near the limit; nothing a player or a publisher writes by
// hand does either.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace snip {

/// Deepest nesting of arrays and objects a text may have; one more level is refused.
inline constexpr int kJsonMaxDepth = 256;

/// Why a text is not usable JSON.
struct JsonTextError {
    /// The reason; a syntax error gives the library's message, which may quote a piece of the text.
    std::string what;
    /// Byte offset where the text stops being usable (1-based, as the library counts; 0 when not known).
    std::size_t byte = 0;
    /// The reason without quoting the text, for callers whose text may hold secrets.
    std::string brief;
};

/// True when no array or object in `text` is nested deeper than `maxDepth`; strings are skipped,
/// so brackets inside them do not count. On false, `at` (when given) receives the byte offset
/// (0-based) of the bracket that went too deep. Linear, no recursion, no allocation.
bool JsonDepthWithin(std::string_view text, int maxDepth, std::size_t* at = nullptr);

/// Parses `text` into `out`. False, with `out` left null and `error` (when given) filled, for a
/// text that is not JSON, is nested too deep or holds a number no double can hold. Never throws.
bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonTextError* error = nullptr);
/// The same for the order-keeping JSON type of the storage layer.
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, JsonTextError* error = nullptr);

}  // namespace snip
