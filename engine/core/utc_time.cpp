/*
 * Converts moments to text and back, splits them into the device's local time, and reads and
 * writes signed durations. Both stamp parsers share ReadFields, which checks the text and its
 * ranges, and differ in what they do when no zone is written: ParseUtc refuses, ParseTimeStamp
 * uses the device's zone. Errors travel as strings where empty means success, and a parsed time is
 * set only after the last check has passed. Moments are limited to the years that four digits can
 * write.
 */
#include "engine/core/utc_time.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace snip {
namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_days;

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr int64_t kMsPerDay = 24 * kMsPerHour;
// Far enough for any stamp a person sets; near enough that no sum of two overflows.
constexpr double kMaxDurationMs = 100.0 * 365.25 * kMsPerDay;

UtcTime FirstWritable() { return UtcTime(sys_days(std::chrono::year(0) / 1 / 1)); }
// The last millisecond of the year 9999; both bounds are themselves writable.
UtcTime LastWritable() {
    return UtcTime(sys_days(std::chrono::year(9999) / 12 / 31)) + Milliseconds(kMsPerDay - 1);
}

/// The fields of a date-and-time text, as written.
struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    bool hasZone = false;
    int offsetMinutes = 0;  // east of UTC
};

// A cursor over the text. A read that fails leaves the position where it was, so an error points
// at the start of the item that was expected.
class Reader {
public:
    explicit Reader(std::string_view t) : text(t) {}

    // Takes exactly `count` digits, and sets `out` only when all of them are there. More digits
    // may follow; the next read then trips over them.
    bool Digits(int count, int& out) {
        if (pos + static_cast<size_t>(count) > text.size()) return false;
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const char c = text[pos + static_cast<size_t>(i)];
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            v = v * 10 + (c - '0');
        }
        pos += static_cast<size_t>(count);
        out = v;
        return true;
    }
    bool Char(char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool AnyOf(std::string_view chars) {
        if (pos < text.size() && chars.find(text[pos]) != std::string_view::npos) {
            ++pos;
            return true;
        }
        return false;
    }
    bool AtDigit() const { return pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); }
    bool AtEnd() const { return pos == text.size(); }
    // Gives a zero character at the end, so callers can compare without a bounds check.
    char Peek() const { return pos < text.size() ? text[pos] : '\0'; }
    // Does not check for the end: callers have already seen a character here through AtDigit or
    // Peek.
    void Skip() { ++pos; }
    size_t Position() const { return pos; }

private:
    std::string_view text;
    size_t pos = 0;
};

std::string Stops(const Reader& r, const char* expected) {
    // Positions count from 0 inside, but people count characters from 1.
    return std::string("not a date and time like 2027-01-01T10:00:00Z: expected ") + expected + " at character " +
           std::to_string(r.Position() + 1);
}

/// Reads the fields; an empty result means success.
std::string ReadFields(std::string_view text, Fields& f) {
    if (text.empty()) return "the text is empty";
    Reader r(text);
    if (!r.Digits(4, f.year)) return Stops(r, "a four-digit year");
    if (!r.Char('-')) return Stops(r, "'-'");
    if (!r.Digits(2, f.month)) return Stops(r, "a two-digit month");
    if (!r.Char('-')) return Stops(r, "'-'");
    if (!r.Digits(2, f.day)) return Stops(r, "a two-digit day");
    // Lower case and a plain space are accepted as well as 'T'.
    if (!r.AnyOf("Tt ")) return Stops(r, "'T'");
    if (!r.Digits(2, f.hour)) return Stops(r, "a two-digit hour");
    if (!r.Char(':')) return Stops(r, "':'");
    if (!r.Digits(2, f.minute)) return Stops(r, "two-digit minutes");
    if (!r.Char(':')) return Stops(r, "':'");
    if (!r.Digits(2, f.second)) return Stops(r, "two-digit seconds");
    if (r.AnyOf(".,")) {
        if (!r.AtDigit()) return Stops(r, "a digit of the fraction");
        // The first digit is worth 100 ms, so ".5" is 500. After three digits the scale is 0 and
        // further ones are read but add nothing: ".1239" gives 123.
        int scale = 100;
        while (r.AtDigit()) {
            f.millisecond += (r.Peek() - '0') * scale;
            scale /= 10;
            r.Skip();
        }
    }
    // A missing zone is no error here; hasZone stays false and the caller decides.
    if (r.AnyOf("Zz")) {
        f.hasZone = true;
    } else if (r.Peek() == '+' || r.Peek() == '-') {
        const int sign = r.Peek() == '-' ? -1 : 1;
        r.Skip();
        int oh = 0, om = 0;
        if (!r.Digits(2, oh)) return Stops(r, "a two-digit hour of the zone offset");
        // Accepts "+05:30", "+0530" and "+05", the last with zero minutes.
        if (r.Char(':')) {
            if (!r.Digits(2, om)) return Stops(r, "two-digit minutes of the zone offset");
        } else if (r.AtDigit()) {
            if (!r.Digits(2, om)) return Stops(r, "two-digit minutes of the zone offset");
        }
        if (oh > 23 || om > 59) return "the zone offset is out of range";
        f.hasZone = true;
        // The sign covers hours and minutes alike: "-05:30" gives -330.
        f.offsetMinutes = sign * (oh * 60 + om);
    }
    if (!r.AtEnd()) return Stops(r, "the end of the text");

    // Ranges are checked once the whole text has the right shape, so a malformed text is reported
    // by position first.
    if (f.month < 1 || f.month > 12) return "the month " + std::to_string(f.month) + " is out of range";
    const std::chrono::year_month_day ymd{std::chrono::year(f.year), std::chrono::month(static_cast<unsigned>(f.month)),
                                          std::chrono::day(static_cast<unsigned>(f.day))};
    // Month lengths and leap years are checked by the calendar type: 29 February passes in 2028
    // but not in 2027.
    if (!ymd.ok())
        return "the day " + std::to_string(f.day) + " is not in month " + std::to_string(f.month) + " of " +
               std::to_string(f.year);
    if (f.hour > 23) return "the hour " + std::to_string(f.hour) + " is out of range";
    if (f.minute > 59) return "the minute " + std::to_string(f.minute) + " is out of range";
    // A leap second written as 60 is refused.
    if (f.second > 59) return "the second " + std::to_string(f.second) + " is out of range";
    return {};
}

// A moment FormatUtc can write: one outside its years would be written as another moment.
std::string Writable(UtcTime t) {
    // Valid fields can still fall outside once the offset is applied: 0000-01-01T00:00:00+01:00 is
    // an hour before the first writable moment.
    if (t < FirstWritable() || t > LastWritable())
        return "the moment lies outside the years 0000 to 9999 in UTC, which a stamp can hold";
    return {};
}

// Expects fields that ReadFields accepted. The offset is subtracted because it counts east of UTC:
// 10:00+02:00 is 08:00Z. Without a zone it is 0, and the fields are taken as UTC.
UtcTime AsUtc(const Fields& f) {
    const std::chrono::year_month_day ymd{std::chrono::year(f.year), std::chrono::month(static_cast<unsigned>(f.month)),
                                          std::chrono::day(static_cast<unsigned>(f.day))};
    return UtcTime(sys_days(ymd)) + hours(f.hour) + minutes(f.minute) + seconds(f.second) +
           Milliseconds(f.millisecond) - minutes(f.offsetMinutes);
}

}  // namespace

std::string FormatUtc(UtcTime t, int decimals) {
    decimals = std::clamp(decimals, 0, 3);
    // Moments out of range are written as the nearest bound, which keeps the year at four digits.
    t = std::clamp(t, FirstWritable(), LastWritable());
    // Rounds down, also before 1970, so the rest of the day is never negative: 1 ms before 1970 is
    // day 1969-12-31 with 86399999 ms, written as 23:59:59.999.
    const sys_days day = floor<days>(t);
    const std::chrono::year_month_day ymd{day};
    const int64_t ms = (t - day).count();
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                          static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                          static_cast<int>(ms / kMsPerHour), static_cast<int>(ms / kMsPerMinute % 60),
                          static_cast<int>(ms / kMsPerSecond % 60));
    if (decimals > 0) {
        int fraction = static_cast<int>(ms % kMsPerSecond);
        // Cuts digits off instead of rounding, so the fraction never carries into the seconds: 987
        // ms with two decimals is ".98". The zero padding below keeps 45 ms as ".04".
        for (int i = decimals; i < 3; ++i) fraction /= 10;
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%0*d", decimals, fraction);
    }
    std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "Z");
    return buf;
}

ParsedTime ParseUtc(std::string_view text) {
    ParsedTime out;
    Fields f;
    out.error = ReadFields(text, f);
    if (!out.error.empty()) return out;
    // Guessing a zone would make the same text mean different moments on different devices.
    if (!f.hasZone) {
        out.error = "no time zone: expected Z or an offset such as +01:00 after the seconds";
        return out;
    }
    const UtcTime t = AsUtc(f);
    out.error = Writable(t);
    if (out.error.empty()) out.time = t;
    return out;
}

ParsedTime ParseTimeStamp(std::string_view text) {
    ParsedTime out;
    Fields f;
    out.error = ReadFields(text, f);
    if (!out.error.empty()) return out;
    if (f.hasZone) {
        const UtcTime t = AsUtc(f);
        out.error = Writable(t);
        if (out.error.empty()) out.time = t;
        return out;
    }
    std::tm tm{};
    // The C structure counts years from 1900 and months from 0.
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    tm.tm_isdst = -1;  // the zone's rules decide whether summer time was in force
    // Cleared first so that an error left by an earlier call is not taken for a failure of mktime.
    errno = 0;
    const std::time_t secs = std::mktime(&tm);
    // -1 is also the second before 1970 in UTC; only errno tells a failure.
    if (secs == static_cast<std::time_t>(-1) && errno != 0) {
        out.error = "the local time cannot be placed in the device's time zone";
        return out;
    }
    // mktime knows whole seconds only, so the milliseconds are added afterwards.
    const UtcTime t = UtcTime(seconds(secs)) + Milliseconds(f.millisecond);
    out.error = Writable(t);
    if (!out.error.empty()) return out;
    out.time = t;
    out.readAsLocal = true;
    return out;
}

LocalTime ToLocalTime(UtcTime t) {
    // Re-read the zone: the player may have moved it while the game runs.
    tzset();
    // Rounding down keeps the millisecond field within 0 to 999 before 1970 too: -1 ms becomes
    // second -1 plus 999 ms.
    const seconds whole = floor<seconds>(t.time_since_epoch());
    const std::time_t secs = static_cast<std::time_t>(whole.count());
    std::tm tm{};
    LocalTime out;
    // On failure the caller gets a LocalTime with none of its fields filled in.
    if (!localtime_r(&secs, &tm)) return out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = static_cast<int>((t.time_since_epoch() - whole).count());
    out.weekday = tm.tm_wday;
    out.utcOffsetSeconds = static_cast<int>(tm.tm_gmtoff);
    // A negative value means unknown and counts as no summer time.
    out.daylightSaving = tm.tm_isdst > 0;
    if (tm.tm_zone) out.zone = tm.tm_zone;
    return out;
}

std::string FormatLocal(UtcTime t) {
    const LocalTime l = ToLocalTime(t);
    const int offset = l.utcOffsetSeconds / 60;
    // The sign is written on its own, since dividing a negative offset would give negative minutes
    // as well: -210 is written as "-03:30".
    const int absOffset = offset < 0 ? -offset : offset;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", l.year, l.month, l.day, l.hour,
                  l.minute, l.second, offset < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
    return buf;
}

// Reads either a bare number of seconds ("1.5" is 1500 ms) or numbers with units ("1d2h"). One
// sign at the front covers the whole sum, so "-1d2h" is minus 26 hours. Text that does not fit
// entirely gives no value.
std::optional<Milliseconds> ParseDuration(std::string_view text) {
    size_t pos = 0;
    double sign = 1.0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') sign = -1.0;
        ++pos;
    }
    // A number, digits with an optional fraction, read by hand: the C library's readers follow
    // the locale's decimal mark.
    auto number = [&](double& out) {
        const size_t start = pos;
        out = 0.0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
            out = out * 10.0 + (text[pos++] - '0');
        // At least one digit is needed before the mark, and another after it if there is one: ".5"
        // and "5." are both refused.
        if (pos == start) return false;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            const size_t fraction = pos;
            double scale = 0.1;
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                out += (text[pos++] - '0') * scale;
                scale /= 10.0;
            }
            if (pos == fraction) return false;
        }
        return true;
    };
    double total = 0.0;
    double value = 0.0;
    if (!number(value)) return std::nullopt;
    if (pos == text.size()) {
        total = value * kMsPerSecond;
    } else {
        // Units in falling order, each at most once: "1d2h", not "2h1d" or "1h1h".
        constexpr std::string_view kUnits = "dhms";
        constexpr int64_t kUnitMs[] = {kMsPerDay, kMsPerHour, kMsPerMinute, kMsPerSecond};
        size_t nextUnit = 0;
        for (;;) {
            // Once units are used, each number needs one: "1h30" is refused because the 30 has
            // none.
            if (pos == text.size()) return std::nullopt;
            const size_t unit = kUnits.find(text[pos]);
            if (unit == std::string_view::npos || unit < nextUnit) return std::nullopt;
            ++pos;
            // Fractions work with each unit: "1.5h30m" adds up to two hours.
            total += value * static_cast<double>(kUnitMs[unit]);
            // Moves past the unit just used, so a repeated or larger unit is below the limit at
            // the next turn.
            nextUnit = unit + 1;
            if (pos == text.size()) break;
            if (!number(value)) return std::nullopt;
        }
    }
    // Tested before the sign is applied, so it bounds both directions. A very long run of digits
    // can reach infinity, which fails here before the conversion to an integer; written this way
    // round, the test would refuse NaN too.
    if (!(total <= kMaxDurationMs)) return std::nullopt;
    // Rounds to the nearest millisecond, which also absorbs the small errors of summing decimal
    // fractions.
    return Milliseconds(static_cast<int64_t>(std::llround(sign * total)));
}

// Writes a form that ParseDuration reads, leaving out units that are zero: 90061500 ms is
// "+1d1h1m1.5s".
std::string FormatDuration(Milliseconds d) {
    int64_t ms = d.count();
    std::string out = ms < 0 ? "-" : "+";
    if (ms < 0) ms = -ms;
    if (ms == 0) return "+0s";
    const int64_t dd = ms / kMsPerDay, hh = ms / kMsPerHour % 24, mm = ms / kMsPerMinute % 60;
    const int64_t ss = ms / kMsPerSecond % 60, rest = ms % kMsPerSecond;
    if (dd) out += std::to_string(dd) + "d";
    if (hh) out += std::to_string(hh) + "h";
    if (mm) out += std::to_string(mm) + "m";
    // Seconds are also written when only milliseconds remain, so 250 ms is "+0.25s".
    if (ss || rest) {
        out += std::to_string(ss);
        if (rest) {
            char buf[8];
            // Padded to three digits before trailing zeros are dropped, so 50 ms becomes ".05" and
            // not ".5". As the rest is not 0, the trimming stops at a digit before it reaches the
            // point.
            std::snprintf(buf, sizeof buf, ".%03d", static_cast<int>(rest));
            std::string frac = buf;
            while (frac.back() == '0') frac.pop_back();
            out += frac;
        }
        out += "s";
    }
    return out;
}

}  // namespace snip
