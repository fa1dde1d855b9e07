// The balance's save text ("0.5,3": mantissa, comma, exponent) read back from storage, then shown
// and spent the ways the game shows and spends a balance. A text that reads must write back as
// the same amount, bit for bit.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_support.h"
#include "idle/idle_currency.h"

namespace {

using snipwell::IdleCurrency;
using snipwell::fuzz::Expect;

// Every text form on a copy: each call rewrites its amount into display form.
void Show(const IdleCurrency& amount) {
    for (const char* pattern : {"#.##", "#0", "0.00"}) {
        IdleCurrency copy = amount;
        (void)copy.ToShortString(pattern);
    }
    IdleCurrency round = amount;
    (void)round.ToShortStringRound(true);
    IdleCurrency plain = amount;
    (void)plain.ToShortStringRound(false);
    IdleCurrency longForm = amount;
    (void)longForm.ToLongString();
    IdleCurrency exponent = amount;
    (void)exponent.ToExponentForm();
}

// The documented failures are the only ones allowed: overflow_error past a type's range.
void Convert(const IdleCurrency& amount) {
    try {
        (void)static_cast<double>(amount);
    } catch (const std::overflow_error&) {
    }
    try {
        (void)static_cast<float>(amount);
    } catch (const std::overflow_error&) {
    }
    try {
        (void)static_cast<int32_t>(amount);
    } catch (const std::overflow_error&) {
    }
    try {
        (void)static_cast<int64_t>(amount);
    } catch (const std::overflow_error&) {
    }
}

// A level's pay, a price, a multiplier and a split, as the screens do them.
void Spend(const IdleCurrency& amount) {
    const IdleCurrency pay(250);
    (void)(amount + pay);
    (void)(amount - pay);
    (void)(amount * IdleCurrency(3));
    (void)(amount * 0.5f);
    try {
        (void)(pay / amount);
    } catch (const std::domain_error&) {
    }
    (void)(amount < pay);
    (void)(amount == pay);
    IdleCurrency simple = amount;
    simple.Simplify();
    (void)IdleCurrency::Format(amount);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = snipwell::fuzz::Text(data, size);
    IdleCurrency amount;
    const bool read = amount.TrySetValueFromString(text);

    IdleCurrency thrown;
    bool threw = false;
    try {
        thrown.SetValueFromString(text);
    } catch (const std::invalid_argument&) {
        threw = true;
    }
    Expect(read != threw, "the throwing and the logging readers disagree on a text");
    if (!read) return 0;
    Expect(thrown.Equals(amount), "the two readers read a text as different amounts");

    IdleCurrency again;
    Expect(again.TrySetValueFromString(amount.GetStringForSave()), "a saved amount does not read back");
    Expect(again.Equals(amount), "a saved amount reads back as another amount");

    Show(amount);
    Convert(amount);
    Spend(amount);
    return 0;
}
