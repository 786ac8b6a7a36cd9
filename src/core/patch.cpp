#include "patch.h"

#include <algorithm>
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

// Two doubles side by side; arithmetic works lane by lane, each lane
// rounding exactly as the same operation on one double does.
using TLanes = double __attribute__((vector_size(2 * sizeof(double))));

// The sampled values' weights two to a pair of lanes: pair p holds values
// 2p and 2p + 1, the last pair the last value twice when the count is odd.
constexpr int MaxPairs = MaxSamples / 2;
struct TWeightPairs {
  TLanes B[MaxPairs][4];
  int Pairs;
};

TWeightPairs PairUp(const TSamples& S) {
  TWeightPairs w;
  w.Pairs = (S.Count + 1) / 2;
  for (int p = 0; p < w.Pairs; ++p) {
    const int first = 2 * p;
    const TWeights& b0 = S.B[first];
    const TWeights& b1 = S.B[std::min(first + 1, S.Count - 1)];
    for (int j = 0; j < 4; ++j) w.B[p][j] = TLanes{b0[j], b1[j]};
  }
  return w;
}

// The points of one U at every sampled V: lane k of pair p is the point at
// value 2p + k.
struct TRowPoints {
  TLanes x[MaxPairs], y[MaxPairs], z[MaxPairs];
};

// Each lane of each coordinate is the sum over i, then j, of
// (Bernstein(i, U) * P[i][j]) * Bernstein(j, V), every term formed and added
// in that order. The products Bernstein(i, U) * P[i][j] are shared by the
// whole row, and the three sums are carried side by side only so that their
// additions overlap.
TRowPoints RowPoints(const TControlGrid& Grid, const TWeights& Bu, const TWeightPairs& Bv) {
  TLanes px[4][4], py[4][4], pz[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double x = Bu[i] * Grid.P[i][j].x;
      const double y = Bu[i] * Grid.P[i][j].y;
      const double z = Bu[i] * Grid.P[i][j].z;
      px[i][j] = TLanes{x, x};
      py[i][j] = TLanes{y, y};
      pz[i][j] = TLanes{z, z};
    }
  TRowPoints r;
  for (int p = 0; p < Bv.Pairs; ++p) {
    TLanes x = {0, 0}, y = {0, 0}, z = {0, 0};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        x += px[i][j] * Bv.B[p][j];
        y += py[i][j] * Bv.B[p][j];
        z += pz[i][j] * Bv.B[p][j];
      }
    r.x[p] = x;
    r.y[p] = y;
    r.z[p] = z;
  }
  // cppcheck-suppress uninitvar ; Pairs is never 0, so every pair read is written
  return r;
}

// The point at sampled value b. The sums are checked here, once per
// coordinate, since an overflow anywhere leaves them non-finite.
TPoint3D RowPoint(const TRowPoints& Row, int b) {
  const double x = Checked(Row.x[b / 2][b % 2]);
  const double y = Checked(Row.y[b / 2][b % 2]);
  const double z = Checked(Row.z[b / 2][b % 2]);
  return {x, y, z};
}

}  // namespace

double FitY2(double X1, double X2, double Y1, int W, int H) {
  return Checked(DivExt((TExtended(X2) - X1) * H, W) + Y1);
}

TPoint3D PatchPoint(const TControlGrid& Grid, double U, double V) {
  const TWeights Bu = WeightsAt(U);
  const TWeights Bv = WeightsAt(V);
  // Sum over i, then j, of (Bu[i] * P[i][j]) * Bv[j], one coordinate at a
  // time; an overflow anywhere leaves a sum non-finite.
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
    View.DrawPenPolyline(Points, 4, Net);
  }
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) Points[i] = Grid.P[i][j];
    View.DrawPenPolyline(Points, 4, Net);
  }

  // 6. Both parameters step by the same 0.05 from 0, so both loops visit the
  // same values and the basis weights are worked out once per value.
  View.DU = SampleStep;
  View.DV = SampleStep;
  const TSamples S = SampleParameter(View.DU);
  const TWeightPairs BvPairs = PairUp(S);
  const int n = S.Count;

  // 7. Curves of constant U. Every (U, V) pair the second family needs is
  // evaluated and mapped here, so the second family only plots.
  TPixelPoint Pixels[MaxSamples][MaxSamples];
  for (int a = 0; a < n; ++a) {
    View.U = S.T[a];
    const TRowPoints Row = RowPoints(Grid, S.B[a], BvPairs);
    for (int b = 0; b < n; ++b) {
      View.V = S.T[b];
      Points[b] = RowPoint(Row, b);
    }
    View.V = S.Next;
    View.DrawPolyline(Points, n, Surface, Pixels[a]);
  }
  View.U = S.Next;

  // 8. Curves of constant V.
  for (int b = 0; b < n; ++b) {
    View.V = S.T[b];
    for (int a = 0; a + 1 < n; ++a)
      View.PutLine(Pixels[a][b], Pixels[a + 1][b], Surface);
  }
  View.V = S.Next;
  View.U = S.Next;
}

void DrawBothPatches(TView3D& View, const TControlGrid& Patch1, const TControlGrid& Patch2,
                     double Alfa, double Beta) {
  View.FillImage({255, 255, 255});
  DrawPatch(View, Patch1, Alfa, Beta, Patch1NetColour, Patch1CurveColour);
  DrawPatch(View, Patch2, Alfa, Beta, Patch2NetColour, Patch2CurveColour);
}
