#pragma once
// The one UTF-8 decoder and encoder of the tree: labels, their layout, text fields and the
// desktop's drawing all read text through it, so they agree on what a character is.

#include <cstdint>
#include <string>
#include <vector>

namespace snip {

/// The code point every malformed sequence decodes to.
inline constexpr uint32_t kReplacementCharacter = 0xFFFD;

/// Decodes UTF-8 into code points. Each malformed sequence (a stray continuation byte, a lead
/// byte without its continuation, an overlong form, a surrogate, a value past U+10FFFF) becomes
/// one U+FFFD, and `malformed`, when given, tells whether there was any.
std::vector<uint32_t> DecodeUtf8(const std::string& text, bool* malformed = nullptr);

/// The UTF-8 text of `codepoints`; a value that is no character (a surrogate, past U+10FFFF) is
/// written as U+FFFD.
std::string EncodeUtf8(const std::vector<uint32_t>& codepoints);

}  // namespace snip
