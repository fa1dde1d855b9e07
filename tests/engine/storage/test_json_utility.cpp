/*
 * Checks how records become JSON text and come back, through ToJson, FromJson and
 * FromJsonOverwrite. FromJson starts from a zeroed record, while FromJsonOverwrite fills an
 * existing one and keeps what the text does not mention. Text that is no JSON record is refused as
 * a whole, whereas a single bad member is skipped with a warning that names its path. Many tests
 * therefore hold a LogCapture, which has to exist before the call whose warnings it counts.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/json_utility.h"
#include "tests/engine/storage/json_test_records.h"

namespace snip::test {
namespace {

// Fills every member with a value that is easy to lose: integer extremes, characters that need
// escaping, multi-byte UTF-8, empty texts and an empty inner list.
Everything Sample() {
    Everything e;
    e.d = 123456789.123456789;
    e.f = 0.1f;
    e.i32 = std::numeric_limits<int32_t>::min();
    e.i64 = std::numeric_limits<int64_t>::max();
    e.u8 = 255;
    e.flag = true;
    e.text = "quote \" backslash \\ newline \n tab \t unicode \xC3\xA9\xE2\x82\xAC";
    e.money = {1.2345, 42};
    e.mood = Mood::Cross;
    e.colour = {0x12, 0xab, 0xff};
    e.numbers = {3, -1, 0, 2147483647};
    e.flags = {true, false, true};
    e.names = {"", "a", "b c"};
    e.items = {{"comb", 2}, {"", 0}};
    e.grid = {{1, 2}, {}, {3}};
    e.moods = {Mood::Happy, Mood::Calm};
    // Entered as 10 then 2, but std::map sorts by number, so 2 is written first. Sorting the keys
    // as texts would put "10" first.
    e.sortedIds = {{10, true}, {2, false}};
    // The keys are neither rising nor falling, so sorting them in either direction would show in
    // the text.
    e.orderedIds = {{597, true}, {89, false}, {1301, true}};
    e.prices = {{"chair", {2.5, 6}}, {"basin", {1.0, 0}}};
    return e;
}

// Progress is compared as a whole text, which pins field order and the absence of spaces. The
// larger record is only searched for the fragments that matter, so its other members can change
// freely.
TEST(JsonUtility, CompactTextListsFieldsInDeclarationOrder) {
    Progress p;
    p.money = {1.5, 3};
    p.Music = false;
    p.Client = 12;
    EXPECT_EQ(
        JsonUtility::ToJson(p),
        R"({"money":{"Value":1.5,"Exp":3},"Sound":true,"Music":false,"Haptic":true,"Client":12,"IsOnBoard":false})");

    Everything e = Sample();
    std::string text = JsonUtility::ToJson(e);
    EXPECT_NE(text.find(R"("orderedIds":{"597":true,"89":false,"1301":true})"), std::string::npos)
        << "an ordered map keeps its order, integer keys become decimal texts: " << text;
    EXPECT_NE(text.find(R"("sortedIds":{"2":false,"10":true})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("mood":-5)"), std::string::npos) << "enums are integers: " << text;
    EXPECT_NE(text.find(R"("colour":"#12abff")"), std::string::npos)
        << "custom hooks write their own form: " << text;
    EXPECT_NE(text.find(R"("flags":[true,false,true])"), std::string::npos) << text;
}

TEST(JsonUtility, EveryFormRoundTrips) {
    LogCapture log;
    Everything e = Sample();
    std::string text = JsonUtility::ToJson(e);
    std::optional<Everything> back = JsonUtility::FromJson<Everything>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == e) << text << "\n" << JsonUtility::ToJson(*back);
    // Writing the copy again must give the same text, which also catches a change of order in the
    // collections.
    EXPECT_EQ(JsonUtility::ToJson(*back), text);
    // A clean round trip logs nothing, so a warning here means that the writer produced something
    // the reader dislikes.
    EXPECT_EQ(log.Count("JsonUtility"), 0) << log.Text();
}

TEST(JsonUtility, DoublesReadBackBitIdentical) {
    struct Case {
        double value;
        const char* text;  // the expected written form, or nullptr when only the round trip matters
    };
    // The literal 9007199254740993.0 is 2^53 + 1, which a double cannot hold; it is rounded to
    // 9007199254740992 before the test sees it, and that value must survive.
    const Case cases[] = {
        {0.1, "0.1"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {123456789.123456789, "123456789.12345679"},
        {-0.0, "-0.0"},
        {1000.0, "1000.0"},  // whole doubles keep their point and stay floating numbers
        {0.0, "0.0"},
        {1e16, "1e+16"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_MIN, nullptr},
        {0.30000000000000004, "0.30000000000000004"},
        {-2.5e-8, nullptr},
        {9007199254740993.0, nullptr},
        {1.0 / 3.0, nullptr},
    };
    for (const Case& c : cases) {
        Money m{c.value, 0};
        std::string text = JsonUtility::ToJson(m);
        if (c.text) {
            EXPECT_EQ(text, std::string(R"({"Value":)") + c.text + R"(,"Exp":0})");
        }
        Json parsed = Json::parse(text);
        // Without its point, 1000.0 would be parsed as an integer and the value would change kind
        // on the way.
        EXPECT_TRUE(parsed["Value"].is_number_float()) << text;
        std::optional<Money> back = JsonUtility::FromJson<Money>(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Compares bytes because == holds between -0.0 and 0.0 and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back->Value, &c.value, sizeof(double)), 0) << text;
    }
}

TEST(JsonUtility, FloatsReadBackBitIdenticalAndShort) {
    struct Holder {
        float f = 0;
        SNIP_JSON_FIELDS(Holder, f)
    };
    struct Case {
        float value;
        const char* text;
    };
    // Its shortest text, 7.038531e-26, reads back through a double as its neighbour.
    uint32_t awkwardBits = 0x15ae43fd;
    // Copies the bit pattern, since a decimal literal would itself depend on the rounding under
    // test.
    float awkward;
    std::memcpy(&awkward, &awkwardBits, sizeof awkward);
    const Case cases[] = {
        {0.1f, "0.1"},     {-0.0f, "-0.0"},        {1000.0f, "1000.0"}, {FLT_MAX, "3.4028235e+38"},
        {1e-45f, nullptr}, {16777216.0f, nullptr}, {awkward, nullptr},  {-awkward, nullptr},
    };
    for (const Case& c : cases) {
        std::string text = JsonUtility::ToJson(Holder{c.value});
        if (c.text) {
            EXPECT_EQ(text, std::string(R"({"f":)") + c.text + "}");
        }
        std::optional<Holder> back = JsonUtility::FromJson<Holder>(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(std::memcmp(&back->f, &c.value, sizeof(float)), 0) << text;
    }

    // A sweep over the whole float range, both signs, subnormals included.
    int wrong = 0;
    // The step is 2^18 + 3, so about 16,000 patterns are tried and the low bits vary along with
    // sign and exponent. The counter has 64 bits because a 32-bit one would wrap around before
    // reaching the end and loop for ever.
    for (uint64_t bits = 1; bits < (uint64_t{1} << 32); bits += 262147) {
        uint32_t b = static_cast<uint32_t>(bits);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // Infinities and NaNs have no JSON number form, so they cannot round trip.
        if (!std::isfinite(f)) continue;
        std::optional<Holder> back = JsonUtility::FromJson<Holder>(JsonUtility::ToJson(Holder{f}));
        // Failures are counted and checked once after the loop, which avoids thousands of separate
        // reports.
        if (!back || std::memcmp(&back->f, &f, sizeof f) != 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);

    LogCapture log;
    // 1e39 fits a double but exceeds the largest float, about 3.4e38. The field keeps the zero
    // that FromJson gave it, and the record itself is still accepted.
    std::optional<Holder> tooBig = JsonUtility::FromJson<Holder>(R"({"f":1e39})");
    ASSERT_TRUE(tooBig.has_value());
    EXPECT_EQ(tooBig->f, 0.0f) << "a number beyond float range is a wrong kind, not infinity";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"f\" holds number"));
}

TEST(JsonUtility, MissingKeysReadAsZeroNotAsConstructorDefaults) {
    LogCapture log;
    // Haptic and money.Exp are left out on purpose: their constructor defaults are true and 3, so
    // a default surviving the read would be visible.
    std::optional<Progress> p = JsonUtility::FromJson<Progress>(
        R"({"money":{"Value":2.0},"Sound":true,"Music":true,"Client":3,"IsOnBoard":true})");
    ASSERT_TRUE(p.has_value());
    EXPECT_FALSE(p->Haptic) << "a record stored without Haptic loads with haptics off";
    EXPECT_EQ(p->money.Exp, 0) << "a nested member missing is zero, not the outer constructor's 3";
    EXPECT_EQ(p->money.Value, 2.0);
    EXPECT_EQ(p->Client, 3);

    // Item's own defaults are "unnamed" and 1. The first element gives only a count and the second
    // gives nothing, so both would reveal a default that was kept.
    std::optional<Everything> e = JsonUtility::FromJson<Everything>(R"({"items":[{"count":4},{}]})");
    ASSERT_TRUE(e.has_value());
    ASSERT_EQ(e->items.size(), 2u);
    EXPECT_EQ(e->items[0], (Item{"", 4})) << "new list elements start zeroed too";
    EXPECT_EQ(e->items[1], (Item{"", 0}));

    std::optional<Progress> empty = JsonUtility::FromJson<Progress>("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, (Progress{{0, 0}, false, false, false, 0, false}));
    EXPECT_EQ(log.Count("JsonUtility"), 0) << "missing keys are normal, not warned about";
}

TEST(JsonUtility, UnknownKeysAreIgnored) {
    LogCapture log;
    std::optional<Progress> p = JsonUtility::FromJson<Progress>(
        R"({"level":9,"Client":4,"extra":{"deep":[1,{"x":null}]},"money":{"Value":1.0,"Exp":2,"Cents":5}})");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Client, 4);
    EXPECT_EQ(p->money, (Money{1.0, 2}));
    EXPECT_EQ(log.Count("JsonUtility"), 0);
}

TEST(JsonUtility, WrongKindLeavesTheFieldWithAWarningNamingIt) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Among the Client cases, 1.5 has a fraction and 3000000000 is above the int32_t maximum of
    // 2147483647, so neither is rounded or wrapped. Members of nested records are reported by
    // their dotted path.
    const Case cases[] = {
        {R"({"Client":"3"})", "\"Client\""},
        {R"({"Client":1.5})", "\"Client\""},
        {R"({"Client":3000000000})", "\"Client\""},
        {R"({"Sound":1})", "\"Sound\""},
        {R"({"money":[1,2]})", "\"money\""},
        {R"({"money":{"Value":"1e3","Exp":2}})", "\"money.Value\""},
        {R"({"money":{"Value":1.0,"Exp":null}})", "\"money.Exp\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Progress before;
        Progress overwritten = before;
        ASSERT_TRUE(JsonUtility::FromJsonOverwrite(c.text, overwritten)) << c.text;
        std::optional<Progress> fresh = JsonUtility::FromJson<Progress>(c.text);
        ASSERT_TRUE(fresh.has_value()) << c.text;
        // Two warnings are expected because the same text is read twice, once over an existing
        // record and once into a fresh one.
        EXPECT_EQ(log.Count(c.path), 2) << c.text << "\n" << log.Text();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "left as it was")) << log.Text();
        // Only the bad member is skipped: the good ones around it still arrive.
        if (std::strstr(c.text, "\"Exp\":2")) {
            // The constructor leaves Exp at 3, so a 2 can only have come from the text, after its
            // bad neighbour Value was skipped.
            EXPECT_EQ(overwritten.money.Exp, 2);
        }
        if (std::strstr(c.text, "\"Value\":1.0")) {
            EXPECT_EQ(overwritten.money.Value, 1.0);
        }
        Progress expectOverwrite = before;
        Progress expectFresh{{0, 0}, false, false, false, 0, false};
        // In these cases the text's only key is refused, so whole records can be compared: the
        // overwritten one keeps its Client of 7, the fresh one has 0.
        if (std::string(c.path) == "\"Client\"") {
            EXPECT_EQ(overwritten, expectOverwrite) << c.text;
            EXPECT_EQ(*fresh, expectFresh) << c.text;
        }
    }
}

TEST(JsonUtility, BadElementsAndKeysKeepTheRestOfTheCollection) {
    LogCapture log;
    std::optional<Everything> e = JsonUtility::FromJson<Everything>(
        R"({"numbers":[1,"two",3],"orderedIds":{"7":true,"x":true,"8":1,"9":false}})");
    ASSERT_TRUE(e.has_value());
    // Keeping the slot matters to callers that use the index: 3 stays at position 2 instead of
    // sliding down to 1.
    EXPECT_EQ(e->numbers, (std::vector<int32_t>{1, 0, 3})) << "a bad element keeps its position as zero";
    // Four keys are given and "x" is dropped, which leaves 7, 8 and 9.
    ASSERT_EQ(e->orderedIds.size(), 3u) << "a key that is not a number is skipped";
    EXPECT_EQ(e->orderedIds.begin()->first, 7);
    EXPECT_FALSE(e->orderedIds[8]) << "a wrong-kind value keeps its key with a fresh value";
    EXPECT_TRUE(log.Contains("\"numbers[1]\"")) << log.Text();
    EXPECT_TRUE(log.Contains("\"orderedIds.x\"")) << log.Text();
    EXPECT_TRUE(log.Contains("\"orderedIds.8\"")) << log.Text();
}

TEST(JsonUtility, TextThatIsNoRecordTouchesNothing) {
    // Several texts carry a good "Client":3 ahead of the fault. The record must still be
    // untouched, so the whole text has to be parsed before any field is filled. The last one is
    // valid JSON by its brackets but nested far beyond the depth limit.
    const std::string texts[] = {"", "   ", "{", "not json", "{\"Client\":3,}", "[1,2]", "null", "5",
                                 "\"text\"", "{\"Client\":3} trailing", "{\"a\":\"\xff\"}",
                                 // The library throws a range error here, not a syntax error.
                                 "{\"Client\":3,\"money\":{\"Value\":1e400,\"Exp\":0}}",
                                 "{\"Client\":" + std::string(200000, '[') + std::string(200000, ']') + "}"};
    for (const std::string& text : texts) {
        // Shortened because the longest text runs to more than 400,000 characters.
        SCOPED_TRACE(text.substr(0, 60));
        LogCapture log;
        Progress record;
        // 99 is neither the constructor's 7 nor the 3 in the texts, so both a reset and a partial
        // read would show.
        record.Client = 99;
        std::string error;
        EXPECT_FALSE(JsonUtility::FromJsonOverwrite(text, record, &error));
        EXPECT_EQ(record.Client, 99);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(JsonUtility::FromJson<Progress>(text).has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "JsonUtility: text is not a JSON record"));
    }
}

TEST(JsonUtility, OverwriteKeepsWhatTheTextLacks) {
    Progress p;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"Client":1,"money":{"Exp":9}})", p));
    EXPECT_EQ(p.Client, 1);
    // Value keeps the constructor's 5.0 while Exp goes from 3 to 9, so the nested record is not
    // replaced as a unit.
    EXPECT_EQ(p.money, (Money{5.0, 9})) << "nested records are filled in place";
    EXPECT_TRUE(p.Sound);
}

// Lists its fields by hand instead of through SNIP_JSON_FIELDS, which lets a key differ from its
// member's name and lets a field be marked as written only.
struct Fixed {
    std::string code = "built-in";
    int32_t id = 421;
    bool asked = false;
    static constexpr auto JsonFields() {
        return std::make_tuple(Field("code", &Fixed::code).WriteOnly(), Field("cmpId", &Fixed::id),
                               Field("IsAlreadyAsked", &Fixed::asked));
    }
};

TEST(JsonUtility, ExplicitFieldsRenameAndWriteOnlyFieldsAreNeverRead) {
    EXPECT_EQ(JsonUtility::ToJson(Fixed{}), R"({"code":"built-in","cmpId":421,"IsAlreadyAsked":false})");
    // Every value differs from the built-in one, so the two members that are read visibly change
    // and code visibly does not.
    std::optional<Fixed> f =
        JsonUtility::FromJson<Fixed>(R"({"code":"edited","cmpId":1,"IsAlreadyAsked":true})");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->code, "built-in") << "a written-only member keeps its built-in value, also when zeroing";
    EXPECT_EQ(f->id, 1);
    EXPECT_TRUE(f->asked);
}

TEST(JsonUtility, UnwritableValuesAreReplacedWithAWarning) {
    LogCapture log;
    Everything e;
    e.text = "bad \xff byte";
    // JSON has no infinity, so null is written in its place and the text remains parseable.
    e.d = std::numeric_limits<double>::infinity();
    std::string text = JsonUtility::ToJson(e);
    EXPECT_NE(text.find(R"("d":null)"), std::string::npos) << text;
    // The three bytes EF BF BD are U+FFFD, the Unicode replacement character, standing in for the
    // one bad byte while the text around it is kept.
    EXPECT_NE(text.find("bad \xEF\xBF\xBD byte"), std::string::npos) << text;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not valid UTF-8"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not finite"));
    // The null does not fit a double, but that costs only the one field; the record as a whole can
    // still be read.
    EXPECT_TRUE(JsonUtility::FromJson<Everything>(text).has_value());
}

}  // namespace
}  // namespace snip::test
