// The wall clock's texts: a moment (a stored station stamp, the clock's start in services.json or
// on the command line), a duration (the clock's offset and jumps) and a jump ("AT:BY"). A text is
// either read or refused with a reason; what reads is written back (FormatUtc, FormatLocal,
// FormatDuration) as a text that reads as the same moment or duration. Stamps without a zone are
// read in three zones: UTC, one with summer time, and one half an hour off with summer time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/utc_time.h"
#include "engine/services/clock_settings.h"
#include "fuzz/fuzz_support.h"

namespace {

using snipwell::fuzz::Expect;
using std::chrono::floor;

// POSIX rules, so the target needs no zone database.
constexpr const char* kZones[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "NST3:30NDT,M3.2.0,M11.1.0"};

void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

// A moment that was read must write back as itself: to the millisecond with 3 decimals, cut to
// the shown digits with fewer, and to the second as local time with its offset.
void WritesBack(snip::UtcTime t) {
    const snip::ParsedTime exact = snip::ParseUtc(snip::FormatUtc(t, 3));
    Expect(exact && *exact.time == t, "a moment read does not write back as itself");
    const snip::ParsedTime whole = snip::ParseUtc(snip::FormatUtc(t, 0));
    Expect(whole && *whole.time == floor<std::chrono::seconds>(t), "a moment written to the second names another second");
    const snip::ParsedTime tenths = snip::ParseUtc(snip::FormatUtc(t, 1));
    Expect(tenths && *tenths.time <= t && t - *tenths.time < snip::Milliseconds(100),
           "a moment written with one decimal is not cut to its tenth");
    // The local form has four-digit years too; in the zone's own years beyond them it shows, not stores.
    const int localYear = snip::ToLocalTime(t).year;
    if (localYear < 0 || localYear > 9999) return;
    const snip::ParsedTime local = snip::ParseUtc(snip::FormatLocal(t));
    Expect(local && *local.time == floor<std::chrono::seconds>(t), "a moment written as local time reads as another");
}

void ReadOrRefused(const snip::ParsedTime& p) {
    Expect(p.time.has_value() == p.error.empty(), "a moment is both read and refused, or neither");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = snipwell::fuzz::Text(data, size);

    UseZone(kZones[0]);
    const snip::ParsedTime utc = snip::ParseUtc(text);
    ReadOrRefused(utc);
    Expect(!utc.readAsLocal, "ParseUtc read a text as local time");
    if (utc) WritesBack(*utc.time);

    for (const char* zone : kZones) {
        UseZone(zone);
        const snip::ParsedTime stamp = snip::ParseTimeStamp(text);
        ReadOrRefused(stamp);
        // With a zone both readers agree; without one only the stamp reader takes it.
        if (utc) Expect(stamp && *stamp.time == *utc.time && !stamp.readAsLocal, "the two readers disagree");
        if (stamp && !utc) Expect(stamp.readAsLocal, "a stamp read without a zone is not marked local");
        if (stamp) WritesBack(*stamp.time);
    }
    UseZone(kZones[0]);

    if (const std::optional<snip::Milliseconds> d = snip::ParseDuration(text)) {
        constexpr int64_t kHundredYearsMs = int64_t{36525} * 86400 * 1000;
        Expect(d->count() <= kHundredYearsMs && d->count() >= -kHundredYearsMs, "a duration beyond 100 years reads");
        const std::string written = snip::FormatDuration(*d);
        const std::optional<snip::Milliseconds> again = snip::ParseDuration(written);
        Expect(again && *again == *d, "a duration read does not write back as itself");
    }

    if (const std::optional<snip::ClockJump> jump = snip::ParseClockJump(text))
        Expect(jump->atSecond >= 0.0 && jump->atSecond <= 1e7, "a jump is read at a game second outside the run");
    return 0;
}
