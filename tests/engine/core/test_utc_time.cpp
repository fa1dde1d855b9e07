// Text forms of moments and durations: what is written reads back exactly, in any zone; what
// cannot be read says why.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/utc_time.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"

namespace snip {
namespace {

using namespace std::chrono_literals;
using std::chrono::sys_days;

UtcTime At(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
    return UtcTime(sys_days(std::chrono::year(y) / mo / d)) + std::chrono::hours(h) + std::chrono::minutes(mi) +
           std::chrono::seconds(s) + Milliseconds(ms);
}

/// Runs a test under a zone given as a POSIX rule, so it needs no zone files and does not depend
/// on the machine's own zone. Central Europe: CET (+1) in winter, CEST (+2) from the last Sunday
/// of March 01:00 UTC to the last Sunday of October 01:00 UTC.
class ZoneScope {
public:
    explicit ZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            saved = old;
            hadTz = true;
        }
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneScope() {
        if (hadTz)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string saved;
    bool hadTz = false;
};
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(UtcTime, WrittenTextReadsBackToTheSameMoment) {
    struct Case {
        UtcTime t;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {At(2027, 1, 1, 10, 0, 0), 0, "2027-01-01T10:00:00Z"},
        {At(2023, 10, 24, 9, 59, 13, 200), 1, "2023-10-24T09:59:13.2Z"},
        {At(2028, 2, 29, 23, 59, 59, 999), 3, "2028-02-29T23:59:59.999Z"},
        {At(1970, 1, 1, 0, 0, 0), 0, "1970-01-01T00:00:00Z"},
        {At(1969, 12, 31, 23, 59, 59, 500), 2, "1969-12-31T23:59:59.50Z"},
        {At(9999, 12, 31, 23, 59, 59), 0, "9999-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatUtc(c.t, c.decimals), c.text);
        ParsedTime back = ParseUtc(c.text);
        ASSERT_TRUE(back) << c.text << ": " << back.error;
        EXPECT_EQ(*back.time, c.t) << c.text;
        EXPECT_FALSE(back.readAsLocal);
    }
    // Fewer digits cut the moment down, never up: the text never names a moment still to come.
    EXPECT_EQ(FormatUtc(At(2027, 1, 1, 10, 0, 0, 999)), "2027-01-01T10:00:00Z");
    EXPECT_EQ(FormatUtc(At(2027, 1, 1, 10, 0, 0, 999), 1), "2027-01-01T10:00:00.9Z");
}

TEST(UtcTime, OtherZonesAndSpellingsReadAsTheSameMoment) {
    const UtcTime ten = At(2027, 1, 1, 10, 0, 0);
    for (const char* text : {"2027-01-01T11:00:00+01:00", "2027-01-01T04:30:00-0530", "2027-01-01T12:00:00+02",
                             "2027-01-01t10:00:00z", "2027-01-01 10:00:00Z", "2027-01-01T10:00:00,000Z",
                             "2027-01-01T10:00:00.0009Z"}) {
        ParsedTime p = ParseUtc(text);
        ASSERT_TRUE(p) << text << ": " << p.error;
        EXPECT_EQ(*p.time, ten) << text;
    }
}

TEST(UtcTime, UnreadableStampsAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;  // a part of the message
    };
    const Case cases[] = {
        {"", "empty"},
        {"2027-01-01T10:00:00", "no time zone"},
        {"2027-13-01T10:00:00Z", "month 13"},
        {"2027-04-31T10:00:00Z", "day 31"},
        {"2027-02-29T10:00:00Z", "day 29"},
        {"2027-01-01T24:00:00Z", "hour 24"},
        {"2027-01-01T10:60:00Z", "minute 60"},
        {"2027-01-01T10:00:60Z", "second 60"},
        {"2027-01-01T10:00:00+24:00", "offset"},
        {"2027-1-01T10:00:00Z", "character 6"},
        {"2027-01-01T10:00Z", "character 17"},
        {"2027-01-01T10:00:00.Z", "fraction"},
        {" 2027-01-01T10:00:00Z", "character 1"},
        {"2027-01-01T10:00:00Z ", "end of the text"},
        {"2027-01-01T10:00:00ZZ", "end of the text"},
        {"01/01/2027 10:00:00", "four-digit year"},
        {"yesterday", "four-digit year"},
        // Moments FormatUtc cannot write: it would clamp them to another moment.
        {"0000-01-01T00:00:00+01:00", "years 0000 to 9999"},
        {"9999-12-31T23:59:59.999-00:01", "years 0000 to 9999"},
    };
    for (const Case& c : cases) {
        ParsedTime p = ParseUtc(c.text);
        EXPECT_FALSE(p) << c.text;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.text << " -> " << p.error;
        // A stored stamp is read by the same rules, only a missing zone is allowed.
        if (std::string(c.reason) != "no time zone") {
            EXPECT_FALSE(ParseTimeStamp(c.text)) << c.text;
        }
    }
}

TEST(UtcTime, StampWrittenBeforeASummerTimeChangeReadsBackAfterIt) {
    ZoneScope zone(kCentralEurope);
    World world;
    WallClock& clock = world.GetSystem<WallClock>();
    // Half an hour before the clocks go forward (01:00 UTC on 28 March 2027).
    clock.SetNow(At(2027, 3, 28, 0, 30, 0));
    const std::string stamp = WallClock::UtcNowText();
    const std::string localBefore = FormatLocal(WallClock::UtcNow());
    const LocalTime before = ToLocalTime(WallClock::UtcNow());

    world.StepFrames(120, 60.0f);  // two hours, a minute a frame

    const UtcTime now = WallClock::UtcNow();
    const LocalTime after = ToLocalTime(now);
    EXPECT_EQ(stamp, "2027-03-28T00:30:00Z");
    EXPECT_EQ(before.hour, 1);
    EXPECT_FALSE(before.daylightSaving);
    EXPECT_EQ(before.utcOffsetSeconds, 3600);
    EXPECT_EQ(before.zone, "CET");
    EXPECT_EQ(after.hour, 4) << "three hours later on the wall, two hours later in fact";
    EXPECT_TRUE(after.daylightSaving);
    EXPECT_EQ(after.utcOffsetSeconds, 7200);
    EXPECT_EQ(after.zone, "CEST");

    ParsedTime back = ParseUtc(stamp);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(now - *back.time, 2h) << "the time away is exact across the change";
    // The local text carries its offset, so it too reads back to the moment it was written.
    EXPECT_EQ(localBefore, "2027-03-28T01:30:00+01:00");
    EXPECT_EQ(*ParseUtc(localBefore).time, *back.time);
    EXPECT_EQ(*ParseUtc(FormatLocal(now)).time, now);
}

TEST(UtcTime, OlderStampsWithoutAZoneReadAsLocalTime) {
    ZoneScope zone(kCentralEurope);
    ParsedTime winter = ParseTimeStamp("2027-03-28T01:30:00");
    ParsedTime summer = ParseTimeStamp("2027-03-28 04:30:00.250");
    ASSERT_TRUE(winter) << winter.error;
    ASSERT_TRUE(summer) << summer.error;
    EXPECT_TRUE(winter.readAsLocal);
    EXPECT_EQ(*winter.time, At(2027, 3, 28, 0, 30, 0));
    EXPECT_EQ(*summer.time, At(2027, 3, 28, 2, 30, 0, 250));
    EXPECT_EQ(*summer.time - *winter.time, 2h + 250ms) << "3 h apart on the wall, 2 h in fact";

    // The first local second of year 0 is the last hour of year -1 in UTC, which no stamp holds.
    ParsedTime beforeYearZero = ParseTimeStamp("0000-01-01T00:00:00");
    EXPECT_FALSE(beforeYearZero);
    EXPECT_NE(beforeYearZero.error.find("years 0000 to 9999"), std::string::npos) << beforeYearZero.error;
    ParsedTime firstWritable = ParseTimeStamp("0000-01-01T01:00:00");
    ASSERT_TRUE(firstWritable) << firstWritable.error;
    EXPECT_EQ(FormatUtc(*firstWritable.time), "0000-01-01T00:00:00Z");

    ParsedTime utc = ParseTimeStamp("2027-03-28T00:30:00Z");
    ASSERT_TRUE(utc);
    EXPECT_FALSE(utc.readAsLocal) << "a stamp with its zone is not local";
    EXPECT_EQ(*utc.time, *winter.time);
}

TEST(UtcTime, DurationsReadAsSecondsOrUnitGroups) {
    struct Case {
        const char* text;
        int64_t ms;
    };
    const Case good[] = {
        {"86400", 86'400'000}, {"-3600", -3'600'000}, {"1.5", 1'500}, {"+1d", 86'400'000},
        {"-2h30m", -9'000'000}, {"90s", 90'000},     {"1d12h", 129'600'000}, {"0.25s", 250},
        {"0", 0},
    };
    for (const Case& c : good) {
        std::optional<Milliseconds> d = ParseDuration(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->count(), c.ms) << c.text;
        EXPECT_EQ(ParseDuration(FormatDuration(*d)), d) << c.text << " -> " << FormatDuration(*d);
    }
    EXPECT_EQ(FormatDuration(Milliseconds(-9'000'000)), "-2h30m");
    EXPECT_EQ(FormatDuration(Milliseconds(86'401'500)), "+1d1.5s");
    EXPECT_EQ(FormatDuration(Milliseconds(0)), "+0s");
    for (const char* bad : {"", "+", "-", "1x", "2h1d", "1h1h", "d", "1.d", "1d 2h", " 1d", "1,5", "36600d", "1e3"})
        EXPECT_FALSE(ParseDuration(bad)) << bad;
}

}  // namespace
}  // namespace snip
