/*
 * Exercises typed reads of JSON content: ContentFile parses the text, ContentNode steps through it
 * by key or index, and a failed read throws ContentError. The error text is compared whole as file
 * label, field path, then reason, so rewording a message breaks these tests. Malformed text fails
 * inside Parse, before there is a node to read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/content_reader.h"

namespace snipwell::content {
namespace {

// The two clients differ on purpose: the second has a plain string for tasks and a colour channel
// of 1.5. The value of "far" fits a double but not a float, and "wide" is 2^64 - 1, a valid
// unsigned integer that Int() must still refuse.
const char* kSample = R"({
  "Clients": [
    {"name": "Boy01", "tasks": ["HairCut"], "colour": "#FF8000", "scale": [1, 2, 3]},
    {"name": "Girl01", "tasks": "Shampoo", "colour": [0.2, 0.4, 1.5]}
  ],
  "count": 2.5,
  "flag": "yes",
  "far": 1e300,
  "wide": 18446744073709551615
})";

// Each bad read names the file and the exact field.
TEST(ContentReaderTest, ErrorsNameFileAndField) {
    ContentFile f = ContentFile::Parse(kSample, "content/data/sample.json");
    ContentNode root = f.Root();
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // Each read is wrapped in a lambda so that it runs, and throws, inside the try block below and
    // not while the table is built.
    const Case cases[] = {
        {[&] { root["Clients"][1]["tasks"].Strings(); }, "content/data/sample.json: Clients[1].tasks: expected an array, found a string"},
        {[&] { root["Clients"][0]["age"].Int(); }, "content/data/sample.json: Clients[0].age: missing field"},
        {[&] { root["Clients"][5]; }, "content/data/sample.json: Clients[5]: index out of range"},
        {[&] { root["count"].Int(); }, "content/data/sample.json: count: expected a whole number, found a number"},
        {[&] { root["flag"].Bool(); }, "content/data/sample.json: flag: expected true or false, found a string"},
        {[&] { root["Clients"][1]["colour"].Colour(); }, "content/data/sample.json: Clients[1].colour[2]: colour channels lie in 0..1"},
        {[&] { root["Clients"][0]["tasks"][0].OneOf({"Wax", "Spa"}); },
         "content/data/sample.json: Clients[0].tasks[0]: unknown value \"HairCut\" (expected one of Wax, Spa)"},
        {[&] { root["Clients"][0].OnlyKeys({"name", "tasks", "colour"}); }, "content/data/sample.json: Clients[0].scale: unknown field"},
        // Numbers outside the target type are refused, never cast.
        {[&] { root["far"].Float(); }, "content/data/sample.json: far: number beyond the range of a float"},
        {[&] { root["wide"].Int(); }, "content/data/sample.json: wide: whole number out of range"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.File(), "content/data/sample.json");
        }
    }
}

TEST(ContentReaderTest, ReadsValuesAndFallbacks) {
    ContentFile f = ContentFile::Parse(kSample, "sample.json");
    ContentNode c0 = f.Root()["Clients"][0];
    EXPECT_EQ(c0["name"].String(), "Boy01");
    EXPECT_EQ(c0["scale"].Vec3(), snip::Vector3(1, 2, 3));
    snip::Color orange = c0["colour"].Colour();
    // The middle pair of #FF8000 is hex 80, which is 128 of 255, or about 0.502.
    EXPECT_FLOAT_EQ(orange.g, 128.0f / 255.0f);
    EXPECT_EQ(c0.Int("age", 7), 7);
    EXPECT_THROW(c0.Int("name", 0), ContentError) << "a present field of the wrong type is not replaced by the fallback";
}

TEST(ContentReaderTest, BadJsonAndMissingFile) {
    // Cut-off text, a number too large for a double, and balanced brackets nested 200000 deep,
    // which must end in an error and not exhaust the stack.
    const std::string texts[] = {"{\"a\": ", "{\"a\": 1e400}",
                                 std::string(200000, '[') + std::string(200000, ']')};
    for (const std::string& text : texts) {
        try {
            ContentFile::Parse(text, "broken.json");
            ADD_FAILURE() << "no error for " << text.substr(0, 20);
        } catch (const ContentError& e) {
            // rfind from position 0 can match just at the start, so this checks the prefix and
            // leaves the parser's own wording open.
            EXPECT_EQ(std::string(e.what()).rfind("broken.json: (top): not valid JSON: ", 0), 0u) << e.what();
        }
    }
    try {
        ContentFile::Load("/nonexistent/x.json", "x.json");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "x.json: (top): cannot read the file");
    }
}

}  // namespace
}  // namespace snipwell::content
