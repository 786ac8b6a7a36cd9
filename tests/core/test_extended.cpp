// The software extended type against the x87 unit itself: where long double
// is the 80-bit format (64-bit significand, rounding to nearest even), every
// operation must give the same bits, over a table of edge cases and millions
// of random operands.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "extended.h"

#if LDBL_MANT_DIG == 64

namespace {

using Native = long double;

// Sig * 2^Exp in the 80-bit layout: the significand with its leading bit,
// then sign and biased exponent. Every value here is in the normal range.
Native ToNative(const TExtended& v) {
  Native n = 0;
  const std::uint16_t sign = v.IsNegative() ? 0x8000 : 0;
  const std::uint16_t head =
      v.IsZero() ? sign : static_cast<std::uint16_t>(sign | (v.Exponent() + 63 + 16383));
  const std::uint64_t sig = v.Significand();
  std::memcpy(&n, &sig, 8);
  std::memcpy(reinterpret_cast<char*>(&n) + 8, &head, 2);
  return n;
}

// Empty when v holds exactly the bits of want (the sign of a zero included).
std::string Difference(const TExtended& v, Native want) {
  const Native got = ToNative(v);
  std::ostringstream out;
  // The software value itself must be a normalised one.
  if (v.Significand() != 0 && (v.Significand() >> 63) == 0)
    out << "significand not normalised: " << std::hex << v.Significand();
  else if (std::memcmp(&got, &want, 10) != 0)
    out << std::hexfloat << "got " << got << ", want " << want;
  return out.str();
}

std::string Difference(double got, double want) {
  if (std::memcmp(&got, &want, sizeof got) == 0) return {};
  std::ostringstream out;
  out << std::hexfloat << "got " << got << ", want " << want;
  return out.str();
}

TExtended Ext(bool neg, int exp, std::uint64_t sig) { return TExtended::FromParts(neg, exp, sig); }
constexpr std::uint64_t Top = std::uint64_t{1} << 63;

struct TPair {
  const char* Name;
  TExtended A, B;
};

// Ties, exact cancellation, operands far apart, signed zeros, subnormal and
// extreme doubles, significands of all ones.
const TPair EdgePairs[] = {
    {"1 and 1", 1.0, 1.0},
    {"1 and 1/3", 1.0, 3.0},
    {"zeros", 0.0, 0.0},
    {"zero and minus zero", 0.0, -0.0},
    {"minus zeros", -0.0, -0.0},
    {"minus zero and 5", -0.0, 5.0},
    {"x and -x", 3.0, -3.0},
    {"64-bit x and -x", Ext(false, 0, Top | 12345), Ext(true, 0, Top | 12345)},
    {"1 and 2^-64 (tie at the last bit)", 1.0, std::ldexp(1.0, -64)},
    {"odd last bit and half its weight", Ext(false, -63, Top | 1), std::ldexp(1.0, -64)},
    {"1 and -2^-65", 1.0, -std::ldexp(1.0, -65)},
    {"1 and 2^-200", 1.0, std::ldexp(1.0, -200)},
    {"1 and -2^-200", 1.0, -std::ldexp(1.0, -200)},
    {"2^64-1 ones and 1/2", Ext(false, 0, ~std::uint64_t{0}), 0.5},
    {"all ones and all ones", Ext(false, 0, ~std::uint64_t{0}), Ext(false, 0, ~std::uint64_t{0})},
    {"all ones and -2^-1", Ext(false, -63, ~std::uint64_t{0}), -0.5},
    {"near cancellation", Ext(false, -63, Top | 1), Ext(true, -64, ~std::uint64_t{0})},
    {"smallest subnormals", std::numeric_limits<double>::denorm_min(),
     std::numeric_limits<double>::denorm_min()},
    {"subnormal and normal", std::numeric_limits<double>::denorm_min() * 12345, 0.75},
    {"largest doubles", DBL_MAX, DBL_MAX},
    {"largest and smallest", DBL_MAX, std::numeric_limits<double>::denorm_min()},
    {"smallest and largest", -std::numeric_limits<double>::denorm_min(), DBL_MAX},
    {"tiny exponents", Ext(false, -2000, Top | 99), Ext(true, -2100, Top | 7)},
    {"huge exponents", Ext(false, 2000, Top | 99), Ext(true, 1900, Top | 7)},
    {"pi and 1/180", 3.141592653589793, 180.0},
};

TEST(ExtendedTest, EdgeCasesMatchTheX87UnitBitForBit) {
  for (const TPair& p : EdgePairs) {
    const Native a = ToNative(p.A), b = ToNative(p.B);
    EXPECT_EQ(Difference(p.A + p.B, a + b), "") << p.Name << ": +";
    EXPECT_EQ(Difference(p.A - p.B, a - b), "") << p.Name << ": -";
    EXPECT_EQ(Difference(p.B - p.A, b - a), "") << p.Name << ": - reversed";
    EXPECT_EQ(Difference(p.A * p.B, a * b), "") << p.Name << ": *";
    EXPECT_EQ(Difference(-p.A, -a), "") << p.Name << ": negation";
    if (!p.B.IsZero()) {
      EXPECT_EQ(Difference(p.A / p.B, a / b), "") << p.Name << ": /";
    }
    if (!p.A.IsZero()) {
      EXPECT_EQ(Difference(p.B / p.A, b / a), "") << p.Name << ": / reversed";
    }
    for (const TExtended& v : {p.A, p.B}) {
      if (!v.IsNegative() || v.IsZero()) {
        EXPECT_EQ(Difference(Sqrt(v), std::sqrt(ToNative(v))), "") << p.Name << ": sqrt";
      }
    }
  }
}

TEST(ExtendedTest, RoundingToDoubleMatchesTheX87Unit) {
  const struct {
    const char* Name;
    TExtended V;
  } cases[] = {
      {"exact double", 0.1},
      {"tie to even, down", Ext(false, 0, Top | 0x400)},
      {"tie to even, up", Ext(false, 0, Top | 0xC00)},
      {"just above a tie", Ext(false, 0, Top | 0x401)},
      {"just below a tie", Ext(true, 0, Top | 0x3FF)},
      {"carry into the next binade", Ext(false, 0, ~std::uint64_t{0})},
      {"largest double", DBL_MAX},
      {"largest double and a half unit (tie to infinity)", Ext(false, 1024 - 64, ~std::uint64_t{0} << 10)},
      {"just below that tie", Ext(false, 1024 - 64, (~std::uint64_t{0} << 10) - 1)},
      {"beyond the double range", Ext(true, 2000, Top)},
      {"smallest normal", DBL_MIN},
      {"just below the smallest normal", Ext(false, -1022 - 64, ~std::uint64_t{0})},
      {"subnormal tie to even", Ext(false, -1074 - 63 + 1, Top | Top >> 1)},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min()},
      {"half the smallest subnormal (tie to zero)", Ext(false, -1075 - 63, Top)},
      {"just above half the smallest subnormal", Ext(true, -1075 - 63, Top | 1)},
      {"a quarter of the smallest subnormal", Ext(false, -1076 - 63, ~std::uint64_t{0})},
      {"far below the double range", Ext(false, -3000, Top)},
      {"minus zero", -0.0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Difference(c.V.ToDouble(), static_cast<double>(ToNative(c.V))), "") << c.Name;
}

// Random operands: full 64-bit significands, often with a run of trailing
// zeros (which makes exact results and ties common), sometimes doubles;
// exponents mostly close together, so that cancellations and carries occur,
// and sometimes anywhere in and around the double range.
class TOperands {
public:
  TExtended Next(int Around) {
    std::uint64_t sig = Bits() | Top;
    const std::uint64_t shape = Bits();
    if ((shape & 3) == 0) sig &= ~std::uint64_t{0} << (Bits() % 64);
    if ((shape & 12) == 0) sig &= ~std::uint64_t{0} << 11;  // a double's
    int exp = Around + static_cast<int>(Bits() % 141) - 70;
    if ((shape & 0x70) == 0) exp = static_cast<int>(Bits() % 2400) - 1200;
    return TExtended::FromParts((shape & 0x80) != 0, exp - 63, sig);
  }
  int Exponent() { return static_cast<int>(Bits() % 2200) - 1100; }

private:
  std::uint64_t Bits() { return Engine(); }
  std::mt19937_64 Engine{20261215};
};

constexpr int RandomCount = 2'000'000;

TEST(ExtendedTest, RandomOperandsMatchTheX87UnitBitForBit) {
  TOperands rng;
  int mismatches = 0;
  auto check = [&](const std::string& diff, const char* op, const TExtended& a,
                   const TExtended& b) {
    if (diff.empty() || ++mismatches > 10) return;
    ADD_FAILURE() << op << std::hexfloat << " of " << ToNative(a) << " and " << ToNative(b)
                  << ": " << diff;
  };
  for (int i = 0; i < RandomCount; ++i) {
    const int around = (i & 1) != 0 ? 0 : rng.Exponent();
    const TExtended a = rng.Next(around), b = rng.Next(around);
    const Native na = ToNative(a), nb = ToNative(b);
    check(Difference(a + b, na + nb), "+", a, b);
    check(Difference(a - b, na - nb), "-", a, b);
    check(Difference(a * b, na * nb), "*", a, b);
    check(Difference(a / b, na / nb), "/", a, b);
    const TExtended root = Sqrt(a.IsNegative() ? -a : a);
    check(Difference(root, std::sqrt(std::fabs(na))), "sqrt", a, a);
    check(Difference(a.ToDouble(), static_cast<double>(na)), "to double", a, a);
    const double d = b.ToDouble();
    if (std::isfinite(d)) check(Difference(TExtended(d), static_cast<Native>(d)), "from double", b, b);
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

#endif
