// Conversions between the panel's texts and numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads an edit's text as a number: leading spaces, an optional sign, digits
// with an optional "." and fraction, an optional exponent ("e" or "E", an
// optional sign, at least one digit). The decimal point is always ".". The
// result is the correctly rounded double; empty text or spaces only give 0.
// A value beyond the range of a double raises the overflow fault; one too
// small for a double becomes 0.
//
// Text of any other form reads as the digits met before the first character
// that does not fit (integer digits, then fraction digits) taken as one whole
// number, without sign, point or exponent; 0 when no digit came before it.
// Only a digit run too long for a double raises the overflow fault.
double TextToReal(std::string_view text);

// Reads a text that must be exactly one decimal number: an optional sign,
// digits with an optional "." and fraction (a digit on at least one side of
// the point), an optional exponent ("e" or "E", an optional sign, at least
// one digit); no spaces, in every locale. Gives the correctly rounded double
// (TextToReal's value of the same text), or nothing for text of any other
// form. A value beyond the range of a double raises the overflow fault; one
// too small for a double becomes 0.
std::optional<double> DecimalValue(std::string_view text);

// A spin edit's value: its text as a whole number (leading spaces and a sign
// allowed) that fits 32 bits, else Fallback.
std::int32_t SpinTextValue(std::string_view text, std::int32_t Fallback);

// Fixed-point text with two decimals: "-" for every negative value (also one
// that rounds to "-0.00"), the integer digits without leading zeros, ".", two
// digits. The value's decimal expansion is cut to 18 significant digits and
// then rounded half away from zero at the second decimal.
std::string FormatFixed2(double value);
