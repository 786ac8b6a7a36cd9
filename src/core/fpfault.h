// Floating-point fault rules.
//
// Division by zero, invalid operation and overflow are errors; underflow and
// inexact results pass. Every value the drawing code stores goes through one
// of these checks first, so a fault leaves earlier stores in place and later
// ones undone, exactly as if the processor had trapped.
#pragma once

#include <cmath>
#include <cstdint>
#include <exception>

#include "extended.h"

enum class FloatFaultKind { DivisionByZero, InvalidOperation, Overflow };

class FloatFault : public std::exception {
public:
  explicit FloatFault(FloatFaultKind kind) : Kind(kind) {}
  FloatFaultKind Kind;
  // The message without the full stop the error report adds.
  const char* what() const noexcept override;
};

[[noreturn]] void RaiseFault(FloatFaultKind kind);

// A value formed from finite operands by +, - and *: a non-finite result
// can only come from an overflow on the way.
inline double Checked(double v) {
  if (!std::isfinite(v)) [[unlikely]]
    RaiseFault(FloatFaultKind::Overflow);
  return v;
}

// Rounds an extended intermediate to the double it is stored as.
inline double Checked(const TExtended& v) { return Checked(v.ToDouble()); }

// a / b with both finite. 0 / 0 is an invalid operation, x / 0 a division
// by zero.
inline double Div(double a, double b) {
  if (b == 0.0) [[unlikely]]
    RaiseFault(a == 0.0 ? FloatFaultKind::InvalidOperation : FloatFaultKind::DivisionByZero);
  return Checked(a / b);
}

inline TExtended DivExt(const TExtended& a, const TExtended& b) {
  if (b.IsZero()) [[unlikely]]
    RaiseFault(a.IsZero() ? FloatFaultKind::InvalidOperation : FloatFaultKind::DivisionByZero);
  return a / b;
}

// Square root; a negative radicand is an invalid operation (-0 is not).
inline TExtended SqrtExt(const TExtended& v) {
  if (v.IsNegative() && !v.IsZero()) [[unlikely]]
    RaiseFault(FloatFaultKind::InvalidOperation);
  return Sqrt(v);
}

// Rounds to the nearest 32-bit integer, ties to even. A value that does not
// fit (after rounding) is an invalid operation.
inline std::int32_t Round(double v) {
  // -2147483648.5 rounds to the even -2147483648; 2147483647.5 to 2^31.
  if (!(v >= -2147483648.5 && v < 2147483647.5)) [[unlikely]]
    RaiseFault(FloatFaultKind::InvalidOperation);
  // Adding and removing 1.5 * 2^52 rounds to an integer in the current
  // (nearest-even) mode without a library call; exact for |v| < 2^51.
  constexpr double shifter = 6755399441055744.0;
  return static_cast<std::int32_t>((v + shifter) - shifter);
}
