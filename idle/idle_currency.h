#pragma once
// The game's one money type: an amount far beyond 64-bit integers held as a decimal mantissa and
// exponent (amount = Value x 10^Exp), with the idle-game short notation (1.23M, 4.5ab).
//
// Three forms of the same amount are in use and every operation accepts any of them:
//   canonical  Value in [0.1, 1), Exp = digits of the integer part (construction from >= 1, arithmetic)
//   small      the number itself with Exp 0 (construction from a number below 1, zero, negatives)
//   display    Value in [1, 1000) with Exp a multiple of 3 (>= 3), or Exp 0 (Format and the text calls)
//
// Errors are exceptions of the standard kinds:
//   std::domain_error      division by a zero amount (nothing is changed)
//   std::overflow_error    explicit conversion to a number type whose range the amount leaves
//   std::invalid_argument  SetValueFromString on text that is not an amount (nothing is changed)
// Arithmetic itself never fails: results at or below zero become zero.

#include <bit>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/storage/json_fields.h"

namespace snipwell {

/// Integer types that convert to money implicitly (bool and the text character types excluded).
template <class T>
concept IdleInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                      !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> && !std::same_as<T, char32_t>;

/// Every plain number type an amount can be built from or compared with.
template <class T>
concept IdlePlainNumber = IdleInteger<T> || std::same_as<T, float> || std::same_as<T, double>;

struct IdleCurrency {
    double Value = 0.0;
    int32_t Exp = 0;

    // Saved as {"Value": double, "Exp": int32}; read back in whatever form was stored, so a
    // balance is never rewritten by loading it.
    SNIP_JSON_FIELDS(IdleCurrency, Value, Exp)

    /// Zero.
    constexpr IdleCurrency() = default;
    /// Both fields as given, not normalised.
    constexpr IdleCurrency(double value, int32_t exp) : Value(value), Exp(exp) {}
    /// Above zero: divided by 10 one step at a time until below 1 (1000 -> (0.1, 4)); else (number, 0).
    template <IdleInteger T>
    IdleCurrency(T number) {  // implicit: integers are money as they stand
        if (number > 0) {
            SetFromPositive(static_cast<double>(number));
        } else {
            Value = static_cast<double>(number);
        }
    }
    /// true is (1, 0), false is zero.
    template <std::same_as<bool> B>
    IdleCurrency(B flag) : Value(flag ? 1.0 : 0.0) {}
    /// As the integer rule, from the float widened to double.
    explicit IdleCurrency(float number) { ConvertFromDouble(number); }
    /// As the integer rule; a number below 1 is the mantissa itself. NaN is zero and an infinity
    /// the largest finite double of its sign, each with a warning.
    explicit IdleCurrency(double number) { ConvertFromDouble(number); }

    /// Sets this value from `number` by the construction rule.
    void ConvertFromDouble(double number) {
        if (!(number >= -kMaxDouble && number <= kMaxDouble)) number = RepairNonFinite(number);
        Exp = 0;
        if (number > 0) {
            SetFromPositive(number);
        } else {
            Value = number;
        }
    }

    // --- Arithmetic -------------------------------------------------------------------------

    /// Sum in canonical form; exponents more than 16 apart return the larger operand bit for bit.
    static IdleCurrency Add(const IdleCurrency& left, const IdleCurrency& right) {
        if (left.Exp == right.Exp) return Normalised(left.Value + right.Value, left.Exp);
        const bool leftLarger = left.Exp > right.Exp;
        const IdleCurrency& larger = leftLarger ? left : right;
        const IdleCurrency& smaller = leftLarger ? right : left;
        const int64_t gap = int64_t{larger.Exp} - smaller.Exp;
        // A double carries about 16 digits, so anything further below cannot change the sum.
        if (gap > kMaxAddGap) return larger;
        return Normalised(smaller.Value / kExactPowersOfTen[gap] + larger.Value, larger.Exp);
    }
    /// left + (-right); never below zero except through the far-apart rule of Add.
    static IdleCurrency Subtract(const IdleCurrency& left, const IdleCurrency& right) {
        return Add(left, -right);
    }
    /// Product in canonical form; zero when at or below zero.
    static IdleCurrency Multiply(const IdleCurrency& left, const IdleCurrency& right) {
        return Normalised(left.Value * right.Value, int64_t{left.Exp} + right.Exp);
    }
    /// Quotient in canonical form; std::domain_error when the divisor compares equal to zero.
    static IdleCurrency Divide(const IdleCurrency& dividend, const IdleCurrency& divisor) {
        if (Compare(divisor, IdleCurrency{}) == 0) ThrowDivisionByZero();
        return Normalised(dividend.Value / divisor.Value, int64_t{dividend.Exp} - divisor.Exp);
    }

    /// The same amount with the sign of Value flipped.
    IdleCurrency operator-() const { return {-Value, Exp}; }
    IdleCurrency operator+() const { return *this; }
    /// Flips the sign of Value in place.
    void Negate() { Value = -Value; }
    /// The value with a non-negative Value and the same Exp.
    static IdleCurrency Abs(const IdleCurrency& value) { return value.ToAbs(); }
    IdleCurrency ToAbs() const { return {std::fabs(Value), Exp}; }
    /// Brings this value into canonical form; zero or negative becomes zero.
    void Simplify() { *this = Normalised(Value, Exp); }

    friend IdleCurrency operator+(const IdleCurrency& a, const IdleCurrency& b) { return Add(a, b); }
    friend IdleCurrency operator-(const IdleCurrency& a, const IdleCurrency& b) { return Subtract(a, b); }
    friend IdleCurrency operator*(const IdleCurrency& a, const IdleCurrency& b) { return Multiply(a, b); }
    friend IdleCurrency operator/(const IdleCurrency& a, const IdleCurrency& b) { return Divide(a, b); }

    // A float may stand on either side and a double on the left; integers reach the operators
    // above through the implicit conversion. money * 2.0 is refused rather than narrowed to float.
    template <std::same_as<float> F>
    friend IdleCurrency operator+(const IdleCurrency& a, F b) { return Add(a, IdleCurrency(b)); }
    template <std::same_as<float> F>
    friend IdleCurrency operator-(const IdleCurrency& a, F b) { return Subtract(a, IdleCurrency(b)); }
    template <std::same_as<float> F>
    friend IdleCurrency operator*(const IdleCurrency& a, F b) { return Multiply(a, IdleCurrency(b)); }
    template <std::same_as<float> F>
    friend IdleCurrency operator/(const IdleCurrency& a, F b) { return Divide(a, IdleCurrency(b)); }
    template <class N>
        requires std::same_as<N, float> || std::same_as<N, double>
    friend IdleCurrency operator+(N a, const IdleCurrency& b) { return Add(IdleCurrency(a), b); }
    template <class N>
        requires std::same_as<N, float> || std::same_as<N, double>
    friend IdleCurrency operator-(N a, const IdleCurrency& b) { return Subtract(IdleCurrency(a), b); }
    template <class N>
        requires std::same_as<N, float> || std::same_as<N, double>
    friend IdleCurrency operator*(N a, const IdleCurrency& b) { return Multiply(IdleCurrency(a), b); }
    template <class N>
        requires std::same_as<N, float> || std::same_as<N, double>
    friend IdleCurrency operator/(N a, const IdleCurrency& b) { return Divide(IdleCurrency(a), b); }

    IdleCurrency& operator+=(const IdleCurrency& b) { return *this = Add(*this, b); }
    IdleCurrency& operator-=(const IdleCurrency& b) { return *this = Subtract(*this, b); }
    IdleCurrency& operator*=(const IdleCurrency& b) { return *this = Multiply(*this, b); }
    IdleCurrency& operator/=(const IdleCurrency& b) { return *this = Divide(*this, b); }
    template <std::same_as<float> F>
    IdleCurrency& operator+=(F b) { return *this = Add(*this, IdleCurrency(b)); }
    template <std::same_as<float> F>
    IdleCurrency& operator-=(F b) { return *this = Subtract(*this, IdleCurrency(b)); }
    template <std::same_as<float> F>
    IdleCurrency& operator*=(F b) { return *this = Multiply(*this, IdleCurrency(b)); }
    template <std::same_as<float> F>
    IdleCurrency& operator/=(F b) { return *this = Divide(*this, IdleCurrency(b)); }

    // --- Comparison -------------------------------------------------------------------------

    /// -1, 0 or +1 by amount, whatever the forms. Negative amounts order as numbers do.
    static int Compare(const IdleCurrency& left, const IdleCurrency& right) {
        const int leftSign = left.Sign();
        const int rightSign = right.Sign();
        if (leftSign != rightSign) return leftSign < rightSign ? -1 : 1;
        if (leftSign == 0) return 0;
        double a = leftSign > 0 ? left.Value : -left.Value;
        double b = leftSign > 0 ? right.Value : -right.Value;
        int64_t ea = left.Exp;
        int64_t eb = right.Exp;
        NormaliseMagnitude(a, ea);
        NormaliseMagnitude(b, eb);
        const int byMagnitude = ea != eb ? (ea < eb ? -1 : 1) : (a < b ? -1 : (a > b ? 1 : 0));
        return leftSign > 0 ? byMagnitude : -byMagnitude;
    }
    /// Compare against a plain number converted by the construction rule.
    template <IdlePlainNumber T>
    static int Compare(const IdleCurrency& left, T right) {
        return Compare(left, IdleCurrency(right));
    }
    int CompareTo(const IdleCurrency& value) const { return Compare(*this, value); }
    template <IdlePlainNumber T>
    int CompareTo(T value) const { return Compare(*this, IdleCurrency(value)); }

    /// -1, 0 or +1 from the sign of Value (NaN counts as 0).
    int Sign() const { return Value > 0 ? 1 : (Value < 0 ? -1 : 0); }

    /// Same amount through Compare: 500 in small form == 500 in canonical form.
    friend bool operator==(const IdleCurrency& a, const IdleCurrency& b) { return Compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const IdleCurrency& a, const IdleCurrency& b) {
        const int c = Compare(a, b);
        return c < 0 ? std::weak_ordering::less
                     : (c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
    }
    /// Same fields: bit-identical Value and the same Exp; no normalising.
    bool Equals(const IdleCurrency& other) const {
        return std::bit_cast<uint64_t>(Value) == std::bit_cast<uint64_t>(other.Value) && Exp == other.Exp;
    }

    // --- Conversion to numbers (all explicit) -----------------------------------------------

    /// The largest finite double when Exp > 307, else Value x 10^Exp.
    double RealValue() const;
    /// Value x 10^Exp narrowed to float, with no overflow check.
    float GetFloat() const;

    /// 0 when Value is 0; std::overflow_error when RealValue leaves T's range; else truncated.
    template <IdleInteger T>
    explicit operator T() const {
        if (Value == 0) return 0;
        constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
        constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
        const double real = CheckedReal(lowest, highest);
        // For 64-bit targets the top of the range rounds up to 2^63 or 2^64, which no
        // integer of the type holds: that one amount saturates.
        if constexpr (std::numeric_limits<T>::digits > std::numeric_limits<double>::digits) {
            if (real >= highest) return std::numeric_limits<T>::max();
        }
        return static_cast<T>(real);
    }
    /// true when Value is not 0.
    explicit operator bool() const { return Value != 0; }
    /// 0 when Value is 0; RealValue when Exp < 308; else std::overflow_error.
    explicit operator double() const;
    /// 0 when Value is 0; RealValue narrowed when Exp < 38; else std::overflow_error.
    explicit operator float() const;

    // --- Text -------------------------------------------------------------------------------

    /// Rewrites this value into display form and returns it.
    IdleCurrency Format() { return *this = Format(*this); }
    /// The display form of `a`: 1,234,567 -> (1.234567, 6); 999 -> (999, 0).
    static IdleCurrency Format(const IdleCurrency& a);

    /// "1.23M" with the caller's pattern ("#.##" or "#0" style) for the mantissa; rewrites this
    /// value into display form. An unusable pattern logs a warning and prints as "#.##".
    std::string ToShortString(std::string_view format);
    /// ToShortString("#.##"), except that amounts below 1000 print whole when `isRound`.
    std::string ToShortStringRound(bool isRound);
    /// "1.23 Million", "1 Quadrillion", "1+e243"; rewrites this value into display form.
    std::string ToLongString();
    /// "1.5+e6"; rewrites this value into display form.
    std::string ToExponentForm();

    /// "0.5,3": Value in the shortest text that reads back the same double (point separator),
    /// a comma, then Exp.
    std::string GetStringForSave() const;
    /// Reads GetStringForSave's text (a missing exponent is 0); std::invalid_argument on text that
    /// is not an amount, leaving this value unchanged.
    void SetValueFromString(std::string_view s);
    /// As SetValueFromString, but logs a warning and returns false instead of throwing.
    bool TrySetValueFromString(std::string_view s);

private:
    static constexpr double kMaxDouble = std::numeric_limits<double>::max();
    static constexpr int64_t kMaxAddGap = 16;
    static constexpr double kExactPowersOfTen[kMaxAddGap + 1] = {
        1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

    void SetFromPositive(double number) {
        int32_t count = 0;
        while (number >= 1) {
            number /= 10;
            ++count;
        }
        Value = number;
        Exp = count;
    }

    // Canonical form of a positive magnitude, one step of 10 at a time.
    static void NormaliseMagnitude(double& s, int64_t& e) {
        if (s >= 1) {
            if (s > kMaxDouble) s = kMaxDouble;  // an infinity would never drop below 1
            do {
                s /= 10;
                ++e;
            } while (s >= 1);
        } else {
            while (s < 0.1) {
                s *= 10;
                --e;
            }
        }
    }

    static IdleCurrency Normalised(double s, int64_t e) {
        if (!(s > 0)) return {};  // also NaN
        NormaliseMagnitude(s, e);
        return {s, ClampExp(e)};
    }

    static int32_t ClampExp(int64_t e) {
        if (e > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        if (e < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(e);
    }

    static double RepairNonFinite(double number);
    [[noreturn]] static void ThrowDivisionByZero();
    double CheckedReal(double lowest, double highest) const;
};

/// True when `balance` pays `price`, the rule of every purchase. Sums of coins carry the rounding
/// of their binary mantissas (300 - 100 - 100 leaves 99.99999999999997, shown as 100), so a balance
/// short of the price by less than a billionth of it pays; what is left is then zero, never less.
inline bool CanPay(const IdleCurrency& balance, const IdleCurrency& price) {
    return !(balance + price * IdleCurrency(1e-9) < price);
}

/// Equality by fields (Equals), the partner of std::hash<IdleCurrency> for hashed containers;
/// std::equal_to would compare amounts, which the hash does not follow.
struct IdleCurrencyEquals {
    bool operator()(const IdleCurrency& a, const IdleCurrency& b) const { return a.Equals(b); }
};

}  // namespace snipwell

/// Combines the hashes of Value and Exp; consistent with Equals (not with ==).
template <>
struct std::hash<snipwell::IdleCurrency> {
    size_t operator()(const snipwell::IdleCurrency& c) const noexcept {
        const size_t h = std::hash<double>{}(c.Value);
        return h ^ (std::hash<int32_t>{}(c.Exp) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    }
};
