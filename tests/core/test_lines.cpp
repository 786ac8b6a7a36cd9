// The pixel rasterizer PutLine.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "reference_line.h"
#include "view3d.h"
#include "view_fixture.h"
#include "write_tracer.h"

namespace {

using TPixels = std::vector<TPixelPoint>;

std::string Show(const TPixels& ps) {
  std::string s;
  char buf[32];
  for (const TPixelPoint& p : ps) {
    std::snprintf(buf, sizeof buf, "(%d,%d)", p.x, p.y);
    s += buf;
  }
  return s;
}

TPixelSet AsSet(const TPixels& ps) {
  TPixelSet s;
  for (const TPixelPoint& p : ps) s.insert({p.x, p.y});
  return s;
}

const TColour Ink{10, 20, 30};

TPixelSet Drawn(TView3D& View, TPixelPoint a, TPixelPoint b) {
  View.FillImage({255, 255, 255});
  View.PutLine(a, b, Ink);
  return InkedPixels(View.Bitmap);
}

struct Worked {
  TPixelPoint p1, p2;
  TPixels pixels;  // in write order
};

const Worked WorkedLines[] = {
    {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
    {{5, 0}, {0, 3}, {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 0}}},
    {{3, 0}, {1, 4}, {{1, 4}, {1, 3}, {2, 2}, {2, 1}, {3, 0}}},
    {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    {{2, 3}, {2, 0}, {{2, 3}, {2, 2}, {2, 1}, {2, 0}}},
};

TEST(PutLine, WorkedExamplesPlotTheListedPixels) {
  TView3D View;
  MakeWhiteView(View, 20, 20);
  for (const Worked& w : WorkedLines) {
    // The closed-form reference gives the listed order...
    EXPECT_EQ(Show(ReferenceLine(w.p1, w.p2, 20, 20)), Show(w.pixels));
    // ...and the engine plots exactly those pixels, in the given colour.
    EXPECT_EQ(Drawn(View, w.p1, w.p2), AsSet(w.pixels)) << Show(w.pixels);
    EXPECT_EQ(PixelsOfColour(View.Bitmap, Ink).size(), w.pixels.size());
  }
}

// Checks the engine's writes against the expected order, as far as the
// trace can see: the rows in the order they are first written, and the
// first pixel written in each.
void ExpectWriteOrder(TPixelPoint p1, TPixelPoint p2, const TPixels& order) {
  TView3D View;
  MakeWhiteView(View, 1400, 8);  // rows longer than a memory page
  const TPixels firsts =
      TraceFirstWrites(View.Bitmap, [&] { View.PutLine(p1, p2, Ink); });
  const std::string what = Show({p1, p2}) + " want " + Show(order);
  ASSERT_FALSE(firsts.empty()) << what;
  // Every noted write is a pixel of the line, met in the expected order.
  int last = -1;
  for (const TPixelPoint& f : firsts) {
    const auto at = std::find(order.begin(), order.end(), f);
    ASSERT_NE(at, order.end()) << what << ": wrote " << Show({f});
    EXPECT_GT(at - order.begin(), last) << what << ": trace " << Show(firsts);
    last = static_cast<int>(at - order.begin());
  }
  // Each row's first pixel in the expected order is where the row was entered.
  std::vector<int> seenRows;
  for (const TPixelPoint& p : order) {
    if (std::find(seenRows.begin(), seenRows.end(), p.y) != seenRows.end()) continue;
    seenRows.push_back(p.y);
    const bool entered = std::find(firsts.begin(), firsts.end(), p) != firsts.end();
    EXPECT_TRUE(entered) << what << ": row " << p.y << " not entered at " << Show({p}) << "; trace "
        << Show(firsts);
  }
}

TEST(PutLine, WritesInTheListedOrder) {
  if (!WriteTracingAvailable()) GTEST_SKIP() << "no write tracing here (sanitizers, WebAssembly)";
  for (const Worked& w : WorkedLines) ExpectWriteOrder(w.p1, w.p2, w.pixels);
  // Vertical lines run from P1 to P2; all others from the left endpoint.
  const std::pair<TPixelPoint, TPixelPoint> more[] = {
      {{2, 0}, {2, 3}}, {{6, 1}, {1, 1}}, {{1, 1}, {6, 1}}, {{0, 0}, {6, 6}}, {{6, 6}, {0, 0}},
      {{0, 6}, {6, 0}}, {{6, 0}, {0, 6}}, {{1, 7}, {2, 0}}, {{9, 2}, {0, 5}}, {{4, 4}, {4, 4}},
  };
  for (auto [a, b] : more) ExpectWriteOrder(a, b, ReferenceLine(a, b, 1400, 8));

}

TEST(PutLine, ColourBytesGoBlueGreenRedAtThreeBytesPerColumn) {
  TView3D View;
  MakeWhiteView(View, 9, 9);
  View.PutLine({4, 7}, {4, 7}, {10, 20, 30});
  for (int r = 0; r < 9; ++r)
    for (int b = 0; b < View.Bitmap.Stride(); ++b) {
      int want = 255;
      if (r == 7 && b == 12) want = 30;
      if (r == 7 && b == 13) want = 20;
      if (r == 7 && b == 14) want = 10;
      EXPECT_EQ(View.Bitmap.ScanLine(r)[b], want) << "row " << r << " byte " << b;
    }
}

struct Acceptance {
  TPixelPoint p1, p2;
  std::size_t pixels;
};

TEST(PutLine, ALineWithAnEndpointOutsideIsDroppedWhole) {
  const int W = 10, H = 8;
  const Acceptance cases[] = {
      {{9, 7}, {0, 0}, 10},          // last column and last row are inside
      {{0, 0}, {9, 7}, 10},
      {{9, 0}, {9, 7}, 8},
      {{0, 7}, {9, 7}, 10},
      {{10, 0}, {0, 0}, 0},          // one past the last column
      {{0, 8}, {0, 0}, 0},           // one past the last row
      {{9, 7}, {10, 7}, 0},
      {{-1, 0}, {3, 3}, 0},
      {{3, 3}, {3, -1}, 0},
      {{INT_MIN, 0}, {0, 0}, 0},
      {{0, 0}, {INT_MAX, INT_MAX}, 0},
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 0},
      {{5, 5}, {5, 5}, 1},           // a single point
  };
  TView3D View;
  MakeWhiteView(View, W, H);
  for (const Acceptance& c : cases) {
    const TPixelSet got = Drawn(View, c.p1, c.p2);
    EXPECT_EQ(got.size(), c.pixels) << Show({c.p1, c.p2});
    EXPECT_EQ(got, AsSet(ReferenceLine(c.p1, c.p2, W, H))) << Show({c.p1, c.p2});
  }
}

// Every endpoint pair of a small image, some endpoints outside: the engine
// plots the reference's pixels, max(dx, |dy|) + 1 of them, whichever end
// comes first, and never touches a row's padding.
TEST(PutLine, AllEndpointPairsOfASmallImageMatchTheReference) {
  const int W = 13, H = 9;
  TView3D View;
  MakeWhiteView(View, W, H);
  std::vector<TPixelPoint> ends;
  for (int y = -1; y <= H; ++y)
    for (int x = -1; x <= W; ++x) ends.push_back({x, y});
  int mismatches = 0;
  for (const TPixelPoint& a : ends)
    for (const TPixelPoint& b : ends) {
      const TPixels ref = ReferenceLine(a, b, W, H);
      const TPixelSet got = Drawn(View, a, b);
      const bool inside = !ref.empty();
      const std::size_t count =
          inside ? std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1 : 0;
      for (int r = 0; r < H; ++r)
        for (int k = 3 * W; k < View.Bitmap.Stride(); ++k)
          ASSERT_EQ(View.Bitmap.ScanLine(r)[k], 255) << "padding written by " << Show({a, b});
      const bool ok = got == AsSet(ref) && got.size() == count && ref.size() == count &&
                      Drawn(View, b, a) == got;
      if (!ok && ++mismatches <= 5) ADD_FAILURE() << "line " << Show({a, b});
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(PutLine, RandomLongLinesMatchTheReference) {
  const int W = 317, H = 203;
  TView3D View;
  MakeWhiteView(View, W, H);
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> xs(0, W - 1), ys(0, H - 1);
  int mismatches = 0;
  for (int n = 0; n < 3000; ++n) {
    const TPixelPoint a{xs(rng), ys(rng)}, b{xs(rng), ys(rng)};
    const TPixelSet got = Drawn(View, a, b);
    if ((got != AsSet(ReferenceLine(a, b, W, H)) || Drawn(View, b, a) != got) &&
        ++mismatches <= 5)
      ADD_FAILURE() << "line " << Show({a, b});
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
