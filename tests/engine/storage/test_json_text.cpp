/*
 * Tests the guarded JSON parser: which texts it refuses, what it reports and what it leaves in the
 * output value. Nesting depth is limited before the library can recurse through the text, so the
 * cases sit on both sides of kJsonMaxDepth and probe how brackets are counted.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/json_text.h"

namespace snip::test {
namespace {

// All openers come first, then all closers: Nested(3) gives "[[[]]]".
std::string Nested(int levels, const char* open = "[", const char* close = "]") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

TEST(JsonText, RefusesWhatTheLibraryThrowsOnOrWouldRecurseThrough) {
    struct Case {
        const char* what;
        std::string text;
        const char* brief;
    };
    std::string objects;
    for (int i = 0; i < kJsonMaxDepth + 1; ++i) objects += "{\"a\":";
    objects += "1";
    for (int i = 0; i < kJsonMaxDepth + 1; ++i) objects += "}";
    // The byte in the message counts from one: the 257th opener is at index 256 and is reported as
    // byte 257. In the last case, a counter allowed to go negative would start at -4 and peak at
    // 253, letting 257 levels through.
    const Case cases[] = {
        {"a number past the double range", "1e400", "holds a number beyond the range of a double"},
        {"a negative one, deep in a record", R"({"money":{"Value":-1e400,"Exp":0}})",
         "holds a number beyond the range of a double"},
        {"cut short", R"({"secret-key":)", "not JSON (stops at byte "},
        {"200,000 nested arrays", Nested(200000), "nested deeper than 256 levels (at byte 257)"},
        {"one level too deep in objects", objects, "nested deeper than 256 levels"},
        {"never closed", std::string(100000, '['), "nested deeper than 256 levels"},
        {"stray closers buy no room", "]]]]" + Nested(kJsonMaxDepth + 1), "nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a number, so the null check below proves that the parser cleared it.
        nlohmann::json plain = 5;
        JsonTextError error;
        EXPECT_FALSE(ParseJsonText(c.text, plain, &error));
        EXPECT_TRUE(plain.is_null()) << "a refused text leaves nothing half-built";
        // rfind from position 0 is a prefix test, so the byte offsets may vary.
        EXPECT_EQ(error.brief.rfind(c.brief, 0), 0u) << error.brief;
        EXPECT_EQ(error.brief.find("secret"), std::string::npos) << "the brief reason never quotes the text";
        EXPECT_FALSE(error.what.empty());

        nlohmann::ordered_json ordered = 5;
        EXPECT_FALSE(ParseJsonText(c.text, ordered));
        EXPECT_TRUE(ordered.is_null());
    }
}

TEST(JsonText, NestingUpToTheLimitParsesAndBracketsInTextsDoNotCount) {
    nlohmann::json j;
    ASSERT_TRUE(ParseJsonText(Nested(kJsonMaxDepth), j));
    EXPECT_TRUE(j.is_array());

    // Brackets and escaped quotes inside texts are text, however many.
    const std::string inText = "{\"a\":\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"}";
    // 1000 brackets, one unescaped quote and 1000 braces make 2001 characters. Taking the escaped
    // quote for the end of the text would count the braces as nesting.
    ASSERT_TRUE(ParseJsonText(inText, j));
    EXPECT_EQ(j["a"].get<std::string>().size(), 2001u);

    EXPECT_TRUE(JsonDepthWithin(Nested(3) + Nested(3), 3)) << "depth is nesting, not a count of brackets";
    std::size_t at = 0;
    EXPECT_FALSE(JsonDepthWithin("[[\"]\",[[", 3, &at));
    // Unlike the byte in the brief message, this index counts from zero.
    EXPECT_EQ(at, 7u) << "the fourth opener, past a text holding a closer";
}

}  // namespace
}  // namespace snip::test
