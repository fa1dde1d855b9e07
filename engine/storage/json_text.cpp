/*
 * Turns text into a JSON value in two passes: a character scan that bounds nesting, then the
 * library's parser. Both public overloads run the same template, so the two JSON types share
 * limits and error wording. Every failure leaves through one helper, which sets the output to null
 * and fills the error if the caller passed one.
 */
#include "engine/storage/json_text.h"

#include <exception>
#include <new>

namespace snip {
namespace {

template <typename J>
bool Parse(std::string_view text, J& out, JsonTextError* error) {
    out = nullptr;
    auto fail = [&](std::string what, std::size_t byte, std::string brief) {
        out = nullptr;
        if (error) *error = {std::move(what), byte, std::move(brief)};
        return false;
    };
    std::size_t deep = 0;
    if (!JsonDepthWithin(text, kJsonMaxDepth, &deep)) {
        // The scan's offset is 0-based and the reported byte 1-based, hence the added one: 257
        // opening brackets in a row fail at offset 256, reported as byte 257.
        const std::string why = "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels (at byte " +
                                std::to_string(deep + 1) + ")";
        return fail(why, deep + 1, why);
    }
    try {
        out = J::parse(text.begin(), text.end());
        return true;
    } catch (const typename J::parse_error& e) {
        return fail(e.what(), e.byte, "not JSON (stops at byte " + std::to_string(e.byte) + ")");
    } catch (const typename J::out_of_range& e) {
        // The library's only range error while parsing: a number past the double range (1e400).
        return fail(e.what(), 0, "holds a number beyond the range of a double");
    } catch (const typename J::exception& e) {
        // Handlers run from derived to base; placed earlier, this one would swallow the two
        // specific cases above.
        return fail(e.what(), 0, "cannot be read as JSON");
    } catch (const std::bad_alloc&) {
        return fail("too large to hold in memory", 0, "too large to hold in memory");
    } catch (const std::exception& e) {
        return fail(e.what(), 0, "cannot be read as JSON");
    }
}

}  // namespace

bool JsonDepthWithin(std::string_view text, int maxDepth, std::size_t* at) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash shields exactly one character, so an escaped quote does not end the
            // string, while the quote after a double backslash does.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Counted before comparing: with a limit of 2, the third open bracket is refused.
                if (++depth > maxDepth) {
                    if (at) *at = i;
                    return false;
                }
                break;
            case ']':
            case '}':
                // A stray closer is the parser's to report; it must not buy room for deeper nesting.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    // Unclosed strings, unclosed brackets and mismatched pairs also get here; only depth is
    // judged, and the parser rejects the rest.
    return true;
}

bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonTextError* error) {
    return Parse(text, out, error);
}

bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, JsonTextError* error) {
    return Parse(text, out, error);
}

}  // namespace snip
