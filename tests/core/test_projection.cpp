// The viewing transformation: the matrix SetView builds from two angles and
// how ProjectPoint applies it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>

#include "fpfault.h"
#include "reference_projection.h"
#include "view3d.h"
#include "view_fixture.h"

namespace {

using TMatrix = double[3][2];

struct Matrix6 {
  double m11, m12, m21, m22, m31, m32;
};

Matrix6 Read(const TView3D& View) {
  const TMatrix& M = View.ProjMatrix;
  return {M[0][0], M[0][1], M[1][0], M[1][1], M[2][0], M[2][1]};
}

void Store(TView3D& View, const Matrix6& m) {
  TMatrix& M = View.ProjMatrix;
  M[0][0] = m.m11;
  M[0][1] = m.m12;
  M[1][0] = m.m21;
  M[1][1] = m.m22;
  M[2][0] = m.m31;
  M[2][1] = m.m32;
}

bool Same(const Matrix6& a, const Matrix6& b) {
  return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22 &&
         a.m31 == b.m31 && a.m32 == b.m32;
}

// Entries agree with the printed ones to 6 decimals.
void ExpectMatrixNear(const Matrix6& got, const Matrix6& want, double tol,
                      const std::string& what) {
  EXPECT_NEAR(got.m11, want.m11, tol) << what << ": M11";
  EXPECT_NEAR(got.m12, want.m12, tol) << what << ": M12";
  EXPECT_NEAR(got.m21, want.m21, tol) << what << ": M21";
  EXPECT_NEAR(got.m22, want.m22, tol) << what << ": M22";
  EXPECT_NEAR(got.m31, want.m31, tol) << what << ": M31";
  EXPECT_NEAR(got.m32, want.m32, tol) << what << ": M32";
}

// The parallel view from the unfolded angles.
Matrix6 ViewFrom(double alfa, double beta) {
  const double a = alfa * std::numbers::pi / 180, b = beta * std::numbers::pi / 180;
  return {-std::sin(a), -std::cos(a) * std::sin(b), std::cos(a), -std::sin(a) * std::sin(b), 0,
          std::cos(b)};
}

const Matrix6 Sentinel{7, 7, 7, 7, 7, 7};

std::string Text(const Matrix6& m) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%a %a %a %a %a %a", m.m11, m.m12, m.m21, m.m22, m.m31, m.m32);
  return buf;
}

std::string SetViewFault(TView3D& View, double alfa, double beta) {
  try {
    View.SetView(alfa, beta);
  } catch (const FloatFault& e) {
    return e.what();
  }
  return "no fault";
}

constexpr double Printed = 5e-7;  // half a unit of the 6th decimal

TEST(Projection, DefaultAnglesWorkedExample) {
  TView3D View;
  View.SetView(20, 30);
  ExpectMatrixNear(Read(View), {-0.342020, -0.469846, 0.939693, -0.171010, 0, 0.866025}, Printed,
                   "20, 30");
  EXPECT_EQ(View.ProjMatrix[2][0], 0.0);
}

struct PointCase {
  TPoint3D p;
  double X, Y;
  int column, row;
};

TEST(Projection, DefaultViewEndToEnd) {
  TView3D View;
  PrepareFreshView(View);
  View.SetWindow(-300, 300, -300, 306);
  View.SetView(20, 30);
  const PointCase cases[] = {
      {{0, 0, 0}, 0, 0, 250, 255},
      {{100, 0, 0}, -34.202014, -46.984631, 221, 294},
      {{0, 100, 0}, 93.969262, -17.101007, 328, 269},
      {{0, 0, 100}, 0, 86.602540, 250, 183},
  };
  for (const PointCase& c : cases) {
    TPoint2D w;
    View.ProjectPoint(c.p, w);
    EXPECT_NEAR(w.X, c.X, Printed) << c.p.x << "," << c.p.y << "," << c.p.z;
    EXPECT_NEAR(w.Y, c.Y, Printed) << c.p.x << "," << c.p.y << "," << c.p.z;
    EXPECT_EQ(View.ScreenX(w.X), c.column);
    EXPECT_EQ(View.ScreenY(w.Y), c.row);
  }
}

struct AngleCase {
  double alfa, beta;
  Matrix6 want;
};

TEST(Projection, OtherAnglesWorkedExamples) {
  const AngleCase cases[] = {
      {120, 30, {-0.866025, 0.250000, -0.500000, -0.433013, 0, 0.866025}},
      {200, 30, {0.342020, 0.469846, -0.939693, 0.171010, 0, 0.866025}},
      {300, 30, {0.866025, -0.250000, 0.500000, 0.433013, 0, 0.866025}},
      {-20, 30, {-0.342020, -0.469846, 0.939693, -0.171010, 0, 0.866025}},
      {400, 30, {0.642788, -0.383022, 0.766044, 0.321394, 0, 0.866025}},
      {20, -30, {-0.342020, -0.469846, 0.939693, -0.171010, 0, 0.866025}},
      {20, 120, {-0.342020, -0.813798, 0.939693, -0.296198, 0, -0.500000}},
      {20, 90, {-0.342020, -0.939693, 0.939693, -0.342020, 0, 0.000000}},
  };
  for (const AngleCase& c : cases) {
    TView3D View;
    const std::string what = std::to_string(c.alfa) + ", " + std::to_string(c.beta);
    ASSERT_EQ(SetViewFault(View, c.alfa, c.beta), "no fault") << what;
    ExpectMatrixNear(Read(View), c.want, Printed, what);
  }
}

TEST(Projection, ViewFromStraightAbove) {
  TView3D View;
  // Straight from above, cos b leaves a residue rather than an exact 0.
  View.SetView(20, 90);
  EXPECT_NE(View.ProjMatrix[2][1], 0.0);
  EXPECT_LT(std::fabs(View.ProjMatrix[2][1]), 1e-15);
}

TEST(Projection, SignsOfTheAnglesAreNotSeen) {
  TView3D a, b;
  a.SetView(20, 30);
  b.SetView(-20, 30);
  EXPECT_TRUE(Same(Read(a), Read(b)));
  b.SetView(20, -30);
  EXPECT_TRUE(Same(Read(a), Read(b)));
  // 400 is folded to 220 only: the view from 320 degrees, not from 40.
  a.SetView(400, 30);
  b.SetView(320, 30);
  ExpectMatrixNear(Read(a), Read(b), 1e-12, "400 against 320");
}

TEST(Projection, EveryWholeAngleGivesTheViewFromItsDirection) {
  const double betas[] = {1, 10, 30, 45, 60, 89, 90, 91, 120, 150, 179};
  for (int alfa = 1; alfa <= 360; ++alfa) {
    if (alfa % 90 == 0) continue;  // degenerate, below
    for (double beta : betas) {
      TView3D View;
      const std::string what = std::to_string(alfa) + ", " + std::to_string(beta);
      ASSERT_EQ(SetViewFault(View, alfa, beta), "no fault") << what;
      ExpectMatrixNear(Read(View), ViewFrom(alfa, beta), 1e-9, what);
    }
  }
}

TEST(Projection, AZeroAngleDividesByZeroAndKeepsTheMatrix) {
  const std::pair<double, double> cases[] = {{0, 30}, {20, 0}, {0, 0}, {0, -45}, {180 + 90, 0}};
  for (auto [alfa, beta] : cases) {
    TView3D View;
    Store(View, Sentinel);
    EXPECT_EQ(SetViewFault(View, alfa, beta), "Floating point division by zero")
        << alfa << ", " << beta;
    EXPECT_TRUE(Same(Read(View), Sentinel)) << alfa << ", " << beta;
  }
}

// Every whole angle pair over several turns, the fault kind included, against
// the matrix worked out step by step apart from the engine. Stored bits are
// compared, so a value left unrounded between two steps shows.
TEST(Projection, MatchesTheStepByStepMatrixToTheLastBit) {
  int faults = 0;
  for (int alfa = -360; alfa <= 720; ++alfa) {
    for (int beta = -180; beta <= 180; ++beta) {
      TView3D View;
      Store(View, Sentinel);
      double want[3][2] = {{7, 7}, {7, 7}, {7, 7}};
      std::string wantFault = "no fault";
      try {
        ReferenceSetView(alfa, beta, want);
      } catch (const FloatFault& e) {
        wantFault = e.what();
        ++faults;
      }
      const std::string what = std::to_string(alfa) + ", " + std::to_string(beta);
      ASSERT_EQ(SetViewFault(View, alfa, beta), wantFault) << what;
      ASSERT_EQ(std::memcmp(View.ProjMatrix, want, sizeof want), 0)
          << what << ": got " << Text(Read(View)) << ", want "
          << Text({want[0][0], want[0][1], want[1][0], want[1][1], want[2][0], want[2][1]});
    }
  }
  // Zero angles and the degenerate ones both occur in the sweep.
  EXPECT_GT(faults, 1081 + 361);
}

// At folded angles of exactly 90 or 180 one radicand is 0 in exact
// arithmetic, and the rounding of the stored cosine decides between the view
// and an invalid operation. Both occur; a fault keeps the entries stored
// before it.
TEST(Projection, DegenerateHorizontalAnglesGiveTheViewOrAnInvalidOperation) {
  for (double alfa : {90.0, 180.0, 270.0, 360.0}) {
    int views = 0, invalid = 0;
    for (int beta = 1; beta <= 179; ++beta) {
      TView3D View;
      Store(View, Sentinel);
      const std::string what = std::to_string(alfa) + ", " + std::to_string(beta);
      const std::string fault = SetViewFault(View, alfa, beta);
      if (fault == "no fault") {
        ++views;
        ExpectMatrixNear(Read(View), ViewFrom(alfa, beta), 1e-7, what);
      } else {
        ++invalid;
        ASSERT_EQ(fault, "Invalid floating point operation") << what;
        EXPECT_EQ(View.ProjMatrix[1][0], 7) << what;  // M21 onwards never stored
        EXPECT_EQ(View.ProjMatrix[1][1], 7) << what;
        EXPECT_EQ(View.ProjMatrix[2][1], 7) << what;
      }
    }
    EXPECT_GT(views, 0) << alfa;
    EXPECT_GT(invalid, 0) << alfa;
  }

  // The worked view from 180 degrees, 45 up.
  TView3D View;
  View.SetView(180, 45);
  ExpectMatrixNear(Read(View), {0.000000, 0.707107, -1.000000, 0.000000, 0, 0.707107}, Printed,
                   "180, 45");

  // (90, 30): the cosine Ty rounds to just below -1, so M21's radicand is
  // negative; M11 and M12 are already stored.
  Store(View, Sentinel);
  EXPECT_EQ(SetViewFault(View, 90, 30), "Invalid floating point operation");
  EXPECT_EQ(View.ProjMatrix[0][0], -1);
  EXPECT_NE(View.ProjMatrix[0][1], 7);
  EXPECT_LT(std::fabs(View.ProjMatrix[0][1]), 1e-16);
  EXPECT_EQ(View.ProjMatrix[1][0], 7);
  // At 360 the fold gives 180 and M11's radicand goes first: nothing stored.
  Store(View, Sentinel);
  EXPECT_EQ(SetViewFault(View, 360, 30), "Invalid floating point operation");
  EXPECT_TRUE(Same(Read(View), Sentinel));
}

TEST(Projection, VectorHelpers) {
  TPoint3D r;
  TView3D::VecSub({1, 2, 3}, {10, 20, 30}, r);  // from the first to the second
  EXPECT_EQ(r.x, 9);
  EXPECT_EQ(r.y, 18);
  EXPECT_EQ(r.z, 27);
  EXPECT_EQ(TView3D::VecDot({1, 2, 3}, {4, -5, 6}), 12);
  EXPECT_EQ(TView3D::VecLength({3, 4, 12}), 13);
  EXPECT_EQ(TView3D::VecLength({0, 0, 0}), 0);
}

// X = M11 x + M21 y + M31 z and Y likewise, each summed left to right in
// doubles: held bit for bit, so a sum in another order shows.
TEST(Projection, ProjectPointSumsLeftToRight) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> entry(-1, 1), coord(-400, 400);
  for (int n = 0; n < 20000; ++n) {
    TView3D View;
    const Matrix6 m{entry(rng), entry(rng), entry(rng), entry(rng), entry(rng), entry(rng)};
    Store(View, m);
    const TPoint3D p{coord(rng), coord(rng), coord(rng)};
    TPoint2D w;
    View.ProjectPoint(p, w);
    const double X = (m.m11 * p.x + m.m21 * p.y) + m.m31 * p.z;
    const double Y = (m.m12 * p.x + m.m22 * p.y) + m.m32 * p.z;
    ASSERT_EQ(std::memcmp(&w.X, &X, sizeof X), 0) << n;
    ASSERT_EQ(std::memcmp(&w.Y, &Y, sizeof Y), 0) << n;
  }
}

TEST(Projection, ProjectPointTakesRowsForCoordinates) {
  TView3D View;
  Store(View, {2, 3, 5, 7, 11, 13});
  TPoint2D w;
  View.ProjectPoint({1, 10, 100}, w);
  EXPECT_EQ(w.X, 2 + 50 + 1100);
  EXPECT_EQ(w.Y, 3 + 70 + 1300);
  EXPECT_THROW(View.ProjectPoint({1e308, 1e308, 0}, w), FloatFault);
}

}  // namespace
