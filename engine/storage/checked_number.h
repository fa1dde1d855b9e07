#pragma once
// The one way to take a number from outside (a save, a state file, a setting, a remote value) into
// a typed field: the value either lies in the range the caller can use, or it is refused and the
// caller keeps its designed default. No cast ever leaves the target type's range, so a stored
// 1e300 never becomes an integer by undefined behaviour, and a text that is not wholly a number
// ("12abc", "4,10") is no number at all.
//
//     if (auto v = snip::JsonNumber<int32_t>(j["id"], 1, INT32_MAX)) id = *v;
//     if (auto v = snip::TextNumber<int32_t>(remoteText, 0, 1'000'000)) multiplier = *v;

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace snip {

/// The number types a checked read can produce (bool is a switch, not a number).
template <typename T>
concept CheckedNumberType = (std::integral<T> && !std::same_as<T, bool>) || std::floating_point<T>;

namespace checked_detail {

/// True when the finite whole double `d` converts to the integer type T without leaving its range.
template <std::integral T>
bool WholeFits(double d) {
    // The bounds are powers of two, exact in a double, so the test itself never rounds.
    const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if constexpr (std::is_signed_v<T>) {
        return d >= -top && d < top;
    } else {
        return d >= 0.0 && d < top;
    }
}

/// `d` as T when finite and inside T's range; floats take what rounds to their largest value.
template <CheckedNumberType T>
std::optional<T> FromDouble(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    if constexpr (std::integral<T>) {
        if (std::trunc(d) != d || !WholeFits<T>(d)) return std::nullopt;
        return static_cast<T>(d);
    } else if constexpr (std::same_as<T, float>) {
        // Beyond this a float would round to infinity.
        const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        if (std::fabs(d) >= limit) return std::nullopt;
        return static_cast<float>(d);
    } else {
        return static_cast<T>(d);
    }
}

template <CheckedNumberType T>
std::optional<T> Within(std::optional<T> v, T lo, T hi) {
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

}  // namespace checked_detail

/// The JSON value `j` as a T in [lo, hi]. An integer type takes a whole number that fits (3 or
/// 3.0, not 3.5); a floating type any number in its range. Anything else (a text, a switch, null,
/// a number out of range) gives nullopt.
template <CheckedNumberType T, typename BasicJson>
std::optional<T> JsonNumber(const BasicJson& j, T lo = std::numeric_limits<T>::lowest(),
                            T hi = std::numeric_limits<T>::max()) {
    std::optional<T> v;
    if (j.is_number_unsigned()) {
        const auto u = j.template get<std::uint64_t>();
        if constexpr (std::integral<T>) {
            if (std::in_range<T>(u)) v = static_cast<T>(u);
        } else {
            v = checked_detail::FromDouble<T>(static_cast<double>(u));
        }
    } else if (j.is_number_integer()) {
        const auto s = j.template get<std::int64_t>();
        if constexpr (std::integral<T>) {
            if (std::in_range<T>(s)) v = static_cast<T>(s);
        } else {
            v = checked_detail::FromDouble<T>(static_cast<double>(s));
        }
    } else if (j.is_number_float()) {
        v = checked_detail::FromDouble<T>(j.template get<double>());
    }
    return checked_detail::Within(v, lo, hi);
}

/// `text` as a decimal T in [lo, hi]. White space around the number and one leading '+' are
/// allowed; anything else in the text, "inf", "nan" or a number out of range gives nullopt. A
/// floating type takes "0.5", "-3" and "1e-3"; an integer type whole numbers only.
template <CheckedNumberType T>
std::optional<T> TextNumber(std::string_view text, T lo = std::numeric_limits<T>::lowest(),
                            T hi = std::numeric_limits<T>::max()) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // from_chars takes a '-' but no '+'; a server may well send "+3".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    std::optional<T> v;
    if constexpr (std::integral<T>) {
        T value{};
        auto [end, ec] = std::from_chars(first, last, value, 10);
        if (ec == std::errc() && end == last) v = value;
    } else {
        double value = 0.0;
        auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
        if (ec == std::errc() && end == last) v = checked_detail::FromDouble<T>(value);
    }
    return checked_detail::Within(v, lo, hi);
}

/// `v` in its shortest decimal form (10, 0.5, 1e+300), for log lines.
template <CheckedNumberType T>
std::string NumberText(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

/// How a warning names what was expected: "a whole number in 1..1000000", "a number in 0..86400".
template <CheckedNumberType T>
std::string RangeText(T lo, T hi) {
    return std::string(std::integral<T> ? "a whole number in " : "a number in ") + NumberText(lo) + ".." +
           NumberText(hi);
}

}  // namespace snip
