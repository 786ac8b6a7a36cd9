// Opening a whole view at once, as a link to the page does: the texts given
// written in without a redraw, the fitted top bound shown quietly, "Start".
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "panel.h"
#include "picture_difference.h"
#include "start_run.h"
#include "test_name.h"

namespace {

using enum TPanelField;

std::uint32_t Bits(std::initializer_list<TPanelField> Fields) {
  std::uint32_t bits = 0;
  for (const TPanelField field : Fields) bits |= 1u << static_cast<int>(field);
  return bits;
}

struct TPanelRun {
  TView3D View;
  TPanel Panel{View};
  TPanelRun() { PrepareFreshView(View); }
};

struct TOpenCase {
  const char* Name;
  TGivenTexts Given;
  // The texts afterwards, the fields whose text changed, the faults reported.
  TPanelTexts Texts;
  std::uint32_t Changed;
  std::vector<FloatFaultKind> Faults;
  // "Start" built the grids: the view turns from now on.
  bool Built = true;
};

TGivenTexts Given(std::initializer_list<std::pair<TPanelField, const char*>> Texts) {
  TGivenTexts given;
  for (const auto& [field, text] : Texts) given[static_cast<int>(field)] = text;
  return given;
}

TPanelTexts With(std::initializer_list<std::pair<TPanelField, const char*>> Texts) {
  TPanelTexts texts;
  for (const auto& [field, text] : Texts) {
    std::string* slot[] = {&texts.X1, &texts.X2, &texts.Y1, &texts.Y2, &texts.Alfa, &texts.Beta};
    *slot[static_cast<int>(field)] = text;
  }
  return texts;
}

const TOpenCase OpenCases[] = {
    // A changed angle typed before any bound is stored divides by zero;
    // written in by a view it draws nothing until "Start" has read the
    // whole panel.
    {"AnglesAndWindow",
     Given({{Alfa, "210"}, {Beta, "41"}, {X1, "-100"}, {X2, "100"}, {Y1, "-50"}}),
     With({{Alfa, "210"}, {Beta, "41"}, {X1, "-100"}, {X2, "100"}, {Y1, "-50"}, {Y2, "152.00"}}),
     Bits({Alfa, Beta, X1, X2, Y1, Y2}),
     {}},
    {"OneAngle", Given({{Alfa, "35"}}), With({{Alfa, "35"}, {Y2, "306.00"}}), Bits({Alfa, Y2}), {}},
    // Nothing given: the fitted bound, then "Start" as the panel is.
    {"NothingGiven", Given({}), With({{Y2, "306.00"}}), Bits({Y2}), {}},
    // The same text as before is no change; the top bound is never given.
    {"SameTextsAndTopBound", Given({{Alfa, "20"}, {X1, "-300"}, {Y2, "999"}}), With({{Y2, "306.00"}}),
     Bits({Y2}), {}},
    // The bound overflows as it is read: the fitted bound keeps its text
    // and the fault is reported once, by "Start".
    {"WindowOverflows", Given({{X1, "-1e400"}}), With({{X1, "-1e400"}}), Bits({X1}),
     {FloatFaultKind::Overflow}, false},
    // Equal x bounds fit a top bound, and the drawing divides by zero.
    {"EqualBounds", Given({{X1, "100"}, {X2, "100"}, {Y1, "-50"}}),
     With({{X1, "100"}, {X2, "100"}, {Y1, "-50"}, {Y2, "-50.00"}}), Bits({X1, X2, Y1, Y2}),
     {FloatFaultKind::DivisionByZero}},
};

void PrintTo(const TOpenCase& Case, std::ostream* Out) { *Out << Case.Name; }

class OpenView : public testing::TestWithParam<TOpenCase> {};

TEST_P(OpenView, WritesTheTextsFitsTheTopBoundAndStarts) {
  const TOpenCase& c = GetParam();
  TPanelRun run;
  const TPanelOutcome outcome = run.Panel.OpenView(c.Given);
  EXPECT_EQ(outcome.ChangedTexts, c.Changed);
  EXPECT_EQ(outcome.Faults, c.Faults);
  EXPECT_EQ(outcome.EndGesture, !c.Faults.empty());
  EXPECT_TRUE(outcome.PictureChanged);
  EXPECT_FALSE(outcome.Ended);
  const TPanelTexts texts = run.Panel.Texts();
  EXPECT_EQ(texts.X1, c.Texts.X1);
  EXPECT_EQ(texts.X2, c.Texts.X2);
  EXPECT_EQ(texts.Y1, c.Texts.Y1);
  EXPECT_EQ(texts.Y2, c.Texts.Y2);
  EXPECT_EQ(texts.Alfa, c.Texts.Alfa);
  EXPECT_EQ(texts.Beta, c.Texts.Beta);
  // What "Start" draws on a freshly started program with these texts.
  EXPECT_EQ(PictureDifference(run.View.Bitmap, StartPicture(c.Texts), CurrentTestName()), "");
  EXPECT_EQ(run.Panel.Turnable(), c.Built);
}

INSTANTIATE_TEST_SUITE_P(Panel, OpenView, testing::ValuesIn(OpenCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(OpenView, KeepsTheTextsNotGiven) {
  TPanelRun run;
  run.Panel.Typed(X1, "-100");
  run.Panel.Typed(Y1, "-50");
  const TPanelOutcome outcome = run.Panel.OpenView(Given({{X2, "100"}}));
  EXPECT_EQ(outcome.ChangedTexts, Bits({X2, Y2}));
  EXPECT_EQ(run.Panel.Text(X1), "-100");
  EXPECT_EQ(run.Panel.Text(Y2), "152.00");
  EXPECT_EQ(PictureDifference(run.View.Bitmap,
                              StartPicture(With({{X1, "-100"}, {X2, "100"}, {Y1, "-50"}})),
                              CurrentTestName()),
            "");
}

TEST(OpenView, ChangesNothingOnceEnded) {
  TPanelRun run;
  run.Panel.Exit();
  const TPanelOutcome outcome = run.Panel.OpenView(Given({{Alfa, "35"}}));
  EXPECT_EQ(outcome.ChangedTexts, 0u);
  EXPECT_FALSE(outcome.PictureChanged);
  EXPECT_TRUE(outcome.Faults.empty());
  EXPECT_EQ(run.Panel.Text(Alfa), "20");
  EXPECT_FALSE(run.Panel.Turnable());
}

}  // namespace
