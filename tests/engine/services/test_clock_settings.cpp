// The "clock" section of services.json sets a world's wall clock; what cannot be read is named in
// a warning and left out.

#include <fstream>

#include "engine/services/clock_settings.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

using namespace std::chrono_literals;

// Setting the clock takes two steps that the tests drive separately: ReadClockSettings parses the
// loaded section and warns about bad values, then ApplyClockSettings puts the result on the
// world's clock.
class ClockSettingsTest : public ServiceTest {
protected:
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(dataDir);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(dataDir / "services.json") << text;
        ServiceSettings::Load();
    }
    WallClock& Clock() { return world->GetSystem<WallClock>(); }
};

TEST_F(ClockSettingsTest, StartOffsetAndJumpsFromTheFile) {
    // The jumps are listed out of time order on purpose, and "by" comes both as text with a unit
    // and as a bare number of seconds.
    WriteSettings(R"({"clock": {"start": "2027-01-01T10:00:00Z", "offset": "-1h",
                                "jumps": [{"at": 2, "by": "+1d"}, {"at": 1, "by": -1}]}})");
    ClockSettings s = ReadClockSettings();
    ASSERT_TRUE(s.start.has_value());
    EXPECT_EQ(FormatUtc(*s.start), "2027-01-01T10:00:00Z");
    EXPECT_EQ(s.offset, -1h);
    ASSERT_EQ(s.jumps.size(), 2u);

    // The offset is added when the settings are applied, not when they are read: 10:00 less one
    // hour gives 09:00.
    ApplyClockSettings(Clock(), s, /*systemClockByDefault=*/true);
    EXPECT_EQ(Clock().Source(), WallClockSource::Simulated) << "a start given in the file holds on the desktop too";
    EXPECT_EQ(WallClock::UtcNowText(), "2027-01-01T09:00:00Z");
    AdvanceSeconds(1.0);
    EXPECT_EQ(WallClock::UtcNowText(), "2027-01-01T09:00:00Z") << "one second on, one second back";
    // At second 2 the clock would read 09:00:01, and the one-day jump moves that to January 2.
    AdvanceSeconds(1.0);
    EXPECT_EQ(WallClock::UtcNowText(), "2027-01-02T09:00:01Z");
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "clock"));
}

TEST_F(ClockSettingsTest, WithoutASectionHeadlessStartsAtTheDefaultAndTheDesktopFollowsTheSystem) {
    ApplyClockSettings(Clock(), ReadClockSettings(), false);
    EXPECT_EQ(Clock().Now(), WallClock::kDefaultStart);
    // Applying settings again replaces the source on the same clock, so the simulated start from
    // the first call does not linger.
    ApplyClockSettings(Clock(), ReadClockSettings(), true);
    EXPECT_EQ(Clock().Source(), WallClockSource::System);
}

TEST_F(ClockSettingsTest, UnreadableValuesAreLeftOutWithAWarning) {
    WriteSettings(R"({"clock": {"start": "2027-01-01T10:00:00", "offset": "a day",
                                "jumps": [{"at": -1, "by": 5}, {"at": 3}, "soon", {"at": 4, "by": "1y"},
                                          {"at": 5, "by": 10}]}})");
    ClockSettings s = ReadClockSettings();
    EXPECT_FALSE(s.start.has_value());
    EXPECT_EQ(s.offset, 0ms);
    ASSERT_EQ(s.jumps.size(), 1u) << "only the last jump is readable";
    EXPECT_EQ(s.jumps[0].atSecond, 5.0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "clock.start is ignored: no time zone"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "clock.offset is ignored"));
    // Warnings number the entries by their place in the file. The jump that survives is the fifth
    // there but sits at index 0 in the result.
    for (const char* entry : {"clock.jumps[0]", "clock.jumps[1]", "clock.jumps[2]", "clock.jumps[3]"})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, entry)) << entry;

    // Here the JSON types are wrong rather than the text: a number for the start and an object for
    // the list. Both are left out without an exception.
    WriteSettings(R"({"clock": {"start": 20270101, "jumps": {"at": 1}}})");
    s = ReadClockSettings();
    EXPECT_FALSE(s.start.has_value());
    EXPECT_TRUE(s.jumps.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "clock.jumps is ignored: expected a list"));
}

TEST(ClockJumpText, ReadsASecondAndADuration) {
    struct Case {
        const char* text;
        bool ok;
        double at;
        int64_t byMs;
    };
    // A duration without a unit is in seconds, so -3600 gives -3'600'000 ms. The part before the
    // colon takes no unit and may be zero but not negative; the last row is well formed and
    // refused only for its size.
    const Case cases[] = {
        {"30:+1d", true, 30.0, 86'400'000},  {"12.5:-3600", true, 12.5, -3'600'000},
        {"0:90s", true, 0.0, 90'000},        {"30", false, 0, 0},
        {":+1d", false, 0, 0},               {"-5:+1d", false, 0, 0},
        {"1m:+1d", false, 0, 0},             {"30:", false, 0, 0},
        {"30:+1d:2", false, 0, 0},           {"20000000:+1d", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::optional<ClockJump> j = ParseClockJump(c.text);
        EXPECT_EQ(j.has_value(), c.ok) << c.text;
        // A mismatch has been reported by the line above, so this only avoids reading an empty
        // optional or comparing placeholder values.
        if (!j || !c.ok) continue;
        EXPECT_DOUBLE_EQ(j->atSecond, c.at) << c.text;
        EXPECT_EQ(j->by.count(), c.byMs) << c.text;
    }
}

}  // namespace
}  // namespace snip::test
