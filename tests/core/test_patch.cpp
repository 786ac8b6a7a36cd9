// Patch evaluation (Bernstein basis, patch points, sampling) and the drawing
// of one patch: fit of the y bound, where the net corners land, faults.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "fpfault.h"
#include "patch.h"
#include "patchdata.h"
#include "reference_picture.h"
#include "reference_wide.h"
#include "start.h"
#include "view3d.h"
#include "view_fixture.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SamePoint(const TPoint3D& a, const TPoint3D& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

std::vector<double> SomeParameters() {
  std::vector<double> ts(std::begin(SampleValues), std::end(SampleValues));
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> any(-0.5, 1.5);
  for (int n = 0; n < 2000; ++n) ts.push_back(any(rng));
  return ts;
}

TControlGrid RandomGrid(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> coord(-400, 400);
  TControlGrid g;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) g.P[i][j] = {coord(rng), coord(rng), coord(rng)};
  return g;
}

TEST(Bernstein, EvaluatesInTheWrittenOrder) {
  int alternativeDiffers = 0;
  for (double t : SomeParameters()) {
    const double s = 1 - t;
    EXPECT_TRUE(SameBits(Bernstein(0, t), (s * s) * s)) << t;
    EXPECT_TRUE(SameBits(Bernstein(1, t), ((3 * t) * s) * s)) << t;
    EXPECT_TRUE(SameBits(Bernstein(2, t), ((3 * t) * t) * s)) << t;
    EXPECT_TRUE(SameBits(Bernstein(3, t), (t * t) * t)) << t;
    alternativeDiffers += !SameBits(((3 * t) * s) * s, 3 * (t * (s * s)));
  }
  // The comparison above can tell one order from another.
  EXPECT_GT(alternativeDiffers, 0);
  EXPECT_EQ(Bernstein(0, 0), 1);
  EXPECT_EQ(Bernstein(3, 1), 1);
  EXPECT_EQ(Bernstein(1, 0), 0);
  EXPECT_EQ(Bernstein(2, 1), 0);
}

TEST(PatchPoint, SumsTermByTermRowsFirstOneCoordinateAtATime) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> param(0, 1);
  for (int n = 0; n < 300; ++n) {
    const TControlGrid g = RandomGrid(rng);
    const double U = param(rng), V = param(rng);
    TPoint3D want;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) want.x += (Bernstein(i, U) * g.P[i][j].x) * Bernstein(j, V);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) want.y += (Bernstein(i, U) * g.P[i][j].y) * Bernstein(j, V);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) want.z += (Bernstein(i, U) * g.P[i][j].z) * Bernstein(j, V);
    ASSERT_TRUE(SamePoint(PatchPoint(g, U, V), want)) << "U " << U << " V " << V;
  }
}

TEST(PatchPoint, CornerIsTheFirstControlPointExactly) {
  std::mt19937_64 rng(6);
  TControlGrid p1, p2;
  FillPatches(p1, p2);
  const TControlGrid grids[] = {p1, p2, RandomGrid(rng), RandomGrid(rng)};
  for (const TControlGrid& g : grids) EXPECT_TRUE(SamePoint(PatchPoint(g, 0, 0), g.P[0][0]));
}

TEST(PatchPoint, RowIndexFollowsUAndColumnIndexFollowsV) {
  TControlGrid g;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) g.P[i][j] = {double(i), double(j), 0};
  for (double U : SampleValues)
    for (double V : SampleValues) {
      const TPoint3D p = PatchPoint(g, U, V);
      EXPECT_NEAR(p.x, 3 * U, 1e-14) << U << ", " << V;
      EXPECT_NEAR(p.y, 3 * V, 1e-14) << U << ", " << V;
      EXPECT_EQ(p.z, 0);
    }
}

TEST(PatchPoint, CoincidentPointsGiveThatPoint) {
  TControlGrid g;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) g.P[i][j] = {7.25, -3.5, 100.125};
  for (double U : SampleValues)
    for (double V : SampleValues) {
      const TPoint3D p = PatchPoint(g, U, V);
      EXPECT_NEAR(p.x, 7.25, 1e-13);
      EXPECT_NEAR(p.y, -3.5, 1e-13);
      EXPECT_NEAR(p.z, 100.125, 1e-12);
    }
}

TEST(PatchPoint, EdgesAreTheBezierCurvesOfRowZeroAndColumnZero) {
  TControlGrid p1, p2;
  FillPatches(p1, p2);
  auto bezier = [](TPoint3D a, TPoint3D b, TPoint3D c, TPoint3D d, double t) {
    auto lerp = [t](TPoint3D p, TPoint3D q) {
      return TPoint3D{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
    };
    const TPoint3D ab = lerp(a, b), bc = lerp(b, c), cd = lerp(c, d);
    return lerp(lerp(ab, bc), lerp(bc, cd));
  };
  for (double t : SampleValues) {
    const TPoint3D row = bezier(p1.P[0][0], p1.P[0][1], p1.P[0][2], p1.P[0][3], t);
    const TPoint3D col = bezier(p1.P[0][0], p1.P[1][0], p1.P[2][0], p1.P[3][0], t);
    const TPoint3D u0 = PatchPoint(p1, 0, t), v0 = PatchPoint(p1, t, 0);
    EXPECT_NEAR(u0.x, row.x, 1e-11);
    EXPECT_NEAR(u0.y, row.y, 1e-11);
    EXPECT_NEAR(u0.z, row.z, 1e-11);
    EXPECT_NEAR(v0.x, col.x, 1e-11);
    EXPECT_NEAR(v0.y, col.y, 1e-11);
    EXPECT_NEAR(v0.z, col.z, 1e-11);
  }
}

TEST(Sampling, StepsOfFiveHundredthsGiveTwentyOneValues) {
  // The listed values are what adding the step to the previous value gives.
  // The step is written out, not taken from patch.h: this is the rule the
  // engine is held against.
  std::vector<double> got;
  double t = 0;
  const double step = 0.05;
  while (t <= 1 + step) {
    got.push_back(t);
    t += step;
  }
  ASSERT_EQ(got.size(), 21u);
  for (int k = 0; k < 21; ++k) EXPECT_TRUE(SameBits(got[k], SampleValues[k])) << k;
  EXPECT_EQ(SampleValues[20], 1.0000000000000002);
  EXPECT_EQ(t, 1.0500000000000003);
}

TEST(DrawPatch, SamplesTheListedValuesIntoTheFirstTwentyOneBufferEntries) {
  TView3D View;
  PrepareFreshView(View);
  View.X1 = -300;
  View.X2 = 300;
  View.Y1 = -300;
  const TPoint3D untouched{1234.5, -6789.25, 42};
  View.CurvePoints.fill(untouched);
  TControlGrid p1, p2;
  FillPatches(p1, p2);
  DrawPatch(View, p1, 20, 30, Patch1NetColour, Patch1CurveColour);

  EXPECT_EQ(View.DU, 0.05);
  EXPECT_EQ(View.DV, 0.05);
  EXPECT_EQ(View.U, 1.0500000000000003);
  EXPECT_EQ(View.V, 1.0500000000000003);
  // The buffer holds the last curve of one of the families.
  bool lastOfFirst = true, lastOfSecond = true;
  for (int k = 0; k < 21; ++k) {
    lastOfFirst &= SamePoint(View.CurvePoints[k], PatchPoint(p1, SampleValues[20], SampleValues[k]));
    lastOfSecond &= SamePoint(View.CurvePoints[k], PatchPoint(p1, SampleValues[k], SampleValues[20]));
  }
  EXPECT_TRUE(lastOfFirst || lastOfSecond);
  for (int k = 21; k < CurvePointCapacity; ++k)
    ASSERT_TRUE(SamePoint(View.CurvePoints[k], untouched)) << "entry " << k;
}

TEST(DrawPatch, FitsTheTopBoundToTheImage) {
  struct Case {
    double x1, x2, y1, y2;
  };
  const Case cases[] = {{-300, 300, -300, 306}, {-100, 100, -50, 152}, {300, -300, 306, -300}};
  for (const Case& c : cases) {
    TView3D View;
    PrepareFreshView(View);
    View.X1 = c.x1;
    View.X2 = c.x2;
    View.Y1 = c.y1;
    View.Y2 = 12345;
    TControlGrid g;  // all points at the origin
    DrawPatch(View, g, 20, 30, Patch1NetColour, Patch1CurveColour);
    EXPECT_EQ(View.Y2, c.y2) << c.x1 << " " << c.x2 << " " << c.y1;
    EXPECT_EQ(FitY2(c.x1, c.x2, c.y1, 500, 505), c.y2);
  }
}

// ((X2 - X1) * H) / W + Y1: the product, then the quotient, then the sum,
// held bit for bit where the order matters.
TEST(DrawPatch, FitsTheTopBoundInTheWrittenOrder) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> bound(-1000, 1000);
  // About one window in ten thousand tells the orders apart.
  for (int n = 0; n < 500000; ++n) {
    const double x1 = bound(rng), x2 = bound(rng), y1 = bound(rng);
    const Wide product = (Wide(x2) - x1) * 505;
    const double want = static_cast<double>(product / 500 + y1);
    const double got = FitY2(x1, x2, y1, 500, 505);
    ASSERT_TRUE(SameBits(got, want)) << x1 << " " << x2 << " " << y1;
  }
}

// The mapping is set before the projection: a fault in the one leaves the
// other as the order makes it.
TEST(DrawPatch, SetsTheWindowBeforeTheView) {
  TControlGrid g;
  TView3D View;
  PrepareFreshView(View);
  View.X1 = -300;
  View.X2 = 300;
  View.Y1 = -300;
  EXPECT_EQ(FaultOf([&] { DrawPatch(View, g, 0, 30, Patch1NetColour, Patch1CurveColour); }),
            "Floating point division by zero");
  EXPECT_EQ(View.QX, 250);  // the window was set
  EXPECT_EQ(View.QY, 255);

  View.X1 = View.X2 = 5;
  View.ProjMatrix[0][0] = 7;
  EXPECT_EQ(FaultOf([&] { DrawPatch(View, g, 20, 30, Patch1NetColour, Patch1CurveColour); }),
            "Floating point division by zero");
  EXPECT_EQ(View.ProjMatrix[0][0], 7);  // the view was not
}

struct Corner {
  const char* name;
  int patch, i, j;
  int column, row;
};

const Corner Corners[] = {
    {"Patch1[0][0]", 1, 0, 0, 136, 182}, {"Patch1[0][3]", 1, 0, 3, 51, 343},
    {"Patch1[3][0]", 1, 3, 0, 293, 232}, {"Patch1[3][3]", 1, 3, 3, 207, 350},
    {"Patch2[3][0]", 2, 3, 0, 465, 192}, {"Patch2[3][3]", 2, 3, 3, 380, 295},
};

// The colours as the picture must show them, written out here rather than
// taken from patch.h, so that a change there shows as a failure.
const TColour Red{200, 0, 0}, Green{0, 200, 0}, Blue{0, 0, 200}, Magenta{200, 0, 200};

bool NearbyHas(const TBitmap& b, int c, int r, TColour colour) {
  for (int y = r - 1; y <= r + 1; ++y)
    for (int x = c - 1; x <= c + 1; ++x)
      if (PixelAt(b, x, y) == colour) return true;
  return false;
}

TEST(DrawPatch, DefaultPictureNetCorners) {
  TView3D View;
  TPatchModel Model;
  ASSERT_EQ(FaultText(FreshStart(TPanelTexts{}, View, Model)), "no fault");
  EXPECT_EQ(View.KX, 500.0 / 600);
  EXPECT_EQ(View.KY, 500.0 / 600);
  EXPECT_EQ(View.QX, 250);
  EXPECT_EQ(View.QY, 255);
  for (const Corner& c : Corners) {
    const TControlGrid& g = c.patch == 1 ? Model.Patch1 : Model.Patch2;
    TPoint2D w;
    View.ProjectPoint(g.P[c.i][c.j], w);
    EXPECT_EQ(View.ScreenX(w.X), c.column) << c.name;
    EXPECT_EQ(View.ScreenY(w.Y), c.row) << c.name;
    // The corner is a point of the surface too, so its curves end on it;
    // the net's colour shows right beside it. Row 3 of the first patch is
    // row 0 of the second, drawn over it.
    const bool shared = c.patch == 1 && c.i == 3;
    const bool second = c.patch == 2 || shared;
    EXPECT_EQ(PixelAt(View.Bitmap, c.column, c.row), second ? Magenta : Green) << c.name;
    EXPECT_TRUE(NearbyHas(View.Bitmap, c.column, c.row, second ? Blue : Red)) << c.name;
  }
}

TEST(DrawPatch, EqualXBoundsDivideByZeroBeforeAnythingIsDrawn) {
  TView3D View;
  TPatchModel Model;
  TPanelTexts texts;
  texts.X1 = texts.X2 = "120";
  EXPECT_EQ(FaultText(FreshStart(texts, View, Model)), "Floating point division by zero");
  EXPECT_EQ(View.Y2, View.Y1);
  EXPECT_TRUE(InkedPixels(View.Bitmap).empty());
}

TEST(DrawPatch, ReversedXBoundsTurnThePictureUpsideDownAndLeftToRight) {
  TView3D View;
  TPatchModel Model;
  TPanelTexts texts;
  texts.X1 = "300";
  texts.X2 = "-300";
  texts.Y1 = "306";
  ASSERT_EQ(FaultText(FreshStart(texts, View, Model)), "no fault");
  EXPECT_EQ(View.Y2, -300);
  for (const Corner& c : Corners) {
    const TControlGrid& g = c.patch == 1 ? Model.Patch1 : Model.Patch2;
    TPoint2D w;
    View.ProjectPoint(g.P[c.i][c.j], w);
    EXPECT_EQ(View.ScreenX(w.X), 500 - c.column) << c.name;
    EXPECT_EQ(View.ScreenY(w.Y), 505 - c.row) << c.name;
    const bool second = c.patch == 2 || c.i == 3;
    EXPECT_EQ(PixelAt(View.Bitmap, 500 - c.column, 505 - c.row), second ? Magenta : Green)
        << c.name;
  }
}

}  // namespace
