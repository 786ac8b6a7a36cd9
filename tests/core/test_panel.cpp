// The panel's controller: for each of its events, which texts change, whether
// the picture is drawn and what it shows, which faults are reported in which
// order, and what is left as it was. A picture the panel draws is held
// against what "Start" draws on a freshly started program from the texts
// (and data) that picture must come from; the fidelity of that picture
// itself is tested elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fault_text.h"
#include "panel.h"
#include "paneldesign.h"
#include "patchdata.h"
#include "picture_difference.h"
#include "start.h"
#include "view3d.h"
#include "view_fixture.h"

namespace {

using enum TPanelField;
// CheckCases and the after-exit test compare texts just for the fields listed here, so a field
// missing from this array would go unchecked without any test failing.
constexpr TPanelField Fields[] = {X1, X2, Y1, Y2, Alfa, Beta};

// The text of Field in T.
template <typename Texts>
auto& FieldOf(Texts& T, TPanelField Field) {
  // The template lets one switch serve both uses: on a const TPanelTexts the result is a const
  // reference to compare with, on a mutable one a reference that With and CheckCases write
  // through.
  switch (Field) {
    case X1: return T.X1;
    case X2: return T.X2;
    case Y1: return T.Y1;
    case Y2: return T.Y2;
    case Alfa: return T.Alfa;
    case Beta: return T.Beta;
  }
  // Reached just for a value that is none of the enumerators above; without it control would run
  // off the end of a function that must return a reference.
  return T.X1;
}

using TTextChanges = std::vector<std::pair<TPanelField, std::string>>;

// The designed texts with some changed.
TPanelTexts With(const TTextChanges& Changes) {
  TPanelTexts texts;
  // Changes are applied in order over the designed texts, so fields not listed keep their designed
  // text and a field listed twice would end with its later text.
  for (const auto& [field, text] : Changes) FieldOf(texts, field) = text;
  return texts;
}

// The program's own data set with one point of the first patch moved: a
// picture drawn from it differs from the program's own.
TPatchData MovedData() {
  TPatchData data = DescribedPatches;
  data.Patch1[1][2].z += 120;
  return data;
}

// Whether two data sets hold the same points, bit for bit, and factor.
bool SameData(const TPatchData& A, const TPatchData& B) {
  for (int n = 0; n < DataPointCount; ++n) {
    const TPoint3D &a = DataPoint(A, n), &b = DataPoint(B, n);
    if (a.x != b.x || a.y != b.y || a.z != b.z) return false;
  }
  return A.Join == B.Join;
}

// A panel on a view prepared as a face prepares it.
struct TRig {
  // View must stay declared before Panel: members are initialised in declaration order and Panel's
  // initialiser takes View. The constructor body then prepares the view once both exist, before a
  // test passes in any event.
  TView3D View;
  TPanel Panel{View};
  TRig() { PrepareFreshView(View); }
};

// What "Start" on a freshly started program draws from these texts.
TBitmap StartedPicture(const TPanelTexts& Texts, const TPatchData& Data = DescribedPatches) {
  // View and model are new for each call, so nothing the panel under test has stored, such as
  // bounds, grids or an earlier picture, can leak into the picture it is compared with.
  auto view = std::make_unique<TView3D>();
  TPatchModel model;
  FreshStart(Texts, *view, model, Data);
  // Returned as a value because the view is destroyed when this function ends.
  return view->Bitmap;
}

// Turns faults into their texts one for one, keeping order and repeats: two divisions by zero do
// not compare equal to one, and a failed expectation prints words.
std::vector<std::string> FaultTexts(const std::vector<FloatFaultKind>& Faults) {
  std::vector<std::string> texts;
  for (const FloatFaultKind fault : Faults) texts.push_back(FaultText(fault));
  return texts;
}

// One of the panel's events, as a face passes it in.
struct TEvent {
  std::string What;
  // The events built below capture their arguments by value, because they are stored in case
  // tables and run long after the function that made them has returned.
  std::function<TPanelOutcome(TPanel&)> Run;
};

TEvent Start() {
  return {"Start", [](TPanel& P) { return P.Start(); }};
}
TEvent Type(TPanelField Field, std::string Text) {
  return {std::string("type '") + Text + "' into " + ControlNameOf(Field),
          [=](TPanel& P) { return P.Typed(Field, Text); }};
}
TEvent Leave(TPanelField Field) {
  return {std::string("leave ") + ControlNameOf(Field), [=](TPanel& P) { return P.Left(Field); }};
}
TEvent Step(TPanelField Field, int Direction) {
  return {std::string(Direction > 0 ? "step up " : "step down ") + ControlNameOf(Field),
          [=](TPanel& P) { return P.Step(Field, Direction); }};
}
TEvent Key(TTurnKey TurnKey) {
  return {std::string("key ") + TurnKeyName(TurnKey),
          [=](TPanel& P) { return P.Key(TurnKey); }};
}
// A press on the picture, a move DX, DY pixels away, and no release.
TEvent Drag(double DX, double DY) {
  return {"drag by " + std::to_string(DX) + ", " + std::to_string(DY), [=](TPanel& P) {
            // Press's answer is ignored on purpose of the "before Start" and "after Exit" cases:
            // there the press is refused, and the Drag that follows must still do nothing. Drag
            // takes a position, not a distance, hence the press point is added to DX and DY.
            P.Press(200, 150);
            return P.Drag(200 + DX, 150 + DY);
          }};
}
TEvent Release() {
  return {"release", [](TPanel& P) {
            P.Release();
            // The empty outcome merely gives the event the common signature. It says nothing about
            // what the call did, so this event suits the Before list and not the place of the
            // event under test; the same holds for Sized.
            return TPanelOutcome{};
          }};
}
TEvent Join(double K) {
  return {"join " + std::to_string(K), [=](TPanel& P) { return P.ChangeJoin(K); }};
}
TEvent UseData(const TPatchData& Data) {
  return {"use other data", [=](TPanel& P) {
            return P.UseData(Data);
          }};
}
TEvent Sized(int W, int H) {
  return {"view window sized " + std::to_string(W) + " x " + std::to_string(H), [=](TPanel& P) {
            P.ViewWindowSized(W, H);
            return TPanelOutcome{};
          }};
}

// Events run in turn, then the one under test: the texts it must change (every
// other text stays), the texts and data the picture must then be "Start"'s
// of (none: the event draws nothing and the picture stays as it was), and
// the faults it must report, in order.
struct TEventCase {
  const char* What;
  std::vector<TEvent> Before;
  TEvent Event;
  // A field listed here must both show this text and be flagged as changed, so a text set again to
  // what it already was must be left out.
  TTextChanges Changes;
  std::optional<TPanelTexts> Picture;
  std::vector<FloatFaultKind> Faults = {};
  TPatchData Data = DescribedPatches;
};

// Each case gets its own rig, so cases are independent and can be reordered. The Before events run
// first, then texts and picture are recorded, then the event under test runs and its outcome and
// the panel are held against the case.
void CheckCases(const std::vector<TEventCase>& Cases) {
  int number = 0;
  for (const TEventCase& c : Cases) {
    std::string trace = c.What;
    trace += ":";
    for (const TEvent& e : c.Before) trace += " " + e.What + ";";
    trace += " then " + c.Event.What;
    SCOPED_TRACE(trace);
    auto rig = std::make_unique<TRig>();
    // The outcomes of these events are dropped, so a fault raised while setting up does not count
    // towards the faults the case expects.
    for (const TEvent& e : c.Before) e.Run(rig->Panel);
    // Read after the Before events, so that Changes describes the event under test alone. For
    // {Start, Type X1 "-100"} then Leave(X1), X1 is already "-100" here and the case lists just Y2
    // "104.00".
    TPanelTexts want = rig->Panel.Texts();
    const TBitmap before = rig->View.Bitmap;

    const TPanelOutcome got = c.Event.Run(rig->Panel);

    std::set<TPanelField> changed;
    for (const auto& [field, text] : c.Changes) {
      FieldOf(want, field) = text;
      changed.insert(field);
    }
    for (const TPanelField field : Fields) {
      // Text and flag are checked for each field separately: a text that changes without its flag
      // would leave a face showing the old one, and a flag without a change is wrong too, as when
      // "300" is typed over "300".
      EXPECT_EQ(rig->Panel.Text(field), FieldOf(want, field)) << ControlNameOf(field);
      EXPECT_EQ(got.TextChanged(field), changed.contains(field)) << ControlNameOf(field);
    }
    // PictureChanged tells that the panel drew, not that pixels differ: typing "020" over "20"
    // gives the same picture and must still set it. An event that faults while drawing sets it as
    // well.
    EXPECT_EQ(got.PictureChanged, c.Picture.has_value());
    EXPECT_EQ(FaultTexts(got.Faults), FaultTexts(c.Faults));
    // A drag or an arrow's repeat ends on a fault, and only on one.
    EXPECT_EQ(got.EndGesture, !c.Faults.empty());
    EXPECT_FALSE(got.Ended);
    const std::string name = "panel-event-" + std::to_string(++number);
    if (c.Picture)
      EXPECT_EQ(PictureDifference(rig->View.Bitmap, StartedPicture(*c.Picture, c.Data), name), "");
    else
      EXPECT_EQ(PictureDifference(rig->View.Bitmap, before, name), "");
  }
}

constexpr auto DivisionByZero = FloatFaultKind::DivisionByZero;
constexpr auto Overflow = FloatFaultKind::Overflow;

// Two faults at different stages: a text like "1e999" overflows while the panel is read, before
// the grids are built, whereas equal x bounds (-300 and -300) let the grids be built and divide by
// zero in the drawing. Both count as a changed picture. Changes is empty in each case, since Start
// writes no text, not even a newly fitted top bound.
TEST(Panel, StartBuildsTheGridsFromThePanelAndDraws) {
  CheckCases({
      {"the designed texts", {}, Start(), {}, TPanelTexts{}},
      {"texts typed since are read, the top bound's too",
       {Type(X1, "-200"), Type(Y2, "999"), Type(Alfa, "45"), Type(Beta, "60")},
       Start(),
       {},
       With({{X1, "-200"}, {Alfa, "45"}, {Beta, "60"}})},
      {"a second Start reads the edits again",
       {Start(), Type(X1, "-100"), Type(X2, "500")},
       Start(),
       {},
       With({{X1, "-100"}, {X2, "500"}})},
      {"a world window without width faults, what was drawn before it shown",
       {Type(X2, "-300")},
       Start(),
       {},
       With({{X2, "-300"}}),
       {DivisionByZero}},
      {"a world-window text too large for a double",
       {Type(Y1, "1e999")},
       Start(),
       {},
       With({{Y1, "1e999"}}),
       {Overflow}},
  });
}

// An angle is redrawn when its text changes, not its value, using the bounds the view has stored;
// a bound typed but not left or started does not show. Text that is no number draws as angle 1. In
// the case that leaves X1, the expected texts do not mention Y2 although the panel then shows
// "104.00", so it relies on the picture not depending on the top bound's text.
TEST(Panel, TypingKeepsAnEditsTextAndRedrawsForAnAngle) {
  CheckCases({
      {"an edit keeps the text", {Start()}, Type(X1, "-100"), {{X1, "-100"}}, std::nullopt},
      {"any text at all", {Start()}, Type(Y1, "abc"), {{Y1, "abc"}}, std::nullopt},
      {"the same text", {Start()}, Type(X2, "300"), {}, std::nullopt},
      {"the top bound is never typed into", {Start()}, Type(Y2, "100"), {}, std::nullopt},
      {"an angle redraws", {Start()}, Type(Alfa, "45"), {{Alfa, "45"}}, With({{Alfa, "45"}})},
      {"the other angle", {Start()}, Type(Beta, "70"), {{Beta, "70"}}, With({{Beta, "70"}})},
      {"an angle's same text", {Start()}, Type(Alfa, "20"), {}, std::nullopt},
      {"another text of the same value redraws",
       {Start()},
       Type(Alfa, "020"),
       {{Alfa, "020"}},
       TPanelTexts{}},
      {"no number reads as the lowest angle",
       {Start()},
       Type(Beta, "abc"),
       {{Beta, "abc"}},
       With({{Beta, "1"}})},
      {"out of range is kept while typing",
       {Start()},
       Type(Alfa, "120"),
       {{Alfa, "120"}},
       With({{Alfa, "120"}})},
      {"a redraw keeps the bounds stored, not an edit's text",
       {Start(), Type(X1, "-100")},
       Type(Alfa, "45"),
       {{Alfa, "45"}},
       With({{Alfa, "45"}})},
      {"bounds stored by leaving an edit are drawn",
       {Start(), Type(X1, "-100"), Leave(X1)},
       Type(Alfa, "45"),
       {{Alfa, "45"}},
       With({{X1, "-100"}, {Alfa, "45"}})},
      {"a view whose projection faults",
       {Start()},
       Type(Alfa, "0"),
       {{Alfa, "0"}},
       With({{Alfa, "0"}}),
       {DivisionByZero}},
      {"a redraw draws the grids of the last Start",
       {Start(), Type(Alfa, "45"), Type(X1, "-100"), Type(Alfa, "46")},
       Type(Alfa, "20"),
       {{Alfa, "20"}},
       TPanelTexts{}},
  });
}

TEST(Panel, AnAngleChangedBeforeStartDrawsTheEmptyGrids) {
  // Nothing has stored a world window yet: the picture is filled white and
  // the drawing faults on the window's zero width.
  auto rig = std::make_unique<TRig>();
  const TPanelOutcome got = rig->Panel.Typed(Alfa, "45");
  // The prepared view is white already, so the pixels alone could not show that a drawing was
  // attempted; this flag does.
  EXPECT_TRUE(got.PictureChanged);
  EXPECT_EQ(FaultTexts(got.Faults), FaultTexts({DivisionByZero}));
  EXPECT_TRUE(InkedPixels(rig->View.Bitmap).empty());
  // A redraw caused by typing builds no grids, so turning stays refused until Start has run, even
  // though a picture was drawn.
  EXPECT_FALSE(rig->Panel.Turnable());
}

// The fitted bound is Y1 + (X2 - X1) * height / width of the view's client area, shown with two
// decimals. The designed window gives -300 + 600 * 1.01 = 306.00; with X1 at -100 it is -300 + 400
// * 1.01 = 104.00; at 400 x 505 it is -300 + 600 * 1.2625 = 457.50. A bound "abc" reads as 0,
// hence -300 + 300 * 1.01 = 3.00. With bounds of -1e308 and 1e308 the width, 2e308, exceeds the
// largest double, so no new text can be shown.
TEST(Panel, LeavingAWorldWindowEditShowsTheFittedTopBound) {
  CheckCases({
      {"the designed bounds", {}, Leave(X1), {{Y2, "306.00"}}, std::nullopt},
      {"after Start, nothing drawn", {Start(), Type(X1, "-100")}, Leave(X1), {{Y2, "104.00"}},
       std::nullopt},
      {"every world-window edit", {Type(Y1, "0.5")}, Leave(Y1), {{Y2, "606.50"}}, std::nullopt},
      {"no number reads as its digits", {Type(X1, "abc")}, Leave(X2), {{Y2, "3.00"}},
       std::nullopt},
      {"the same fitted text again", {Leave(X1)}, Leave(X2), {}, std::nullopt},
      {"fitted to the client size the face gives",
       {Sized(400, 505)},
       Leave(X1),
       {{Y2, "457.50"}},
       std::nullopt},
      {"an overflow keeps the top bound's text",
       {Start(), Type(X1, "-1e308"), Type(X2, "1e308")},
       Leave(X2),
       {},
       std::nullopt,
       {Overflow}},
      {"leaving the top bound does nothing", {Type(X1, "-100")}, Leave(Y2), {}, std::nullopt},
  });
}

TEST(Panel, LeavingAnEditStoresTheBoundsForTheNextRedraw) {
  // Bounds read before an overflow stay stored; the top bound keeps the
  // value of the last Start.
  auto rig = std::make_unique<TRig>();
  rig->Panel.Start();
  rig->Panel.Typed(X1, "-1e308");
  rig->Panel.Typed(X2, "1e308");
  rig->Panel.Typed(Y1, "7");
  // Leaving one edit reads all three of them, not just the one left: X2 and Y1 were typed without
  // being left and are stored by this call. The overflow comes afterwards, in the fit, which is
  // why Y2 is the one bound not replaced.
  rig->Panel.Left(X1);
  EXPECT_EQ(rig->View.X1, -1e308);
  EXPECT_EQ(rig->View.X2, 1e308);
  EXPECT_EQ(rig->View.Y1, 7);
  EXPECT_EQ(rig->View.Y2, 306);

  rig->Panel.Typed(X1, "-100");
  rig->Panel.Typed(X2, "200");
  rig->Panel.Left(X2);
  EXPECT_EQ(rig->View.X1, -100);
  EXPECT_EQ(rig->View.X2, 200);
  // The fit now succeeds and is stored as well as shown: 7 + 300 * 1.01 = 310.
  EXPECT_EQ(rig->View.Y2, 310);
}

// Leaving an angle redraws just when it corrects the text. An angle within 1 to 89 was drawn when
// it was typed, so nothing is left to do, and its spelling ("020") stays. Text that is no number
// is left alone too, although it draws as 1.
TEST(Panel, LeavingAnAngleCorrectsItToTheNearerLimit) {
  CheckCases({
      {"above the range", {Start(), Type(Alfa, "120")}, Leave(Alfa), {{Alfa, "89"}},
       With({{Alfa, "89"}})},
      {"below the range", {Start(), Type(Beta, "-5")}, Leave(Beta), {{Beta, "1"}},
       With({{Beta, "1"}})},
      {"zero, a faulting view, is corrected and drawn",
       {Start(), Type(Alfa, "0")},
       Leave(Alfa),
       {{Alfa, "1"}},
       With({{Alfa, "1"}})},
      {"in range", {Start(), Type(Alfa, "45")}, Leave(Alfa), {}, std::nullopt},
      {"the limits themselves", {Start(), Type(Beta, "89")}, Leave(Beta), {}, std::nullopt},
      {"leading zeros kept", {Start(), Type(Alfa, "020")}, Leave(Alfa), {}, std::nullopt},
      {"no number is kept", {Start(), Type(Alfa, "abc")}, Leave(Alfa), {}, std::nullopt},
  });
}

// A step adds or takes 5 and then holds the result within 1 to 89: 87 + 5 = 92 becomes 89, 3 - 5 =
// -2 becomes 1, and 120 - 5 = 115 becomes 89. "abc" counts as 1, so a step up gives 6. When the
// held result equals the current value, no text is written and nothing is redrawn.
TEST(Panel, StepsMoveAnAngleWithinItsRange) {
  CheckCases({
      {"up", {Start()}, Step(Alfa, +1), {{Alfa, "25"}}, With({{Alfa, "25"}})},
      {"down", {Start()}, Step(Beta, -1), {{Beta, "25"}}, With({{Beta, "25"}})},
      {"held at the top", {Start(), Type(Alfa, "87")}, Step(Alfa, +1), {{Alfa, "89"}},
       With({{Alfa, "89"}})},
      {"held at the bottom", {Start(), Type(Beta, "3")}, Step(Beta, -1), {{Beta, "1"}},
       With({{Beta, "1"}})},
      {"from above the range", {Start(), Type(Alfa, "120")}, Step(Alfa, -1), {{Alfa, "89"}},
       With({{Alfa, "89"}})},
      {"from the value of leading zeros", {Start(), Type(Alfa, "020")}, Step(Alfa, +1),
       {{Alfa, "25"}}, With({{Alfa, "25"}})},
      {"from no number, the lowest angle", {Start(), Type(Beta, "abc")}, Step(Beta, +1),
       {{Beta, "6"}}, With({{Beta, "6"}})},
      {"at the top, nothing changes", {Start(), Type(Alfa, "89")}, Step(Alfa, +1), {},
       std::nullopt},
      {"at the bottom, nothing changes", {Start(), Type(Beta, "1")}, Step(Beta, -1), {},
       std::nullopt},
      {"a world-window edit has no steps", {Start()}, Step(X1, +1), {}, std::nullopt},
  });
}

// The third case matters because typing an angle does draw something before Start: turning depends
// on the grids having been built, not on a picture being there.
TEST(Panel, TurningBeforeStartDoesNothing) {
  CheckCases({
      {"a key", {}, Key(TTurnKey::Right), {}, std::nullopt},
      {"a drag", {}, Drag(-40, 40), {}, std::nullopt},
      {"after an angle was typed", {Type(Alfa, "45")}, Key(TTurnKey::Up), {}, std::nullopt},
  });
  auto rig = std::make_unique<TRig>();
  EXPECT_FALSE(rig->Panel.Turnable());
  EXPECT_FALSE(rig->Panel.Press(10, 10));
  EXPECT_FALSE(rig->Panel.Dragging());
  // The same press on the same panel is now accepted, so Start alone makes the difference.
  rig->Panel.Start();
  EXPECT_TRUE(rig->Panel.Turnable());
  EXPECT_TRUE(rig->Panel.Press(10, 10));
  EXPECT_TRUE(rig->Panel.Dragging());
}

// A key turns by 5 degrees. Beta is held at 89, but Alfa goes round: 1 - 5 = -4 becomes 355 and 0
// becomes 359, so 359 is added and the turn skips 0, where the projection faults. A text is
// rewritten just when its angle's value changes, so "020" and "abc" survive a turn of Beta alone.
// A drag is reckoned from its press: after 20 pixels Alfa is 10, and at 40 pixels it is 20 - 20 =
// 0, thus 359. Until the release, keys are ignored.
TEST(Panel, KeysAndDragsWriteTheTurnedAnglesByValue) {
  // Dragging right turns Alfa down, dragging down turns Beta up, a degree
  // per two pixels.
  CheckCases({
      {"right", {Start()}, Key(TTurnKey::Right), {{Alfa, "25"}}, With({{Alfa, "25"}})},
      {"left", {Start()}, Key(TTurnKey::Left), {{Alfa, "15"}}, With({{Alfa, "15"}})},
      {"up", {Start()}, Key(TTurnKey::Up), {{Beta, "35"}}, With({{Beta, "35"}})},
      {"down", {Start()}, Key(TTurnKey::Down), {{Beta, "25"}}, With({{Beta, "25"}})},
      {"Alfa wraps below 1", {Start(), Type(Alfa, "1")}, Key(TTurnKey::Left), {{Alfa, "355"}},
       With({{Alfa, "355"}})},
      {"Beta held at the top: nothing changes", {Start(), Type(Beta, "89")}, Key(TTurnKey::Up),
       {}, std::nullopt},
      {"leading zeros stay when Alfa keeps its value",
       {Start(), Type(Alfa, "020")},
       Key(TTurnKey::Up),
       {{Beta, "35"}},
       With({{Beta, "35"}})},
      {"no number stays when Alfa keeps its value",
       {Start(), Type(Alfa, "abc")},
       Key(TTurnKey::Down),
       {{Beta, "25"}},
       With({{Alfa, "1"}, {Beta, "25"}})},
      {"leading zeros replaced when the value turns",
       {Start(), Type(Alfa, "020")},
       Key(TTurnKey::Right),
       {{Alfa, "25"}},
       With({{Alfa, "25"}})},
      {"an angle out of range that does not move stays",
       {Start(), Type(Alfa, "120")},
       Key(TTurnKey::Up),
       {{Beta, "35"}},
       With({{Alfa, "120"}, {Beta, "35"}})},
      {"a drag right", {Start()}, Drag(20, 0), {{Alfa, "10"}}, With({{Alfa, "10"}})},
      {"a drag down", {Start()}, Drag(0, 30), {{Beta, "45"}}, With({{Beta, "45"}})},
      {"a drag both ways", {Start()}, Drag(-10, -20), {{Alfa, "25"}, {Beta, "20"}},
       With({{Alfa, "25"}, {Beta, "20"}})},
      {"a drag too short for a degree", {Start()}, Drag(1, -1), {}, std::nullopt},
      // From Alfa 90, Beta 20: Alfa first passes through 95, 20; Beta first
      // would pass through 90, 36, a view whose projection faults.
      {"Alfa is written first",
       {Start(), Type(Beta, "20"), Type(Alfa, "90")},
       Drag(-10, 32),
       {{Alfa, "95"}, {Beta, "36"}},
       With({{Alfa, "95"}, {Beta, "36"}})},
      // A world window without width faults every redraw: one fault for
      // each angle written.
      {"each angle written is one redraw",
       {Start(), Type(X2, "-300"), Leave(X2)},
       Drag(-10, 30),
       {{Alfa, "25"}, {Beta, "45"}},
       With({{X2, "-300"}, {Alfa, "25"}, {Beta, "45"}}),
       {DivisionByZero, DivisionByZero}},
      {"a key during a drag", {Start(), Drag(20, 0)}, Key(TTurnKey::Up), {}, std::nullopt},
      {"a drag goes on from its press",
       {Start(), Drag(20, 0)},
       {"move on", [](TPanel& P) { return P.Drag(200 + 40, 150); }},
       {{Alfa, "359"}},
       With({{Alfa, "359"}})},
      {"a key after the release", {Start(), Drag(20, 0), Release()}, Key(TTurnKey::Up),
       {{Beta, "35"}}, With({{Alfa, "10"}, {Beta, "35"}})},
      {"no drag after the release",
       {Start(), Drag(20, 0), Release()},
       {"move", [](TPanel& P) { return P.Drag(0, 0); }},
       {},
       std::nullopt},
  });
}

// The factor belongs to the data set and not to the panel's texts, so no text changes in any case.
// After Start the new factor is drawn with the stored bounds: X1 typed as "-100" but not left is
// absent from the expected picture, unlike in the test of other data below.
TEST(Panel, TheJoinFactorRedrawsTheGridsOfTheLastStart) {
  TPatchData joined = DescribedPatches;
  joined.Join = 0.4;
  CheckCases({
      {"before Start only the factor changes", {}, Join(0.4), {}, std::nullopt},
      {"Start then uses it", {Join(0.4)}, Start(), {}, TPanelTexts{}, {}, joined},
      {"after Start it redraws", {Start()}, Join(0.4), {}, TPanelTexts{}, {}, joined},
      {"with the bounds and angles stored, not the edits' texts",
       {Start(), Type(Alfa, "45"), Type(X1, "-100")},
       Join(0.4),
       {},
       With({{Alfa, "45"}}),
       {},
       joined},
      {"the angles redraw with the new factor",
       {Start(), Join(0.4)},
       Type(Beta, "50"),
       {{Beta, "50"}},
       With({{Beta, "50"}}),
       {},
       joined},
  });
  auto rig = std::make_unique<TRig>();
  rig->Panel.ChangeJoin(0.4);
  EXPECT_EQ(rig->Panel.Data().Join, 0.4);
}

// Once the grids exist, new data act like another Start: the edits are read afresh, so X1 typed as
// "-100" shows without having been left, and a zero-width window faults again. A Start that
// overflowed while reading "1e999" built no grids, so the data are then taken silently, with
// neither a drawing nor a second fault.
TEST(Panel, OtherDataAreDrawnAtOnceOnceStartHasBuiltTheGrids) {
  const TPatchData moved = MovedData();
  TPatchData movedJoined = moved;
  // Matches UseData followed by Join: the factor is changed in the data set then in use and the
  // moved point stays.
  movedJoined.Join = 0.4;
  CheckCases({
      {"before Start they only become the data set", {}, UseData(moved), {}, std::nullopt},
      {"Start draws them", {UseData(moved)}, Start(), {}, TPanelTexts{}, {}, moved},
      {"after Start they are drawn at once", {Start()}, UseData(moved), {}, TPanelTexts{}, {},
       moved},
      {"as Start draws them, the whole panel read",
       {Start(), Type(X1, "-100"), Type(Alfa, "45")},
       UseData(moved),
       {},
       With({{X1, "-100"}, {Alfa, "45"}}),
       {},
       moved},
      {"an angle draws them", {Start(), UseData(moved)}, Type(Alfa, "45"), {{Alfa, "45"}},
       With({{Alfa, "45"}}), {}, moved},
      {"a fault on the way is reported",
       {Start(), Type(X2, "-300")},
       UseData(moved),
       {},
       With({{X2, "-300"}}),
       {DivisionByZero},
       moved},
      {"a Start that faulted before building the grids: they only become the data set",
       {Type(Y1, "1e999"), Start()},
       UseData(moved),
       {},
       std::nullopt},
      {"with its join factor", {UseData(moved), Join(0.4), Start()}, Key(TTurnKey::Up),
       {{Beta, "35"}}, With({{Beta, "35"}}), {}, movedJoined},
  });
  // Checked apart from the table because CheckCases looks neither at the data set the panel holds
  // nor at DataChanged.
  auto rig = std::make_unique<TRig>();
  EXPECT_TRUE(SameData(rig->Panel.Data(), DescribedPatches));
  // The outcome says the data set changed, for a face that shows it.
  EXPECT_TRUE(rig->Panel.UseData(moved).DataChanged);
  EXPECT_TRUE(SameData(rig->Panel.Data(), moved));
}

TEST(Panel, AfterExitEveryEventChangesNothing) {
  // These run one after another on the same ended panel, so an event that wrongly took effect
  // would also disturb the checks after the loop. They cover texts, angles, turning and data, each
  // of which changes something on a started panel.
  const std::vector<TEvent> later = {
      Start(),           Type(X1, "-100"),   Type(Alfa, "45"), Leave(X1),
      Leave(Alfa),       Step(Beta, +1),     Key(TTurnKey::Up), Drag(-20, 20),
      Join(0.4),         UseData(MovedData()),
  };
  for (const bool started : {false, true}) {
    SCOPED_TRACE(started ? "after Start" : "before Start");
    auto rig = std::make_unique<TRig>();
    if (started) {
      rig->Panel.Start();
      rig->Panel.Typed(Alfa, "120");  // out of range: leaving would correct it
      // Leaves a drag open, so that the later Dragging check shows Exit closing it rather than
      // finding none.
      rig->Panel.Press(0, 0);
    }
    const TPanelTexts texts = rig->Panel.Texts();
    const TBitmap picture = rig->View.Bitmap;
    const TPanelOutcome exit = rig->Panel.Exit();
    EXPECT_TRUE(exit.Ended);
    // Exit does not leave the edits: Alfa stays at "120" instead of being corrected to "89".
    EXPECT_EQ(exit.ChangedTexts, 0u);
    EXPECT_FALSE(exit.PictureChanged);
    EXPECT_TRUE(rig->Panel.Ended());
    EXPECT_FALSE(rig->Panel.Dragging());
    for (const TEvent& e : later) {
      SCOPED_TRACE(e.What);
      const TPanelOutcome got = e.Run(rig->Panel);
      EXPECT_EQ(got.ChangedTexts, 0u);
      EXPECT_FALSE(got.PictureChanged);
      EXPECT_TRUE(got.Faults.empty());
      // The outcome reports the end once, from Exit itself; afterwards the panel's own Ended() is
      // what keeps telling it.
      EXPECT_FALSE(got.Ended);
    }
    EXPECT_FALSE(rig->Panel.Press(5, 5));
    for (const TPanelField field : Fields)
      EXPECT_EQ(rig->Panel.Text(field), FieldOf(texts, field));
    EXPECT_EQ(PictureDifference(rig->View.Bitmap, picture, "panel-after-exit"), "");
    // SameData compares the factor too, so this covers both Join(0.4) and UseData from the list.
    EXPECT_TRUE(SameData(rig->Panel.Data(), DescribedPatches));
  }
}

TEST(PanelDesign, TheControlTableHoldsThePanelsFields) {
  const auto controls = PanelControls();
  std::set<std::string_view> names;
  for (const TControlDesign& c : controls) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(names.insert(c.Name).second) << "a second control of this name";
    EXPECT_STRNE(c.AccessibleName, "");
    EXPECT_GT(c.Width, 0);
    EXPECT_GT(c.Height, 0);
    EXPECT_GE(c.Left, 0);
    EXPECT_GE(c.Top, 0);
    EXPECT_LE(c.Left + c.Width, PanelWindow.ClientWidth);
    EXPECT_LE(c.Top + c.Height, PanelWindow.ClientHeight);
  }
  // No two controls share a pixel.
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const TControlDesign &a = controls[i], &b = controls[j];
      // Each rectangle covers Left up to but not including Left + Width, so touching edges are
      // allowed: a control at 10 that is 20 wide may have a neighbour starting at 30. One
      // separated side is enough for two controls to be apart.
      const bool apart = a.Left + a.Width <= b.Left || b.Left + b.Width <= a.Left ||
                         a.Top + a.Height <= b.Top || b.Top + b.Height <= a.Top;
      EXPECT_TRUE(apart) << a.Name << " overlaps " << b.Name;
    }

  const TPanelTexts designed;
  // The kinds agree with how the controller treats the fields: the readout ignores typing, the
  // spin edits are the ones Step moves, and the plain edits are the ones whose leaving refits the
  // top bound.
  const std::pair<TPanelField, TControlKind> kinds[] = {
      {X1, TControlKind::Edit},    {X2, TControlKind::Edit},  {Y1, TControlKind::Edit},
      {Y2, TControlKind::Readout}, {Alfa, TControlKind::Spin}, {Beta, TControlKind::Spin}};
  std::set<std::string_view> fieldNames;
  auto rig = std::make_unique<TRig>();
  for (const auto& [field, kind] : kinds) {
    const char* name = ControlNameOf(field);
    SCOPED_TRACE(name);
    fieldNames.insert(name);
    const auto design = std::find_if(controls.begin(), controls.end(),
                                      [&](const TControlDesign& c) { return name == std::string_view(c.Name); });
    // Must be an ASSERT, since the lines below dereference the iterator, which is not allowed at
    // the end of the table.
    ASSERT_NE(design, controls.end());
    EXPECT_EQ(design->Kind, kind);
    // The designed text is held in two places, the control table and the defaults of TPanelTexts;
    // together with the next check this ties both to what a new panel shows.
    EXPECT_EQ(design->Text, FieldOf(designed, field));
    EXPECT_EQ(rig->Panel.Text(field), design->Text);
  }
  // Equal sizes mean that no two fields map to the same control name, which a lookup per field
  // would not notice.
  EXPECT_EQ(fieldNames.size(), std::size(kinds));
  for (const char* button : {"Start_Button", "Exit_Button"})
    EXPECT_EQ(PanelControl(button).Kind, TControlKind::Button) << button;
}

}  // namespace
