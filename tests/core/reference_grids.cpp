/*
 * Builds test data sets and expands one into the two control grids that the reference drawing
 * takes. The second grid's first two rows are worked out from the first grid, and its last two
 * come straight from the data.
 */
#include "reference_grids.h"

#include <cmath>
#include <random>

#include "fpfault.h"
#include "reference_picture.h"
#include "view3d.h"

bool PlainGrids(const TPatchData& Data, TControlGrid& Patch1, TControlGrid& Patch2) {
  auto join = [&](double edge, double inner) {
    // Doubling is exact, so this form rounds once. With edge 3 and inner 1 it gives 5, while a
    // factor of 2 goes below: step 4, result 7.
    if (Data.Join == 1) return 2 * edge - inner;
    const double step = Data.Join * (edge - inner);
    return edge + step;
  };
  bool finite = true;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) Patch1.P[r][c] = Data.Patch1[r][c];
  for (int c = 0; c < 4; ++c) {
    const TPoint3D e = Data.Patch1[3][c], i = Data.Patch1[2][c];
    Patch2.P[0][c] = e;
    Patch2.P[1][c] = {join(e.x, i.x), join(e.y, i.y), join(e.z, i.z)};
    Patch2.P[2][c] = Data.Patch2Rows[0][c];
    Patch2.P[3][c] = Data.Patch2Rows[1][c];
    for (double v : {Patch2.P[1][c].x, Patch2.P[1][c].y, Patch2.P[1][c].z})
      finite = finite && std::isfinite(v);
  }
  return finite;
}

TPatchData RandomPatchData(unsigned Seed, double Size, double K) {
  std::mt19937_64 random(Seed);
  std::uniform_real_distribution<double> coordinate(-Size, Size);
  TPatchData data;
  // The order of the draws is part of the data: reordering these loops changes what a seed gives.
  for (auto& row : data.Patch1)
    for (TPoint3D& p : row) p = {coordinate(random), coordinate(random), coordinate(random)};
  for (auto& row : data.Patch2Rows)
    for (TPoint3D& p : row) p = {coordinate(random), coordinate(random), coordinate(random)};
  data.Join = K;
  return data;
}

TBitmap ReferenceStartPicture(const TPatchData& Data, double Alfa, double Beta) {
  TView3D view;
  PrepareFreshView(view);
  // Y2 is left out because the drawing derives it from these three bounds.
  view.X1 = -300;
  view.X2 = 300;
  view.Y1 = -300;
  TControlGrid p1, p2;
  if (PlainGrids(Data, p1, p2)) {
    try {
      ReferencePicture(view, p1, p2, Alfa, Beta);
    } catch (const FloatFault&) {
    }
  }
  return view.Bitmap;
}
