// What a station does with the time it was switched off: the service time T = 15 s cases, a busy
// slot resuming, a clock set back, stamps written in UTC and older ones in local time across a
// change of summer time, and unreadable stamps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "idle/slot_resume.h"

namespace snipwell {
namespace {

using Kind = SlotResume::Kind;
using snip::UtcTime;

constexpr float kT = 15.0f;  // Speed 10 + completeTime 5

UtcTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    using namespace std::chrono;
    return UtcTime(sys_days(year(y) / mo / d)) + hours(h) + minutes(mi) + seconds(s);
}

struct ResumeCase {
    const char* name;
    bool busy;
    float progress;
    std::optional<double> away;
    Kind kind;
    int clients;
    float fill;
    float remaining;
};

TEST(SlotResumeTest, TimeAwayPaysAtMostTwoClientsOrLetsTheServiceGoOn) {
    const ResumeCase cases[] = {
        {"idle 14 s pays nothing", false, 0.0f, 14.0, Kind::Fresh, 0, 0, 0},
        {"idle 15 s pays one", false, 0.0f, 15.0, Kind::AwayPay, 1, 0, 0},
        {"idle 44.9 s pays two", false, 0.0f, 44.9, Kind::AwayPay, 2, 0, 0},
        {"idle 45 s pays two", false, 0.0f, 45.0, Kind::AwayPay, 2, 0, 0},
        {"idle a day pays two", false, 0.0f, 86400.0, Kind::AwayPay, 2, 0, 0},
        {"busy at half, 2 s, goes on", true, 0.5f, 2.0, Kind::Continue, 0, 9.5f / 15.0f, 5.5f},
        {"busy at half, 2.5 s ends just at the margin: goes on", true, 0.5f, 2.5, Kind::Continue, 0,
         10.0f / 15.0f, 5.0f},
        {"busy at half, 3 s is paid as one", true, 0.5f, 3.0, Kind::AwayPay, 1, 0, 0},
        {"busy at half, 40 s is paid as two", true, 0.5f, 40.0, Kind::AwayPay, 2, 0, 0},
        {"busy at half, a day is paid as two", true, 0.5f, 86400.0, Kind::AwayPay, 2, 0, 0},
        {"no stamp: nothing", false, 0.0f, std::nullopt, Kind::Fresh, 0, 0, 0},
        {"busy without a stamp: nothing", true, 0.5f, std::nullopt, Kind::Fresh, 0, 0, 0},
        // A clock set back reads as no time away: a busy bar stays where it stood, never behind it.
        {"idle, clock set back", false, 0.0f, -3600.0, Kind::Fresh, 0, 0, 0},
        {"busy, clock set back", true, 0.4f, -3600.0, Kind::Continue, 0, 0.4f, 9.0f},
    };
    for (const ResumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SlotResume r = PlanResume(c.busy, c.progress, c.away, kT);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.clients, c.clients);
        if (c.kind == Kind::Continue) {
            EXPECT_NEAR(r.fill, c.fill, 1e-5f);
            EXPECT_NEAR(r.remaining, c.remaining, 1e-4f);
            EXPECT_GE(r.fill, c.progress) << "a resumed bar never stands below its own progress";
        }
    }
    EXPECT_NEAR(PlanResume(true, 0.5f, 2.0, kT).fill, 0.633f, 5e-4f);
}

TEST(SlotResumeTest, SecondsAwayNeverGoBelowZero) {
    const UtcTime stamp = At(2026, 3, 1, 12, 0, 0);
    EXPECT_EQ(SecondsAway(stamp, stamp + std::chrono::seconds(90)), 90.0);
    EXPECT_EQ(SecondsAway(stamp, stamp - std::chrono::hours(5)), 0.0);
}

/// Runs under a zone given as a POSIX rule, so no zone files are needed: central Europe, summer
/// time from the last Sunday of March 01:00 UTC.
class ZoneScope {
  public:
    explicit ZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved = old, hadTz = true;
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

TEST(SlotStampTest, StampsAreUtcAndMeasureAcrossAChangeOfSummerTime) {
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Written at 00:30 UTC (01:30 local winter time), read 2 h later, after the clocks went forward
    // at 01:00 UTC: the local clock shows 04:30, three hours on, but two hours passed.
    const UtcTime written = At(2026, 3, 29, 0, 30, 0);
    const std::string text = SlotStampText(written);
    EXPECT_EQ(text, "2026-03-29T00:30:00.000Z");
    const std::optional<UtcTime> back = ReadSlotStamp(text, "LT_Box1");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(SecondsAway(*back, written + std::chrono::hours(2)), 7200.0);

    // An older save wrote local time without a zone: it is read by the zone's rules of that day.
    const std::optional<UtcTime> legacy = ReadSlotStamp("2026-03-29T01:30:00", "LT_Box1");
    ASSERT_TRUE(legacy.has_value());
    EXPECT_EQ(*legacy, written);
    EXPECT_EQ(SecondsAway(*legacy, written + std::chrono::hours(2)), 7200.0);
    // And in autumn, when the clocks go back: written 00:30 UTC (02:30 CEST), read at 02:30 UTC.
    const std::optional<UtcTime> autumn = ReadSlotStamp("2026-10-25T01:30:00", "LT_Box1");
    ASSERT_TRUE(autumn.has_value());
    EXPECT_EQ(SecondsAway(*autumn, At(2026, 10, 25, 2, 30, 0)), 3.0 * 3600.0);
}

TEST(SlotStampTest, AnUnreadableStampCountsAsNoneWithAWarning) {
    snip::LogCapture log;
    for (const char* text :
         {"yesterday", "2026-13-01T00:00:00Z", "05/01/2026 09:00:00", "2026-01-05T09:00:00Zjunk"}) {
        SCOPED_TRACE(text);
        log.Clear();
        EXPECT_FALSE(ReadSlotStamp(text, "LT_Box3").has_value());
        EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "LT_Box3")) << log.Text();
    }
    log.Clear();
    EXPECT_FALSE(ReadSlotStamp("", "LT_Box3").has_value());
    EXPECT_FALSE(log.Contains("LT_Box3")) << "an absent stamp is no fault";
}

}  // namespace
}  // namespace snipwell
