// Floating-point fault rules: the three errors, their texts, and rounding to
// a 32-bit pixel coordinate.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "fpfault.h"
#include "view_fixture.h"

namespace {

// Runs each call that must fail in a lambda given to FaultOf and compares the text it returns with
// one of these three strings, exactly. Calls that must succeed are compared by value instead, so
// the tests fix both where a fault starts and what passes just short of it.
const std::string DivByZero = "Floating point division by zero";
const std::string Invalid = "Invalid floating point operation";
const std::string Overflow = "Floating point overflow";

TEST(FloatFault, EachKindCarriesItsMessageWithoutFullStop) {
  EXPECT_EQ(FloatFault(FloatFaultKind::DivisionByZero).what(), DivByZero);
  EXPECT_EQ(FloatFault(FloatFaultKind::InvalidOperation).what(), Invalid);
  EXPECT_EQ(FloatFault(FloatFaultKind::Overflow).what(), Overflow);
  EXPECT_EQ(FaultOf([] { RaiseFault(FloatFaultKind::Overflow); }), Overflow);
}

TEST(FloatFault, DivisionFaultsAndUnderflowPasses) {
  EXPECT_EQ(FaultOf([] { Div(1, 0); }), DivByZero);
  EXPECT_EQ(FaultOf([] { Div(-1, 0); }), DivByZero);
  // A negative zero divisor counts as zero, whatever its sign. Only a zero dividend, as in the
  // next line, turns the fault into an invalid operation.
  EXPECT_EQ(FaultOf([] { Div(1, -0.0); }), DivByZero);
  EXPECT_EQ(FaultOf([] { Div(0, 0); }), Invalid);
  EXPECT_EQ(FaultOf([] { DivExt(2, 0); }), DivByZero);
  EXPECT_EQ(FaultOf([] { DivExt(0, 0); }), Invalid);
  // Both operands are ordinary doubles, but the quotient, 1e600, is far above the largest double,
  // about 1.8e308.
  EXPECT_EQ(FaultOf([] { Div(1e300, 1e-300); }), Overflow);
  // Underflow and inexact results are silent.
  EXPECT_EQ(Div(1e-300, 1e300), 0.0);
  EXPECT_EQ(Div(1, 3), 1.0 / 3.0);
  // 1e-320 is subnormal, below the smallest normal double of about 2.2e-308, and must come back
  // unchanged rather than as zero.
  EXPECT_EQ(Checked(1e-320), 1e-320);
}

TEST(FloatFault, CheckedRejectsNonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FaultOf([&] { Checked(inf); }), Overflow);
  EXPECT_EQ(FaultOf([&] { Checked(-inf); }), Overflow);
  // NaN counts as an overflow here, while Round reports the same value as an invalid operation.
  EXPECT_EQ(FaultOf([] { Checked(std::numeric_limits<double>::quiet_NaN()); }), Overflow);
  // An extended value beyond the double range overflows when stored.
  EXPECT_EQ(FaultOf([] { Checked(TExtended(1e308) * 10); }), Overflow);
  EXPECT_EQ(Checked(TExtended(1.5)), 1.5);
}

TEST(FloatFault, SquareRootOfANegativeIsInvalid) {
  EXPECT_EQ(FaultOf([] { SqrtExt(-1e-30); }), Invalid);
  // The sign needs its own check, because -0.0 == 0.0 holds and the equality below would accept
  // either zero.
  EXPECT_TRUE(std::signbit(SqrtExt(-0.0).ToDouble()));
  EXPECT_EQ(SqrtExt(-0.0).ToDouble(), 0.0);
  EXPECT_EQ(SqrtExt(0.0).ToDouble(), 0.0);
  EXPECT_EQ(SqrtExt(2.25).ToDouble(), 1.5);
}

struct RoundCase {
  double v;
  std::int32_t want;
};

TEST(FloatFault, RoundGoesToNearestAndTiesToEven) {
  // Adding one half and taking the floor would fail here: 0.49999999999999994 + 0.5 rounds to 1.0
  // as a double, giving 1 instead of 0.
  const RoundCase cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {250.5, 250},
      {251.5, 252},
      {0.49999999999999994, 0},  // the largest double below one half
      {0.5000000000000001, 1},
      {-0.5000000000000001, -1},
      {1e-300, 0},
      {2147483646.5, 2147483646},
      {2147483647.0, 2147483647},
      {2147483647.4999998, 2147483647},
      {-2147483647.5, -2147483648},
      {-2147483648.0, -2147483648},
      {-2147483648.5, -2147483648},  // tie to the even end of the range
      {-2147483648.4999998, -2147483648},
  };
  for (const RoundCase& c : cases) EXPECT_EQ(Round(c.v), c.want) << "v = " << c.v;
}

// The limits are not symmetric, since ties go to even: 2147483647 is odd, so 2147483647.5 rounds
// up out of range, while -2147483648 is even, so -2147483648.5 still fits.
TEST(FloatFault, RoundOfAValueThatDoesNotFitIsInvalid) {
  const double values[] = {
      2147483647.5,  // ties to 2^31
      2147483648.0,
      -2147483648.5000005,
      -2147483649.0,
      -2147483649.5,
      1e10,
      -1e300,
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
  };
  for (double v : values) EXPECT_EQ(FaultOf([v] { Round(v); }), Invalid) << "v = " << v;
}

}  // namespace
