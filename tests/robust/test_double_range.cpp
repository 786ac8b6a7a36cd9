// Numbers at the edges of the double range: how their texts round, and what
// "Start" makes of window bounds there.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "colour_print.h"
#include "fault_text.h"
#include "fpfault.h"
#include "patch.h"
#include "start.h"
#include "textconv.h"

namespace {

constexpr double Max = std::numeric_limits<double>::max();
constexpr double Smallest = std::numeric_limits<double>::denorm_min();

// The exact decimal expansion of a long double, in fixed notation; the C
// library prints every digit when asked for enough of them.
std::string ExactDecimal(long double v, int decimals) {
  std::vector<char> buf(decimals + 400);
  std::snprintf(buf.data(), buf.size(), "%.*Lf", decimals, v);
  return buf.data();
}

TEST(DoubleRangeTexts, RoundCorrectlyAtBothEnds) {
  // Halfway between the largest double and 2^1024: a tie, which goes to the
  // even side, 2^1024, and so overflows.
  const std::string topTie = ExactDecimal(std::ldexp(0x1p54L - 1, 970), 0);
  ASSERT_NE(topTie.back(), '0');
  std::string belowTopTie = topTie;
  --belowTopTie.back();
  belowTopTie += "." + std::string(1000, '9');  // still short of the tie
  // Halfway between 0 and the smallest subnormal.
  const std::string bottomTie = ExactDecimal(std::ldexp(1.0L, -1075), 1075);

  const std::vector<TReadingCase> cases = {
      {"largest double", "1.7976931348623157e308", Max},
      {"rounds down to the largest", "1.7976931348623158e308", Max},
      {"rounds up beyond it", "1.7976931348623159e308", std::nullopt},
      {"negative beyond it", "-1.7976931348623159e308", std::nullopt},
      {"exact tie at the top", topTie, std::nullopt},
      {"just below the top tie", belowTopTie, Max},
      {"smallest normal", "2.2250738585072014e-308", DBL_MIN},
      {"smallest subnormal", "4.9406564584124654e-324", Smallest},
      {"just below half the smallest", "2.4703282292062327e-324", 0.0},
      {"just above half the smallest", "2.4703282292062328e-324", Smallest},
      {"exact tie at the bottom", bottomTie, 0.0},
      {"bottom tie broken by a far digit", bottomTie + std::string(1000, '0') + "1", Smallest},
      {"far below the range", "-1e-400", 0.0},
      {"far above the range", "1e400", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ReadingDifference(c.Text, c.Value), "");
  }
}

struct TInk {
  int X, Y;
  TColour Colour;
};

std::vector<TInk> Ink(const TBitmap& Bitmap) {
  std::vector<TInk> ink;
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int x = 0; x < Bitmap.Width(); ++x) {
      const std::uint8_t* p = Bitmap.ScanLine(y) + 3 * x;
      if (p[0] != 255 || p[1] != 255 || p[2] != 255) ink.push_back({x, y, {p[2], p[1], p[0]}});
    }
  return ink;
}

// Window bounds near the largest and smallest doubles. Differences of bounds
// are carried wider than a double, so a window as wide as the whole range
// still maps when the scale it gives fits; the picture then shrinks to one
// point: the last pen line of the second patch (blue, two pixels high)
// under the last curve pixel (magenta).
TEST(DoubleRangeBounds, StartEndsAsTheArithmeticSays) {
  const std::string max = "1.7976931348623157e308";
  const struct {
    const char* Name;
    std::string X1, X2, Y1;
    std::string Fault;
    std::vector<std::pair<int, int>> Point;  // magenta pixel, blue pixel below
  } cases[] = {
      {"x window as wide as the range", "-" + max, max, "0", "Floating point overflow", {}},
      {"y bound at the top of the range", "-300", "300", max,
       "Floating point division by zero", {}},
      {"window as wide as a subnormal", "0", "4.9406564584124654e-324", "0",
       "Floating point overflow", {}},
      {"window too small for pixel numbers", "0", "1e-300", "0",
       "Invalid floating point operation", {}},
      {"window from the bottom of the range up", "0", max, "-" + max, "no fault",
       {{0, 5}, {0, 6}}},
      {"window round the origin, huge", "-1e308", "1e308", "-1e308", "no fault",
       {{250, 255}, {250, 256}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPanelTexts texts;
    texts.X1 = c.X1;
    texts.X2 = c.X2;
    texts.Y1 = c.Y1;
    TView3D View;
    TPatchModel Model;
    EXPECT_EQ(FaultText(FreshStart(texts, View, Model)), c.Fault);
    const std::vector<TInk> ink = Ink(View.Bitmap);
    if (c.Point.empty()) {
      EXPECT_TRUE(ink.empty()) << ink.size() << " pixels drawn before the fault";
      continue;
    }
    ASSERT_EQ(ink.size(), 2u);
    EXPECT_EQ(ink[0].X, c.Point[0].first);
    EXPECT_EQ(ink[0].Y, c.Point[0].second);
    EXPECT_EQ(ink[0].Colour, Patch2CurveColour);
    EXPECT_EQ(ink[1].X, c.Point[1].first);
    EXPECT_EQ(ink[1].Y, c.Point[1].second);
    EXPECT_EQ(ink[1].Colour, Patch2NetColour);
  }
}

}  // namespace
