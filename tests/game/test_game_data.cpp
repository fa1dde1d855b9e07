/*
 * Checks how GameData turns a remote text of level numbers into a play order, how it resolves a
 * level index to a client through that order, and which texts count as numbers. The order cases
 * first call SetLevelSequence, which lays down 1..n for n clients, and then UpdateLevelSequence,
 * which overlays the remote text on it. The lookup case writes the order directly, so that it can
 * hold entries no client answers to. Table rows run under a trace that names the row in a failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/game_data.h"
#include "game/number_text.h"

namespace snipwell::test {
namespace {

using Seq = std::vector<int32_t>;

// Names count from 1 while list positions count from 0, so Clients[0] is "Client1". The build
// function is null because these cases read the names and never make an object.
GameData WithClients(int n) {
    GameData data;
    for (int i = 1; i <= n; ++i) data.Clients.push_back(snip::Prefab{"Client" + std::to_string(i), nullptr});
    return data;
}

// A list of n valid numbers replaces the first n entries, and the rest keep the identity order.
// One item that is not a whole number leaves the whole order untouched.
TEST(LevelSequenceTest, RemoteOrderIsAppliedWholeOrNotAtAll) {
    struct Case {
        const char* remote;
        int clients;
        Seq expected;
        std::vector<std::string> items;
    };
    // "3, 1,2" over 5 clients replaces three entries and keeps 4 and 5. Numbers beyond the client
    // count are dropped, but range is not a reason to refuse: 0, -1 and 48 go into the order as
    // they are. The trimmed items are kept in levelCounts even when the order is refused.
    const Case cases[] = {
        {"3, 1,2", 5, {3, 1, 2, 4, 5}, {"3", "1", "2"}},
        {" 2 ,1 ", 3, {2, 1, 3}, {"2", "1"}},
        {"2,1,a", 5, {1, 2, 3, 4, 5}, {"2", "1", "a"}},
        {"3,2,1,5,4", 3, {3, 2, 1}, {"3", "2", "1", "5", "4"}},
        {"", 4, {1, 2, 3, 4}, {""}},
        {"1,,2", 3, {1, 2, 3}, {"1", "", "2"}},
        {"2,1,", 3, {1, 2, 3}, {"2", "1", ""}},
        {"1.5,2", 3, {1, 2, 3}, {"1.5", "2"}},
        {"2147483648", 2, {1, 2}, {"2147483648"}},
        {"+2,-1", 3, {2, -1, 3}, {"+2", "-1"}},
        {"2,0,48", 3, {2, 0, 48}, {"2", "0", "48"}},
        {"1,2", 0, {}, {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.remote + "\" over " + std::to_string(c.clients) + " clients");
        GameData data = WithClients(c.clients);
        data.SetLevelSequence();
        data.UpdateLevelSequence(c.remote);
        EXPECT_EQ(data.LevelSequence, c.expected);
        EXPECT_EQ(data.levelCounts, c.items);
    }
}

TEST(LevelSequenceTest, EveryStartRebuildsFromTheIdentityOrder) {
    GameData data = WithClients(4);
    data.SetLevelSequence();
    data.UpdateLevelSequence("4,3,2,1");
    ASSERT_EQ(data.LevelSequence, (Seq{4, 3, 2, 1}));
    // Without this reset, "2,1" would be laid over 4,3,2,1 and give 2,1,2,1.
    data.SetLevelSequence();
    data.UpdateLevelSequence("2,1");
    EXPECT_EQ(data.LevelSequence, (Seq{2, 1, 3, 4}));
}

TEST(LevelSequenceTest, UnusableRemoteOrderIsReported) {
    snip::LogCapture log;
    GameData data = WithClients(3);
    data.SetLevelSequence();
    data.UpdateLevelSequence("2,x");
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "item \"x\" is not a whole number"));
    data.UpdateLevelSequence("2,-1");
    // Entries are counted from 0 in the message, so entry 1 is the second item.
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "entry 1 is -1, which names no client of 1..3"));
}

TEST(LevelSequenceTest, LevelIndexMapsToAClientOnlyInsideTheList) {
    GameData data = WithClients(3);
    // Of these entries only the first lies in 1..3. Index 0 reads entry 2, which is client index
    // 1. Elsewhere the index itself wraps over three clients: 5 gives 2, and -1 also gives 2.
    data.LevelSequence = {2, 0, 7};
    struct Case {
        int32_t levelIndex;
        bool names;
        int32_t clientIndex;
    };
    // Entries that name no client, and indexes past the sequence, fall back to the plain order.
    const Case cases[] = {
        {0, true, 1}, {1, false, 1}, {2, false, 2}, {3, false, 0}, {5, false, 2}, {-1, false, 2},
    };
    snip::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.levelIndex));
        EXPECT_EQ(data.NamesClient(c.levelIndex), c.names);
        EXPECT_EQ(data.ClientIndexAt(c.levelIndex), c.clientIndex);
        const snip::Prefab* client = data.ClientAt(c.levelIndex);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->name, "Client" + std::to_string(c.clientIndex + 1));
    }
    // Five rows fall back, and both ClientIndexAt and ClientAt report it, which makes ten.
    // NamesClient adds no line.
    EXPECT_EQ(log.Count("names no client"), 10) << "each fallback is reported";

    // With no clients there is nothing to wrap onto, so the results are -1 and null.
    GameData empty;
    EXPECT_EQ(empty.ClientIndexAt(0), -1);
    EXPECT_EQ(empty.ClientAt(0), nullptr);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Error, "no clients"));
}

TEST(NumberTextTest, OnlyWholeTextsAreNumbers) {
    struct IntCase {
        const char* text;
        bool ok;
        int32_t value;
    };
    const IntCase ints[] = {
        {"12", true, 12},
        {" -3 ", true, -3},
        {"+4", true, 4},
        {"\t7\n", true, 7},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"12abc", false, 0},
        {"1.0", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"+-1", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(std::string("int \"") + c.text + "\"");
        // No row expects -99, so a failed read that wrote 0 would show.
        int32_t out = -99;
        EXPECT_EQ(ParseInt32(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : -99) << "a failed read leaves the target alone";
    }

    struct FloatCase {
        const char* text;
        bool ok;
        float value;
    };
    // A decimal comma is refused, and so are infinity and not-a-number. 1e39 is well formed but
    // exceeds the largest float, about 3.4e38.
    const FloatCase floats[] = {
        {"0.0", true, 0.0f},   {"1", true, 1.0f},   {" 1.5 ", true, 1.5f}, {"-2.25", true, -2.25f},
        {"1e-3", true, 1e-3f}, {"+.5", true, 0.5f}, {"abc", false, 0},     {"1,5", false, 0},
        {"inf", false, 0},     {"nan", false, 0},   {"1e39", false, 0},    {"", false, 0},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(std::string("float \"") + c.text + "\"");
        float out = -99.0f;
        EXPECT_EQ(ParseFloat(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : -99.0f);
    }
}

}  // namespace
}  // namespace snipwell::test
