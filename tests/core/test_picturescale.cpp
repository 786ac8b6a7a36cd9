// The picture's whole scales: which fits a room, how many device pixels a
// scale takes on a screen, and which picture pixel lies under a point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "picturescale.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(PictureScale, LargestWholeScaleWithinTheRoom) {
  struct TCase {
    const char* What;
    double RoomWidth, RoomHeight;
    int Scale;
  } const cases[] = {
      {"the picture's own size", 500, 505, 1},
      {"one pixel short in height", 500, 504, 0},
      {"one pixel short in width", 499, 505, 0},
      {"a hair short of twice", 1000, 1009.999, 1},
      {"exactly twice", 1000, 1010, 2},
      {"the width decides", 1218, 5000, 2},
      {"the height decides", 5000, 1530, 3},
      {"a 1920 x 1080 screen", 1920, 1080, 2},
      {"a 3840 x 2160 screen", 3840, 2160, 4},
      {"no room", 0, 0, 0},
      {"negative room", -600, 600, 0},
      {"no number", NaN, 600, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FittingScale(c.RoomWidth, c.RoomHeight, 500, 505), c.Scale) << c.What;
  // Endless room stays a number every product of which fits in int.
  const int endless = FittingScale(Inf, Inf, 500, 505);
  EXPECT_GE(endless, 1000);
  EXPECT_LE(static_cast<double>(endless) * 505, std::numeric_limits<int>::max());
  EXPECT_EQ(FittingScale(600, 600, 0, 505), 0) << "a picture of no width";
}

TEST(PictureScale, DevicePixelsPerPicturePixel) {
  struct TCase {
    int Scale;
    double Ratio;
    int Block;
  } const cases[] = {
      {1, 1, 1}, {2, 1, 2}, {3, 1, 3},      {1, 2, 2},   {3, 2, 6},
      {1, 1.5, 1}, {2, 1.5, 3}, {3, 1.25, 3}, {1, 0.5, 1}, {2, 2.625, 5},
      {1, NaN, 1}, {0, 2, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaleBlock(c.Scale, c.Ratio), c.Block) << c.Scale << " at " << c.Ratio;
}

TEST(PictureScale, PicturePixelUnderAPoint) {
  struct TCase {
    double X, Y;
    int Block;
    TPicturePixel Pixel;
  } const cases[] = {
      {0, 0, 1, {0, 0}},          {499.99, 504.5, 1, {499, 504}}, {2.99, 3, 3, {0, 1}},
      {1499, 1514, 3, {499, 504}}, {6, 5.99, 2, {3, 2}},         {-0.5, -3, 2, {-1, -2}},
      {7, 7, 0, {7, 7}},          {NaN, 4, 2, {0, 2}},
  };
  for (const auto& c : cases) {
    const TPicturePixel got = PicturePixelAt(c.X, c.Y, c.Block);
    EXPECT_EQ(got, c.Pixel) << c.X << ", " << c.Y << " at " << c.Block << ": " << got.Column
                            << ", " << got.Row;
  }
  const TPicturePixel far = PicturePixelAt(1e300, -1e300, 1);
  EXPECT_EQ(far.Column, std::numeric_limits<int>::max());
  EXPECT_EQ(far.Row, std::numeric_limits<int>::min());
}

// Every device pixel of a block lies in the block's picture pixel, at every
// scale and device pixel ratio the screens in use have.
TEST(PictureScale, EveryDevicePixelOfABlockIsItsPicturePixel) {
  for (const double ratio : {1.0, 1.25, 1.5, 2.0, 2.625, 3.0})
    for (int scale = 1; scale <= 4; ++scale) {
      const int block = ScaleBlock(scale, ratio);
      for (int column = 0; column < 500; column += 97)
        for (int d = 0; d < block; ++d)
          ASSERT_EQ(PicturePixelAt(column * block + d + 0.5, d, block),
                    (TPicturePixel{column, 0}))
              << ratio << " " << scale << " " << column << " " << d;
    }
}

}  // namespace
