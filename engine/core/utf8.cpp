/*
 * Converts between UTF-8 bytes and code points in one forward pass each way, keeping no state
 * between calls. Decoding takes a lead byte, gathers its continuation bytes and only then judges
 * the assembled value, so bad input yields a marked result and not an error. Encoding replaces the
 * same values that decoding refuses, so its output always decodes again without a malformed mark.
 */
#include "engine/core/utf8.h"

namespace snip {

std::vector<uint32_t> DecodeUtf8(const std::string& text, bool* malformed) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    bool bad = false;
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // minimum is the smallest value that needs this length. C0 80 assembles to 0, which is
        // below 0x80, and is refused as overlong.
        int extra = 0;
        uint32_t cp = 0;
        uint32_t minimum = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1Fu, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0Fu, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07u, minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter);
            bad = true;
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (int k = 0; k < extra; ++k, ++j) {
            // The byte that breaks the sequence is not consumed, so E2 82 41 gives one U+FFFD and
            // then the letter A.
            if (j >= n || (s[j] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (s[j] & 0x3Fu);
        }
        const bool complete = j == i + 1 + static_cast<size_t>(extra);
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (!complete || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacementCharacter);
            bad = true;
            i = j;
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    if (malformed) *malformed = bad;
    return out;
}

namespace {

void AppendUtf8(std::string& out, uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: its upper bits (3) go into the lead byte, its low six (0x29) into
        // the continuation.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string EncodeUtf8(const std::vector<uint32_t>& codepoints) {
    std::string out;
    out.reserve(codepoints.size());
    for (uint32_t c : codepoints) AppendUtf8(out, c);
    return out;
}

}  // namespace snip
