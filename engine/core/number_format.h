#pragma once
// The device's number format as the game's texts use it. Process-wide like the platform's
// locale setting; read on the main thread by every text that prints a decimal number.

namespace snip {

class NumberFormat {
public:
    /// The character between the whole part and the decimals ('.' until set).
    static char DecimalSeparator();
    /// Sets the decimal separator; a digit, sign or control character is refused with a warning.
    static void SetDecimalSeparator(char separator);
    /// Back to the compiled default ('.'); test fixtures call it between cases.
    static void Reset();
};

}  // namespace snip
