// Texts a user can paste: a million characters in one edit, and angles
// typed beyond what 32 bits hold. They must read as the rules say, in time
// that grows with the length alone (a quadratic reading would not finish
// within the test's time limit).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fault_text.h"
#include "fpfault.h"
#include "picture_difference.h"
#include "start.h"
#include "textconv.h"

namespace {

constexpr std::size_t Million = 1'000'000;

std::string Repeated(char c, std::size_t n = Million) { return std::string(n, c); }

// 1 + 2^-53, exactly halfway between 1 and the next double.
const std::string HalfwayAboveOne = "1.00000000000000011102230246251565404236316680908203125";

TEST(LongTexts, ReadAMillionCharactersByTheRules) {
  const std::string M = std::to_string(Million);
  const std::vector<TReadingCase> cases = {
      {"spaces only", Repeated(' '), 0.0},
      {"leading zeros", Repeated('0') + "7", 7.0},
      {"fraction zeros undone by the exponent", "0." + Repeated('0') + "1e" + std::to_string(Million + 1), 1.0},
      {"integer zeros undone by the exponent", "1" + Repeated('0') + "e-" + M, 1.0},
      {"nines in the fraction round up", "0." + Repeated('9'), 1.0},
      {"a million-digit integer", "1" + Repeated('0'), std::nullopt},
      {"a far digit breaks a tie upwards", HalfwayAboveOne + Repeated('0') + "1", std::nextafter(1.0, 2.0)},
      {"zeros keep the tie, which goes to even", HalfwayAboveOne + Repeated('0'), 1.0},
      {"a million-digit exponent", "1e" + Repeated('9'), std::nullopt},
      {"a million-digit negative exponent", "1e-" + Repeated('9'), 0.0},
      {"zero with a million-digit exponent", "0e" + Repeated('9'), 0.0},
      // Text of no number form reads as the digits met before it went wrong.
      {"digits then a letter", Repeated('0') + "42x", 42.0},
      {"letters only", Repeated('x'), 0.0},
      {"a million digits then a letter", "1" + Repeated('0') + "x", std::nullopt},
      {"a sign then a million spaces", "-" + Repeated(' '), 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ReadingDifference(c.Text, c.Value), "");
  }
}

// Angles travel through the spin edits' reading of whole numbers.
TEST(AngleTexts, BeyondThirtyTwoBitsReadAsOne) {
  const struct {
    std::string Text;
    double Angle;
  } cases[] = {
      {"2147483647", 2147483647.0},
      {"-2147483648", -2147483648.0},
      {"2147483648", 1},
      {"-2147483649", 1},
      {"4294967316", 1},  // 2^32 + 20: must not wrap round to 20
      {"99999999999999999999", 1},
      {Repeated('9'), 1},
      {"0000000000000000000000000000020", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 40));
    TView3D View;
    TPatchModel Model;
    TPanelTexts Texts;
    Texts.Alfa = c.Text;
    Texts.Beta = c.Text;
    LoadPatches(Texts, View, Model);
    EXPECT_EQ(Model.Alfa, c.Angle);
    EXPECT_EQ(Model.Beta, c.Angle);
  }
}

// A million-character text in any field of the panel: "Start" draws what
// the short text with the same meaning draws.
TEST(LongTexts, StartDrawsWhatTheShortTextDraws) {
  struct TCase {
    const char* Name;
    TPanelTexts Long, Short;
  };
  std::vector<TCase> cases(4);
  cases[0].Name = "left bound with a million fraction zeros";
  cases[0].Long.X1 = "-300." + Repeated('0');
  cases[0].Short.X1 = "-300";
  cases[1].Name = "right bound as a million digits scaled back";
  cases[1].Long.X2 = "3" + Repeated('0') + "e-" + std::to_string(Million - 2);
  cases[1].Short.X2 = "300";
  cases[2].Name = "computed bound holding a million letters";
  cases[2].Long.Y2 = Repeated('q');
  cases[2].Short.Y2 = "306";
  cases[3].Name = "angle of a million digits";
  cases[3].Long.Alfa = Repeated('7');
  cases[3].Short.Alfa = "1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TView3D got, want;
    TPatchModel gotModel, wantModel;
    ASSERT_EQ(FaultText(FreshStart(c.Long, got, gotModel)), "no fault");
    ASSERT_EQ(FaultText(FreshStart(c.Short, want, wantModel)), "no fault");
    EXPECT_EQ(PictureDifference(got.Bitmap, want.Bitmap, std::string("long-texts-") + c.Name), "");
  }
}

}  // namespace
