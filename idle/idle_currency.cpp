#include "idle/idle_currency.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/number_format.h"

namespace snipwell {
namespace {

constexpr int kLowestPowerOfTen = -323;  // 1e-324 is already zero as a double
constexpr int kHighestPowerOfTen = 308;  // 1e309 is already infinite

// Correctly rounded 10^n, read from its decimal text once so every platform gets the same bits.
double PowerOfTen(int64_t n) {
    static const auto table = [] {
        std::array<double, kHighestPowerOfTen - kLowestPowerOfTen + 1> t{};
        for (int i = kLowestPowerOfTen; i <= kHighestPowerOfTen; ++i) {
            char text[16] = {'1', 'e'};
            const auto written = std::to_chars(text + 2, text + sizeof text, i);
            std::from_chars(text, written.ptr, t[static_cast<size_t>(i - kLowestPowerOfTen)]);
        }
        return t;
    }();
    if (n < kLowestPowerOfTen) return 0.0;
    if (n > kHighestPowerOfTen) return std::numeric_limits<double>::infinity();
    return table[static_cast<size_t>(n - kLowestPowerOfTen)];
}

// IEEE narrowing spelled out: the C++ cast is undefined past the float range.
float NarrowToFloat(double d) {
    constexpr double roundsToInfinity = 0x1.ffffffp127;  // FLT_MAX plus half a unit in the last place
    if (d >= roundsToInfinity) return std::numeric_limits<float>::infinity();
    if (d <= -roundsToInfinity) return -std::numeric_limits<float>::infinity();
    if (d > FLT_MAX) return FLT_MAX;
    if (d < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(d);
}

// Both fields as text for messages, e.g. "(0.5, 308)".
std::string Describe(const IdleCurrency& c) {
    char text[64];
    char* p = text;
    *p++ = '(';
    p = std::to_chars(p, text + sizeof text, c.Value).ptr;
    *p++ = ',';
    *p++ = ' ';
    p = std::to_chars(p, text + sizeof text, c.Exp).ptr;
    *p++ = ')';
    return std::string(text, p);
}

std::string DoubleText(double d) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, d).ptr);
}

// --- Number patterns ("#.##", "#0") ---------------------------------------------------------

struct NumberPattern {
    int minWholeDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

constexpr NumberPattern kTwoDecimals{0, 0, 2};  // "#.##"
constexpr NumberPattern kWholeNumber{1, 0, 0};  // "#0"
constexpr int kMaxPatternDigits = 40;

// Patterns made of '#' and '0' with at most one '.'; the caller falls back on anything else.
std::optional<NumberPattern> ParsePattern(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && decimals.empty()) return std::nullopt;
    if (whole.size() > kMaxPatternDigits || decimals.size() > kMaxPatternDigits) return std::nullopt;
    for (const std::string_view part : {whole, decimals}) {
        for (const char ch : part) {
            if (ch != '#' && ch != '0') return std::nullopt;
        }
    }
    NumberPattern pattern;
    const size_t firstZero = whole.find('0');
    if (firstZero != std::string_view::npos) pattern.minWholeDigits = static_cast<int>(whole.size() - firstZero);
    const size_t lastZero = decimals.rfind('0');
    if (lastZero != std::string_view::npos) pattern.minDecimals = static_cast<int>(lastZero + 1);
    pattern.maxDecimals = static_cast<int>(decimals.size());
    return pattern;
}

// Room for the widest double in whole digits (309), pattern padding, decimals and a suffix.
constexpr size_t kTextCapacity = 512;

constexpr int kSignificant = 15;

__extension__ typedef unsigned __int128 Uint128;

constexpr uint64_t kPowersOfTen64[20] = {1ull,
                                         10ull,
                                         100ull,
                                         1000ull,
                                         10000ull,
                                         100000ull,
                                         1000000ull,
                                         10000000ull,
                                         100000000ull,
                                         1000000000ull,
                                         10000000000ull,
                                         100000000000ull,
                                         1000000000000ull,
                                         10000000000000ull,
                                         100000000000000ull,
                                         1000000000000000ull,
                                         10000000000000000ull,
                                         100000000000000000ull,
                                         1000000000000000000ull,
                                         10000000000000000000ull};

constexpr double kPowersOfTen64Double[6] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5};

// `count` decimal digits of `n` (leading zeros included) into `out`.
void WriteDigits(uint64_t n, int count, char* out) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
}

// The 15 significant digits of a positive finite `magnitude` as one integer in [10^14, 10^15),
// correctly rounded (ties to even), and the decimal exponent of its first digit. Only for
// magnitudes between 1e-5 and 1e15 (all display forms), which 128-bit integers hold exactly:
// 53 bits of mantissa times at most 10^19. False elsewhere.
bool SignificantInteger(double magnitude, uint64_t& digits, int& exponent) {
    const auto bits = std::bit_cast<uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> 52);
    if (!(magnitude >= 1e-5 && magnitude < 1e15 && biased != 0)) return false;
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = 1075 - biased;  // magnitude = mantissa / 2^shift, shift in 3..69
    exponent = 0;
    if (magnitude >= 1) {
        while (exponent < 14 && magnitude >= static_cast<double>(kPowersOfTen64[exponent + 1])) ++exponent;
    } else {
        exponent = -1;
        while (exponent > -5 && magnitude < 1.0 / static_cast<double>(kPowersOfTen64[-exponent])) --exponent;
    }
    for (;;) {
        const Uint128 scaled = Uint128{mantissa} * kPowersOfTen64[kSignificant - 1 - exponent];
        uint64_t q = static_cast<uint64_t>(scaled >> shift);
        // The double guesses at negative powers can be one off; the digit count settles it.
        if (q >= kPowersOfTen64[kSignificant] && exponent < 14) {
            ++exponent;
            continue;
        }
        if (q < kPowersOfTen64[kSignificant - 1] && exponent > -5) {
            --exponent;
            continue;
        }
        const Uint128 remainder = scaled & ((Uint128{1} << shift) - 1);
        const Uint128 half = Uint128{1} << (shift - 1);
        if (remainder > half || (remainder == half && (q & 1) != 0)) ++q;
        if (q == kPowersOfTen64[kSignificant]) {
            q = kPowersOfTen64[kSignificant - 1];
            ++exponent;
        }
        digits = q;
        return true;
    }
}

// The 15 significant digits of a positive finite `magnitude`, correctly rounded (ties to even),
// into `digits`; returns the decimal exponent of the first digit.
int SignificantDigits(double magnitude, char* digits) {
    uint64_t q = 0;
    int exponent = 0;
    if (SignificantInteger(magnitude, q, exponent)) {
        WriteDigits(q, kSignificant, digits);
        return exponent;
    }
    char sci[32];
    const auto written =
        std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, kSignificant - 1);
    // "d.dddddddddddddde+XX"
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, kSignificant - 1);
    const char* e = sci + 2 + (kSignificant - 1) + 1;
    exponent = 0;
    std::from_chars(e + 1, written.ptr, exponent);
    return *e == '-' ? -exponent : exponent;
}

// Rounds the 15 digits in `digits` half away from zero to the places up to `maxDecimals` after
// the point and returns how many digits remain; `exponent` rises when nines carry over.
int RoundDigits(char* digits, int& exponent, int maxDecimals) {
    const int keep = exponent + 1 + maxDecimals;
    if (keep >= kSignificant) return kSignificant;
    if (keep < 0) return 0;
    if (digits[keep] < '5') return keep;
    int i = keep - 1;
    while (i >= 0 && digits[i] == '9') --i;
    if (i < 0) {
        digits[0] = '1';
        ++exponent;
        return 1;
    }
    ++digits[i];
    return i + 1;
}

// RoundDigits on the 15-digit integer itself, writing only the digits that remain: a label keeps
// at most five of the fifteen, and spelling out all of them was most of the label's time.
int RoundInteger(uint64_t q, char* digits, int& exponent, int maxDecimals) {
    const int keep = exponent + 1 + maxDecimals;
    if (keep >= kSignificant) {
        WriteDigits(q, kSignificant, digits);
        return kSignificant;
    }
    if (keep < 0) return 0;
    // The first dropped digit is 5 or more exactly when the dropped part is half a unit or more.
    const uint64_t unit = kPowersOfTen64[kSignificant - keep];
    const uint64_t kept = q / unit + (q % unit >= unit / 2 ? 1 : 0);
    if (kept == kPowersOfTen64[keep]) {
        digits[0] = '1';
        ++exponent;
        return 1;
    }
    WriteDigits(kept, keep, digits);
    return keep;
}

char* WriteText(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// `kept` (a positive amount in units of 10^-decimals, decimals at most 4) with `pattern`: the
// whole part padded to the pattern's whole digits, the decimals up to the last one that is not
// zero, at least the pattern's.
char* WriteKept(char* out, uint64_t kept, const NumberPattern& pattern, char separator) {
    const int maxDecimals = pattern.maxDecimals;
    const uint64_t scale = kPowersOfTen64[maxDecimals];
    uint64_t whole = kept / scale;
    uint64_t fraction = kept % scale;
    int wholeDigits = 0;
    char digits[20];
    do {
        digits[wholeDigits++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    for (int i = wholeDigits; i < pattern.minWholeDigits; ++i) *out++ = '0';
    while (wholeDigits > 0) *out++ = digits[--wholeDigits];
    int decimals = maxDecimals;
    while (decimals > pattern.minDecimals && fraction % 10 == 0) {
        fraction /= 10;
        --decimals;
    }
    if (decimals > 0) {
        *out++ = separator;
        WriteDigits(fraction, decimals, out);
        out += decimals;
    }
    return out;
}

// WriteKept for "#.##" and a whole part of at most four digits (1 to 1000), without a branch on
// the number of digits: the balance label's mantissas come with one, two or three digits alike,
// and the branches guessed wrong as often as not. Writes up to eight characters, of which it
// keeps the first ones.
char* WriteTwoDecimals(char* out, uint64_t kept, char separator) {
    const auto whole = static_cast<uint32_t>(kept / 100);
    const auto fraction = static_cast<uint32_t>(kept % 100);
    // The four digits as the bytes of one word, first digit lowest, shifted so the first digit
    // kept comes first (built in a register: bytes stored one by one and read back as a word
    // would wait for each other).
    const uint32_t word = (('0' + whole / 1000) | ('0' + whole / 100 % 10) << 8 | ('0' + whole / 10 % 10) << 16 |
                           ('0' + whole % 10) << 24);
    const int wholeDigits = 1 + (whole >= 10) + (whole >= 100) + (whole >= 1000);
    const uint32_t kept4 = word >> (8 * (4 - wholeDigits));
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(kept4 >> (8 * i));
    out += wholeDigits;
    out[0] = separator;
    out[1] = static_cast<char>('0' + fraction / 10);
    out[2] = static_cast<char>('0' + fraction % 10);
    // ".dd", ".d" when the second is 0, nothing when both are.
    return out + (fraction == 0 ? 0 : (fraction % 10 == 0 ? 2 : 3));
}

// WritePattern for every value but the display mantissas of its fast path.
[[gnu::noinline]] char* WritePatternExactly(char* out, double v, const NumberPattern& pattern, char separator);

// Writes `v` with `pattern`. Like the usual custom number formats, the double is first taken to 15
// significant decimal digits and that decimal is rounded half away from zero, so 1.005 prints as
// 1.01 although its binary value lies a hair below the half.
//
// A display mantissa (1 to 999) with a few decimals, the balance label's case, takes a short way:
// t = v x 10^decimals is within 1e-9 of the exact product, and the 15-digit decimal within 5e-9 of
// it (its last digit is at most 10^-8 of a unit here), so unless t's fraction lies within 1e-6 of
// a half, rounding t to the nearest whole is the rounding of that decimal. Inline, so that the
// label's constant pattern decides its branches at compile time.
inline char* WritePattern(char* out, double v, const NumberPattern& pattern, char separator) {
    if (v >= 1 && v < 1000 && pattern.maxDecimals <= 4) {
        const double t = v * static_cast<double>(kPowersOfTen64[pattern.maxDecimals]);
        // The nearest whole; the test that t is not near a half only guards it, so the digits
        // need not wait for it.
        const auto kept = static_cast<int64_t>(t + 0.5);
        if (std::fabs(std::fabs(t - static_cast<double>(kept)) - 0.5) > 1e-6) {
            if (pattern.minWholeDigits <= 1 && pattern.minDecimals == 0 && pattern.maxDecimals == 2)
                return WriteTwoDecimals(out, static_cast<uint64_t>(kept), separator);
            return WriteKept(out, static_cast<uint64_t>(kept), pattern, separator);
        }
    }
    return WritePatternExactly(out, v, pattern, separator);
}

char* WritePatternExactly(char* out, double v, const NumberPattern& pattern, char separator) {
    if (std::isnan(v)) return WriteText(out, "NaN");
    if (std::isinf(v)) return WriteText(out, v > 0 ? "Infinity" : "-Infinity");
    char digits[kSignificant];
    int count = 0;     // significant digits kept; the ones after them are zeros
    int exponent = 0;  // the first digit's place: v = d.ddd x 10^exponent
    if (v != 0) {
        const double magnitude = std::fabs(v);
        uint64_t q = 0;
        if (SignificantInteger(magnitude, q, exponent)) {
            count = RoundInteger(q, digits, exponent, pattern.maxDecimals);
        } else {
            exponent = SignificantDigits(magnitude, digits);
            count = RoundDigits(digits, exponent, pattern.maxDecimals);
        }
        while (count > 0 && digits[count - 1] == '0') --count;
    }
    auto digitAt = [&](int place) { return place >= 0 && place < count ? digits[place] : '0'; };

    // A value that rounds to nothing prints without a sign.
    if (count > 0 && v < 0) *out++ = '-';
    const int wholeDigits = count > 0 && exponent >= 0 ? exponent + 1 : 0;
    for (int i = wholeDigits; i < pattern.minWholeDigits; ++i) *out++ = '0';
    for (int i = 0; i < wholeDigits; ++i) *out++ = digitAt(i);
    int decimals = pattern.minDecimals;
    for (int j = pattern.maxDecimals; j > decimals; --j) {
        if (digitAt(exponent + j) != '0') {
            decimals = j;
            break;
        }
    }
    if (decimals > 0) {
        *out++ = separator;
        for (int j = 1; j <= decimals; ++j) *out++ = digitAt(exponent + j);
    }
    return out;
}

char* WriteInteger(char* out, int64_t n) { return std::to_chars(out, out + 24, n).ptr; }

// The short suffix of a display exponent: K, M, B, T, then two letters, then "+e" and the exponent.
constexpr int64_t kFirstLettered = 15;
constexpr int64_t kGroupSpan = int64_t{26} * 3;
constexpr int64_t kLastLettered = kFirstLettered + 6 * kGroupSpan - 3;

// The letters of every exponent up to the last lettered one, two a row ("K" with a blank second;
// nothing below 3 or between the named and the lettered ones): one look-up per label.
constexpr auto kShortSuffixes = [] {
    std::array<std::array<char, 2>, kLastLettered + 1> t{};
    t[3] = {'K', 0};
    t[6] = {'M', 0};
    t[9] = {'B', 0};
    t[12] = {'T', 0};
    for (int64_t n = kFirstLettered; n <= kLastLettered; ++n) {
        const int64_t group = (n - kFirstLettered) / kGroupSpan;
        const int64_t first = kFirstLettered + group * kGroupSpan;
        t[static_cast<size_t>(n)] = {static_cast<char>('a' + group), static_cast<char>('a' + (n - first) / 3)};
    }
    return t;
}();

char* WriteShortSuffix(char* out, int64_t n) {
    if (n >= 0 && n <= kLastLettered) {
        const std::array<char, 2>& letters = kShortSuffixes[static_cast<size_t>(n)];
        out[0] = letters[0];
        out[1] = letters[1];
        return out + (letters[0] != 0) + (letters[1] != 0);
    }
    if (n >= kLastLettered + 3) {
        out = WriteText(out, "+e");
        return WriteInteger(out, n);
    }
    return out;
}

constexpr std::array<std::string_view, 4> kScaleNames = {"Thousand", "Million", "Billion", "Trillion"};

constexpr std::array<std::string_view, 76> kLongNames = {
    "Quadrillion",
    "Quintillion",
    "Sextillion",
    "Septillion",
    "Octillion",
    "Nonillion",
    "Decillion",
    "Undecillion",
    "Duodecillion",
    "Tredecillion",
    "Quattuordecillion",
    "Quindecillion",
    "Sexdecillion",
    "Septendecillion",
    "Octodecillion",
    "Novemdecillion",
    "Vigintillion",
    "Unvigintillion",
    "Duovigintillion",
    "Trevigintillion",
    "Quattuorvigintillion",
    "Quinvigintillion",
    "Sexvigintillion",
    "Septenvigintillion",
    "Octovigintillion",
    "Novemvigintillion",
    "Trigintillion",
    "Untrigintillion",
    "Duotrigintillion",
    "Tretrigintillion",
    "Quattuortrigintillion",
    "Quintrigintillion",
    "Sextrigintillion",
    "Septentrigintillion",
    "Octotrigintillion",
    "Novemtrigintillion",
    "Quadragintillion",
    "Unquadragintillion",
    "Duoquadragintillion",
    "Trequadragintillion",
    "Quattuorquadragintillion",
    "Quinquadragintillion",
    "Sexquadragintillion",
    "Septenquadragintillion",
    "Octaquadragintillion",
    "Novemquadragintillion",
    "Quinragintillion",
    "Unquinquagintillion",
    "Duoquinquagintillion",
    "Trequinquagintillion",
    "Quattuorquinquagintillion",
    "Quinquinquagintillion",
    "Sexquinquagintillion",
    "Septenquinquagintillion",
    "Octoquinquagintillion",
    "Novemquinquagintillion",
    "Sexagintillion",
    "Unsexagintillion",
    "Duosexagintillion",
    "Tresexagintillion",
    "Quattuorsexagintillion",
    "Quinsexagintillion",
    "Sexsexagintillion",
    "Septsexagintillion",
    "Octosexagintillion",
    "Novemsexagintillion",
    "Septuagintillion",
    "Unseptuagintillion",
    "Duoseptuagintillion",
    "Treseptuagintillion",
    "Quattuorseptuagintillion",
    "Quinseptuagintillion",
    "Sexseptuagintillion",
    "Septseptuagintillion",
    "Octoseptuagintillion",
    "Novemseptuagintillion",
};

constexpr int64_t kFirstLongNameExp = 15;
constexpr int64_t kLastLongNameExp = 240;

// Amounts this small in display form print as a plain "0" rather than as an empty pattern.
bool PrintsAsZero(const IdleCurrency& display) { return display.Exp == 0 && display.Value < 0.001; }

// --- Plain text form ------------------------------------------------------------------------

std::string_view Trim(std::string_view s) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// An explicit plus sign is accepted, as number readers usually do.
std::string_view WithoutPlus(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

std::optional<double> ReadDouble(std::string_view s) {
    s = WithoutPlus(Trim(s));
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int32_t> ReadInt(std::string_view s) {
    s = WithoutPlus(Trim(s));
    int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<IdleCurrency> ReadSaved(std::string_view s) {
    const size_t comma = s.find(',');
    const auto value = ReadDouble(s.substr(0, comma));
    if (!value) return std::nullopt;
    if (comma == std::string_view::npos) return IdleCurrency(*value, 0);
    const std::string_view rest = s.substr(comma + 1);
    const auto exp = ReadInt(rest.substr(0, rest.find(',')));
    if (!exp) return std::nullopt;
    return IdleCurrency(*value, *exp);
}

std::string UnreadableText(std::string_view s) {
    constexpr size_t kShown = 64;
    std::string shown(s.substr(0, kShown));
    if (s.size() > kShown) shown += "...";
    return "IdleCurrency: \"" + shown + "\" is not an amount (expected \"<value>,<exp>\")";
}

}  // namespace

// --- Construction and conversion ---------------------------------------------------------------

double IdleCurrency::RepairNonFinite(double number) {
    if (std::isnan(number)) {
        snip::Log::Warning("IdleCurrency: NaN is not an amount; using 0");
        return 0.0;
    }
    snip::Log::Warning(std::string("IdleCurrency: ") + (number > 0 ? "+" : "-") +
                       "infinity is not an amount; using the largest finite double of that sign");
    return number > 0 ? kMaxDouble : -kMaxDouble;
}

void IdleCurrency::ThrowDivisionByZero() { throw std::domain_error("IdleCurrency: division by a zero amount"); }

double IdleCurrency::CheckedReal(double lowest, double highest) const {
    const double real = RealValue();
    if (!(real >= lowest && real <= highest)) {
        throw std::overflow_error("IdleCurrency: " + Describe(*this) + " is outside the target range [" +
                                  DoubleText(lowest) + ", " + DoubleText(highest) + "]");
    }
    return real;
}

double IdleCurrency::RealValue() const {
    if (Exp > 307) return kMaxDouble;
    return PowerOfTen(Exp) * Value;
}

float IdleCurrency::GetFloat() const {
    if (Value == 0) return 0.0f;
    return NarrowToFloat(PowerOfTen(Exp) * Value);
}

IdleCurrency::operator double() const {
    if (Value == 0) return 0.0;
    if (Exp < 308) return RealValue();
    throw std::overflow_error("IdleCurrency: " + Describe(*this) + " is beyond the range of a double");
}

IdleCurrency::operator float() const {
    if (Value == 0) return 0.0f;
    if (Exp < 38) return NarrowToFloat(RealValue());
    throw std::overflow_error("IdleCurrency: " + Describe(*this) + " is beyond the range of a float");
}

// --- Text --------------------------------------------------------------------------------------

IdleCurrency IdleCurrency::Format(const IdleCurrency& a) {
    double v = a.Value;
    int64_t n = a.Exp;
    if (v < 1 && n <= 3) {
        v *= PowerOfTen(n);
        return v >= 1000 ? IdleCurrency{v / 1000, 3} : IdleCurrency{v, 0};
    }
    if (v > 0) {
        // A positive number below 100 stays finite and positive when multiplied by 10.
        while (v < 100 && n > 3) {
            v *= 10;
            --n;
        }
    } else {
        while (v < 100 && n > 3) {
            // Zero and infinities stay what they are however often they are multiplied.
            if (v == 0 || std::isinf(v)) {
                n = 3;
                break;
            }
            v *= 10;
            --n;
        }
    }
    if (n >= 3) {
        // Times 1, 10 or 100, all exact, so the multiplication needs no branch around it.
        const int64_t r = n % 3;
        v *= kExactPowersOfTen[r];
        n -= r;
        // Picked by a mask, not a branch: r, and so whether v reaches 1000, is anyone's guess.
        const uint64_t up = v >= 1000 ? ~uint64_t{0} : 0;
        const uint64_t bits = (std::bit_cast<uint64_t>(v / 1000) & up) | (std::bit_cast<uint64_t>(v) & ~up);
        return IdleCurrency{std::bit_cast<double>(bits), ClampExp(n + static_cast<int64_t>(up & 3))};
    }
    v *= PowerOfTen(n);
    return v >= 1000 ? IdleCurrency{v / 1000, 3} : IdleCurrency{v, 0};
}

std::string IdleCurrency::ToShortString(std::string_view format) {
    auto pattern = ParsePattern(format);
    if (!pattern) {
        snip::Log::Warning("IdleCurrency: unusable number pattern \"" + std::string(format.substr(0, 64)) +
                           "\"; printing as \"#.##\"");
        pattern = kTwoDecimals;
    }
    Format();
    if (PrintsAsZero(*this)) return "0";
    char text[kTextCapacity];
    char* end = WritePattern(text, Value, *pattern, snip::NumberFormat::DecimalSeparator());
    if (Exp >= 3) end = WriteShortSuffix(end, Exp);
    return std::string(text, end);
}

namespace {

// The balance label of a canonical amount (mantissa m in [0.1, 1), exponent e from 6) without
// waiting for its display form: Format multiplies m by 10 three times, then by 10^(e % 3), and
// divides by 1000 when that reaches 1000, so the display exponent is e - 3, e - 1 or e - 2 and
// the label's mantissa in hundredths is m x 10^5, 10^3 or 10^4. One product stands in for that
// chain: it is within 1e-10 of the display form's, so away from a half (as WritePattern's short
// way asks) it rounds to the same whole. The caller confirms the exponent and the mantissa's range
// from the display form itself; the work here need not wait for it.
bool CanonicalLabel(double m, int64_t e, uint64_t& hundredths, int64_t& displayExp) {
    if (!(m >= 0.1 && m < 1 && e >= 6 && e <= std::numeric_limits<int32_t>::max() - 3)) return false;
    static constexpr int kPower[3] = {5, 3, 4};
    static constexpr int kDown[3] = {3, 1, 2};
    const int64_t r = e % 3;
    const double t = m * kPowersOfTen64Double[kPower[r]];
    const auto kept = static_cast<int64_t>(t + 0.5);
    hundredths = static_cast<uint64_t>(kept);
    displayExp = e - kDown[r];
    return std::fabs(std::fabs(t - static_cast<double>(kept)) - 0.5) > 1e-6;
}

}  // namespace

std::string IdleCurrency::ToShortStringRound(bool isRound) {
    const double canonicalValue = Value;
    const int64_t canonicalExp = Exp;
    Format();
    if (PrintsAsZero(*this)) return "0";
    const char separator = snip::NumberFormat::DecimalSeparator();
    char text[kTextCapacity];
    char* end = nullptr;
    // Each call with its pattern as a constant, so the inline writer is made for it.
    if (Exp >= 3) {
        uint64_t hundredths = 0;
        int64_t displayExp = 0;
        if (CanonicalLabel(canonicalValue, canonicalExp, hundredths, displayExp) && displayExp == Exp &&
            Value >= 1 && Value < 1000)
            end = WriteShortSuffix(WriteTwoDecimals(text, hundredths, separator), displayExp);
        else
            end = WriteShortSuffix(WritePattern(text, Value, kTwoDecimals, separator), Exp);
    } else if (isRound) {
        end = WritePattern(text, Value, kWholeNumber, separator);
    } else {
        end = WritePattern(text, Value, kTwoDecimals, separator);
    }
    return std::string(text, end);
}

std::string IdleCurrency::ToLongString() {
    Format();
    if (PrintsAsZero(*this)) return "0";
    char text[kTextCapacity];
    char* end = WritePattern(text, Value, kTwoDecimals, snip::NumberFormat::DecimalSeparator());
    if (Exp >= 3 && Exp < kFirstLongNameExp) {
        *end++ = ' ';
        end = WriteText(end, kScaleNames[static_cast<size_t>(Exp / 3 - 1)]);
    } else if (Exp >= kFirstLongNameExp && Exp <= kLastLongNameExp) {
        *end++ = ' ';
        end = WriteText(end, kLongNames[static_cast<size_t>((Exp - kFirstLongNameExp) / 3)]);
    } else if (Exp > kLastLongNameExp) {
        end = WriteText(end, "+e");
        end = WriteInteger(end, Exp);
    }
    return std::string(text, end);
}

std::string IdleCurrency::ToExponentForm() {
    Format();
    if (PrintsAsZero(*this)) return "0";
    char text[kTextCapacity];
    char* end = WritePattern(text, Value, kTwoDecimals, snip::NumberFormat::DecimalSeparator());
    if (Exp > 2) {
        end = WriteText(end, "+e");
        end = WriteInteger(end, Exp);
    }
    return std::string(text, end);
}

std::string IdleCurrency::GetStringForSave() const {
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, Value).ptr;
    *end++ = ',';
    end = WriteInteger(end, Exp);
    return std::string(text, end);
}

void IdleCurrency::SetValueFromString(std::string_view s) {
    const auto read = ReadSaved(s);
    if (!read) throw std::invalid_argument(UnreadableText(s));
    *this = *read;
}

bool IdleCurrency::TrySetValueFromString(std::string_view s) {
    const auto read = ReadSaved(s);
    if (!read) {
        snip::Log::Warning(UnreadableText(s) + "; the amount is left unchanged");
        return false;
    }
    *this = *read;
    return true;
}

}  // namespace snipwell
