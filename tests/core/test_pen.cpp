// The canvas pen that draws the control nets: colour value, width 2, where
// its pixels lie, and clipping at the bitmap's edges.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "canvas.h"
#include "reference_line.h"
#include "view3d.h"
#include "view_fixture.h"

namespace {

// Checks lines drawn through the view's canvas by comparing sets of inked pixels with an
// independently computed reference line. PenPixels wipes the bitmap, draws one line and collects
// its ink, while Reference builds the expected set for the same ends and bitmap size. The fixture
// supplies a white view and a pen colour that shows on it, which PenPixels relies on without
// setting a colour itself.
constexpr int W = 61, H = 43;

std::string Show(TPixelPoint a, TPixelPoint b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%d,%d)-(%d,%d)", a.x, a.y, b.x, b.y);
  return buf;
}

TPixelSet PenPixels(TView3D& View, TPixelPoint a, TPixelPoint b) {
  View.FillImage({255, 255, 255});
  View.Canvas.MoveTo(a.x, a.y);
  View.Canvas.LineTo(b.x, b.y);
  return InkedPixels(View.Bitmap);
}

TPixelSet Reference(TPixelPoint a, TPixelPoint b) {
  TPixelSet s;
  // Being a set, the result ignores drawing order and repeated pixels.
  for (const TPixelPoint& p : ReferencePenLine(a, b, W, H)) s.insert({p.x, p.y});
  return s;
}

// Distance from pixel (x, y) to the segment a-b.
long double Distance(int x, int y, TPixelPoint a, TPixelPoint b) {
  // Widening before subtracting keeps far-apart ends from overflowing int.
  const long double ax = a.x, ay = a.y, dx = (long double)b.x - a.x, dy = (long double)b.y - a.y;
  const long double len2 = dx * dx + dy * dy;
  // Coinciding ends give length zero, so t stays 0 and the distance is measured to a, avoiding
  // 0/0.
  long double t = len2 == 0 ? 0 : ((x - ax) * dx + (y - ay) * dy) / len2;
  // Clamping measures to the nearer end beyond the segment: for (0,0)-(10,0) and pixel (12,1), t
  // goes from 1.2 to 1 and the distance is hypot(2, 1).
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

class Pen : public ::testing::Test {
protected:
  void SetUp() override {
    MakeWhiteView(View, W, H);
    View.Canvas.Pen.Color = 0x123456;
  }
  TView3D View;
};

TEST_F(Pen, ColourValueIsRedInTheLowByte) {
  UsePixelMapping(View);
  struct Case {
    TColour colour;
    std::int32_t value;
  };
  // The third value is 10 + 20 * 256 + 30 * 65536 = 1971210.
  const Case cases[] = {{{200, 0, 0}, 200}, {{0, 0, 200}, 200 * 65536}, {{10, 20, 30}, 1971210}};
  for (const Case& c : cases) {
    View.FillImage({255, 255, 255});
    View.DrawPenSegment(PixelPoint(View, 3, 3), PixelPoint(View, 20, 9), c.colour);
    EXPECT_EQ(View.Canvas.Pen.Color, c.value);
    const TPixelSet inked = InkedPixels(View.Bitmap);
    // Without this check, two empty sets would pass the comparison below.
    EXPECT_FALSE(inked.empty());
    EXPECT_EQ(PixelsOfColour(View.Bitmap, c.colour), inked);
  }
}

TEST_F(Pen, LinesAreTwoPixelsWideAndMatchTheReference) {
  const std::pair<TPixelPoint, TPixelPoint> lines[] = {
      {{3, 5}, {40, 5}},   {{3, 5}, {3, 30}},  {{2, 2}, {30, 30}}, {{30, 2}, {2, 30}},
      {{0, 0}, {60, 42}},  {{60, 0}, {0, 42}}, {{10, 10}, {10, 10}}, {{5, 40}, {55, 37}},
      {{7, 1}, {9, 41}},
  };
  for (auto [a, b] : lines) {
    const TPixelSet got = PenPixels(View, a, b);
    EXPECT_EQ(got, Reference(a, b)) << Show(a, b);
    // Two pixels for every column (row, for steep lines) the line spans.
    const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
    // Both ends count: (3,5)-(40,5) spans 38 columns and must ink 76 pixels.
    const int span = (steep ? std::abs(b.y - a.y) : std::abs(b.x - a.x)) + 1;
    // An end in the last row or column, as in (0,0)-(60,42), can lose part of its width to
    // clipping, so the count is skipped.
    if (a.y < H - 1 && b.y < H - 1 && a.x < W - 1 && b.x < W - 1) {
      EXPECT_EQ(got.size(), 2u * span) << Show(a, b);
    }
  }
}

TEST_F(Pen, RandomLinesLieWithinAPixelAndIgnoreTheOrderOfTheirEnds) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> xs(-25, W + 25), ys(-25, H + 25);
  int bad = 0;
  for (int n = 0; n < 4000; ++n) {
    const TPixelPoint a{xs(rng), ys(rng)}, b{xs(rng), ys(rng)};
    const TPixelSet got = PenPixels(View, a, b);
    bool ok = got == Reference(a, b) && PenPixels(View, b, a) == got;
    // The tiny allowance absorbs rounding in Distance.
    for (auto [x, y] : got) ok = ok && Distance(x, y, a, b) <= 1.0L + 1e-12L;
    // Every failing line is counted, but only the first five are printed.
    if (!ok && ++bad <= 5) ADD_FAILURE() << Show(a, b);
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(Pen, FarAwayEndsAreClippedAtTheEdges) {
  // The INT_MIN to INT_MAX cases differ by 4294967295, more than a 32-bit int holds.
  const std::pair<TPixelPoint, TPixelPoint> lines[] = {
      {{-2000000000, 20}, {2000000000, 20}},
      {{-2000000000, -2000000000}, {2000000000, 2000000000}},
      {{-2000000000, 2000000000}, {2000000000, -2000000000}},
      {{30, -2000000000}, {31, 2000000000}},
      {{30, 20}, {2000000000, 1000000000}},
      {{-1999999999, 30}, {2000000000, 10}},
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
      {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}},
      {{-2000000000, -5}, {2000000000, -5}},  // passes above the image
      {{-2000000000, 50}, {-10, 20}},         // ends left of the image
  };
  for (auto [a, b] : lines) {
    const TPixelSet got = PenPixels(View, a, b);
    EXPECT_EQ(got, Reference(a, b)) << Show(a, b);
    EXPECT_EQ(PenPixels(View, b, a), got) << Show(b, a);
  }
  // The diagonal through the corner covers each column's two pixels.
  EXPECT_TRUE(PenPixels(View, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}).count({5, 5}));
  // Checked directly, so an error shared with the reference cannot hide here.
  EXPECT_TRUE(PenPixels(View, {-2000000000, -5}, {2000000000, -5}).empty());
}

TEST_F(Pen, LineToMovesThePenToItsEnd) {
  View.Canvas.MoveTo(1, 2);
  View.Canvas.LineTo(30, 40);
  EXPECT_EQ(View.Canvas.PenPosX(), 30);
  EXPECT_EQ(View.Canvas.PenPosY(), 40);
  // The next LineTo continues from there.
  View.FillImage({255, 255, 255});
  // PenPixels would call MoveTo first and hide the position under test.
  View.Canvas.LineTo(50, 40);
  EXPECT_EQ(InkedPixels(View.Bitmap), Reference({30, 40}, {50, 40}));
}

}  // namespace
