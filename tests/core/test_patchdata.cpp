// The fixed data set, the join of the two patches, and LoadPatches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "fpfault.h"
#include "patchdata.h"
#include "view3d.h"

namespace {

// Holds FillPatches, JoinCoordinate and LoadPatches to values worked out here, apart from the code
// under test. Two tables list the default grids cell by cell, and PlainJoin restates the rule for
// the derived row, which random data then checks bit for bit. Grids filled beforehand with a
// marker point show which entries a call wrote, so the overflow tests can tell how far it got
// before the fault. Those tests depend on the order of the writes as well as on their values.
struct Cell {
  int r, c;
  TPoint3D p;
};

const Cell Patch1Table[] = {
    {0, 0, {-150, -200, -20}}, {0, 1, {-50, -200, 150}}, {0, 2, {40, -200, 150}}, {0, 3, {150, -200, -80}},
    {1, 0, {-150, -130, 10}},  {1, 1, {-50, -130, 120}}, {1, 2, {40, -130, 120}}, {1, 3, {150, -130, 30}},
    {2, 0, {-150, -50, 15}},   {2, 1, {-50, -50, 70}},   {2, 2, {40, -50, 70}},   {2, 3, {150, -50, 35}},
    {3, 0, {-150, 0, -50}},    {3, 1, {-50, 0, 25}},     {3, 2, {40, 0, 25}},     {3, 3, {150, 0, -50}},
};

// Row 0 repeats row 3 of the first table, and row 1 is what a join factor of 1 gives: in column 3,
// z is 2 * -50 - 35 = -135. A change to row 2 or 3 of the first table must be carried into these
// rows by hand.
const Cell Patch2Table[] = {
    {0, 0, {-150, 0, -50}},    {0, 1, {-50, 0, 25}},     {0, 2, {40, 0, 25}},     {0, 3, {150, 0, -50}},
    {1, 0, {-150, 50, -115}},  {1, 1, {-50, 50, -20}},   {1, 2, {40, 50, -20}},   {1, 3, {150, 50, -135}},
    {2, 0, {-150, 150, -80}},  {2, 1, {-50, 150, -100}}, {2, 2, {40, 150, -100}}, {2, 3, {150, 150, -110}},
    {3, 0, {-150, 220, 50}},   {3, 1, {-50, 220, -60}},  {3, 2, {40, 220, -60}},  {3, 3, {150, 220, 70}},
};

bool Equal(const TPoint3D& a, const TPoint3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The fractions keep this marker apart from the whole-number points of both tables, so a table
// point written over it shows.
const TPoint3D Untouched{-1.5, 2.5, -3.5};

TControlGrid Prefilled() {
  TControlGrid g;
  for (auto& row : g.P)
    for (auto& p : row) p = Untouched;
  return g;
}

// Taking an array of exactly 16 cells makes a table with a missing or extra cell a compile error.
void ExpectGrid(const TControlGrid& g, const Cell (&table)[16], const char* name) {
  for (const Cell& c : table)
    EXPECT_TRUE(Equal(g.P[c.r][c.c], c.p)) << name << "[" << c.r << "][" << c.c << "]";
}

TEST(PatchData, GridsEqualTheTablesAndLeaveRowAndColumnFourAlone) {
  TControlGrid p1 = Prefilled(), p2 = Prefilled();
  FillPatches(p1, p2);
  ExpectGrid(p1, Patch1Table, "Patch1");
  ExpectGrid(p2, Patch2Table, "Patch2");
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(Equal(p1.P[4][k], Untouched) && Equal(p1.P[k][4], Untouched)) << k;
    EXPECT_TRUE(Equal(p2.P[4][k], Untouched) && Equal(p2.P[k][4], Untouched)) << k;
  }
}

TEST(PatchData, TheSecondPatchContinuesTheFirstWithTheSameSlope) {
  TControlGrid p1, p2;
  FillPatches(p1, p2);
  // Exact equality is fair, as these are differences of small whole numbers: in column 0, z goes
  // from 15 to -50 and on to -115, a step of -65 both times.
  for (int c = 0; c < 4; ++c) {
    EXPECT_TRUE(Equal(p2.P[0][c], p1.P[3][c])) << c;
    EXPECT_EQ(p2.P[1][c].x - p2.P[0][c].x, p1.P[3][c].x - p1.P[2][c].x) << c;
    EXPECT_EQ(p2.P[1][c].y - p2.P[0][c].y, p1.P[3][c].y - p1.P[2][c].y) << c;
    EXPECT_EQ(p2.P[1][c].z - p2.P[0][c].z, p1.P[3][c].z - p1.P[2][c].z) << c;
  }
}

TEST(LoadPatches, DefaultPanelTexts) {
  TView3D View;
  TPatchModel Model;
  LoadPatches(TPanelTexts{}, View, Model);
  EXPECT_EQ(View.X1, -300);
  EXPECT_EQ(View.X2, 300);
  EXPECT_EQ(View.Y1, -300);
  EXPECT_EQ(View.Y2, 306);
  EXPECT_EQ(Model.Alfa, 20);
  EXPECT_EQ(Model.Beta, 30);
  ExpectGrid(Model.Patch1, Patch1Table, "Patch1");
  ExpectGrid(Model.Patch2, Patch2Table, "Patch2");
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(Equal(Model.Patch1.P[4][k], {}) && Equal(Model.Patch1.P[k][4], {})) << k;
    EXPECT_TRUE(Equal(Model.Patch2.P[4][k], {}) && Equal(Model.Patch2.P[k][4], {})) << k;
  }
  // Nothing of the drawing state is touched.
  EXPECT_EQ(View.KX, 0);
  EXPECT_EQ(View.ProjMatrix[0][0], 0);
}

TEST(LoadPatches, AngleTextsReadAsSpinEditsReadThem) {
  struct Case {
    const char* text;
    double angle;
  };
  // Text that is not a whole number, or is too large for the integer read, gives 1, not 0 and not
  // its leading digits: "12.5" gives 1, not 12. Angles are not reduced to one turn either, so 400
  // stays 400.
  const Case cases[] = {{"", 1}, {"abc", 1}, {"12.5", 1}, {"0", 0}, {"-30", -30},
                        {"400", 400}, {" 45", 45}, {"99999999999", 1}};
  for (const Case& c : cases) {
    TView3D View;
    TPatchModel Model;
    TPanelTexts texts;
    texts.Alfa = c.text;
    texts.Beta = c.text;
    LoadPatches(texts, View, Model);
    EXPECT_EQ(Model.Alfa, c.angle) << "'" << c.text << "'";
    EXPECT_EQ(Model.Beta, c.angle) << "'" << c.text << "'";
  }
}

// An overflowing bound ends LoadPatches where it strikes: the bounds before
// it are new, it and the rest are old, and angles and grids stay as they were.
TEST(LoadPatches, AnOverflowingBoundKeepsWhatWasNotYetRead) {
  // bad picks the bound to spoil, in the order they are read. With bad = 2, X1 and X2 become -300
  // and 300, while Y1 stays 33 and Y2 stays 44.
  for (int bad = 0; bad < 4; ++bad) {
    TView3D View;
    View.X1 = 11;
    View.X2 = 22;
    View.Y1 = 33;
    View.Y2 = 44;
    TPatchModel Model;
    Model.Alfa = 5;
    Model.Beta = 6;
    Model.Patch1 = Prefilled();
    Model.Patch2 = Prefilled();
    TPanelTexts texts;
    std::string* fields[] = {&texts.X1, &texts.X2, &texts.Y1, &texts.Y2};
    *fields[bad] = bad % 2 ? "1e400" : "-1.7976931348623159e308";
    try {
      LoadPatches(texts, View, Model);
      ADD_FAILURE() << "no fault for bound " << bad;
    } catch (const FloatFault& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    EXPECT_EQ(View.X1, bad > 0 ? -300 : 11) << bad;
    EXPECT_EQ(View.X2, bad > 1 ? 300 : 22) << bad;
    EXPECT_EQ(View.Y1, bad > 2 ? -300 : 33) << bad;
    EXPECT_EQ(View.Y2, 44) << bad;
    EXPECT_EQ(Model.Alfa, 5);
    EXPECT_EQ(Model.Beta, 6);
    EXPECT_TRUE(Equal(Model.Patch1.P[0][0], Untouched));
    EXPECT_TRUE(Equal(Model.Patch2.P[3][3], Untouched));
  }
}

// Unlike an angle, a bound keeps the number its text begins with, so "12x" gives 12. A value too
// small for a double becomes 0, whereas one too large is a fault.
TEST(LoadPatches, MalformedAndTinyBoundsAreReadWithoutAFault) {
  TView3D View;
  TPatchModel Model;
  TPanelTexts texts;
  texts.X1 = "-3e2";
  texts.X2 = "  300.000";
  texts.Y1 = "12x";
  texts.Y2 = "1e-400";
  LoadPatches(texts, View, Model);
  EXPECT_EQ(View.X1, -300);
  EXPECT_EQ(View.X2, 300);
  EXPECT_EQ(View.Y1, 12);
  EXPECT_EQ(View.Y2, 0);
  EXPECT_EQ(Model.Alfa, 20);
}

// The join written out plainly: row 1 of the second patch is
// Edge + K * (Edge - Inner), one rounding a step, except that K = 1 is
// 2 * Edge - Inner rounded once.
double PlainJoin(double Edge, double Inner, double K) {
  // Doubling is exact unless it overflows, so only the subtraction rounds. A factor one step away
  // from 1, such as 1.0000000000000002, takes the three steps below.
  if (K == 1) return 2 * Edge - Inner;
  const double difference = Edge - Inner;
  const double scaled = K * difference;
  return Edge + scaled;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The double with these bits (std::bit_cast is missing from the WebAssembly
// build's standard library).
double FromBits(std::uint64_t Bits) {
  double v;
  std::memcpy(&v, &Bits, sizeof v);
  return v;
}

// Any finite double, every bit pattern as likely as another, or a
// coordinate of ordinary size with a fraction.
double RandomCoordinate(std::mt19937_64& Random) {
  for (;;) {
    if (Random() % 2) return std::uniform_real_distribution<double>(-500, 500)(Random);
    const double v = FromBits(Random());
    // The limit keeps the join from overflowing: with K between -3 and 3, a difference below 2e300
    // scales to below 6e300, and adding the edge stays far under 1.8e308.
    if (std::isfinite(v) && std::fabs(v) < 1e300) return v;
  }
}

TEST(Join, EveryCoordinateIsThePlainJoinBitForBit) {
  std::mt19937_64 random(20261215);
  const double factors[] = {1, 0, 0.4, 2, -1, 0.1, 1.0000000000000002, 0.9999999999999999, -0.0};
  for (int round = 0; round < 4000; ++round) {
    TPatchData data;
    for (auto& row : data.Patch1)
      for (TPoint3D& p : row)
        p = {RandomCoordinate(random), RandomCoordinate(random), RandomCoordinate(random)};
    for (auto& row : data.Patch2Rows)
      for (TPoint3D& p : row)
        p = {RandomCoordinate(random), RandomCoordinate(random), RandomCoordinate(random)};
    // The first 900 rounds use each listed factor 100 times; the rest draw one between -3 and 3.
    data.Join = round < 900 ? factors[round % 9]
                            : std::uniform_real_distribution<double>(-3, 3)(random);
    TControlGrid p1, p2;
    FillPatches(p1, p2, data);
    for (int c = 0; c < 4; ++c) {
      const TPoint3D& e = data.Patch1[3][c];
      const TPoint3D& i = data.Patch1[2][c];
      const TPoint3D want{PlainJoin(e.x, i.x, data.Join), PlainJoin(e.y, i.y, data.Join),
                          PlainJoin(e.z, i.z, data.Join)};
      EXPECT_TRUE(SameBits(p2.P[1][c].x, want.x) && SameBits(p2.P[1][c].y, want.y) &&
                  SameBits(p2.P[1][c].z, want.z))
          << "K " << data.Join << " column " << c << " round " << round;
      EXPECT_TRUE(Equal(p2.P[0][c], e)) << c;
      // Only two rows of the second patch are given as data: Patch2Rows[0] lands in row 2 and
      // Patch2Rows[1] in row 3.
      EXPECT_TRUE(Equal(p2.P[2][c], data.Patch2Rows[0][c]) &&
                  Equal(p2.P[3][c], data.Patch2Rows[1][c])) << c;
    }
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_TRUE(Equal(p1.P[r][c], data.Patch1[r][c]));
  }
}

// 2 * Edge - Inner and Edge + (Edge - Inner) round differently for some
// coordinates: K = 1 must take the first.
TEST(Join, FactorOneIsTwiceTheEdgeLessTheInnerRoundedOnce) {
  const double edge = 0.040970110219981981, inner = -0.96095739528036572;
  // Checks the premise first: with numbers that round alike, the next line would pass under either
  // formula.
  ASSERT_FALSE(SameBits(2 * edge - inner, edge + (edge - inner)));
  EXPECT_TRUE(SameBits(JoinCoordinate(edge, inner, 1), 2 * edge - inner));
  TControlGrid p1, p2;
  FillPatches(p1, p2, DescribedPatches);
  TControlGrid d1, d2;
  FillPatches(d1, d2);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(Equal(p2.P[1][c], d2.P[1][c]));
}

TEST(Join, FactorZeroFoldsRowOneOntoTheEdgeAndOthersScaleTheStep) {
  TPatchData data = DescribedPatches;
  struct Case {
    double K;
    TPoint3D Row1Column0;  // edge (-150, 0, -50), inner (-150, -50, 15)
  };
  // The step from inner to edge is (0, 50, -65). K = 0.4 adds (0, 20, -26) to the edge, so z is
  // -76; K = -1 walks back to the inner point.
  const Case cases[] = {{0, {-150, 0, -50}}, {0.4, {-150, 20, -76}}, {2, {-150, 100, -180}},
                        {-1, {-150, -50, 15}}};
  for (const Case& c : cases) {
    data.Join = c.K;
    TControlGrid p1, p2;
    FillPatches(p1, p2, data);
    EXPECT_TRUE(Equal(p2.P[1][0], c.Row1Column0)) << c.K;
  }
}

// An overflow in the join ends it at the step that overflows: the
// coordinates stored before it are new, the rest as they were.
TEST(Join, AnOverflowEndsItWhereItStrikes) {
  const double big = std::numeric_limits<double>::max();
  struct Case {
    double K, EdgeY, InnerY;
  };
  // K = 1: 2 * Edge overflows; 0.5: Edge - Inner; 3: K * t; 1.5: Edge + t.
  const Case cases[] = {{1, big, 0}, {0.5, big, -big}, {3, big / 2, 0}, {1.5, big, big / 2}};
  // Each pair lets the earlier steps through: with K = 1.5 the difference is big / 2 and the
  // product 0.75 * big, and only adding the edge leaves the range.
  for (const Case& c : cases) {
    TPatchData data = DescribedPatches;
    data.Join = c.K;
    data.Patch1[3][1].y = c.EdgeY;
    data.Patch1[2][1].y = c.InnerY;
    TControlGrid p1 = Prefilled(), p2 = Prefilled();
    try {
      FillPatches(p1, p2, data);
      ADD_FAILURE() << "no fault for K " << c.K;
    } catch (const FloatFault& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    EXPECT_TRUE(Equal(p2.P[0][0], data.Patch1[3][0])) << c.K;
    EXPECT_EQ(p2.P[1][1].x, JoinCoordinate(-50, -50, c.K)) << c.K;
    EXPECT_EQ(p2.P[1][1].y, Untouched.y) << c.K;
    // The edge point of column 1 is still the marker although x of its joined point is new, so
    // within a column the joined point is stored before the edge is copied.
    EXPECT_TRUE(Equal(p2.P[0][1], Untouched)) << c.K;
    EXPECT_TRUE(Equal(p2.P[2][0], Untouched)) << c.K;
  }
}

TEST(LoadPatches, BuildsTheGridsFromTheGivenData) {
  TPatchData data = DescribedPatches;
  data.Patch1[0][0] = {1, 2, 3};
  data.Patch2Rows[1][3] = {4, 5, 6};
  // The last check relies on the factor 0, which puts row 1 on the edge; with a factor of 1, y in
  // column 2 would be 50 instead of 0.
  data.Join = 0;
  TView3D View;
  TPatchModel Model;
  LoadPatches(TPanelTexts{}, View, Model, data);
  EXPECT_TRUE(Equal(Model.Patch1.P[0][0], {1, 2, 3}));
  EXPECT_TRUE(Equal(Model.Patch2.P[3][3], {4, 5, 6}));
  EXPECT_TRUE(Equal(Model.Patch2.P[1][2], Model.Patch1.P[3][2]));
}

}  // namespace
