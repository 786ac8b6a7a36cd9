// The wider type the tests' own restatements carry intermediates in: a
// 64-bit significand, rounded to nearest even after every operation.
// Where long double is that format (x86-64) it is long double itself. Where
// long double is wider (the 113-bit quad of WebAssembly) each operation is
// done in long double and its result rounded to 64 bits; the one case in
// which that double rounding could go wrong, a quad result lying exactly
// half-way between two 64-bit values, is settled from the operation's exact
// error. This is worked out apart from the engine's own software type.
#pragma once

#include <cfloat>
#include <cmath>

#if LDBL_MANT_DIG == 64

using Wide = long double;
inline Wide WideSqrt(Wide v) { return std::sqrt(v); }

#elif LDBL_MANT_DIG == 113

class Wide {
public:
  Wide() = default;
  // Implicit, as a long double's would be. A long double (a quad literal)
  // is rounded to 64 bits; ints and doubles fit exactly.
  Wide(int v) : V(v) {}        // NOLINT(google-explicit-constructor)
  Wide(double v) : V(v) {}     // NOLINT(google-explicit-constructor)
  Wide(long double v) : V(Rounded(v, 0).V) {}  // NOLINT(google-explicit-constructor)
  explicit operator double() const { return static_cast<double>(V); }

  friend Wide operator+(Wide a, Wide b) {
    const long double s = a.V + b.V;
    // The sum's exact error (Knuth's two-sum).
    const long double bb = s - a.V;
    const long double err = (a.V - (s - bb)) + (b.V - bb);
    return Rounded(s, err);
  }
  friend Wide operator-(Wide a, Wide b) { return a + Wide::Raw(-b.V); }
  friend Wide operator-(Wide a) { return Raw(-a.V); }
  friend Wide operator*(Wide a, Wide b) {
    const long double p = a.V * b.V;
    return Rounded(p, std::fma(a.V, b.V, -p));
  }
  friend Wide operator/(Wide a, Wide b) {
    const long double q = a.V / b.V;
    // a - q b has the sign of the quotient's error times the sign of b.
    const long double rest = std::fma(-q, b.V, a.V);
    return Rounded(q, b.V < 0 ? -rest : rest);
  }
  friend Wide WideSqrt(Wide v) {
    const long double r = std::sqrt(v.V);
    return Rounded(r, std::fma(-r, r, v.V));
  }
  friend bool operator==(Wide a, Wide b) { return a.V == b.V; }
  friend bool operator<(Wide a, Wide b) { return a.V < b.V; }

private:
  static Wide Raw(long double v) {
    Wide w;
    w.V = v;
    return w;
  }
  // Rounds Quad, the quad result of an operation whose exact value is
  // Quad + Err (only the sign of Err counts), to 64 significant bits.
  static Wide Rounded(long double Quad, long double Err) {
    if (Quad == 0) return Raw(Quad);
    // Scaled so that the 64 bits to keep are the integer part.
    const int shift = 63 - std::ilogb(Quad);
    const long double scaled = std::ldexp(Quad, shift);
    long double kept;
    if (scaled - std::trunc(scaled) != (scaled < 0 ? -0.5L : 0.5L) || Err == 0)
      kept = std::nearbyint(scaled);  // ties to even
    else
      kept = Err > 0 ? std::ceil(scaled) : std::floor(scaled);
    return Raw(std::ldexp(kept, -shift));
  }
  long double V = 0;
};

#else
#error "the tests' wider type needs long double with a 64-bit or 113-bit significand"
#endif
