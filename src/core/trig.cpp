#include "trig.h"

#include <cmath>

namespace {

struct TDD {
  double Hi, Lo;  // Hi + Lo, |Lo| at most half a unit in the last place of Hi
};

TDD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

TDD FastTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

TDD Add(TDD x, TDD y) {
  TDD s = TwoSum(x.Hi, y.Hi);
  const TDD t = TwoSum(x.Lo, y.Lo);
  s.Lo += t.Hi;
  s = FastTwoSum(s.Hi, s.Lo);
  s.Lo += t.Lo;
  return FastTwoSum(s.Hi, s.Lo);
}

TDD Mul(TDD x, TDD y) {
  const double p = x.Hi * y.Hi;
  // fma is exact before its one rounding on every platform.
  const double e = std::fma(x.Hi, y.Hi, -p);
  return FastTwoSum(p, e + (x.Hi * y.Lo + x.Lo * y.Hi));
}

// pi/2 in 27-bit pieces: a 26-bit multiple of each is exact.
constexpr double HalfPi[8] = {0x1.921fb54p+0,   0x1.10b461p-30,  0x1.a62633p-58,
                              0x1.45c06ep-86,   0x1.cd129p-115,  0x1.270445p-142,
                              0x1.9f31dp-169,   0x1.05df53p-198};

// 1/n! for n = 0 .. 31 as double-doubles.
constexpr TDD InvFactorial[32] = {
    {0x1p+0, 0},
    {0x1p+0, 0},
    {0x1p-1, 0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {0x1.6827863b97d97p-53, 0x1.eec01221a8b0bp-107},
    {0x1.2f49b46814157p-57, 0x1.2650f61dbdcb4p-112},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {0x1.0ce396db7f853p-70, -0x1.aebcdbd20331cp-124},
    {0x1.761b41316381ap-75, -0x1.3423c7d91404fp-130},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {0x1.88e85fc6a4e5ap-89, -0x1.71c37ebd16540p-143},
    {0x1.d1ab1c2dccea3p-94, 0x1.054d0c78aea14p-149},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
    {0x1.3932c5047d60ep-108, 0x1.832b7b530a627p-162},
    {0x1.434d2e783f5bcp-113, 0x1.0b87b91be9affp-167},
};

// x = Quadrant * pi/2 + R, |R| <= pi/4 (a little more at the edges).
struct TReduced {
  int Quadrant;
  TDD R;
};

TReduced Reduce(double x) {
  const double k = std::nearbyint(x * 0x1.45f306dc9c883p-1);  // x * 2/pi
  // x - k * pi/2 summed exactly as a growing expansion of non-overlapping
  // doubles (each product k * piece is exact), then rounded to two doubles.
  double parts[9];
  int count = 0;
  parts[count++] = x;
  for (const double piece : HalfPi) {
    double q = -k * piece;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      const TDD s = TwoSum(q, parts[i]);
      q = s.Hi;
      if (s.Lo != 0) parts[kept++] = s.Lo;
    }
    parts[kept++] = q;
    count = kept;
  }
  // parts[] run from smallest to largest magnitude.
  TDD r{0, 0};
  for (int i = 0; i < count; ++i) r = Add(r, {parts[i], 0});
  const long long quadrant = static_cast<long long>(k) & 3;
  return {static_cast<int>(quadrant), r};
}

// Sum of (-1)^i z^i / (2i + First)! for i = 0 .. 14, from the top term
// down (Horner). The terms from i = 9 on are below 2^-58 of the sum, so
// plain doubles carry them closely enough.
TDD Series(TDD z, int First) {
  auto term = [First](int n) {
    const TDD c = InvFactorial[n];
    return ((n - First) / 2) % 2 == 0 ? c : TDD{-c.Hi, -c.Lo};
  };
  int n = First + 28;
  double tail = 0;
  for (; n >= First + 18; n -= 2) tail = tail * z.Hi + term(n).Hi;
  TDD sum{tail, 0};
  for (; n >= First; n -= 2) sum = Add(Mul(sum, z), term(n));
  return sum;
}

TDD SinOf(TDD r) { return Mul(r, Series(Mul(r, r), 1)); }
TDD CosOf(TDD r) { return Series(Mul(r, r), 0); }

double Rounded(TDD v, bool negate) {
  const double d = v.Hi + v.Lo;
  return negate ? -d : d;
}

constexpr double Limit = 0x1p26;

}  // namespace

double RoundedSin(double x) {
  if (!(std::fabs(x) < Limit)) return std::sin(x);
  if (x == 0) return x;  // keeps the sign of a zero
  const TReduced t = Reduce(x);
  switch (t.Quadrant) {
    case 0: return Rounded(SinOf(t.R), false);
    case 1: return Rounded(CosOf(t.R), false);
    case 2: return Rounded(SinOf(t.R), true);
    default: return Rounded(CosOf(t.R), true);
  }
}

double RoundedCos(double x) {
  if (!(std::fabs(x) < Limit)) return std::cos(x);
  const TReduced t = Reduce(x);
  switch (t.Quadrant) {
    case 0: return Rounded(CosOf(t.R), false);
    case 1: return Rounded(SinOf(t.R), true);
    case 2: return Rounded(CosOf(t.R), true);
    default: return Rounded(SinOf(t.R), false);
  }
}
