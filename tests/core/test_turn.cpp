// Turning the view by hand: the ranges, the wrap of Alfa and the passing
// over views whose projection faults. Which views fault is asked of the
// step-by-step reference projection, not of the engine.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <random>
#include <vector>

#include "fpfault.h"
#include "reference_projection.h"
#include "turn.h"

std::ostream& operator<<(std::ostream& Out, const TViewAngles& A) {
  return Out << "{" << A.Alfa << ", " << A.Beta << "}";
}

namespace {

bool ReferenceFaults(int Alfa, int Beta) {
  double m[3][2] = {};
  try {
    ReferenceSetView(Alfa, Beta, m);
  } catch (const FloatFault&) {
    return true;
  }
  return false;
}

TEST(Turn, FaultingViewsAreTheDegenerateOnes) {
  // The views a turn must pass over, as the reference finds them: some Beta
  // at the three degenerate Alfa inside the range, and no other.
  for (int alfa = 1; alfa <= 359; ++alfa)
    for (int beta = 1; beta <= 89; ++beta) {
      EXPECT_EQ(ViewFaults(alfa, beta), ReferenceFaults(alfa, beta)) << alfa << ", " << beta;
      if (alfa % 90 != 0) {
        EXPECT_FALSE(ReferenceFaults(alfa, beta)) << alfa << ", " << beta;
      }
    }
  EXPECT_TRUE(ReferenceFaults(90, 30));
  EXPECT_TRUE(ReferenceFaults(180, 30));
  EXPECT_TRUE(ReferenceFaults(270, 30));
  EXPECT_FALSE(ReferenceFaults(90, 29));
  EXPECT_TRUE(ViewFaults(0, 30));  // division by zero
  EXPECT_TRUE(ViewFaults(20, 0));
}

struct TKeyCase {
  const char* What;
  TViewAngles From;
  TTurnKey Key;
  TViewAngles To;
};

TEST(Turn, KeyTurns) {
  const TKeyCase cases[] = {
      {"right turns Alfa up", {20, 30}, TTurnKey::Right, {25, 30}},
      {"left turns Alfa down", {20, 30}, TTurnKey::Left, {15, 30}},
      {"up turns Beta up", {20, 30}, TTurnKey::Up, {20, 35}},
      {"down turns Beta down", {20, 30}, TTurnKey::Down, {20, 25}},
      {"after 359 comes 1", {357, 30}, TTurnKey::Right, {3, 30}},
      {"before 1 comes 359", {3, 30}, TTurnKey::Left, {357, 30}},
      {"wrap from the top end", {359, 30}, TTurnKey::Right, {5, 30}},
      {"wrap from the bottom end", {1, 30}, TTurnKey::Left, {355, 30}},
      {"Beta held at 89", {20, 87}, TTurnKey::Up, {20, 89}},
      {"Beta stays at 89", {20, 89}, TTurnKey::Up, {20, 89}},
      {"Beta held at 1", {20, 3}, TTurnKey::Down, {20, 1}},
      {"Beta stays at 1", {20, 1}, TTurnKey::Down, {20, 1}},
      {"passes over 90 upwards", {85, 30}, TTurnKey::Right, {91, 30}},
      {"passes over 90 downwards", {95, 30}, TTurnKey::Left, {89, 30}},
      {"passes over 180", {175, 30}, TTurnKey::Right, {181, 30}},
      {"passes over 270 downwards", {275, 30}, TTurnKey::Left, {269, 30}},
      {"90 is kept where it draws", {85, 29}, TTurnKey::Right, {90, 29}},
      {"passes over Beta 30 at Alfa 90", {90, 35}, TTurnKey::Down, {90, 29}},
      {"passes over Beta 24 upwards", {90, 19}, TTurnKey::Up, {90, 25}},
      {"passes over Beta 14 at Alfa 270", {270, 9}, TTurnKey::Up, {270, 15}},
      // Typed values beyond the ranges: the moving angle starts from the
      // nearer end, the other one stays as typed.
      {"Alfa typed 400", {400, 30}, TTurnKey::Right, {5, 30}},
      {"Alfa typed 0", {0, 30}, TTurnKey::Left, {355, 30}},
      {"Alfa typed -20", {-20, 30}, TTurnKey::Right, {6, 30}},
      {"Beta typed 95", {20, 95}, TTurnKey::Down, {20, 84}},
      {"Beta typed -10", {20, -10}, TTurnKey::Up, {20, 6}},
      {"Beta typed 95 stays for Alfa", {20, 95}, TTurnKey::Right, {25, 95}},
      {"every Alfa faults with Beta 0", {20, 0}, TTurnKey::Right, {20, 0}},
      {"a faulting view turns away", {90, 30}, TTurnKey::Right, {95, 30}},
  };
  for (const TKeyCase& c : cases) {
    const TViewAngles to = KeyTurn(c.From, c.Key);
    EXPECT_EQ(to, c.To) << c.What;
    if (!(to == c.From)) {
      EXPECT_FALSE(ReferenceFaults(to.Alfa, to.Beta)) << c.What;
    }
  }
}

// The rule restated plainly: the aimed angle, then one degree at a time in
// the direction of travel until the reference draws the view.
TViewAngles PlainKeyTurn(TViewAngles From, int DAlfa, int DBeta) {
  TViewAngles to = From;
  if (DAlfa != 0) {
    const int dir = DAlfa > 0 ? 1 : -1;
    int alfa = From.Alfa + DAlfa;
    for (;;) {
      while (alfa > 359) alfa -= 359;
      while (alfa < 1) alfa += 359;
      if (!ReferenceFaults(alfa, From.Beta)) break;
      alfa += dir;
    }
    to.Alfa = alfa;
  }
  if (DBeta != 0) {
    const int dir = DBeta > 0 ? 1 : -1;
    int beta = From.Beta + DBeta;
    if (beta > 89) beta = 89;
    if (beta < 1) beta = 1;
    while (beta >= 1 && beta <= 89 && ReferenceFaults(to.Alfa, beta)) beta += dir;
    to.Beta = beta >= 1 && beta <= 89 ? beta : From.Beta;
  }
  return to;
}

TEST(Turn, EveryKeyFromEveryViewAgreesWithThePlainRule) {
  const TTurnKey keys[] = {TTurnKey::Left, TTurnKey::Right, TTurnKey::Up, TTurnKey::Down};
  const int dAlfa[] = {-5, 5, 0, 0};
  const int dBeta[] = {0, 0, 5, -5};
  for (int alfa = 1; alfa <= 359; ++alfa)
    for (int beta = 1; beta <= 89; ++beta)
      for (int k = 0; k < 4; ++k) {
        const TViewAngles from{alfa, beta};
        const TViewAngles to = KeyTurn(from, keys[k]);
        ASSERT_EQ(to, PlainKeyTurn(from, dAlfa[k], dBeta[k])) << "from " << from << " key " << k;
      }
}

TEST(Turn, SingleDegreesWrapAtTheEnds) {
  EXPECT_EQ(TurnView({359, 30}, 1, 0), (TViewAngles{1, 30}));
  EXPECT_EQ(TurnView({1, 30}, -1, 0), (TViewAngles{359, 30}));
  EXPECT_EQ(TurnView({20, 89}, 0, 1), (TViewAngles{20, 89}));
  EXPECT_EQ(TurnView({20, 1}, 0, -1), (TViewAngles{20, 1}));
  // Whole turns and more come round to the same angle.
  EXPECT_EQ(TurnView({20, 30}, 359 * 3, 0), (TViewAngles{20, 30}));
  EXPECT_EQ(TurnView({20, 30}, -359 * 1000 - 5, 0), (TViewAngles{15, 30}));
  EXPECT_EQ(TurnView({20, 30}, 0, 2147483647), (TViewAngles{20, 89}));
  EXPECT_EQ(TurnView({20, 2147483647}, 0, -2147483647), (TViewAngles{20, 1}));
}

TEST(Turn, BothAnglesSettleAlfaFirst) {
  // To Alfa 90, Beta 30: Alfa 90 draws with Beta 31, then Beta passes on
  // from 30 to 29 with the new Alfa. Neither view on the way faults.
  EXPECT_EQ(TurnView({85, 31}, 5, -1), (TViewAngles{90, 29}));
  // With Beta 30 shown, Alfa 90 faults and passes on to 91; Beta 31 then
  // draws with it.
  EXPECT_EQ(TurnView({85, 30}, 5, 1), (TViewAngles{91, 31}));
}

TEST(Turn, TurnedAnglesAreWrittenByValue) {
  // An edit whose text already has the turned value keeps its text as
  // typed; any other gets the angle's digits.
  constexpr TSpinRange range{1, 89, 5};
  struct TCase {
    const char* Current;
    std::int32_t Angle;
    std::optional<std::string> Text;
  };
  const TCase cases[] = {
      {"020", 20, std::nullopt},   // leading zero: the same value
      {"abc", 1, std::nullopt},    // no number: valued at the minimum
      {"", 1, std::nullopt},
      {"200", 200, std::nullopt},  // beyond the range, not corrected
      {"20", 25, "25"},
      {"020", 25, "25"},
      {"abc", 6, "6"},
      {"1", 359, "359"},
      {"-5", 355, "355"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TurnedAngleText(c.Current, c.Angle, range), c.Text)
        << "\"" << c.Current << "\" turned to " << c.Angle;
}

TEST(Drag, OneDegreePerTwoPixelsRightTurnsAlfaDown) {
  TDragTurn drag;
  drag.Press({20, 30}, 100, 200);
  EXPECT_TRUE(drag.Dragging());
  EXPECT_EQ(drag.Move(101, 201), (TViewAngles{20, 30}));  // under a degree
  EXPECT_EQ(drag.Move(120, 200), (TViewAngles{10, 30}));
  EXPECT_EQ(drag.Move(60, 200), (TViewAngles{40, 30}));
  EXPECT_EQ(drag.Move(60, 230), (TViewAngles{40, 45}));  // down tilts: Beta up
  EXPECT_EQ(drag.Move(60, 170), (TViewAngles{40, 15}));
  // Cut towards zero both ways: 3 pixels are one degree either way.
  EXPECT_EQ(drag.Move(97, 203), (TViewAngles{21, 31}));
  EXPECT_EQ(drag.Move(103, 197), (TViewAngles{19, 29}));
  // Fractions of a pixel count (a scaled screen).
  EXPECT_EQ(drag.Move(104.5, 200), (TViewAngles{18, 30}));
  drag.Release();
  EXPECT_FALSE(drag.Dragging());
  EXPECT_EQ(drag.Move(0, 0), (TViewAngles{18, 30}));
}

TEST(Drag, RightAcrossTheEndsWraps) {
  TDragTurn drag;
  drag.Press({3, 30}, 0, 0);
  EXPECT_EQ(drag.Move(4, 0), (TViewAngles{1, 30}));
  EXPECT_EQ(drag.Move(6, 0), (TViewAngles{359, 30}));
  EXPECT_EQ(drag.Move(10, 0), (TViewAngles{357, 30}));
  EXPECT_EQ(drag.Move(2, 0), (TViewAngles{2, 30}));
}

TEST(Drag, BetaTurnsBackAtOnceAfterTravelPastAnEnd) {
  TDragTurn drag;
  drag.Press({20, 80}, 0, 0);
  EXPECT_EQ(drag.Move(0, 200), (TViewAngles{20, 89}));
  EXPECT_EQ(drag.Move(0, 190), (TViewAngles{20, 84}));
  EXPECT_EQ(drag.Move(0, -300), (TViewAngles{20, 1}));
  EXPECT_EQ(drag.Move(0, -290), (TViewAngles{20, 6}));
}

TEST(Drag, PassingOverCostsNoTravel) {
  TDragTurn drag;
  drag.Press({85, 30}, 0, 0);
  EXPECT_EQ(drag.Move(-10, 0), (TViewAngles{91, 30}));  // 90 faults
  EXPECT_EQ(drag.Move(-12, 0), (TViewAngles{91, 30}));
  EXPECT_EQ(drag.Move(-14, 0), (TViewAngles{92, 30}));
  EXPECT_EQ(drag.Move(-10, 0), (TViewAngles{89, 30}));  // back over it
}

// Drags with random steps across the whole circle at every Beta: each view
// shown, and the view with the new Alfa and the Beta shown before it, draws
// in the reference; each Alfa is the first that draws from where the pointer
// aims, in the direction of travel; and the end of the drag does not depend
// on how the motion was split up.
TEST(Drag, RandomDragsNeverShowAFaultingView) {
  std::mt19937 random(17);
  for (int beta = 1; beta <= 89; ++beta) {
    TDragTurn drag, once;
    drag.Press({20, beta}, 0, 0);
    once.Press({20, beta}, 0, 0);
    TViewAngles shown{20, beta};
    double x = 0;
    int aimed = 20;
    while (x > -800) {
      const double step = std::uniform_int_distribution<int>(1, 15)(random);
      x -= step;
      const TViewAngles to = drag.Move(x, 0);
      aimed = static_cast<int>(20 - x / 2 + 358) % 359 + 1;
      if (!(to == shown)) {
        ASSERT_FALSE(ReferenceFaults(to.Alfa, to.Beta)) << to;
        ASSERT_FALSE(ReferenceFaults(to.Alfa, shown.Beta)) << to;
      }
      int first = aimed;
      while (ReferenceFaults(first, beta)) first = first % 359 + 1;
      ASSERT_EQ(to.Alfa, first) << "x " << x;
      shown = to;
    }
    EXPECT_EQ(once.Move(x, 0), shown) << "Beta " << beta;
  }
}

}  // namespace
