/*
 * Checks that JsonSerializer writes a record as indented text and, when reading, starts from a
 * constructed record and lets the text's members replace what the constructor put there. Record
 * fills its collections up front, so appending or merging would show as leftover elements. A read
 * returns a status, an error and a record, and the tests look at them together, because a text
 * that holds no record still yields a constructed one. Where warnings matter, a LogCapture is
 * created before the read.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/storage/json_serializer.h"
#include "tests/engine/storage/json_test_records.h"

namespace snip::test {
namespace {

// Shaped like the consent record: built-in collections that a file must replace, not extend.
struct Interest {
    // The defaults differ from zero values, so an element that lacks members shows how it was
    // made: {"name": "Z"} must give {"Z", -1, true}, where zeroing would give {"Z", 0, false}.
    std::string name = "Default";
    int32_t purposeID = -1;
    bool isConsented = true;
    SNIP_JSON_FIELDS(Interest, name, purposeID, isConsented)
    friend bool operator==(const Interest&, const Interest&) = default;
};

struct Consents {
    // The replacing text holds keys 9 and 3. Merging it into these three would leave four entries
    // (2, 3, 4, 9) instead of two, and key 3 changes from false to true.
    OrderedMap<int32_t, bool> consents{{2, false}, {3, false}, {4, false}};
    SNIP_JSON_FIELDS(Consents, consents)
};

struct Record {
    int32_t cmpId = 421;
    std::string status = "built-in";
    Consents purposes;
    std::vector<int32_t> order{1, 2, 3};
    std::vector<Interest> interests{Interest{"A", 2, false}, Interest{"B", 3, false}};
    // The text later gives Value alone, so an Exp of 1 after the read would mean that this value
    // had leaked through.
    Money money{7.0, 1};
    bool asked = false;
    SNIP_JSON_FIELDS(Record, cmpId, status, purposes, order, interests, money, asked)
};

TEST(JsonSerializer, IndentedTextIsTwoSpacesOneMemberPerLine) {
    Record r;
    // One list keeps an element and the other is emptied, so the expected text covers both forms:
    // an empty list stays on its line as [].
    r.interests.resize(1);
    r.order.clear();
    EXPECT_EQ(JsonSerializer::Serialize(r),
              "{\n"
              "  \"cmpId\": 421,\n"
              "  \"status\": \"built-in\",\n"
              "  \"purposes\": {\n"
              "    \"consents\": {\n"
              "      \"2\": false,\n"
              "      \"3\": false,\n"
              "      \"4\": false\n"
              "    }\n"
              "  },\n"
              "  \"order\": [],\n"
              "  \"interests\": [\n"
              "    {\n"
              "      \"name\": \"A\",\n"
              "      \"purposeID\": 2,\n"
              "      \"isConsented\": false\n"
              "    }\n"
              "  ],\n"
              "  \"money\": {\n"
              "    \"Value\": 7.0,\n"
              "    \"Exp\": 1\n"
              "  },\n"
              "  \"asked\": false\n"
              "}");
}

TEST(JsonSerializer, FileValuesReplaceWhatTheConstructorFilled) {
    LogCapture log;
    JsonDeserialized<Record> read = JsonSerializer::Deserialize<Record>(R"({
      "purposes": {"consents": {"9": true, "3": true}},
      "order": [9],
      "interests": [{"name": "Z"}],
      "money": {"Value": 2.0},
      "unknown": [1, 2]
    })");
    ASSERT_EQ(read.status, JsonTextStatus::Record) << read.error;
    const Record& r = read.record;

    EXPECT_EQ(r.order, (std::vector<int32_t>{9})) << "a list is replaced, not appended to";
    ASSERT_EQ(r.purposes.consents.size(), 2u) << "a map is replaced, not merged";
    // The text names 9 before 3, so a container sorted by key would put 3 first.
    EXPECT_EQ(r.purposes.consents.begin()->first, 9) << "in the file's order";
    EXPECT_TRUE(r.purposes.consents.find(3)->second);
    ASSERT_EQ(r.interests.size(), 1u);
    EXPECT_EQ(r.interests[0], (Interest{"Z", -1, true})) << "new elements are built by their own constructor";
    EXPECT_EQ(r.money, (Money{2.0, 0}))
        << "a nested record is built anew, not merged with the outer constructor's";

    EXPECT_EQ(r.cmpId, 421) << "members the file lacks keep the constructor's values";
    EXPECT_EQ(r.status, "built-in");
    // The text has an unknown key and lacks several members, and neither may cause a log line.
    EXPECT_EQ(log.Count("JsonSerializer"), 0) << log.Text();
}

TEST(JsonSerializer, SerializedTextReadsBackEqual) {
    Everything e;
    e.d = 0.1;
    e.names = {"x"};
    e.orderedIds = {{755, true}, {597, false}};
    e.items = {{"comb", 0}};
    JsonDeserialized<Everything> back = JsonSerializer::Deserialize<Everything>(JsonSerializer::Serialize(e));
    ASSERT_EQ(back.status, JsonTextStatus::Record);
    EXPECT_TRUE(back.record == e);
}

TEST(JsonSerializer, NullAndUnreadableTextsAreToldApart) {
    struct Case {
        const char* text;
        JsonTextStatus status;
    };
    // Whitespace around null changes nothing. The last two texts are valid JSON but not objects,
    // so they count as unreadable.
    const Case cases[] = {
        {"null", JsonTextStatus::Null},     {" null\n", JsonTextStatus::Null},
        {"", JsonTextStatus::Unreadable},   {"{", JsonTextStatus::Unreadable},
        {"[]", JsonTextStatus::Unreadable}, {"3", JsonTextStatus::Unreadable},
    };
    for (const Case& c : cases) {
        JsonDeserialized<Record> read = JsonSerializer::Deserialize<Record>(c.text);
        EXPECT_EQ(read.status, c.status) << c.text;
        EXPECT_EQ(read.record.order, (std::vector<int32_t>{1, 2, 3})) << "no record read: a new one";
        // The error text is filled for Unreadable and stays empty for Null.
        EXPECT_EQ(read.error.empty(), c.status != JsonTextStatus::Unreadable) << c.text;
    }
}

TEST(JsonSerializer, WrongKindKeepsTheConstructorValue) {
    LogCapture log;
    // The second argument is the name that the warnings start with. A member of the wrong kind
    // does not fail the read: the status is still Record and "asked" after it arrives.
    JsonDeserialized<Record> read = JsonSerializer::Deserialize<Record>(
        R"({"order": {"a": 1}, "cmpId": "x", "asked": true})", "Test.Record");
    ASSERT_EQ(read.status, JsonTextStatus::Record);
    EXPECT_EQ(read.record.order, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(read.record.cmpId, 421);
    EXPECT_TRUE(read.record.asked);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Test.Record: \"order\" holds object")) << log.Text();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Test.Record: \"cmpId\" holds string")) << log.Text();
}

}  // namespace
}  // namespace snip::test
