// Where a new picture differs from the last: the rectangle a face converts
// and hands to the screen again, held against every pixel compared one by
// one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bitmapchange.h"

namespace {

// A picture of W x H pixels, every byte from a small pattern, so that rows
// and pixels differ from each other.
TBitmap Patterned(int W, int H) {
  TBitmap picture;
  picture.SetSize(W, H);
  for (int r = 0; r < H; ++r)
    for (int i = 0; i < 3 * W; ++i) picture.ScanLine(r)[i] = static_cast<std::uint8_t>(r * 7 + i * 3);
  return picture;
}

// The same question asked of each pixel.
TPixelRect PixelByPixel(const TBitmap& Before, const TBitmap& After) {
  TPixelRect found{After.Width(), After.Height(), 0, 0};
  for (int r = 0; r < After.Height(); ++r)
    for (int c = 0; c < After.Width(); ++c)
      for (int k = 0; k < 3; ++k)
        if (Before.ScanLine(r)[3 * c + k] != After.ScanLine(r)[3 * c + k]) {
          found = {std::min(found.Left, c), std::min(found.Top, r), std::max(found.Right, c + 1),
                   std::max(found.Bottom, r + 1)};
        }
  return found.Empty() ? TPixelRect{} : found;
}

struct TChange {
  int Row, Column, Byte;  // Byte 0, 1, 2: the pixel's blue, green, red
};

TEST(ChangedRect, HoldsEveryChangedPixelAndNoMore) {
  struct TCase {
    const char* What;
    std::vector<TChange> Changes;
  } const cases[] = {
      {"nothing", {}},
      {"the top left pixel's blue", {{0, 0, 0}}},
      {"the bottom right pixel's red", {{504, 499, 2}}},
      {"one green byte in the middle", {{250, 250, 1}}},
      {"a row's first and last pixels", {{10, 0, 2}, {10, 499, 0}}},
      {"far apart", {{3, 400, 1}, {480, 20, 0}}},
      // The second and third rows' changes lie within the first's columns,
      // the fourth's beyond them on both sides.
      {"narrowing then widening", {{100, 50, 0}, {100, 300, 2}, {101, 100, 1}, {102, 200, 0},
                                   {300, 10, 1}, {300, 450, 2}}},
      {"only the last row", {{504, 7, 1}}},
      {"only the first column, many rows", {{0, 0, 1}, {200, 0, 2}, {504, 0, 0}}},
  };
  const TBitmap before = Patterned(500, 505);
  for (const TCase& c : cases) {
    TBitmap after = before;
    for (const TChange& change : c.Changes) after.ScanLine(change.Row)[3 * change.Column + change.Byte] ^= 0x40;
    EXPECT_EQ(ChangedRect(before, after), PixelByPixel(before, after)) << c.What;
  }
}

TEST(ChangedRect, SizesThatDifferChangeTheWholeNewPicture) {
  const TBitmap before = Patterned(500, 505);
  EXPECT_EQ(ChangedRect(before, Patterned(500, 504)), (TPixelRect{0, 0, 500, 504}));
  EXPECT_EQ(ChangedRect(before, Patterned(1, 505)), (TPixelRect{0, 0, 1, 505}));
  EXPECT_EQ(ChangedRect(TBitmap{}, before), (TPixelRect{0, 0, 500, 505})) << "the first picture";
  EXPECT_TRUE(ChangedRect(before, TBitmap{}).Empty()) << "no picture at all";
  EXPECT_TRUE(ChangedRect(TBitmap{}, TBitmap{}).Empty());
}

// Two parts written one after the other: the part that holds both, an
// empty part (however its edges lie) adding nothing.
TEST(PixelRectUnion, HoldsBothPartsAndIgnoresAnEmptyOne) {
  struct TCase {
    const char* What;
    TPixelRect A, B, Both;
  };
  const TCase cases[] = {
      {"both empty", {}, {}, {}},
      {"the first empty", {}, {3, 4, 5, 6}, {3, 4, 5, 6}},
      {"the second empty", {3, 4, 5, 6}, {}, {3, 4, 5, 6}},
      {"an empty part away from the origin", {3, 4, 5, 6}, {100, 100, 100, 200}, {3, 4, 5, 6}},
      {"a part turned inside out", {500, 505, 0, 0}, {7, 8, 9, 10}, {7, 8, 9, 10}},
      {"overlapping", {0, 0, 10, 10}, {5, 5, 20, 20}, {0, 0, 20, 20}},
      {"apart", {400, 2, 401, 3}, {1, 500, 2, 505}, {1, 2, 401, 505}},
      {"one inside the other", {0, 0, 500, 505}, {10, 10, 11, 11}, {0, 0, 500, 505}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Union(c.A, c.B), c.Both) << c.What;
    EXPECT_EQ(Union(c.B, c.A), c.Both) << c.What << ", the other way round";
  }
}

}  // namespace
