/*
 * Keeps one process-wide decimal separator, checked when set and read back by the code that prints
 * numbers. A refused character leaves the previous one in force.
 */
#include "engine/core/number_format.h"

#include <atomic>
#include <string>

#include "engine/core/log.h"

namespace snip {
namespace {

constexpr char kDefaultSeparator = '.';

// Relaxed order is enough for its loads and stores, since no other data is published through this
// character.
std::atomic<char>& Separator() {
    static std::atomic<char> separator{kDefaultSeparator};
    return separator;
}

}  // namespace

char NumberFormat::DecimalSeparator() { return Separator().load(std::memory_order_relaxed); }

void NumberFormat::SetDecimalSeparator(char separator) {
    // Unsigned, so bytes above 0x7F do not turn negative where char is signed and get caught by
    // the control character test; '5' is refused and logged as code 53.
    const auto code = static_cast<unsigned char>(separator);
    // A digit or sign as separator would make printed amounts unreadable.
    if (code < 0x20 || code == 0x7F || (separator >= '0' && separator <= '9') || separator == '-' ||
        separator == '+') {
        Log::Warning("NumberFormat: refused decimal separator code " + std::to_string(code) +
                     ", keeping '" + std::string(1, DecimalSeparator()) + "'");
        return;
    }
    Separator().store(separator, std::memory_order_relaxed);
}

void NumberFormat::Reset() { Separator().store(kDefaultSeparator, std::memory_order_relaxed); }

}  // namespace snip
