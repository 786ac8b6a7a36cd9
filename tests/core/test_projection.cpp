// The viewing transformation: the matrix SetView builds from two angles and
// how ProjectPoint applies it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "fpfault.h"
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

TEST(Projection, ViewsAlongAnAxis) {
  TView3D View;
  View.SetView(180, 45);
  ExpectMatrixNear(Read(View), {0.000000, 0.707107, -1.000000, 0.000000, 0, 0.707107}, Printed,
                   "180, 45");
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

// At folded angles of exactly 90 or 180 one radicand is 0 in exact
// arithmetic, and rounding decides between the view and an invalid
// operation. With the intermediates carried wider every whole vertical angle
// gives the view.
TEST(Projection, DegenerateHorizontalAnglesGiveTheView) {
  for (double alfa : {90.0, 180.0, 270.0, 360.0}) {
    for (int beta = -179; beta <= 179; ++beta) {
      if (beta == 0) continue;
      TView3D View;
      const std::string what = std::to_string(alfa) + ", " + std::to_string(beta);
      ASSERT_EQ(SetViewFault(View, alfa, beta), "no fault") << what;
      // Below the horizon the construction mirrors the view; above it the
      // matrix is the parallel view from that direction.
      if (beta > 0) ExpectMatrixNear(Read(View), ViewFrom(alfa, beta), 1e-7, what);
    }
  }
  const AngleCase worked[] = {
      {90, 30, {-1, 0, 0, -0.5, 0, 0.866025}},
      {180, 30, {0.000000, 0.500000, -1.000000, 0.000000, 0, 0.866025}},
  };
  for (const AngleCase& c : worked) {
    TView3D View;
    View.SetView(c.alfa, c.beta);
    ExpectMatrixNear(Read(View), c.want, Printed,
                     std::to_string(c.alfa) + ", " + std::to_string(c.beta));
  }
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
