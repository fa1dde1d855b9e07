/*
 * Pins down an amount type that holds a double mantissa, Value, and a decimal exponent, Exp, and
 * is worth Value x 10^Exp. Compile-time checks settle which plain numbers may mix with it; the
 * tests then follow amounts through construction, arithmetic, purchase, comparison, conversion,
 * text and saving. Arithmetic leaves a canonical mantissa from 0.1 up to 1, while the text calls
 * leave a display form with an exponent in steps of three, and both forms must work as operands.
 * Because text calls rewrite the amount they are called on, the tests copy an amount first
 * wherever its old fields still matter. Most tests are tables of named rows, checked field by
 * field or as text, and the random sweeps use fixed seeds so that a failure repeats.
 */
#include "idle/idle_currency.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/random.h"

namespace snipwell {

// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in the namespace of
// IdleCurrency and not in the unnamed one below. The hexadecimal form shows the mantissa's exact
// bits: two values that both print as 0.1 in short decimal can still differ there and fail Equals.
void PrintTo(const IdleCurrency& c, std::ostream* os) {
    *os << "(" << std::hexfloat << c.Value << std::defaultfloat << " = " << c.Value << ", " << c.Exp << ")";
}

namespace {

using snip::LogLevel;

// The forms the game's money takes, and which plain numbers may stand beside it.
static_assert(std::is_trivially_copyable_v<IdleCurrency>);
// Whole numbers convert without a cast, which later lines such as "IdleCurrency balance = 1000"
// depend on.
static_assert(std::is_convertible_v<int, IdleCurrency>);
static_assert(std::is_convertible_v<uint64_t, IdleCurrency>);
static_assert(std::is_convertible_v<char16_t, IdleCurrency>);
// Floating-point numbers need the constructor written out, as in IdleCurrency(0.5); the way back
// to a plain number needs a cast too.
static_assert(!std::is_convertible_v<double, IdleCurrency>);
static_assert(!std::is_convertible_v<float, IdleCurrency>);
static_assert(std::is_constructible_v<IdleCurrency, double>);
static_assert(!std::is_convertible_v<IdleCurrency, int>);
static_assert(std::is_constructible_v<int, IdleCurrency>);
// The expressions are only compiled, not run, so this checks that the operators exist for these
// operand orders and says nothing of their results.
static_assert(requires(IdleCurrency c, float f, double d, int32_t i, int64_t l) {
    c + f; f + c; c - f; f - c; c * f; f * c; c / f; f / c;
    d + c; d - c; d * c; d / c;
    c + i; i + c; l * c; c * l;
    c += f; c *= i;
});
// The refusals below have to go through a template. In a requires-expression outside a template an
// invalid expression is a compile error, while in a concept it makes the answer false.
template <class L, class R>
concept Multipliable = requires(L l, R r) { l * r; };
template <class L, class R>
concept AddAssignable = requires(L l, R r) { l += r; };
static_assert(!Multipliable<IdleCurrency, double>, "a double on the right would narrow to float");
static_assert(!AddAssignable<IdleCurrency, double>);
// A char is refused although char16_t is accepted above, so the integer overloads must tell the
// character types apart.
static_assert(!Multipliable<IdleCurrency, char>, "text characters are not money");

// Stores both fields untouched despite the name: Canonical(5, 30) keeps the mantissa 5. The tests
// use it for canonical amounts and also to build forms that arithmetic would not leave behind.
IdleCurrency Canonical(double value, int32_t exp) { return IdleCurrency(value, exp); }

// Field comparison: bit-exact unless a row allows for rounding in the last digits.
void ExpectFields(const IdleCurrency& got, double value, int32_t exp, bool exact, const std::string& name) {
    // Equals compares the fields themselves, so an exact row also fails on an equal amount in
    // another form, or on the wrong sign of a zero.
    if (exact) {
        EXPECT_TRUE(got.Equals(IdleCurrency(value, exp))) << name << ": got " << testing::PrintToString(got);
    } else {
        // The tolerance is absolute. Near 0.1 neighbouring doubles lie about 1.4e-17 apart, which
        // allows dozens of steps; near 999.999 they lie about 1.1e-13 apart, so such a row still
        // has to hit the very same double.
        EXPECT_NEAR(got.Value, value, 1e-15) << name;
        EXPECT_EQ(got.Exp, exp) << name;
    }
}

// One table row: an amount computed while the table is built, and the fields it must have. Rows
// are exact unless they end in false, which they do where the mantissa may pick up rounding.
struct FieldCase {
    const char* name;
    IdleCurrency got;
    double value;
    int32_t exp;
    bool exact = true;
};

// An amount of 1 or more is divided by ten until it drops below 1, and Exp counts the divisions:
// 1000 goes 100, 10, 1, 0.1 and ends as (0.1, 4). Zero, negatives and the fractions listed stay as
// they are with Exp 0. Rounding in the divisions shows at 1e90, which ends a hair below 1 at Exp
// 90 and so does not take the step to (0.1, 91).
TEST(IdleCurrencyConstruction, FollowsTheDivisionRuleForEveryNumberType) {
    const FieldCase cases[] = {
        {"int 1000", IdleCurrency(1000), 0.1, 4},
        {"int 999", IdleCurrency(999), 0.999, 3, false},
        {"int 1", IdleCurrency(1), 0.1, 1},
        {"int -7 stays as it is", IdleCurrency(-7), -7, 0},
        {"int 0", IdleCurrency(0), 0, 0},
        {"int64 min", IdleCurrency(std::numeric_limits<int64_t>::min()), -9223372036854775808.0, 0},
        {"uint8 255", IdleCurrency(uint8_t{255}), 0.255, 3, false},
        {"int16 12345", IdleCurrency(int16_t{12345}), 0.12345, 5, false},
        {"char16 'A' (65)", IdleCurrency(u'A'), 0.65, 2, false},
        {"uint64 max", IdleCurrency(std::numeric_limits<uint64_t>::max()), 0.18446744073709552, 20, false},
        {"double 0.5", IdleCurrency(0.5), 0.5, 0},
        {"double -2.5", IdleCurrency(-2.5), -2.5, 0},
        {"double 1.0", IdleCurrency(1.0), 0.1, 1},
        {"double 1e90 lands below the power of ten", IdleCurrency(1e90), 0.9999999999999997, 90},
        {"float 0.25", IdleCurrency(0.25f), 0.25, 0},
        {"float 1234.5 via double", IdleCurrency(1234.5f), 0.12345, 4, false},
        {"true is unnormalised 1", IdleCurrency(true), 1, 0},
        {"false", IdleCurrency(false), 0, 0},
        {"two fields as given", IdleCurrency(12.5, -3), 12.5, -3},
    };
    for (const auto& c : cases) ExpectFields(c.got, c.value, c.exp, c.exact, c.name);

    // Starts with a stale exponent: if the conversion wrote the mantissa alone, 0.5 would come out
    // as 0.5 x 10^9.
    IdleCurrency reused(5, 9);
    reused.ConvertFromDouble(0.5);
    ExpectFields(reused, 0.5, 0, true, "ConvertFromDouble clears the old exponent");
    reused.ConvertFromDouble(12345.0);
    ExpectFields(reused, 0.12345, 5, false, "ConvertFromDouble of a large number");
}

TEST(IdleCurrencyConstruction, NonFiniteDoublesBecomeSafeAmountsWithAWarning) {
    snip::LogCapture log;
    // NaN cannot be ordered or normalised, so it has to become the default amount, and the warning
    // is the only trace it leaves.
    const IdleCurrency nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(nan.Equals(IdleCurrency{}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NaN"));

    // Infinity is replaced by the largest double, about 1.8e308, which the division rule turns
    // into a mantissa near 0.18 with Exp 309.
    const IdleCurrency huge(std::numeric_limits<double>::infinity());
    EXPECT_EQ(huge.Exp, 309);
    EXPECT_GT(huge, IdleCurrency(DBL_MAX / 10));
    // Negative amounts are not divided down, so the clamped value stays whole in Value.
    const IdleCurrency negative(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(negative.Value, -DBL_MAX);
    // One line for each of the two infinities; the NaN warning is in the same capture but does not
    // match.
    EXPECT_EQ(log.Count("infinity"), 2);
}

// A result is brought back to a mantissa from 0.1 up to 1, and one below zero becomes (0, 0). For
// 150 - 100 the mantissas at Exp 3 give 0.15 - 0.1 = 0.05, which is multiplied up once to (0.5,
// 2). For 600 + 500 they give 1.1, which is divided once to (0.11, 4). Operands may come in any
// form: 1.234567 x 10^6 plus 1 gives (0.1234568, 7).
TEST(IdleCurrencyArithmetic, ResultsAreCanonicalAndNeverBelowZero) {
    const FieldCase cases[] = {
        {"500 - 200", IdleCurrency(500) - IdleCurrency(200), 0.3, 3},
        {"500 - 600 is exactly zero", IdleCurrency(500) - IdleCurrency(600), 0, 0},
        {"150 - 100 multiplies the difference up once", IdleCurrency(150) - IdleCurrency(100), 0.5, 2, false},
        {"0.05 goes to a negative exponent", IdleCurrency(0.05) + IdleCurrency(0), 0.5, -1, false},
        {"small forms add", IdleCurrency(0.25) + IdleCurrency(0.5), 0.75, 0},
        {"sum carries into the next exponent", Canonical(0.6, 3) + Canonical(0.5, 3), 0.11, 4, false},
        {"display form operand", Canonical(1.234567, 6) + IdleCurrency(1), 0.1234568, 7, false},
        {"balance minus a negated price", IdleCurrency(500) + -IdleCurrency(300), 0.2, 3, false},
        {"2000 x 3000", IdleCurrency(2000) * IdleCurrency(3000), 0.6, 7, false},
        {"negative product is zero", IdleCurrency(-7) * IdleCurrency(3), 0, 0},
        {"6000 / 3", IdleCurrency(6000) / IdleCurrency(3), 0.2, 4, false},
        {"negative quotient is zero", IdleCurrency(6000) / IdleCurrency(-3), 0, 0},
        {"float on the right", IdleCurrency(1000) * 0.5f, 0.5, 3},
        {"float on the left", 2.5f * IdleCurrency(1000), 0.25, 4},
        {"double on the left", 1.5 + IdleCurrency(1), 0.25, 1, false},
        {"int64 on the left", int64_t{1000000} - IdleCurrency(1), 0.999999, 6, false},
        {"int on the right", IdleCurrency(1000) / 4, 0.25, 3},
        {"named Add", IdleCurrency::Add(IdleCurrency(1), IdleCurrency(2)), 0.3, 1, false},
        {"named Multiply", IdleCurrency::Multiply(IdleCurrency(20), IdleCurrency(5)), 0.1, 3, false},
    };
    for (const auto& c : cases) ExpectFields(c.got, c.value, c.exp, c.exact, c.name);
}

// Every purchase asks CanPay: a balance the arithmetic's rounding left a hair under the price it
// shows pays it (and leaves zero), a balance really short does not.
TEST(IdleCurrencyPurchase, ABalanceShownAsThePricePaysIt) {
    // In binary 0.3 - 0.1 - 0.1 ends about 3e-17 short of 0.1. Normalised, the balance is roughly
    // (0.9999999999999998, 2), while the price of 100 is (0.1, 3).
    const IdleCurrency drifted = IdleCurrency(300) - IdleCurrency(100) - IdleCurrency(100);
    // An assertion that stops the test, because without the drift the row "the price after
    // rounding" would prove nothing about the leeway.
    ASSERT_TRUE(drifted < IdleCurrency(100)) << "the sum this rule is for";
    // The rows bracket how much may be missing. A balance short by two parts in 10^13 pays (0.5
    // against 0.5000000000001), one short by a part in a million does not. The vast price shows
    // that the leeway grows with the amount and is not a fixed sum.
    struct Case {
        const char* name;
        IdleCurrency balance, price;
        bool pays;
    } const cases[] = {
        {"exactly the price", IdleCurrency(100), IdleCurrency(100), true},
        {"the price after rounding", drifted, IdleCurrency(100), true},
        {"more than the price", IdleCurrency(101), IdleCurrency(100), true},
        {"one coin short", IdleCurrency(99), IdleCurrency(100), false},
        {"a millionth short", IdleCurrency(100) - IdleCurrency(0.0001), IdleCurrency(100), false},
        {"nothing for a free step", IdleCurrency(), IdleCurrency(), true},
        {"a vast price", Canonical(0.5, 300), Canonical(0.5000000000001, 300), true},
    };
    for (const Case& c : cases) EXPECT_EQ(CanPay(c.balance, c.price), c.pays) << c.name;
    // The true difference is slightly negative, and the clamp in subtraction turns it into zero,
    // so a purchase that CanPay allows cannot leave a debt.
    EXPECT_EQ(drifted - IdleCurrency(100), IdleCurrency()) << "paying leaves zero, never less";
}

// Beyond a certain exponent gap the smaller operand cannot change the larger one's double. The
// larger is then returned as it stands, skipping the normalising and the clamp at zero that other
// sums go through.
TEST(IdleCurrencyArithmetic, FarApartAdditionKeepsTheLargerOperandBitForBit) {
    // Exponent gap 20: the 1 is dropped and the larger operand comes back untouched.
    const IdleCurrency big(1e20);
    // Both orders are tried, since the larger operand has to be picked by its exponent and not by
    // its side.
    EXPECT_TRUE((big + IdleCurrency(1)).Equals(big));
    EXPECT_TRUE((IdleCurrency(1) + big).Equals(big));
    // Not normalised and with its sign, however odd its form.
    EXPECT_TRUE((Canonical(5, 30) + IdleCurrency(1)).Equals(Canonical(5, 30)));
    // The one kind of sum here that stays negative: a computed result below zero would have become
    // (0, 0).
    EXPECT_TRUE((Canonical(-0.5, 30) + IdleCurrency(10)).Equals(Canonical(-0.5, 30)));
    // The gap is 21 - 4 = 17, the smallest one tested that drops the smaller operand; 16, below,
    // is still computed.
    EXPECT_TRUE((Canonical(0.1, 21) - Canonical(0.9, 4)).Equals(Canonical(0.1, 21)));

    // Gap 16 is still computed: 10^4 moves the last bit of 10^20's mantissa.
    const IdleCurrency sum = Canonical(0.1, 21) + Canonical(0.1, 5);
    EXPECT_EQ(sum.Exp, 21);
    EXPECT_GT(sum.Value, 0.1);
    // At Exp 21 the smaller operand counts as 0.1 x 10^-16 = 1e-17. Doubles near 0.1 are about
    // 1.4e-17 apart, so this is more than half a step and moves the mantissa to its neighbour.
    EXPECT_EQ(sum.Value, 0.1 + 1e-17);
}

TEST(IdleCurrencyArithmetic, CompoundAssignmentAndSignOperations) {
    // The running balance goes 1000, 1500, 1300, 2600 and, divided by a half, 5200, which is
    // stored as (0.52, 4).
    IdleCurrency balance = 1000;
    balance += 500;
    balance -= IdleCurrency(200);
    balance *= 2;
    balance /= 0.5f;
    EXPECT_NEAR(balance.RealValue(), 5200, 1e-9);
    EXPECT_EQ(balance.Exp, 4);

    // Changing the sign touches the mantissa alone and is not clamped, so a negated price can be
    // added to a balance. The unary operators return a new amount, while Negate rewrites v, and
    // the lines after it rely on that.
    IdleCurrency v = 250;
    EXPECT_TRUE((-v).Equals(Canonical(-0.25, 3)));
    EXPECT_TRUE((+v).Equals(v));
    v.Negate();
    EXPECT_TRUE(v.Equals(Canonical(-0.25, 3)));
    EXPECT_TRUE(IdleCurrency::Abs(v).Equals(Canonical(0.25, 3)));
    EXPECT_TRUE(v.ToAbs().Equals(Canonical(0.25, 3)));
    EXPECT_TRUE(v.Equals(Canonical(-0.25, 3))) << "ToAbs returns a copy";

    // Simplify works in place and its result is read from the object, so each row builds,
    // simplifies and returns an amount in a lambda called on the spot. It applies the arithmetic's
    // rules to one amount: (1234, 0) becomes (0.1234, 4), and a negative becomes zero.
    const FieldCase simplified[] = {
        {"negative becomes zero", [] { IdleCurrency c(-3.0, 2); c.Simplify(); return c; }(), 0, 0},
        {"small form 1234", [] { IdleCurrency c(1234.0, 0); c.Simplify(); return c; }(), 0.1234, 4, false},
        {"display form", [] { IdleCurrency c(1.5, 6); c.Simplify(); return c; }(), 0.15, 7, false},
        {"below 0.1", [] { IdleCurrency c(0.05, 0); c.Simplify(); return c; }(), 0.5, -1, false},
    };
    for (const auto& c : simplified) ExpectFields(c.got, c.value, c.exp, c.exact, c.name);
}

TEST(IdleCurrencyArithmetic, DivisionByAZeroAmountThrowsAndChangesNothing) {
    IdleCurrency balance = 700;
    // Zero comes as the default amount, with a leftover exponent and with a negative sign. The
    // check therefore has to look at the mantissa's value and not at one fixed pair of fields.
    for (const IdleCurrency zero : {IdleCurrency{}, Canonical(0, 5), Canonical(-0.0, 0)}) {
        EXPECT_THROW(balance / zero, std::domain_error);
        EXPECT_THROW(balance /= zero, std::domain_error);
        // Holds after the failed compound division as well: the divisor is refused before the
        // balance is written.
        EXPECT_TRUE(balance.Equals(IdleCurrency(700)));
    }
    // The plain 0 has to reach the same check as a zero amount; done as ordinary floating-point
    // division it would give infinity and no exception.
    EXPECT_THROW(balance / 0, std::domain_error);
    EXPECT_THROW(IdleCurrency::Divide(balance, IdleCurrency(0.0f)), std::domain_error);
}

TEST(IdleCurrencyCompare, OrdersAmountsWhateverTheirForm) {
    struct Case {
        const char* name;
        IdleCurrency left;
        IdleCurrency right;
        int expected;
    };
    // Exponents decide only when both mantissas are in comparable form. (5000, 0) beats (0.4, 4),
    // which is 4000, although its exponent is lower, and (0, 40) equals zero although its exponent
    // is high. For negatives the order by size turns round: -5000 is below -3.
    const Case cases[] = {
        {"zero below any positive amount", IdleCurrency(0), Canonical(0.1, -50), -1},
        {"5000 beats 999 by exponent alone", IdleCurrency::Format(5000), IdleCurrency::Format(999), 1},
        {"equal display exponents compare mantissas", Canonical(1.5, 3), Canonical(1.2, 3), 1},
        {"small and canonical 500 are equal", Canonical(500, 0), IdleCurrency(500), 0},
        {"display and small forms", Canonical(1.5, 3), Canonical(999, 0), 1},
        {"small form above canonical", Canonical(5000, 0), Canonical(0.4, 4), 1},
        {"non-canonical zero", Canonical(0, 40), IdleCurrency(0), 0},
        {"negative below zero", IdleCurrency(-1), IdleCurrency(0), -1},
        {"negatives order as numbers", IdleCurrency(-5000), IdleCurrency(-3), -1},
        {"negative price below a balance", -IdleCurrency(300), IdleCurrency(10), -1},
    };
    for (const auto& c : cases) {
        // Compare must return exactly -1, 0 or 1, since the result is matched against the number
        // and not just its sign.
        EXPECT_EQ(IdleCurrency::Compare(c.left, c.right), c.expected) << c.name;
        // Swapping the operands must mirror the answer, which catches a rule that treats the left
        // and right forms differently.
        EXPECT_EQ(IdleCurrency::Compare(c.right, c.left), -c.expected) << c.name << " (swapped)";
        EXPECT_EQ(c.left.CompareTo(c.right), c.expected) << c.name;
        // All six operators must agree with Compare; sorting or a price check would otherwise
        // depend on which one a caller picked.
        EXPECT_EQ(c.left < c.right, c.expected < 0) << c.name;
        EXPECT_EQ(c.left <= c.right, c.expected <= 0) << c.name;
        EXPECT_EQ(c.left > c.right, c.expected > 0) << c.name;
        EXPECT_EQ(c.left >= c.right, c.expected >= 0) << c.name;
        EXPECT_EQ(c.left == c.right, c.expected == 0) << c.name;
        EXPECT_EQ(c.left != c.right, c.expected != 0) << c.name;
    }

    // Plain numbers on the right are converted by the construction rule first.
    const IdleCurrency price = 1500;
    // Equality holds because 1500 on the right goes through the same divisions as the stored price
    // and so picks up the same rounding.
    EXPECT_EQ(IdleCurrency::Compare(price, 1500), 0);
    EXPECT_EQ(IdleCurrency::Compare(price, uint8_t{200}), 1);
    EXPECT_EQ(IdleCurrency::Compare(price, 1500.5), -1);
    EXPECT_EQ(IdleCurrency::Compare(price, 1499.5f), 1);
    EXPECT_EQ(price.CompareTo(int64_t{10000}), -1);
    EXPECT_TRUE(price > 0);
    // With the plain number on the left it is the 0 that has to convert to an amount.
    EXPECT_TRUE(0 < price);

    EXPECT_EQ(IdleCurrency(-4).Sign(), -1);
    EXPECT_EQ(IdleCurrency(0).Sign(), 0);
    // The sign comes from the mantissa, so a tiny amount such as 0.3 x 10^-9 still counts as
    // positive.
    EXPECT_EQ(Canonical(0.3, -9).Sign(), 1);
}

// Two kinds of equality live side by side: == asks whether the amounts are worth the same, Equals
// whether both fields match. (500, 0) and (0.5, 3) are equal by the first and different by the
// second, and so are the two zeros of opposite sign.
TEST(IdleCurrencyEquality, EqualsComparesFieldsAndTheHashFollowsIt) {
    const IdleCurrency small(500.0, 0);
    const IdleCurrency canonical = 500;
    EXPECT_TRUE(small == canonical);
    EXPECT_FALSE(small.Equals(canonical));
    EXPECT_TRUE(IdleCurrency(0.0, 0) == IdleCurrency(-0.0, 0));
    EXPECT_FALSE(IdleCurrency(0.0, 0).Equals(IdleCurrency(-0.0, 0)));
    EXPECT_TRUE(canonical.Equals(IdleCurrency(0.5, 3)));

    const std::hash<IdleCurrency> hash;
    EXPECT_EQ(hash(canonical), hash(IdleCurrency(0.5, 3)));
    // The exponent must take part in the hash; with the mantissa alone 500 and 5000 would land on
    // the same value.
    EXPECT_NE(hash(IdleCurrency(0.5, 3)), hash(IdleCurrency(0.5, 4)));

    // The set is given field equality to match the hash. With == the two forms of 500 would be
    // equal keys whose hashes may differ, which an unordered container does not allow.
    std::unordered_set<IdleCurrency, std::hash<IdleCurrency>, IdleCurrencyEquals> prices;
    prices.insert(small);
    prices.insert(canonical);
    prices.insert(IdleCurrency(0.5, 3));
    EXPECT_EQ(prices.size(), 2u) << "two forms of 500 are two keys; the same fields are one";
}

// The target type is named at the call, so the expected literal is converted to it before the
// comparison.
template <class T>
void ExpectConverts(const IdleCurrency& c, T expected, const char* name) {
    EXPECT_EQ(static_cast<T>(c), expected) << name;
}

template <class T>
void ExpectOverflows(const IdleCurrency& c, const char* name) {
    // The inner cast runs the conversion under test; the outer one to void only discards the
    // unused result.
    EXPECT_THROW(static_cast<void>(static_cast<T>(c)), std::overflow_error) << name;
}

// Each integer type is tried at the edge of its range and just past it. A value inside loses its
// fraction toward zero, and one outside throws instead of wrapping round.
TEST(IdleCurrencyConversion, IntegersTruncateInsideTheirRangeAndOverflowOutside) {
    ExpectConverts<int32_t>(IdleCurrency(2147483647), 2147483647, "int32 max");
    ExpectConverts<int32_t>(IdleCurrency(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min(),
                            "int32 min");
    ExpectOverflows<int32_t>(IdleCurrency(int64_t{1} << 31), "2^31 to int32");
    // 10^399 does not fit a double either, and it must still be reported as an overflow of the
    // integer.
    ExpectOverflows<int32_t>(Canonical(0.1, 400), "beyond doubles");
    ExpectConverts<uint8_t>(IdleCurrency(255), 255, "uint8 max");
    ExpectOverflows<uint8_t>(IdleCurrency(256), "256 to uint8");
    ExpectOverflows<uint8_t>(IdleCurrency(-1), "-1 to uint8");
    ExpectConverts<uint16_t>(IdleCurrency(65535), 65535, "uint16 max");
    ExpectConverts<char16_t>(IdleCurrency(65), u'A', "char16");
    ExpectOverflows<char16_t>(IdleCurrency(65536), "65536 to char16");
    ExpectConverts<int16_t>(IdleCurrency(-32768), -32768, "int16 min");
    ExpectOverflows<int16_t>(IdleCurrency(32768), "32768 to int16");
    ExpectConverts<uint32_t>(IdleCurrency(4294967295u), 4294967295u, "uint32 max");
    ExpectOverflows<uint32_t>(IdleCurrency(int64_t{4294967296}), "2^32 to uint32");
    ExpectConverts<int64_t>(Canonical(0.5, 19), 5000000000000000000, "5e18 to int64");
    ExpectConverts<int64_t>(Canonical(-0.5, 19), -5000000000000000000, "-5e18 to int64");
    // The largest int64, 2^63 - 1, has no double of its own and rounds to 2^63. That double
    // therefore counts as the top of the range and gives the maximum, while the next one, 2048
    // higher, overflows. The uint64 rows treat 2^64 the same way.
    ExpectConverts<int64_t>(Canonical(9223372036854775808.0, 0), std::numeric_limits<int64_t>::max(),
                            "2^63 is the top of the range and saturates");
    ExpectOverflows<int64_t>(Canonical(9223372036854777856.0, 0), "the next double above 2^63");
    ExpectOverflows<int64_t>(Canonical(0.1, 20), "1e19 to int64");
    // The amount that int64 refuses just above fits here, since uint64 reaches about 1.8 x 10^19.
    ExpectConverts<uint64_t>(Canonical(0.1, 20), 10000000000000000000u, "1e19 to uint64");
    ExpectConverts<uint64_t>(Canonical(18446744073709551616.0, 0), std::numeric_limits<uint64_t>::max(),
                             "2^64 saturates");
    ExpectOverflows<uint64_t>(Canonical(0.2, 20), "2e19 to uint64");
    ExpectConverts<int32_t>(Canonical(0.129, 2), 12, "12.9 truncates");
    ExpectConverts<int32_t>(IdleCurrency(-12.9), -12, "-12.9 truncates toward zero");
    // 10^5000 is infinite as a double and zero times infinity is NaN, so a zero mantissa has to be
    // answered before any scaling.
    ExpectConverts<uint8_t>(Canonical(0, 5000), 0, "zero mantissa is 0 whatever the exponent");
    ExpectConverts<int64_t>(Canonical(0.5, -3), 0, "0.0005 truncates to 0");
}

TEST(IdleCurrencyConversion, FloatingPointTargetsAndRealValue) {
    // The limit goes by Exp and not by the amount: Exp 307 converts and Exp 308 throws, even
    // though 5 x 10^307 is below the largest double. The float rows draw the same line between 37
    // and 38.
    EXPECT_EQ(static_cast<double>(Canonical(0.5, 307)), 5e306);
    EXPECT_THROW(static_cast<void>(static_cast<double>(Canonical(0.5, 308))), std::overflow_error);
    // For the amount the cast refuses, RealValue returns the largest double instead of throwing.
    EXPECT_EQ(Canonical(0.5, 308).RealValue(), DBL_MAX);
    EXPECT_EQ(Canonical(0.5, -3).RealValue(), 0.0005);
    EXPECT_EQ(static_cast<double>(Canonical(0, 900)), 0.0);

    EXPECT_EQ(static_cast<float>(Canonical(0.5, 37)), 5e36f);
    EXPECT_THROW(static_cast<void>(static_cast<float>(Canonical(0.5, 38))), std::overflow_error);
    EXPECT_EQ(static_cast<float>(Canonical(0, 38)), 0.0f);
    EXPECT_EQ(IdleCurrency(1234).GetFloat(), 1234.0f);
    EXPECT_EQ(Canonical(0.5, 50).GetFloat(), std::numeric_limits<float>::infinity()) << "GetFloat does not check";

    // 10^-401 is too small for a double and would round to zero, so the truth value has to come
    // from the mantissa.
    EXPECT_TRUE(static_cast<bool>(Canonical(0.1, -400)));
    EXPECT_FALSE(static_cast<bool>(Canonical(0, 9)));
}

// Display form moves the point until Exp is a multiple of three and the mantissa is below a
// thousand: (0.1234, 4) becomes (1.234, 3) and (0.1, 16) becomes (1, 15). Exponents do not go
// below zero, so (0.5, -1) is shown as (0.05, 0).
TEST(IdleCurrencyFormat, DisplayFormHasAMantissaBelowAThousandAndExponentsOfThree) {
    const FieldCase cases[] = {
        {"1234", IdleCurrency::Format(1234), 1.234, 3, false},
        {"999999", IdleCurrency::Format(999999), 999.999, 3, false},
        {"1234567", IdleCurrency::Format(1234567), 1.234567, 6, false},
        {"10^15", IdleCurrency::Format(1000000000000000), 1, 15, false},
        {"999", IdleCurrency::Format(999), 999, 0, false},
        {"0.5", IdleCurrency::Format(IdleCurrency(0.5)), 0.5, 0},
        {"(0.1, 16)", IdleCurrency::Format(Canonical(0.1, 16)), 1, 15},
        {"negative exponent", IdleCurrency::Format(Canonical(0.5, -1)), 0.05, 0, false},
        {"small form above a thousand", IdleCurrency::Format(Canonical(4500, 0)), 4.5, 3},
        {"display form is kept", IdleCurrency::Format(Canonical(1.5, 6)), 1.5, 6},
        {"non-canonical zero", IdleCurrency::Format(Canonical(0, 2000000000)), 0, 3},
    };
    for (const auto& c : cases) ExpectFields(c.got, c.value, c.exp, c.exact, c.name);

    IdleCurrency balance = 1234567;
    // The copy and the static call must come before the member call, which overwrites the balance
    // they are compared with.
    const IdleCurrency before = balance;
    const IdleCurrency display = IdleCurrency::Format(balance);
    EXPECT_TRUE(balance.Equals(before)) << "the static form leaves its argument alone";
    EXPECT_TRUE(balance.Format().Equals(display));
    EXPECT_TRUE(balance.Equals(display)) << "the member form rewrites in place";
}

// Names the text call a row goes through, so that one table can cover all of them.
enum class Text { Round, NotRound, Hash, Long, Exponent };

struct TextCase {
    const char* name;
    IdleCurrency amount;
    Text kind;
    const char* expected;
};

// Takes the amount by value because the text calls rewrite the object they run on; the table's
// rows are constant and have to keep their fields.
std::string Print(IdleCurrency amount, Text kind) {
    switch (kind) {
        case Text::Round: return amount.ToShortStringRound(true);
        case Text::NotRound: return amount.ToShortStringRound(false);
        case Text::Hash: return amount.ToShortString("#.##");
        case Text::Long: return amount.ToLongString();
        case Text::Exponent: return amount.ToExponentForm();
    }
    // Reached only by a value outside the enumeration; the cases above return for each of its
    // names.
    return {};
}

class IdleCurrencyText : public ::testing::Test {
protected:
    // The decimal separator is shared by the whole process. Without the reset, a test that sets a
    // comma would change the text expected by the tests after it.
    void TearDown() override { snip::NumberFormat::Reset(); }
    // GoogleTest builds a new fixture for each test, so the capture starts anew and a test can
    // also claim that nothing was logged.
    snip::LogCapture log;
};

TEST_F(IdleCurrencyText, PrintsTheShortLongAndExponentForms) {
    // The whole-number rounding applies below a thousand, so 0.5 prints as 1 while 1234 still
    // prints as 1.23K. The suffix is fixed before rounding: 999,999 is 999.999K and prints as
    // 1000K, not 1M. For the same reason the double 1e90, stored just under its power of ten,
    // prints as 1000ay, while the exact (0.1, 91) prints as 1az.
    const TextCase cases[] = {
        {"999,999 rounds up to 1000K", IdleCurrency(999999), Text::Round, "1000K"},
        {"1,234,567", IdleCurrency(1234567), Text::Round, "1.23M"},
        {"1,234", IdleCurrency(1234), Text::Round, "1.23K"},
        {"999", IdleCurrency(999), Text::Round, "999"},
        {"0.0005 short", IdleCurrency(0.0005), Text::Round, "0"},
        {"0.0005 pattern", IdleCurrency(0.0005), Text::Hash, "0"},
        {"0.0005 long", IdleCurrency(0.0005), Text::Long, "0"},
        {"0.0005 exponent", IdleCurrency(0.0005), Text::Exponent, "0"},
        {"0.5 has no leading zero", IdleCurrency(0.5), Text::Hash, ".5"},
        {"0.5 whole", IdleCurrency(0.5), Text::Round, "1"},
        {"0.5 not rounded", IdleCurrency(0.5), Text::NotRound, ".5"},
        {"0.004 rounds to nothing", IdleCurrency(0.004), Text::Hash, ""},
        {"0.004 whole", IdleCurrency(0.004), Text::Round, "0"},
        {"12 drops the separator", IdleCurrency(12.0), Text::Hash, "12"},
        {"1.5", IdleCurrency(1.5), Text::Hash, "1.5"},
        {"12.5 half away from zero", IdleCurrency(12.5), Text::Round, "13"},
        {"2.5 half away from zero", IdleCurrency(2.5), Text::Round, "3"},
        {"0.125 half away from zero", IdleCurrency(0.125), Text::Hash, ".13"},
        {"1.005 rounds as its decimal", IdleCurrency(1.005), Text::Hash, "1.01"},
        {"2.675 rounds as its decimal", IdleCurrency(2.675), Text::Hash, "2.68"},
        {"1.0049 rounds down", IdleCurrency(1.0049), Text::Hash, "1"},
        {"999.996 carries", IdleCurrency(999.996), Text::Hash, "1000"},
        {"1.5 million", IdleCurrency(1500000), Text::Exponent, "1.5+e6"},
        {"999 exponent form", IdleCurrency(999), Text::Exponent, "999"},
        {"1.23 Million", IdleCurrency(1234567), Text::Long, "1.23 Million"},
        {"1 Thousand", IdleCurrency(1000), Text::Long, "1 Thousand"},
        {"1 Trillion", Canonical(0.1, 13), Text::Long, "1 Trillion"},
        {"(0.1, 16) short", Canonical(0.1, 16), Text::Round, "1aa"},
        {"(0.15, 19)", Canonical(0.15, 19), Text::Round, "1.5ab"},
        {"(0.1, 91)", Canonical(0.1, 91), Text::Round, "1az"},
        {"(0.1, 94)", Canonical(0.1, 94), Text::Round, "1ba"},
        {"(0.1, 301)", Canonical(0.1, 301), Text::Round, "1dr"},
        {"(0.1, 481) last lettered", Canonical(0.1, 481), Text::Round, "1fz"},
        {"(0.1, 484)", Canonical(0.1, 484), Text::Round, "1+e483"},
        {"10^90 from a double", IdleCurrency(1e90), Text::Round, "1000ay"},
        {"(0.1, 16) long", Canonical(0.1, 16), Text::Long, "1 Quadrillion"},
        {"index 44", Canonical(0.1, 148), Text::Long, "1 Octaquadragintillion"},
        {"index 46", Canonical(0.1, 154), Text::Long, "1 Quinragintillion"},
        {"(0.1, 241) last name", Canonical(0.1, 241), Text::Long, "1 Novemseptuagintillion"},
        {"(0.1, 244) past the names", Canonical(0.1, 244), Text::Long, "1+e243"},
        {"large exponent form", Canonical(0.25, 302), Text::Exponent, "25+e300"},
        {"negative below a thousand", IdleCurrency(-7), Text::Round, "0"},
        {"negative large amount", Canonical(-0.12345, 7), Text::Round, "-1234.5K"},
        {"huge mantissa in small form", Canonical(1e20, 0), Text::Round, "100000000000000000K"},
        {"huge mantissa rounds at 15 digits", Canonical(1234567890123456789.0, 0), Text::Hash,
         "1234567890123460K"},
    };
    for (const auto& c : cases) EXPECT_EQ(Print(c.amount, c.kind), c.expected) << c.name;

    IdleCurrency whole = 1234567;
    // A 0 in the pattern forces a digit and a # shows one only when needed: "0.000" pads 7.25 to
    // 7.250, and "00.#" pads the whole part.
    EXPECT_EQ(whole.ToShortString("#0"), "1M");
    EXPECT_EQ(IdleCurrency(7.25).ToShortString("0.000"), "7.250");
    EXPECT_EQ(IdleCurrency(0.25).ToShortString("00.#"), "00.3");
    // None of the patterns and amounts above may fall back or warn, the negative and oversized
    // ones included.
    EXPECT_TRUE(log.Lines().empty());
}

// The patterns work on the double's 15 significant digits. With enough '#' decimals to show all
// 15, the text must be the correctly rounded decimal that printf gives, for any mantissa.
TEST_F(IdleCurrencyText, FifteenSignificantDigitsAreTheCorrectlyRoundedDecimal) {
    struct Range {
        double low;
        double high;
        int decimals;
    };
    // The decimals are chosen so that 15 significant digits show. From 1 to 10 one digit stands
    // before the point, which leaves 14; from 0.001 to 0.01 two zeros follow the point, which
    // makes 17.
    const Range ranges[] = {{0.001, 0.01, 17}, {0.01, 0.1, 16}, {0.1, 1, 15},
                            {1, 10, 14},        {10, 100, 13},   {100, 1000, 12}};
    snip::Random::InitState(20240601);
    auto unit = [] {
        // Joins two draws into the 53 bits a double's mantissa can hold; scaling by 2^-53 then
        // gives a fraction from 0 up to but not including 1.
        const uint64_t bits = (uint64_t{snip::Random::NextUInt()} << 21) ^ snip::Random::NextUInt();
        return static_cast<double>(bits & ((uint64_t{1} << 53) - 1)) * 0x1.0p-53;
    };
    int mismatches = 0;
    for (const Range& range : ranges) {
        const std::string pattern = "#." + std::string(static_cast<size_t>(range.decimals), '#');
        for (int i = 0; i < 5000; ++i) {
            double v = range.low + (range.high - range.low) * unit();
            // Every tenth value sits one step off a short decimal, where rounding is closest to a tie.
            if (i % 10 == 0) v = std::nextafter(std::round(v * 1000) / 1000, i % 20 == 0 ? 0.0 : 1e9);
            // Moving to a short decimal can push the value out of its range: 0.0012 rounds to
            // 0.001, and one step down lies below the lower bound. Such values are skipped,
            // because the range's decimals would no longer give 15 digits.
            if (!(v >= range.low && v < range.high)) continue;
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", range.decimals, v);
            // The next lines trim printf's text to what # patterns print: trailing zeros go, then
            // a bare point, then the zero before the point, so 0.500 becomes .5.
            std::string expected = text;
            while (expected.back() == '0') expected.pop_back();
            if (expected.back() == '.') expected.pop_back();
            if (expected.rfind("0.", 0) == 0) expected.erase(0, 1);
            // The value is below a thousand with Exp 0, so it is already in display form and no
            // scaling disturbs the mantissa being printed.
            IdleCurrency display(v, 0);
            const std::string got = display.ToShortString(pattern);
            // The count rises only on a mismatch, and just the first five are reported in detail;
            // the check after the loops fails on the total.
            if (got != expected && ++mismatches <= 5) {
                std::snprintf(text, sizeof text, "%.17g", v);
                ADD_FAILURE() << "v=" << text << " printed " << got << ", expected " << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The balance label of a canonical amount (what arithmetic leaves) printed from printf's correctly
// rounded 15 digits of its display form, rounded half up at two decimals, with the suffix.
std::string ReferenceLabel(const IdleCurrency& amount) {
    const IdleCurrency d = IdleCurrency::Format(amount);
    char sci[40];
    std::snprintf(sci, sizeof sci, "%.14e", d.Value);  // d.dddddddddddddde+XX
    const std::string text = sci;
    // Joins the digit before the point and the 14 after it into one integer, so the rounding below
    // is exact integer work.
    const uint64_t digits = std::stoull(text.substr(0, 1) + text.substr(2, 14));
    const int exponent = std::stoi(text.substr(text.find('e') + 1));
    uint64_t unit = 1;
    // Finds how many of the digits make one hundredth. For 999.999 the digits are 999999000000000
    // and the exponent is 2, so the unit is 10^10. That gives 99999 hundredths and a remainder of
    // 9 x 10^9, which rounds up to 100000 and prints as 1000.
    for (int i = 0; i < 12 - exponent; ++i) unit *= 10;
    const uint64_t hundredths = digits / unit + (digits % unit >= unit / 2 ? 1 : 0);
    std::string label = std::to_string(hundredths / 100);
    // A whole amount gets no point, 50 hundredths print as .5, 5 as .05 and 23 as .23.
    if (const uint64_t f = hundredths % 100; f != 0)
        label += f % 10 == 0 ? "." + std::to_string(f / 10) : (f < 10 ? ".0" : ".") + std::to_string(f);
    const int64_t n = d.Exp;
    // Needs a display exponent of at least 3, because 0 would index before the string. The amounts
    // passed in start at Exp 6, whose display form has 3.
    if (n <= 12) return label + "KMBT"[n / 3 - 1];
    // Two letters give 6 x 26 suffixes, three exponents apart and starting at 15, so the last one
    // belongs to 480.
    if (n > 15 + 6 * 78 - 3) return label + "+e" + std::to_string(n);
    // The first letter changes every 78 exponents and the second every 3. For 300, 285 / 78 is 3
    // and gives d, and the remaining 51 / 3 is 17 and gives r.
    return label + static_cast<char>('a' + (n - 15) / 78) + static_cast<char>('a' + (n - 15) % 78 / 3);
}

// Balances are canonical, and their label takes a short way from the canonical fields; at the
// half-hundredths, at the carry to 1000 and at the ends of the mantissa's range it must print what
// the display form prints.
TEST_F(IdleCurrencyText, TheBalanceLabelOfACanonicalAmountIsItsDisplayFormRounded) {
    std::vector<IdleCurrency> amounts;
    snip::Random::InitState(7);
    for (int i = 0; i < 20000; ++i) {
        const double m = 0.1 + 0.9 * snip::Random::value();
        // Exponents run from 6 to 475, which covers the single-letter suffixes and most of the
        // two-letter ones.
        amounts.push_back(Canonical(m, 6 + static_cast<int32_t>(snip::Random::NextUInt() % 470)));
    }
    // Mantissas whose display form sits on or a few steps beside a half-hundredth, and beside 1000.
    for (const double m : {0.123455, 0.100005, 0.999995, 0.5000050, 0.99999999999999989, 0.1, 0.25, 0.999994999999}) {
        // Six exponents in a row place the point after one, two and three digits, twice each, so
        // the half-hundredth falls at different places in the mantissa.
        for (int32_t e = 6; e < 12; ++e) {
            double v = m;
            for (int step = 0; step < 8; ++step) {
                // Stepping from 0.1 can leave the canonical range, and such a mantissa would not
                // belong to the case being tested.
                if (v >= 0.1 && v < 1) amounts.push_back(Canonical(v, e));
                v = std::nextafter(v, step < 4 ? 0.0 : 2.0);
            }
            for (int step = 0; step < 4; ++step) v = std::nextafter(v, 2.0);
        }
    }
    int mismatches = 0;
    for (const IdleCurrency& a : amounts) {
        // The label call rewrites its object, so it runs on a copy and the reference still gets
        // the canonical fields.
        IdleCurrency shown = a;
        const std::string got = shown.ToShortStringRound(true);
        const std::string expected = ReferenceLabel(a);
        if (got != expected && ++mismatches <= 5) {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", a.Value);
            ADD_FAILURE() << "(" << text << ", " << a.Exp << ") printed " << got << ", expected " << expected;
        }
        // The short way must also leave the same bits as Format, since later sums start from the
        // stored fields.
        EXPECT_TRUE(shown.Equals(IdleCurrency::Format(a))) << "the label leaves the display form";
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(IdleCurrencyText, EveryTextCallRewritesTheStoredValueIntoDisplayForm) {
    for (const Text kind : {Text::Round, Text::Hash, Text::Long, Text::Exponent}) {
        IdleCurrency balance = 1234567;
        // The returned text is dropped here; what counts is what each call does to the balance.
        switch (kind) {
            case Text::Round: balance.ToShortStringRound(true); break;
            case Text::Hash: balance.ToShortString("#.##"); break;
            case Text::Long: balance.ToLongString(); break;
            case Text::Exponent: balance.ToExponentForm(); break;
            case Text::NotRound: break;
        }
        EXPECT_DOUBLE_EQ(balance.Value, 1.234567);
        EXPECT_EQ(balance.Exp, 6);
        // Arithmetic has to take the rewritten form as it is: (1.234567, 6) plus 1 comes back
        // canonical as (0.1234568, 7).
        const IdleCurrency next = balance + 1;
        EXPECT_NEAR(next.Value, 0.1234568, 1e-15);
        EXPECT_EQ(next.Exp, 7);
    }
}

TEST_F(IdleCurrencyText, PatternsUseTheDevicesDecimalSeparator) {
    snip::NumberFormat::SetDecimalSeparator(',');
    EXPECT_EQ(IdleCurrency(1234567).ToShortStringRound(true), "1,23M");
    EXPECT_EQ(IdleCurrency(0.5).ToShortString("#.##"), ",5");
    EXPECT_EQ(IdleCurrency(1500000).ToLongString(), "1,5 Million");
    // The comma separates the two saved fields. With the device's comma as decimal mark the text
    // would be "0,5,3", which reads back as mantissa 0 with exponent 5.
    EXPECT_EQ(IdleCurrency(500).GetStringForSave(), "0.5,3") << "the save text ignores the device";

    // A digit as separator would make the printed number ambiguous, so it is refused and the comma
    // set before stays in force.
    snip::NumberFormat::SetDecimalSeparator('7');
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused decimal separator"));
    EXPECT_EQ(snip::NumberFormat::DecimalSeparator(), ',');
}

TEST_F(IdleCurrencyText, AnUnusablePatternPrintsAsTwoDecimalsWithAWarning) {
    for (const char* pattern : {"", "abc", "#.#.#", "#,##0"}) {
        // Emptied in each round, so that every pattern has to bring its own warning and cannot
        // pass on an earlier one.
        log.Clear();
        EXPECT_EQ(IdleCurrency(1234567).ToShortString(pattern), "1.23M") << pattern;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "unusable number pattern")) << pattern;
    }
}

TEST(IdleCurrencySaveText, WritesTheShortestTextThatReadsBackTheSameFields) {
    EXPECT_EQ(IdleCurrency(500).GetStringForSave(), "0.5,3");
    EXPECT_EQ(Canonical(-7, 0).GetStringForSave(), "-7,0");

    // Values where a shorter text would lose something: 0.1 + 0.2 needs 17 digits, the smallest
    // and largest doubles and the int32 limits test the ranges, and the negative zero must keep
    // its sign because Equals sees it.
    const IdleCurrency values[] = {
        IdleCurrency(1234567),       Canonical(0.1 + 0.2, 9),        Canonical(1.0 / 3, -12),
        Canonical(DBL_MIN, 2),       Canonical(DBL_TRUE_MIN, 0),     Canonical(DBL_MAX, 2147483647),
        Canonical(-0.0, 0),          IdleCurrency::Format(999999),   Canonical(0.75, -2147483647 - 1),
    };
    for (const auto& v : values) {
        IdleCurrency read;
        read.SetValueFromString(v.GetStringForSave());
        EXPECT_TRUE(read.Equals(v)) << v.GetStringForSave();
    }
}

TEST(IdleCurrencySaveText, ReadsEveryPieceItCanAndRefusesTheRest) {
    // The first two pieces count and further ones are ignored. The row without an exponent starts
    // from (9, 9), so it proves that a missing piece sets Exp to 0 instead of leaving the old one.
    const FieldCase good[] = {
        {"two pieces", [] { IdleCurrency c; c.SetValueFromString("0.5,3"); return c; }(), 0.5, 3},
        {"no exponent", [] { IdleCurrency c(9, 9); c.SetValueFromString("42"); return c; }(), 42, 0},
        {"extra pieces", [] { IdleCurrency c; c.SetValueFromString("1.5,6,junk"); return c; }(), 1.5, 6},
        {"spaces and plus", [] { IdleCurrency c; c.SetValueFromString(" +0.5 , +3 "); return c; }(), 0.5, 3},
        {"exponent notation", [] { IdleCurrency c; c.SetValueFromString("1E-05,2"); return c; }(), 1e-5, 2},
        {"negative", [] { IdleCurrency c; c.SetValueFromString("-7,-2"); return c; }(), -7, -2},
    };
    for (const auto& c : good) ExpectFields(c.got, c.value, c.exp, c.exact, c.name);

    snip::LogCapture log;
    for (const char* bad : {"", "abc", ",3", "0.5,", "0.5,x", "0.5;3", "nan,0", "inf,1", "1e999,0",
                            "0.5,99999999999", "1.5.2,0", "0x10,0", "5 5,1"}) {
        // Starts from a recognisable amount to catch half-finished reads: "0.5,x" has a good
        // mantissa, which must not be stored before the exponent has been accepted.
        IdleCurrency amount(0.25, 4);
        EXPECT_THROW(amount.SetValueFromString(bad), std::invalid_argument) << bad;
        EXPECT_TRUE(amount.Equals(IdleCurrency(0.25, 4))) << bad;
        EXPECT_FALSE(amount.TrySetValueFromString(bad)) << bad;
        EXPECT_TRUE(amount.Equals(IdleCurrency(0.25, 4))) << bad;
    }
    // Thirteen texts are each refused twice but leave thirteen lines, so the throwing and the
    // returning form do not both log.
    EXPECT_EQ(log.Count("is not an amount"), 13);
    IdleCurrency amount;
    EXPECT_TRUE(amount.TrySetValueFromString("0.5,3"));
    EXPECT_TRUE(amount.Equals(IdleCurrency(500)));
}

}  // namespace
}  // namespace snipwell
