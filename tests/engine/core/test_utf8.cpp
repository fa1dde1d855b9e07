// The one UTF-8 decoder and encoder: every kind of malformed sequence, and text that goes through
// both unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/utf8.h"

namespace snip {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
    bool malformed;
};

TEST(Utf8, DecodesEachSequenceOrOneReplacement) {
    const Utf8Case cases[] = {
        {"ascii", "Hi!", U"Hi!", false},
        {"two bytes", "\xC3\xA9", U"\u00E9", false},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC", false},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600", false},
        {"stray continuation", "a\x80" "b", U"a\uFFFDb", true},
        {"truncated at the end", "a\xE2\x82", U"a\uFFFD", true},
        {"truncated mid text", "\xE2\x82" "b", U"\uFFFDb", true},
        {"overlong slash", "\xC0\xAF", U"\uFFFD", true},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD", true},
        {"beyond unicode", "\xF4\x90\x80\x80", U"\uFFFD", true},
        {"invalid lead byte", "a\xFF", U"a\uFFFD", true},
        {"empty", "", U"", false},
    };
    for (const Utf8Case& c : cases) {
        bool malformed = false;
        const std::vector<uint32_t> cps = DecodeUtf8(c.bytes, &malformed);
        EXPECT_EQ(std::u32string(cps.begin(), cps.end()), c.expected) << c.name;
        EXPECT_EQ(malformed, c.malformed) << c.name;
    }
}

TEST(Utf8, EncodingGivesTheTextBack) {
    const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC 5 \xF0\x9F\x98\x80";
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
    // What is no character is written as the replacement, never as bytes no decoder takes.
    EXPECT_EQ(EncodeUtf8({0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace snip
