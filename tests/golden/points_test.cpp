// The curves are drawn from points the patch drawing works out two at a
// time; each must be the very double PatchPoint gives, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "patch.h"
#include "patchdata.h"

namespace {

// A grid whose products and sums round at every step.
TControlGrid AwkwardGrid() {
  TControlGrid g;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      g.P[i][j] = {std::sin(7.0 * i + j) * 1000 / 3, std::cos(5.0 * j - i) * 7e5 / 11,
                   std::exp(0.37 * (i - j)) / 3};
  return g;
}

TEST(SampledPoints, LastCurveHoldsPatchPointValues) {
  TControlGrid patch1, patch2;
  FillPatches(patch1, patch2);
  std::vector<double> t;
  for (double v = 0; v <= 1 + SampleStep; v += SampleStep) t.push_back(v);
  ASSERT_EQ(t.size(), 21u);

  for (const TControlGrid& grid : {patch1, patch2, AwkwardGrid()}) {
    TView3D View;
    PrepareFreshView(View);
    View.X1 = -300;
    View.X2 = 300;
    View.Y1 = -300;
    DrawPatch(View, grid, 20, 30, Patch1NetColour, Patch1CurveColour);
    // The buffer keeps the last curve of the first family, U at its last value.
    for (std::size_t b = 0; b < t.size(); ++b) {
      const TPoint3D want = PatchPoint(grid, t.back(), t[b]);
      const TPoint3D& got = View.CurvePoints[b];
      EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0)
          << "point " << b << ": " << got.x << " " << got.y << " " << got.z << " instead of "
          << want.x << " " << want.y << " " << want.z;
    }
  }
}

}  // namespace
