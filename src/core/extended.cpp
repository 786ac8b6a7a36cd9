#include "extended.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

using u128 = unsigned __int128;

int TopBit(u128 v) {
  const auto hi = static_cast<std::uint64_t>(v >> 64);
  if (hi != 0) return 127 - std::countl_zero(hi);
  return 63 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// The value (Mag + d) * 2^Exp, where d is 0 when Sticky is false and lies
// strictly between 0 and 1 when it is true, rounded to 64 significant bits,
// ties to even. When Sticky is set, Mag must have more than 64 bits, so that
// the bit that decides the rounding is in it.
TExtended Round(bool Negative, int Exp, u128 Mag, bool Sticky) {
  if (Mag == 0) return TExtended::FromParts(Negative, 0, 0);
  const int top = TopBit(Mag);
  if (top <= 63) {
    const int shift = 63 - top;
    return TExtended::FromParts(Negative, Exp - shift, static_cast<std::uint64_t>(Mag << shift));
  }
  int shift = top - 63;
  u128 kept = Mag >> shift;
  const u128 rest = Mag & ((u128{1} << shift) - 1);
  const u128 half = u128{1} << (shift - 1);
  if (rest > half || (rest == half && (Sticky || (kept & 1) != 0))) {
    ++kept;
    if (kept >> 64 != 0) {  // carried into a 65th bit: 2^64 exactly
      kept >>= 1;
      ++shift;
    }
  }
  return TExtended::FromParts(Negative, Exp + shift, static_cast<std::uint64_t>(kept));
}

}  // namespace

TExtended::TExtended(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Neg = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0) {  // zero or subnormal: fraction * 2^-1074
    if (fraction == 0) return;
    const int shift = std::countl_zero(fraction);
    Sig = fraction << shift;
    Exp = -1074 - shift;
    return;
  }
  // Normal (an infinity or a NaN never reaches here).
  Sig = (fraction | (std::uint64_t{1} << 52)) << 11;
  Exp = field - 1075 - 11;
}

double TExtended::ToDouble() const {
  std::uint64_t bits = Neg ? std::uint64_t{1} << 63 : 0;
  const int top = Exp + 63;  // the exponent of the leading bit
  if (Sig != 0 && top > 1023) {
    bits |= std::uint64_t{0x7ff} << 52;  // beyond the largest double: infinity
  } else if (Sig != 0) {
    // 53 bits for a normal result; a subnormal one keeps the bits at and
    // above 2^-1074.
    const int drop = top >= -1022 ? 11 : -1074 - Exp;
    if (drop < 128) {
      const u128 m = Sig;
      std::uint64_t kept = static_cast<std::uint64_t>(m >> drop);
      const u128 rest = m & ((u128{1} << drop) - 1);
      const u128 half = u128{1} << (drop - 1);
      if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
      // For a normal result kept holds the leading bit, which lands in the
      // exponent field; a carry out of 53 bits moves to the next binade (and
      // from the largest one to infinity). A subnormal one rounded up to
      // 2^52 becomes the smallest normal the same way.
      bits += top >= -1022 ? (static_cast<std::uint64_t>(top + 1022) << 52) + kept : kept;
    }
  }
  double r;
  std::memcpy(&r, &bits, sizeof r);
  return r;
}

TExtended operator+(const TExtended& a, const TExtended& b) {
  if (a.Sig == 0) return b.Sig == 0 ? TExtended::FromParts(a.Neg && b.Neg, 0, 0) : b;
  if (b.Sig == 0) return a;
  const bool aFirst = a.Exp > b.Exp || (a.Exp == b.Exp && a.Sig >= b.Sig);
  const TExtended& big = aFirst ? a : b;
  const TExtended& small = aFirst ? b : a;
  // 62 bits of room below the larger operand; what of the smaller one falls
  // below that only counts as sticky.
  const int d = big.Exp - small.Exp;
  const u128 A = u128{big.Sig} << 62;
  const u128 full = u128{small.Sig} << 62;
  const u128 B = d < 128 ? full >> d : 0;
  const bool sticky = d < 128 ? (B << d) != full : true;
  const int exp = big.Exp - 62;
  if (big.Neg == small.Neg) return Round(big.Neg, exp, A + B, sticky);
  // The smaller operand's lost bits make the difference slightly less than
  // A - B: (A - B - 1) plus something strictly between 0 and 1.
  const u128 diff = A - B - (sticky ? 1 : 0);
  if (diff == 0 && !sticky) return TExtended::FromParts(false, 0, 0);  // x - x is +0
  return Round(big.Neg, exp, diff, sticky);
}

TExtended operator*(const TExtended& a, const TExtended& b) {
  const bool neg = a.Neg != b.Neg;
  if (a.Sig == 0 || b.Sig == 0) return TExtended::FromParts(neg, 0, 0);
  return Round(neg, a.Exp + b.Exp, u128{a.Sig} * b.Sig, false);
}

TExtended operator/(const TExtended& a, const TExtended& b) {
  const bool neg = a.Neg != b.Neg;
  if (a.Sig == 0) return TExtended::FromParts(neg, 0, 0);
  const u128 n = u128{a.Sig} << 64;
  u128 q = n / b.Sig;  // 64 or 65 bits
  u128 r = n % b.Sig;
  // One more quotient bit, so that the rounding bit is always in q.
  q <<= 1;
  r <<= 1;
  if (r >= b.Sig) {
    q |= 1;
    r -= b.Sig;
  }
  return Round(neg, a.Exp - 65 - b.Exp, q, r != 0);
}

TExtended Sqrt(const TExtended& v) {
  if (v.Sig == 0) return v;
  // v = m * 2^e with e even and m of 127 or 128 bits, so that the integer
  // root of m has exactly 64.
  const int k = (v.Exp & 1) != 0 ? 63 : 64;
  const u128 m = u128{v.Sig} << k;
  // The root of m's nearest double is within 2^12 of the true one; one
  // Newton step brings it within 1, and the last steps settle the floor.
  constexpr u128 largest = (u128{1} << 64) - 1;
  const auto estimate = static_cast<u128>(std::sqrt(static_cast<double>(m)));
  u128 root = estimate == 0 ? 1 : estimate;
  root = (root + m / root) >> 1;
  if (root > largest) root = largest;
  while (root * root > m) --root;
  while (root < largest && (root + 1) * (root + 1) <= m) ++root;
  const u128 rem = m - root * root;
  // m lies past (root + 1/2)^2 = root^2 + root + 1/4 exactly when rem > root;
  // a root of a whole number is never a half, so there is no tie.
  int exp = (v.Exp - k) / 2;
  if (rem > root) {
    ++root;
    if (root >> 64 != 0) {
      root >>= 1;
      ++exp;
    }
  }
  return TExtended::FromParts(false, exp, static_cast<std::uint64_t>(root));
}
