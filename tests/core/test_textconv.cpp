// Text to number and back: TextToReal, a spin edit's value, the fixed-point
// text of the computed y bound.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "fpfault.h"
#include "patch.h"
#include "textconv.h"

namespace {

// Checks the conversions between panel text and numbers: TextToReal, SpinTextValue and
// FormatFixed2. Results of TextToReal are compared either as text through Outcome and Expected,
// which lets a fault stand in the same place as a value, or bit for bit through SameBits, which
// tells -0 from 0. Fixed tables pin down the grammar and the odd cases, while seeded random texts
// are held against strtod. The last test chains the pieces: three texts are read, fitted to a 500
// by 505 picture and formatted again.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Gives the value or the fault message as one string. Seventeen significant digits tell any two
// finite doubles apart, and the sign of a zero is printed, so equal strings mean equal values.
std::string Outcome(const std::string& text) {
  try {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", TextToReal(text));
    return buf;
  } catch (const FloatFault& e) {
    return e.what();
  }
}

// Must use the same format as Outcome, since the two strings are compared directly.
std::string Expected(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

const std::string Overflow = "Floating point overflow";

struct TextCase {
  const char* text;
  double value;
};

TEST(TextToReal, WellFormedTexts) {
  // The smallest subnormal is about 4.94e-324. 2e-324 is less than half of it and becomes 0, while
  // 3e-324 is more than half and rounds up. 9007199254740993 is 2^53 + 1, midway between two
  // doubles, and a single far digit is enough to break that tie upwards.
  const TextCase cases[] = {
      {"  12.5", 12.5},
      {"+7", 7},
      {"1e2", 100},
      {"2.5E-1", 0.25},
      {"-0.5", -0.5},
      {".", 0},
      {"", 0},
      {"e5", 0},
      {"   ", 0},
      {"5.", 5},
      {".5", 0.5},
      {"-300", -300},
      {"306", 306},
      {"1E+3", 1000},
      {"0.1", 0.1},
      {"007", 7},
      {"1e-320", 1e-320},  // underflows to a subnormal, silently
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"2e-324", 0},
      {"3e-324", 4.9406564584124654e-324},
      {"1.7976931348623158e308", DBL_MAX},
      {"1e-400", 0},
      {"-1e-400", -0.0},
      {"1e-99999999999999999999", 0},
      {"0e99999999999999999999", 0},
      {"9007199254740993", 9007199254740992},  // a tie goes to even
      {"9007199254740993.000000000000000000001", 9007199254740994},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Outcome(c.text), Expected(c.value)) << "'" << c.text << "'";
}

TEST(TextToReal, EquivalentSpellingsGiveTheSameDouble) {
  // Each spelling is compared with the first of its group. The long ones would leave the range of
  // a double if the digits were converted before the exponent was applied: 1 followed by 400 zeros
  // and e-401 is still 0.1.
  const std::vector<std::vector<std::string>> groups = {
      {"-300", "-3e2", "  -300.000", "-300e0", "-0.3e3", "-30000e-2", "-000300",
       "-3000000000000000000000000000e-25", "-300" + std::string(5000, '0') + "e-5000"},
      {"0.1", ".1", "1e-1", "100e-3", "0.100", "  +0.1", "1" + std::string(400, '0') + "e-401"},
      {"306", "306.00", "3.06e2", "+306"},
  };
  for (const auto& g : groups)
    for (const std::string& t : g)
      EXPECT_TRUE(SameBits(TextToReal(t), TextToReal(g[0]))) << "'" << t << "' against '" << g[0] << "'";
}

TEST(TextToReal, ValuesBeyondADoubleOverflow) {
  // In the last text the exponent has no digits, so it is malformed and its point is ignored: 400
  // ones in a row, beyond a double, although the part before the point alone would fit.
  const std::string texts[] = {
      "1e400",
      "1.7976931348623159e308",  // rounds up to 2^1024
      "-1e400",
      "1e309",
      "0.001e312",
      "1e99999999999999999999",
      "1" + std::string(400, '0'),
      std::string(1000000, '1'),
      // Malformed, but the digits met before the stray character are
      // themselves beyond a double.
      std::string(400, '1') + "x",
      std::string(200, '1') + "." + std::string(200, '1') + "e",
  };
  for (const std::string& t : texts) EXPECT_EQ(Outcome(t), Overflow) << t.substr(0, 40);
}

TEST(TextToReal, MalformedTextsReadTheDigitsMetSoFar) {
  // On a malformed text the sign, point and exponent are lost and the mantissa digits so far form
  // a whole number: 12.5x gives 125, -12.3e4x gives 123. Only leading spaces are skipped, so a tab
  // stops the reading at 0, and a trailing space also makes a text malformed, though 1 followed by
  // a space still gives 1.
  const TextCase cases[] = {
      {"12.5x", 125}, {"-3x", 3},     {"1e", 1},      {"1.5e+", 15},   {"abc", 0},
      {"+", 0},       {"-", 0},       {"1 ", 1},      {"\t5", 0},      {"1e5x", 1},
      {"1.5.5", 15},  {"--5", 0},     {"0x10", 0},    {"12a34", 12},   {"1,5", 1},
      {"- 5", 0},     {"1e5 ", 1},    {"12.34.56", 1234}, {"-12.3e4x", 123}, {"1e+-5", 1},
      {"0.000123x", 123},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Outcome(c.text), Expected(c.value)) << "'" << c.text << "'";
}

TEST(TextToReal, MillionCharacterTextsComplete) {
  const std::string third = "0." + std::string(999998, '3');
  EXPECT_TRUE(SameBits(TextToReal(third), std::strtod(third.c_str(), nullptr)));
  // The digits alone are far beyond a double, but the exponent brings the value to just under 1.
  const std::string nines = std::string(999990, '9') + "e-999990";
  EXPECT_TRUE(SameBits(TextToReal(nines), std::strtod(nines.c_str(), nullptr)));
  const std::string tiny = "0." + std::string(999997, '0') + "1";
  EXPECT_EQ(TextToReal(tiny), 0);
  const std::string spaces = std::string(999999, ' ') + "7";
  EXPECT_EQ(TextToReal(spaces), 7);
  const std::string malformed = "0." + std::string(999997, '0') + "x";
  EXPECT_EQ(TextToReal(malformed), 0);
}

// The engine's result for a well-formed text against the C library's
// correctly rounded one.
void ExpectAsLibrary(const std::string& text) {
  errno = 0;
  const double lib = std::strtod(text.c_str(), nullptr);
  // For a text beyond a double strtod returns infinity, where the engine must raise the overflow
  // fault instead.
  if (std::isinf(lib)) {
    EXPECT_EQ(Outcome(text), Overflow) << text;
    return;
  }
  double got = -1;
  try {
    got = TextToReal(text);
  } catch (const FloatFault& e) {
    ADD_FAILURE() << text << ": " << e.what();
    return;
  }
  EXPECT_TRUE(SameBits(got, lib)) << text << "\n got " << Expected(got) << " want " << Expected(lib);
}

TEST(TextToReal, HalfwayCasesRoundLikeTheLibrary) {
  std::mt19937_64 rng(1234);
  for (int n = 0; n < 400; ++n) {
    // A random finite positive double, from subnormal to the largest.
    double a;
    // The mask clears the sign bit. Infinities and NaNs are drawn again, and so is DBL_MAX, whose
    // upper neighbour is infinity and leaves no midpoint.
    do {
      const std::uint64_t bits = rng() & 0x7FFFFFFFFFFFFFFFull;
      std::memcpy(&a, &bits, sizeof a);
    } while (!std::isfinite(a) || a == DBL_MAX);
    const double b = std::nextafter(a, INFINITY);
    // The midpoint of two neighbouring doubles needs one bit more than a double holds, so the sum
    // has to be formed in long double.
    const long double mid = (static_cast<long double>(a) + b) / 2;  // exact
    char buf[1200];
    std::snprintf(buf, sizeof buf, "%.820Le", mid);  // every digit of it
    std::string exact = buf;
    const std::size_t e = exact.find('e');
    // The exponent is split off so that digits can be added to or taken from the mantissa alone.
    std::string digits = exact.substr(0, e), exponent = exact.substr(e);
    while (digits.back() == '0') digits.pop_back();
    ExpectAsLibrary(digits + exponent);        // exactly half way: to even
    ExpectAsLibrary(digits + "1" + exponent);  // a hair above
    ExpectAsLibrary(digits.substr(0, digits.size() - 1) + exponent);  // below
    ExpectAsLibrary("-" + digits + "0000000000000000001" + exponent);
    // The deciding digit far beyond the 800th: above, then below half way.
    ExpectAsLibrary(digits + std::string(60, '0') + "1" + exponent);
    std::string below = digits;
    // With its zeros stripped, a whole mantissa such as 3.000 ends in the point, which cannot be
    // lowered. Otherwise the last digit is not 0, so lowering it needs no borrow: a final 5
    // becomes 4 followed by sixty nines, just below half way.
    if (below.back() != '.') {
      --below.back();
      ExpectAsLibrary(below + std::string(60, '9') + exponent);
    }
  }
}

TEST(TextToReal, RandomShortTextsRoundLikeTheLibrary) {
  std::mt19937_64 rng(4321);
  // Exponents from -360 to 320 reach past both ends of the double range, so zeros, subnormals and
  // overflows are drawn as well as ordinary values.
  std::uniform_int_distribution<int> len(1, 30), digit(0, 9), exp(-360, 320);
  for (int n = 0; n < 20000; ++n) {
    std::string t;
    const int l = len(rng);
    for (int k = 0; k < l; ++k) t += char('0' + digit(rng));
    // Every third text gets a point in the middle. A single digit gets it in front, as in .5.
    if (n % 3 == 0) t.insert(t.size() / 2, 1, '.');
    t += 'e';
    t += std::to_string(exp(rng));
    ExpectAsLibrary(t);
    // One failing text is enough; going on could repeat the message thousands of times.
    if (HasFailure()) break;
  }
}

TEST(SpinTextValue, WholeNumbersThatFit32BitsElseTheFallback) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // No text in the table stands for 42, so that result can only be the fallback.
  const std::int32_t fb = 42;
  // Unlike TextToReal, a stray character discards the whole text: 1e3 and 5 with a trailing space
  // give the fallback, not the digits before it. Both 32-bit limits are accepted, and one step
  // beyond either is not.
  const Case cases[] = {
      {"20", 20}, {"  7", 7}, {"+5", 5}, {"-30", -30}, {"0", 0}, {"007", 7},
      {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", fb},
      {"-2147483649", fb}, {"99999999999999999999", fb}, {"", fb}, {"  ", fb}, {"-", fb},
      {"+", fb}, {"1.0", fb}, {"5 ", fb}, {"abc", fb}, {"1e3", fb}, {"\t5", fb}, {"0x10", fb},
      {"--5", fb},
  };
  for (const Case& c : cases) EXPECT_EQ(SpinTextValue(c.text, fb), c.value) << "'" << c.text << "'";
  EXPECT_EQ(SpinTextValue("", 1), 1);
}

TEST(FormatFixed2, TwoDecimalsRoundedHalfAwayFromZero) {
  struct Case {
    double value;
    const char* text;
  };
  // A negative value that rounds to zero keeps its minus sign. Cutting at 18 digits can change the
  // rounding: 0.125 gives 0.13, but in 1000000000000000.125 the final 5 is the 19th digit and is
  // dropped, leaving .12.
  const Case cases[] = {
      {306, "306.00"},
      {152, "152.00"},
      {0, "0.00"},
      {-0.001, "-0.00"},
      {-1e-20, "-0.00"},
      {1e-20, "0.00"},
      {0.004, "0.00"},
      {0.006, "0.01"},
      {0.125, "0.13"},    // exact halves go away from zero
      {-0.125, "-0.13"},
      {2.5, "2.50"},
      {0.005, "0.01"},    // just above a half
      {-0.005, "-0.01"},
      {0.015, "0.01"},    // just below a half
      {2.675, "2.67"},
      {0.995, "0.99"},
      {0.999, "1.00"},
      {999.999, "1000.00"},
      {-999.995, "-1000.00"},  // just beyond the half
      {-7, "-7.00"},
      {123456789.987654321, "123456789.99"},
      {1e17, "100000000000000000.00"},
      // 18 significant digits, the rest cut before rounding.
      {1000000000000000.125, "1000000000000000.12"},
      {123456789012345678901234.0, "123456789012345685000000.00"},
      // Never stored as a bound, but must not read past the digits.
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed2(c.value), c.text) << Expected(c.value);
}

TEST(FormatFixed2, TheComputedTopBoundAsThePanelShowsIt) {
  // The bounds follow y1 + (x2 - x1) * 505 / 500. For -300, 300, -300 that is -300 + 606 = 306,
  // and with x1 and x2 swapped the height turns negative: 306 - 606 = -300.
  auto shown = [](const char* x1, const char* x2, const char* y1) {
    return FormatFixed2(FitY2(TextToReal(x1), TextToReal(x2), TextToReal(y1), 500, 505));
  };
  EXPECT_EQ(shown("-300", "300", "-300"), "306.00");
  EXPECT_EQ(shown("-100", "100", "-50"), "152.00");
  EXPECT_EQ(shown("300", "-300", "306"), "-300.00");
  EXPECT_EQ(shown("0", "0.001", "-0.01"), "-0.01");
  // Here the bound is -0.002 + 0.00101 = -0.00099, which rounds to zero but is still shown with
  // its sign.
  EXPECT_EQ(shown("0", "0.001", "-0.002"), "-0.00");
}

}  // namespace
