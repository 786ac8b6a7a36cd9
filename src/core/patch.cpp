#include "patch.h"

#include <array>

#include "fpfault.h"

double Bernstein(int i, double t) {
  switch (i) {
    case 0: return ((1 - t) * (1 - t)) * (1 - t);
    case 1: return ((3 * t) * (1 - t)) * (1 - t);
    case 2: return ((3 * t) * t) * (1 - t);
    default: return (t * t) * t;
  }
}

namespace {

// Basis values at one parameter value, indexed by i.
using TWeights = std::array<double, 4>;

TWeights WeightsAt(double t) {
  return {Bernstein(0, t), Bernstein(1, t), Bernstein(2, t), Bernstein(3, t)};
}

// Sum over i, then j, of (Bu[i] * P[i][j]) * Bv[j], one coordinate at a time.
// Every term is formed and added in that order; the sums are checked once per
// coordinate since an overflow anywhere leaves them non-finite.
TPoint3D PointFromWeights(const TControlGrid& Grid, const TWeights& Bu, const TWeights& Bv) {
  double x = 0, y = 0, z = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) x += (Bu[i] * Grid.P[i][j].x) * Bv[j];
  x = Checked(x);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) y += (Bu[i] * Grid.P[i][j].y) * Bv[j];
  y = Checked(y);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) z += (Bu[i] * Grid.P[i][j].z) * Bv[j];
  z = Checked(z);
  return {x, y, z};
}

// The parameter values one sampling loop visits: from 0, adding the step to
// the previous value, while the value is at most 1 + step.
constexpr int MaxSamples = 32;
struct TSamples {
  std::array<double, MaxSamples> T{};
  std::array<TWeights, MaxSamples> B{};
  int Count = 0;
  double Next = 0;  // the value that ended the loop
};

TSamples SampleParameter(double step) {
  TSamples s;
  double t = 0;
  while (t <= 1 + step && s.Count < MaxSamples) {
    s.T[s.Count] = t;
    s.B[s.Count] = WeightsAt(t);
    ++s.Count;
    t = Checked(t + step);
  }
  s.Next = t;
  return s;
}

}  // namespace

double FitY2(double X1, double X2, double Y1, int W, int H) {
  return Checked(DivExt((static_cast<long double>(X2) - X1) * H, W) + Y1);
}

TPoint3D PatchPoint(const TControlGrid& Grid, double U, double V) {
  return PointFromWeights(Grid, WeightsAt(U), WeightsAt(V));
}

void DrawPatch(TView3D& View, TControlGrid Grid, double Alfa, double Beta, TColour Net,
               TColour Surface) {
  // 1. Same scale across and down.
  View.Y2 = FitY2(View.X1, View.X2, View.Y1, View.ImageWidth(), View.ImageHeight());

  // 2, 3. Mapping and projection.
  View.SetWindow(View.X1, View.X2, View.Y1, View.Y2);
  View.SetView(Alfa, Beta);

  // 4, 5. Net rows, then net columns, with the pen.
  TCurvePoints& Points = View.CurvePoints;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) Points[j] = Grid.P[i][j];
    View.DrawPenPolyline(Points, 4, Net.R, Net.G, Net.B);
  }
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) Points[i] = Grid.P[i][j];
    View.DrawPenPolyline(Points, 4, Net.R, Net.G, Net.B);
  }

  // 6. Both parameters step by the same 0.05 from 0, so both loops visit the
  // same values and the basis weights are worked out once per value.
  View.DU = 0.05;
  View.DV = 0.05;
  const TSamples S = SampleParameter(View.DU);
  const int n = S.Count;

  // 7. Curves of constant U. Every (U, V) pair the second family needs is
  // evaluated and mapped here, so the second family only plots.
  TPixelPoint Pixels[MaxSamples][MaxSamples];
  for (int a = 0; a < n; ++a) {
    View.U = S.T[a];
    for (int b = 0; b < n; ++b) {
      View.V = S.T[b];
      Points[b] = PointFromWeights(Grid, S.B[a], S.B[b]);
    }
    View.V = S.Next;
    View.DrawPolyline(Points, n, Surface.R, Surface.G, Surface.B, Pixels[a]);
  }
  View.U = S.Next;

  // 8. Curves of constant V.
  for (int b = 0; b < n; ++b) {
    View.V = S.T[b];
    for (int a = 0; a + 1 < n; ++a)
      View.PutLine(Pixels[a][b], Pixels[a + 1][b], Surface.R, Surface.G, Surface.B);
  }
  View.V = S.Next;
  View.U = S.Next;
}

void DrawBothPatches(TView3D& View, const TControlGrid& Patch1, const TControlGrid& Patch2,
                     double Alfa, double Beta) {
  View.FillImage(255, 255, 255);
  DrawPatch(View, Patch1, Alfa, Beta, {200, 0, 0}, {0, 200, 0});
  DrawPatch(View, Patch2, Alfa, Beta, {0, 0, 200}, {200, 0, 200});
}
