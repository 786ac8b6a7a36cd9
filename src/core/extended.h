// Extended precision carried in software: a sign, an exponent and a 64-bit
// significand, every result rounded to the nearest (ties to even) as an
// x87 unit with 64-bit precision control rounds it. The intermediates that
// the engine carries wider than a double use this type on every platform,
// so that a picture is the same whatever `long double` means there.
//
// Only finite values occur: every operand starts as a double, and the
// checks in fpfault.h stop a division by zero or a negative radicand before
// it is made. The exponent is a plain int, so the few operations between
// two stores never leave its range (the hardware's 15-bit range is not
// reached from doubles either).
#pragma once

#include <cstdint>

class TExtended {
public:
  constexpr TExtended() = default;
  // Exact: every double is a value of this type.
  TExtended(double v);  // NOLINT(google-explicit-constructor): used as x87 promotion
  // Builds Sig * 2^Exp (Sig's top bit set, or Sig 0 for a signed zero).
  static constexpr TExtended FromParts(bool Negative, int Exp, std::uint64_t Sig) {
    TExtended r;
    r.Neg = Negative;
    r.Exp = Sig == 0 ? 0 : Exp;
    r.Sig = Sig;
    return r;
  }

  // The nearest double, ties to even; subnormal results are rounded on their
  // own grid, and a result beyond the double range is an infinity.
  double ToDouble() const;

  bool IsZero() const { return Sig == 0; }
  bool IsNegative() const { return Neg; }
  std::uint64_t Significand() const { return Sig; }
  int Exponent() const { return Exp; }

  friend TExtended operator-(const TExtended& a) { return FromParts(!a.Neg, a.Exp, a.Sig); }
  friend TExtended operator+(const TExtended& a, const TExtended& b);
  friend TExtended operator-(const TExtended& a, const TExtended& b) { return a + -b; }
  friend TExtended operator*(const TExtended& a, const TExtended& b);
  // b must not be zero (see DivExt).
  friend TExtended operator/(const TExtended& a, const TExtended& b);
  // v must not be below zero (see SqrtExt); the root of -0 is -0.
  friend TExtended Sqrt(const TExtended& v);

private:
  // Value = (-1)^Neg * Sig * 2^Exp; Sig is 0 or has bit 63 set.
  bool Neg = false;
  int Exp = 0;
  std::uint64_t Sig = 0;
};
