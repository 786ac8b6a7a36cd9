// Fitting a text to its room: the widest stretch that fits, in one-percent
// steps from the designed font down to half, whatever the measure.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "textfit.h"

namespace {

struct TCase {
  const char* What;
  double Room;
  double FullWidth;  // at 100 %, shrinking in proportion
  int Stretch;
};

TEST(TextFit, WidestStretchThatFits) {
  const TCase cases[] = {
      {"fits as designed", 40, 40, 100},
      {"room to spare", 40, 10, 100},
      {"a hair too wide: one step", 40, 40.01, 99},
      {"exactly at 80 %", 40, 50, 80},
      {"just over 80 %", 40, 50.2, 79},
      {"exactly at half", 40, 80, 50},
      {"too wide even at half", 40, 200, 50},
      {"no room at all", 0, 10, 50},
  };
  for (const TCase& c : cases) {
    const int stretch = FittingStretch(c.Room, [&](int S) { return c.FullWidth * S / 100; });
    EXPECT_EQ(stretch, c.Stretch) << c.What;
  }
}

TEST(TextFit, MeasuresFromTheDesignedWidthDownAndStopsAtTheFirstFit) {
  // A measure that is not proportional (hinted widths jump): the first
  // stretch from 100 down that fits is taken, not the best one below it.
  std::vector<int> asked;
  const int stretch = FittingStretch(30, [&](int S) {
    asked.push_back(S);
    return S > 90 ? 40.0 : S == 90 ? 30.0 : 10.0;
  });
  EXPECT_EQ(stretch, 90);
  ASSERT_EQ(asked.size(), 11u);
  for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i], 100 - static_cast<int>(i));
  // Nothing fits: half is not measured, it is the floor.
  asked.clear();
  EXPECT_EQ(FittingStretch(1, [&](int S) { asked.push_back(S); return 100.0; }), NarrowestStretch);
  EXPECT_EQ(asked.back(), NarrowestStretch + 1);
}

}  // namespace
