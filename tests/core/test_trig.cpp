// Sine and cosine of the angles the drawing uses, rounded correctly: held
// against values worked out to 300 bits (mpmath) and rounded to nearest;
// and near multiples of pi/2 over the whole domain, against values worked
// out by bc (make_trig_near_half_pi.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "trig.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Degrees, the radians the projection makes of them, and their exact sine
// and cosine rounded to nearest. Among them the whole degrees at which
// glibc (297, 351, 681 and the large ones) or musl (39, 46, 58, -117)
// misses by a last bit, and the ends of the 32-bit range.
const struct {
  double Degrees, Radians, Sin, Cos;
} Exact[] = {
    {0, 0x0.0p+0, 0x0.0p+0, 0x1.0000000000000p+0},
    {1, 0x1.1df46a2529d39p-6, 0x1.1df0b2b89dd1ep-6, 0x1.ffec097f5af8ap-1},
    {30, 0x1.0c152382d7366p-1, 0x1.0000000000000p-1, 0x1.bb67ae8584caap-1},
    {39, 0x1.5c81e15d4af9ep-1, 0x1.4236484487abep-1, 0x1.8de613515a328p-1},
    {46, 0x1.9b0f58956c202p-1, 0x1.704d4e6a54d38p-1, 0x1.63aa430e07310p-1},
    {58, 0x1.03258031ade7cp+0, 0x1.b2335c2cda945p-1, 0x1.0f5193eacdd2ap-1},
    {-117, -0x1.05616905f83b6p+1, -0x1.c83201d3d2c6dp-1, -0x1.d0e2e2b44ddffp-2},
    {90, 0x1.921fb54442d18p+0, 0x1.0000000000000p+0, 0x1.1a62633145c07p-54},
    {180, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0000000000000p+0},
    {297, 0x1.4bc08f251d867p+2, -0x1.c83201d3d2c6dp-1, 0x1.d0e2e2b44ddfep-2},
    {351, 0x1.88121d88f4591p+2, -0x1.4060b67a8537dp-3, 0x1.f9b24942fe45bp-1},
    {681, 0x1.7c57972e6e21ep+3, -0x1.4236484487ac3p-1, 0x1.8de613515a323p-1},
    {-1000000, -0x1.10b52b8a59179p+14, 0x1.f838b8c811164p-1, 0x1.63a1a7e0c6643p-3},
    {2147483647, 0x1.1df46a22edeacp+25, 0x1.98e6c0e319ad1p-1, -0x1.3421194eb8805p-1},
    {-2147483648, -0x1.1df46a2529d39p+25, -0x1.937625429f861p-1, -0x1.3b37fb17934d3p-1},
    {-1776584080, -0x1.d92209a26f883p+24, 0x1.f838b8c63d2a1p-1, 0x1.63a1a80a3d465p-3},
    {-1012893893, -0x1.0dbffd67fc462p+24, -0x1.98e6c0e83c003p-1, 0x1.34211947e8555p-1},
    {1244312886, 0x1.4b616cc9232acp+24, -0x1.d3bc3af2c4360p-1, -0x1.a07f9203d0495p-2},
};

TEST(RoundedTrig, MatchesTheExactValuesRoundedToNearest) {
  for (const auto& c : Exact) {
    EXPECT_TRUE(SameBits(RoundedSin(c.Radians), c.Sin))
        << c.Degrees << " degrees: sin " << std::hexfloat << RoundedSin(c.Radians);
    EXPECT_TRUE(SameBits(RoundedCos(c.Radians), c.Cos))
        << c.Degrees << " degrees: cos " << std::hexfloat << RoundedCos(c.Radians);
  }
  EXPECT_TRUE(std::signbit(RoundedSin(-0.0)));
}

// Near k * pi/2 one of the two is tiny, all of it what the reduction leaves
// of the argument: the nearest doubles to k * pi/2 and a few either side,
// for k among them the hardest up to 10^6 and from 2^25 to 2^26.
const struct {
  long K;
  double X, Sin, Cos;
} NearHalfPi[] = {
#include "trig_near_half_pi.inc"
};

TEST(RoundedTrig, RoundsCorrectlyNearMultiplesOfHalfPi) {
  ASSERT_EQ(std::size(NearHalfPi), 690u);
  int misses = 0;
  for (const auto& c : NearHalfPi) {
    const double sin = RoundedSin(c.X), cos = RoundedCos(c.X);
    if (SameBits(sin, c.Sin) && SameBits(cos, c.Cos)) continue;
    ADD_FAILURE() << "near " << c.K << " pi/2, at " << std::hexfloat << c.X << ": sin " << sin
                  << " for " << c.Sin << ", cos " << cos << " for " << c.Cos;
    if (++misses == 10) return;
  }
}

// A slip in the reduction or the series would miss by far more than the
// C library's last bit: every whole degree up to 200,000 lies within one
// unit in the last place of it.
TEST(RoundedTrig, StaysWithinALastBitOfTheCLibrary) {
  int misses = 0;
  for (int d = -200000; d <= 200000 && misses < 10; ++d) {
    const double a = d * 0x1.1df46a2529d39p-6;  // about d degrees in radians
    for (auto [got, lib] : {std::pair{RoundedSin(a), std::sin(a)}, {RoundedCos(a), std::cos(a)}}) {
      if (std::fabs(got - lib) > std::nextafter(std::fabs(lib), INFINITY) - std::fabs(lib)) {
        ADD_FAILURE() << "at " << std::hexfloat << a << ": " << got << " against " << lib;
        ++misses;
      }
    }
  }
}

}  // namespace
