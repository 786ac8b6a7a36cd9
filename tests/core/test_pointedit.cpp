// Editing points in the panel's controller: which mark a press grabs, where
// a dragged or key-moved point lands, how short its coordinates are kept,
// the join's derived points, undo and redo, and that the picture after an
// edit is the one "Start" draws from the edited data. Where a point lands
// on the picture is worked out here from the plain viewing matrix and the
// plain mapping, apart from the engine's own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datahistory.h"
#include "markpixels.h"
#include "paneldesign.h"
#include "panelkeys.h"
#include "panel.h"
#include "patchfile.h"
#include "picture_difference.h"
#include "pointedit.h"
#include "reference_grids.h"
#include "reference_projection.h"
#include "start.h"
#include "view3d.h"
#include "viewlink.h"

namespace {

// A panel on a fresh view with the window and angles given, "Start"
// pressed and edit mode on.
struct TEditRig {
  TView3D View;
  TPanel Panel{View};
  TEditRig(const TPatchData& Data = DescribedPatches, double X1 = -300, double X2 = 300,
           int Alfa = 20, int Beta = 30) {
    PrepareFreshView(View);
    Panel.Typed(TPanelField::X1, ExactDecimal(X1));
    Panel.Typed(TPanelField::X2, ExactDecimal(X2));
    Panel.Typed(TPanelField::Y1, ExactDecimal(X1));
    Panel.Left(TPanelField::Y1);
    Panel.Typed(TPanelField::Alfa, std::to_string(Alfa));
    Panel.Typed(TPanelField::Beta, std::to_string(Beta));
    Started = Panel.Start(Data).Faults.empty();
    Panel.SetEditing(true);
  }
  bool Started;

  TPointMark Mark(int N) const {
    for (const TPointMark& mark : Panel.Marks())
      if (mark.Mark == N) return mark;
    ADD_FAILURE() << "no mark " << N;
    return {};
  }
  // Grabs mark N at its centre, drags it to X, Y and lets go.
  void DragMark(int N, double X, double Y, bool Height = false) {
    const TPointMark mark = Mark(N);
    ASSERT_TRUE(Panel.Press(TPicturePointer{mark.X, mark.Y}));
    Panel.Drag(TPicturePointer{(mark.X + X) / 2, (mark.Y + Y) / 2}, Height);
    Panel.Drag(TPicturePointer{X, Y}, Height);
    Panel.Release();
  }
};

// Where a world point lies in picture coordinates, worked out plainly: the
// viewing matrix step by step, the window mapped onto the 500 x 505
// picture, pixel (i, j) spanning i..i+1, j..j+1.
TPoint2D PlainPlace(const TPanel& Panel, const TPoint3D& P) {
  double M[3][2] = {};
  ReferenceSetView(Panel.Model().Alfa, Panel.Model().Beta, M);
  const double x1 = std::stod(Panel.Text(TPanelField::X1)), x2 = std::stod(Panel.Text(TPanelField::X2));
  const double y1 = std::stod(Panel.Text(TPanelField::Y1));
  const double kx = PictureWidth / (x2 - x1);
  // The top bound is the fitted one: both axes at the same scale.
  const double ky = kx;
  const double y2 = y1 + PictureHeight / ky;
  const double X = M[0][0] * P.x + M[1][0] * P.y + M[2][0] * P.z;
  const double Y = M[0][1] * P.x + M[1][1] * P.y + M[2][1] * P.z;
  return {(X - x1) * kx + 0.5, (y2 - Y) * ky + 0.5};
}

// The point a mark stands for in Data, the join's row-1 points plainly.
TPoint3D PlainMarkPoint(const TPatchData& Data, int Mark) {
  TControlGrid p1, p2;
  PlainGrids(Data, p1, p2);
  return MarkPoint(p1, p2, Mark);
}

double Distance(TPoint2D A, double X, double Y) { return std::hypot(A.X - X, A.Y - Y); }

// Whether V is a whole multiple of Step as a short decimal prints it: no
// more digits after the point than Step has.
bool KeptTo(double V, double Step) { return RoundToStep(V, Step) == V; }

// A mark's runs drawn as rows of text over its square: '#' its colour, 'w'
// white, '.' untouched; an overlap or a run beyond the square shows as '!'.
std::vector<std::string> MarkArt(const TPointMark& Mark, double Across, double Ratio) {
  const TMarkSquare square = MarkSquare(Mark, Across, Ratio);
  std::vector<std::string> art(static_cast<std::size_t>(square.Side),
                               std::string(static_cast<std::size_t>(square.Side), '.'));
  for (const TMarkRun& run : MarkRuns(Mark, Across, Ratio))
    for (int x = run.X; x < run.X + run.Width; ++x) {
      const int row = run.Y - square.Top, column = x - square.Left;
      if (row < 0 || row >= square.Side || column < 0 || column >= square.Side) return {"!"};
      char& at = art[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      at = at != '.' ? '!' : run.Colour == Mark.Colour ? '#' : run.Colour == TColour{255, 255, 255} ? 'w' : '?';
    }
  return art;
}

// The three marks, one logical pixel a device pixel: a 9-pixel outline
// around the centre pixel with a pixel of white on either side; the
// selected square filled; the derived point's circle the pixels whose
// centres lie 3.5 to 4.5 from the centre pixel's.
TEST(PointMarkPixels, TheThreeMarksAtOneDevicePixelALogicalOne) {
  const TPointMark square{.X = 10.5, .Y = 20.5, .Colour = {200, 0, 0}};
  const std::vector<std::string> hollow = {
      "wwwwwwwwwww", "w#########w", "w#wwwwwww#w", "w#w.....w#w", "w#w.....w#w", "w#w.....w#w",
      "w#w.....w#w", "w#w.....w#w", "w#wwwwwww#w", "w#########w", "wwwwwwwwwww"};
  EXPECT_EQ(MarkArt(square, 1, 1), hollow);
  std::vector<std::string> filled(11, "w#########w");
  filled.front() = filled.back() = "wwwwwwwwwww";
  EXPECT_EQ(MarkArt({.X = 10.5, .Y = 20.5, .Colour = {0, 0, 200}, .Selected = true}, 1, 1), filled);
  EXPECT_EQ(MarkArt({.X = 10.5, .Y = 20.5, .Colour = {0, 0, 200}, .Derived = true}, 1, 1),
            (std::vector<std::string>{"...wwwww...", "..w#####w..", ".w##www##w.", "w##w...w##w",
                                      "w#w.....w#w", "w#w.....w#w", "w#w.....w#w", "w##w...w##w",
                                      ".w##www##w.", "..w#####w..", "...wwwww..."}));
  // Centred on the device pixel that holds the place, at any zoom.
  for (const double across : {1.0, 2.0, 3.0}) {
    const TMarkSquare at = MarkSquare(square, across, 1);
    EXPECT_EQ(at.Left + 5, static_cast<int>(std::floor(10.5 * across))) << across;
    EXPECT_EQ(at.Top + 5, static_cast<int>(std::floor(20.5 * across))) << across;
    EXPECT_EQ(at.Side, 11);
  }
}

// More device pixels to a logical one: every length of the design grows
// with them, in whole device pixels, and the runs never overlap.
TEST(PointMarkPixels, LengthsGrowWithTheDevicePixelsInWholePixels) {
  struct TCase {
    double Ratio;
    int Half, Pen;  // in device pixels
  };
  for (const TCase c : {TCase{1, 4, 1}, TCase{1.25, 5, 1}, TCase{1.5, 6, 2}, TCase{2, 8, 2},
                        TCase{3, 12, 3}}) {
    SCOPED_TRACE(c.Ratio);
    const std::vector<std::string> art = MarkArt({.X = 7.2, .Y = 3.9, .Colour = {200, 0, 0}}, 3, c.Ratio);
    const int side = 2 * (c.Half + c.Pen) + 1;  // the rim as wide as the outline
    ASSERT_EQ(art.size(), static_cast<std::size_t>(side));
    // The middle row: rim, outline, rim, the inside, and the same mirrored.
    const std::string rim(static_cast<std::size_t>(c.Pen), 'w'), pen(static_cast<std::size_t>(c.Pen), '#');
    const std::string inside(static_cast<std::size_t>(side - 6 * c.Pen), '.');
    EXPECT_EQ(art[static_cast<std::size_t>(side / 2)], rim + pen + rim + inside + rim + pen + rim);
    for (int row = 0; row < c.Pen; ++row) EXPECT_EQ(art[static_cast<std::size_t>(row)], std::string(static_cast<std::size_t>(side), 'w'));
  }
}

// The commands' keys, exactly as listed (Shift and Ctrl both as given);
// the help and the page's hints name every one but Ctrl+Shift+Y.
TEST(PanelKeys, EachCommandTakesItsKeysExactly) {
  struct TCase {
    TKeyPress Press;
    std::optional<TPanelCommand> Command;
  };
  const TCase cases[] = {
      {{"E"}, TPanelCommand::EditPoints},   {{"E", true}, std::nullopt},
      {{"E", false, true}, std::nullopt},   {{"Z", false, true}, TPanelCommand::Undo},
      {{"Z"}, std::nullopt},                {{"Z", true}, std::nullopt},
      {{"Z", true, true}, TPanelCommand::Redo}, {{"Y", false, true}, TPanelCommand::Redo},
      {{"Y", true, true}, TPanelCommand::Redo}, {{"Y"}, std::nullopt},
      {{"N", false, true}, std::nullopt},   {{"Escape", false, true}, std::nullopt},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CommandOf(c.Press), c.Command)
        << c.Press.Name << (c.Press.Shift ? " Shift" : "") << (c.Press.Control ? " Ctrl" : "");
  EXPECT_EQ(CommandKeysText(TPanelCommand::EditPoints, TKeyWords::Aria), "E");
  EXPECT_EQ(CommandKeysText(TPanelCommand::Undo, TKeyWords::Aria), "Control+Z");
  EXPECT_EQ(CommandKeysText(TPanelCommand::Redo, TKeyWords::Aria), "Control+Shift+Z Control+Y");
  EXPECT_NE(EditHelp().find(" E edits points,"), std::string::npos) << EditHelp();
  EXPECT_NE(EditHelp().find(", Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redoes."), std::string::npos)
      << EditHelp();
}

TEST(PointEdit, StepsArePowersOfTenNotWiderThanAPixel) {
  const struct {
    double Width, Step;
  } cases[] = {{1.2, 1}, {1, 1}, {0.999, 0.1}, {4000, 1000}, {0.004, 0.001}, {9.99e-7, 1e-7},
               {2e6 / 500, 1000}, {2.0 / 500, 0.001}};
  for (const auto& c : cases) EXPECT_EQ(ShortStep(c.Width), c.Step) << c.Width;

  const struct {
    double Value, Step;
    const char* Text;
  } rounded[] = {{1.23456, 0.01, "1.23"},  {-0.15, 0.1, "-0.2"},   {123456, 1000, "123000"},
                 {0.1 + 0.2, 0.1, "0.3"},  {-64.4, 1, "-64"},       {2.5e-7, 1e-7, "2e-7"},
                 {1e300, 0.001, "1e+300"}, {7.77777, 1e-5, "7.77777"}};
  for (const auto& c : rounded)
    EXPECT_EQ(ExactDecimal(RoundToStep(c.Value, c.Step)), c.Text) << c.Value << " to " << c.Step;
}

TEST(PointEdit, APressGrabsTheNearestMarkWithinTheRadius) {
  auto mark = [](int N, double X, double Y, double Depth = 0) {
    TPointMark m;
    m.Mark = N;
    m.X = X;
    m.Y = Y;
    m.Depth = Depth;
    return m;
  };
  const std::vector<TPointMark> marks = {mark(0, 100, 100), mark(1, 100, 110),
                                         mark(2, 300, 300, 5), mark(3, 300, 300, 9),
                                         mark(4, 200, 200, 1), mark(25, 200, 200, 1)};
  const struct {
    const char* What;
    TPicturePointer At;
    std::optional<int> Grabbed;
  } cases[] = {
      {"on a mark", {100, 100}, 0},
      {"8 px away", {108, 100}, 0},
      {"just beyond 8 px", {108.01, 100}, std::nullopt},
      {"nearer the second", {100, 106}, 1},
      {"half way: file order", {100, 105}, 0},
      {"at scale 2, 8 logical px are 4 picture px", {104, 100, 2}, 0},
      {"at scale 2, 5 picture px are too far", {105, 100, 2}, std::nullopt},
      {"a finger reaches 20 px", {119.9, 100, 1, true}, 0},
      {"a finger, just beyond 20 px", {100, 79.9, 1, true}, std::nullopt},
      {"a tie: the one nearer the viewer", {300, 303}, 3},
      {"a tie at the same depth: file order", {200, 200}, 4},
      {"nothing near", {400, 50}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PickMark(marks, c.At), c.Grabbed) << c.What;
}

TEST(PointEdit, MarksStandForEveryPointAndTheJoinsRowOne) {
  TEditRig rig;
  const std::vector<TPointMark> marks = rig.Panel.Marks();
  ASSERT_EQ(marks.size(), static_cast<std::size_t>(MarkCount));
  for (const TPointMark& mark : marks) {
    SCOPED_TRACE(mark.Mark);
    const TPoint2D plain = PlainPlace(rig.Panel, PlainMarkPoint(DescribedPatches, mark.Mark));
    EXPECT_LT(Distance(plain, mark.X, mark.Y), 1e-9);
    EXPECT_EQ(mark.Derived, mark.Mark >= DataPointCount);
    const bool first = mark.Mark < 16;
    const TColour net = first ? TColour{200, 0, 0} : TColour{0, 0, 200};
    EXPECT_EQ(mark.Colour, net);
    EXPECT_FALSE(mark.Selected);
    // The picture draws the point on the pixel the mark sits on.
    const TPoint3D p = PlainMarkPoint(DescribedPatches, mark.Mark);
    TPoint2D world;
    rig.View.ProjectPoint(p, world);
    EXPECT_EQ(rig.View.ScreenX(world.X), static_cast<int>(std::floor(mark.X)));
    EXPECT_EQ(rig.View.ScreenY(world.Y), static_cast<int>(std::floor(mark.Y)));
  }

  TView3D view;
  TPanel off(view);
  PrepareFreshView(view);
  off.SetEditing(true);
  EXPECT_TRUE(off.Editing());
  EXPECT_FALSE(off.PointsGrabbable()) << "no grids before Start";
  EXPECT_TRUE(off.Marks().empty());
  EXPECT_FALSE(off.Press(TPicturePointer{250, 250}));
  off.Left(TPanelField::X1);
  off.Start();
  EXPECT_EQ(off.Marks().size(), static_cast<std::size_t>(MarkCount));
  off.SetEditing(false);
  EXPECT_TRUE(off.Marks().empty());
}

// Views all round, next to the folded angles and at both ends of Beta, on
// windows from 2 to 2e6 wide, with K smooth, shallow, negative and steep:
// a dragged point, free or derived, lands within a picture pixel of where
// the pointer let go, its moved coordinates are short and the others keep
// their bits, and the picture is the one "Start" draws from the new data.
TEST(PointEdit, ADraggedPointLandsUnderThePointer) {
  const int alfas[] = {1, 20, 89, 91, 179, 181, 269, 271, 359};
  const int betas[] = {1, 30, 89};
  const double halfWidths[] = {1, 300, 1e6};
  const double joins[] = {1, 0.4, -0.7, 2.5};
  int checked = 0;
  for (const int alfa : alfas)
    for (const int beta : betas)
      for (const double half : halfWidths) {
        const double K = joins[(alfa + beta) % 4];
        TPatchData data = DescribedPatches;
        data.Join = K;
        // The data scaled to the window, so that it is on the picture.
        for (int n = 0; n < DataPointCount; ++n) {
          TPoint3D& p = DataPoint(data, n);
          p = {p.x * half / 300, p.y * half / 300, p.z * half / 300};
        }
        TEditRig rig(data, -half, half, alfa, beta);
        if (!rig.Started) continue;  // a view whose projection faults
        SCOPED_TRACE("alfa " + std::to_string(alfa) + ", beta " + std::to_string(beta) +
                     ", window " + ExactDecimal(2 * half) + ", K " + ExactDecimal(K));
        for (const int mark : {5, 14, 21, 25}) {
          SCOPED_TRACE("mark " + std::to_string(mark));
          const TPatchData before = rig.Panel.Data();
          const TPointMark at = rig.Mark(mark);
          const double toX = at.X + 23.3, toY = at.Y - 11.6;
          rig.DragMark(mark, toX, toY);
          const TPatchData& after = rig.Panel.Data();
          EXPECT_LT(Distance(PlainPlace(rig.Panel, PlainMarkPoint(after, mark)), toX, toY), 1);
          // Which point moved: a derived mark moves the row-2 point it
          // comes from.
          const int moved = mark >= DataPointCount ? 8 + mark - DataPointCount : mark;
          const double step = ShortStep(PixelWorldWidth(rig.View) /
                                        (mark >= DataPointCount ? std::fmax(1, std::fabs(K)) : 1));
          for (int n = 0; n < DataPointCount; ++n) {
            const TPoint3D &a = DataPoint(after, n), &b = DataPoint(before, n);
            if (n != moved) {
              EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "point " << n;
              continue;
            }
            for (const auto& [now, was] : {std::pair{a.x, b.x}, {a.y, b.y}, {a.z, b.z}}) {
              if (now != was) {
                EXPECT_TRUE(KeptTo(now, step / 100)) << ExactDecimal(now);
              }
            }
          }
          ++checked;
        }
        EXPECT_EQ(PictureDifference(rig.View.Bitmap,
                                    [&] {
                                      auto view = std::make_unique<TView3D>();
                                      TPatchModel model;
                                      FreshStart(rig.Panel.Texts(), *view, model, rig.Panel.Data());
                                      return view->Bitmap;
                                    }(),
                                    "edited"),
                  "");
      }
  EXPECT_GT(checked, 200);
}

TEST(PointEdit, ShortCoordinatesAtTheDefaultView) {
  // The default window is 600 wide on 500 pixels: a moved coordinate is
  // kept to whole units, and the point still lands within a pixel.
  TEditRig rig;
  const TPointMark at = rig.Mark(5);
  rig.DragMark(5, at.X + 20, at.Y - 10);
  const TPoint3D p = DataPoint(rig.Panel.Data(), 5);
  for (const double v : {p.x, p.y, p.z}) EXPECT_EQ(v, std::round(v)) << PatchFileText(rig.Panel.Data());
  EXPECT_LT(Distance(PlainPlace(rig.Panel, p), at.X + 20, at.Y - 10), 1);
}

TEST(PointEdit, AFinerStepWhereTheFirstWouldMissThePixel) {
  // A window 500 wide: one picture pixel is 1 wide, and so is the first
  // step tried. A derived point at K = 2.5 moves 2.5 times what its row-2
  // point is rounded by, which can put it a pixel or more away: then a
  // finer step is taken.
  TPatchData steep = DescribedPatches;
  steep.Join = 2.5;
  TEditRig rig(steep, -250, 250);
  int finer = 0;
  for (int i = 0; i < 60; ++i) {
    const TPointMark at = rig.Mark(DataPointCount + 1);
    const double toX = at.X + 7.37 * (i % 7) - 20, toY = at.Y + 5.91 * (i % 5) - 11;
    rig.DragMark(DataPointCount + 1, toX, toY);
    const TPatchData& data = rig.Panel.Data();
    EXPECT_LT(Distance(PlainPlace(rig.Panel, PlainMarkPoint(data, DataPointCount + 1)), toX, toY), 1)
        << i;
    const TPoint3D p = data.Patch1[2][1];
    if (p.x != std::round(p.x) || p.y != std::round(p.y) || p.z != std::round(p.z)) ++finer;
  }
  EXPECT_GT(finer, 0) << "no drag needed a finer step";
}

TEST(PointEdit, TheJoinsDerivedPointsMoveTheRowTheyComeFrom) {
  for (const double K : {1.0, 0.4, -0.5}) {
    SCOPED_TRACE(K);
    TPatchData data = DescribedPatches;
    data.Join = K;
    TEditRig rig(data);
    const TPointMark at = rig.Mark(DataPointCount + 2);
    rig.DragMark(DataPointCount + 2, at.X - 15, at.Y + 12);
    const TPatchData& after = rig.Panel.Data();
    // Only the first patch's row-2 point in column 2 moved, the other way.
    for (int n = 0; n < DataPointCount; ++n)
      if (n != 10) {
        const TPoint3D &a = DataPoint(after, n), &b = DataPoint(data, n);
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << n;
      }
    EXPECT_LT(Distance(PlainPlace(rig.Panel, PlainMarkPoint(after, DataPointCount + 2)),
                       at.X - 15, at.Y + 12),
              1);
    const TPoint2D inner = PlainPlace(rig.Panel, after.Patch1[2][2]);
    const TPoint2D innerWas = PlainPlace(rig.Panel, data.Patch1[2][2]);
    // The inner point's picture moved against the pointer (with K > 0).
    if (K > 0) {
      EXPECT_GT(inner.X - innerWas.X, 0);
    } else {
      EXPECT_LT(inner.X - innerWas.X, 0);
    }
  }

  // At K = 0 the derived points lie on row 3: grabbing a circle grabs that
  // row-3 point, which moves alone, and the circle follows the pointer with
  // it.
  TPatchData crease = DescribedPatches;
  crease.Join = 0;
  TEditRig rig(crease);
  const TPointMark at = rig.Mark(DataPointCount + 1);
  EXPECT_EQ(PickMark(rig.Panel.Marks(), TPicturePointer{at.X, at.Y}), 13);
  rig.DragMark(DataPointCount + 1, at.X + 10, at.Y + 10);
  for (int n = 0; n < DataPointCount; ++n) {
    const TPoint3D &a = DataPoint(rig.Panel.Data(), n), &b = DataPoint(crease, n);
    EXPECT_EQ(a.x == b.x && a.y == b.y && a.z == b.z, n != 13) << n;
  }
  EXPECT_EQ(rig.Panel.Selected(), 13);
  for (const int mark : {13, DataPointCount + 1})
    EXPECT_LT(Distance(PlainPlace(rig.Panel, PlainMarkPoint(rig.Panel.Data(), mark)), at.X + 10,
                       at.Y + 10),
              1)
        << mark;
  // The circle's own move does the same, should it be asked for.
  const TPoint3D was = DataPoint(crease, 14);
  const TPoint3D target{was.x + 10, was.y - 20, was.z + 30};
  const TPatchData moved = MoveMark(crease, rig.View, DataPointCount + 2, target);
  TPatchData expected = crease;
  DataPoint(expected, 14) = target;
  EXPECT_TRUE(SameBits(moved, expected)) << PatchFileText(moved);
}

TEST(PointEdit, ShiftMovesAPointUpAndDownOnly) {
  TEditRig rig;
  const TPoint3D was = DataPoint(DescribedPatches, 6);
  const TPointMark at = rig.Mark(6);
  // The picture of the z axis points up the picture (at Beta 30): pull up.
  rig.DragMark(6, at.X + 3, at.Y - 40, /*Height=*/true);
  const TPoint3D now = DataPoint(rig.Panel.Data(), 6);
  EXPECT_EQ(now.x, was.x);
  EXPECT_EQ(now.y, was.y);
  EXPECT_GT(now.z, was.z + 30);
  EXPECT_EQ(now.z, std::round(now.z));
  // The point's picture followed the pointer along the z axis's picture.
  EXPECT_LT(std::fabs(PlainPlace(rig.Panel, now).Y - (at.Y - 40)), 1);

  // Coordinates that do not move keep every digit.
  TPatchData data = DescribedPatches;
  data.Patch1[1][2] = {40.123456789, -130.987654321, 120.5};
  TEditRig precise(data);
  const TPointMark mark = precise.Mark(6);
  precise.DragMark(6, mark.X, mark.Y - 25, /*Height=*/true);
  EXPECT_EQ(DataPoint(precise.Panel.Data(), 6).x, 40.123456789);
  EXPECT_EQ(DataPoint(precise.Panel.Data(), 6).y, -130.987654321);

  // Shift pressed during a drag: the height move starts where the plane
  // move left the point.
  TEditRig both;
  const TPointMark from = both.Mark(6);
  ASSERT_TRUE(both.Panel.Press(TPicturePointer{from.X, from.Y}));
  both.Panel.Drag(TPicturePointer{from.X + 30, from.Y}, false);
  const TPoint3D planed = DataPoint(both.Panel.Data(), 6);
  both.Panel.Drag(TPicturePointer{from.X + 30, from.Y - 30}, true);
  both.Panel.Release();
  const TPoint3D raised = DataPoint(both.Panel.Data(), 6);
  EXPECT_EQ(raised.x, planed.x);
  EXPECT_EQ(raised.y, planed.y);
  EXPECT_GT(raised.z, planed.z + 20);
}

TEST(PointEdit, EscapePutsTheGrabbedPointBack) {
  TEditRig rig;
  const TBitmap picture = rig.View.Bitmap;
  const TPointMark at = rig.Mark(9);
  ASSERT_TRUE(rig.Panel.Press(TPicturePointer{at.X, at.Y}));
  EXPECT_TRUE(rig.Panel.Drag(TPicturePointer{at.X + 30, at.Y}, false).DataChanged);
  const TPanelOutcome escaped = rig.Panel.Key(TKeyPress{"Escape"}, true);
  EXPECT_TRUE(escaped.KeyUsed);
  EXPECT_TRUE(escaped.DataChanged);
  EXPECT_FALSE(rig.Panel.MovingPoint());
  EXPECT_TRUE(SameBits(rig.Panel.Data(), DescribedPatches));
  EXPECT_EQ(PictureDifference(rig.View.Bitmap, picture, "escaped"), "");
  EXPECT_FALSE(rig.Panel.CanUndo()) << "a move put back is no change";
}

TEST(PointEdit, KeysSelectAndMoveAPointAndSayWhereItIs) {
  TEditRig rig;
  auto key = [&](const char* Name, bool Shift = false) {
    return rig.Panel.Key(TKeyPress{Name, Shift}, true);
  };
  // Without a selected point the arrows turn the view, with Shift not.
  EXPECT_FALSE(key("Right", true).KeyUsed);
  EXPECT_EQ(rig.Panel.Text(TPanelField::Alfa), "20");
  EXPECT_TRUE(key("Right").KeyUsed);
  EXPECT_EQ(rig.Panel.Text(TPanelField::Alfa), "25");

  TPanelOutcome o = key("N", true);
  EXPECT_EQ(rig.Panel.Selected(), 23);
  EXPECT_EQ(o.Announcement, "point 24 (patch 2, row 3, column 3): 150 220 70");
  key("N");
  EXPECT_EQ(rig.Panel.Selected(), 0);
  key("N", true);
  EXPECT_EQ(rig.Panel.Selected(), 23) << "Shift+N goes round backwards";
  key("N");
  key("N");
  o = key("N");
  EXPECT_EQ(o.Announcement, "point 3 (patch 1, row 0, column 2): 40 -200 150");
  EXPECT_TRUE(rig.Panel.Marks()[2].Selected);

  const TPointMark at = rig.Mark(2);
  o = key("Right", true);
  EXPECT_TRUE(o.DataChanged && o.PictureChanged && o.KeyUsed);
  EXPECT_LT(Distance(PlainPlace(rig.Panel, DataPoint(rig.Panel.Data(), 2)), at.X + 10, at.Y), 1);
  EXPECT_EQ(rig.Panel.Text(TPanelField::Alfa), "25") << "the arrows now move the point";
  const TPoint3D p = DataPoint(rig.Panel.Data(), 2);
  EXPECT_EQ(o.Announcement, "point 3 (patch 1, row 0, column 2): " + ExactDecimal(p.x) + " " +
                                ExactDecimal(p.y) + " " + ExactDecimal(p.z));

  // Page Up raises it by a pixel's span, the world width of one picture
  // pixel (1.2 here, kept to 1).
  key("PageUp");
  EXPECT_EQ(DataPoint(rig.Panel.Data(), 2).z, p.z + 1);
  key("PageDown", true);
  EXPECT_EQ(DataPoint(rig.Panel.Data(), 2).z, p.z + 1 - 12);

  // E leaves edit mode: the arrows turn again, N does nothing.
  EXPECT_TRUE(key("E").KeyUsed);
  EXPECT_FALSE(rig.Panel.Editing());
  EXPECT_FALSE(key("N").KeyUsed);
  key("Left");
  EXPECT_EQ(rig.Panel.Text(TPanelField::Alfa), "20");
  EXPECT_FALSE(key("Q").KeyUsed);
}

// Each arrow moves the selected point its way on the picture by a picture
// pixel, with Shift by ten: Up up the picture, Down down. Point 24, the
// last, selected by Shift+N from none.
TEST(PointEdit, TheArrowsMoveTheSelectedPointTheirWayOnThePicture) {
  TEditRig rig;
  ASSERT_TRUE(rig.Panel.Key(TKeyPress{"N", true}, true).KeyUsed);
  ASSERT_EQ(rig.Panel.Selected(), 23);
  const struct {
    const char* Name;
    bool Shift;
    double DX, DY;
  } keys[] = {{"Up", false, 0, -1},   {"Down", false, 0, 1},  {"Left", false, -1, 0},
              {"Right", false, 1, 0}, {"Up", true, 0, -10},   {"Down", true, 0, 10},
              {"Left", true, -10, 0}, {"Right", true, 10, 0}, {"Down", false, 0, 1}};
  for (const auto& k : keys) {
    SCOPED_TRACE(std::string(k.Name) + (k.Shift ? " with Shift" : ""));
    const TPatchData before = rig.Panel.Data();
    const TPoint2D from = PlainPlace(rig.Panel, DataPoint(before, 23));
    const TPanelOutcome o = rig.Panel.Key(TKeyPress{k.Name, k.Shift}, true);
    EXPECT_TRUE(o.KeyUsed && o.DataChanged && o.PictureChanged);
    EXPECT_LT(Distance(PlainPlace(rig.Panel, DataPoint(rig.Panel.Data(), 23)), from.X + k.DX,
                       from.Y + k.DY),
              1);
    // No other point moved.
    TPatchData others = rig.Panel.Data();
    DataPoint(others, 23) = DataPoint(before, 23);
    EXPECT_TRUE(SameBits(others, before));
  }
  EXPECT_EQ(rig.Panel.Text(TPanelField::Alfa), "20");
  EXPECT_EQ(rig.Panel.Text(TPanelField::Beta), "30");
  EXPECT_EQ(PictureDifference(rig.View.Bitmap, ReferenceStartPicture(rig.Panel.Data()), "moved"), "");

  // Its mark dragged, point 24 lands under the pointer.
  const TPointMark at = rig.Mark(23);
  rig.DragMark(23, at.X - 20, at.Y + 14);
  EXPECT_LT(Distance(PlainPlace(rig.Panel, DataPoint(rig.Panel.Data(), 23)), at.X - 20, at.Y + 14), 1);
}

// A data set that differs from the one in use only in its last point, 24,
// is taken by every way in, drawn, and is a change to undo.
TEST(PointEdit, DataDifferingOnlyInPointTwentyFourAreTaken) {
  TPatchData last = DescribedPatches;
  DataPoint(last, DataPointCount - 1).z += 7;
  const struct {
    const char* Way;
    std::function<TPanelOutcome(TPanel&)> Give;
  } ways[] = {
      {"a data set given", [&](TPanel& P) { return P.UseData(last); }},
      {"a patch file's text read",
       [&](TPanel& P) {
         std::string why;
         const std::optional<TPatchData> read = ReadPatchText(PatchFileText(last), "text", why);
         EXPECT_TRUE(read) << why;
         return P.UseData(*read);
       }},
      {"a file read again at Start", [&](TPanel& P) { return P.Start(last); }},
      {"a link",
       [&](TPanel& P) {
         std::string why;
         return P.OpenLink(ViewLinkText(P.Shown(), last), why);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    TEditRig rig;
    EXPECT_TRUE(way.Give(rig.Panel).PictureChanged);
    EXPECT_TRUE(SameBits(rig.Panel.Data(), last));
    EXPECT_EQ(PictureDifference(rig.View.Bitmap, ReferenceStartPicture(last), "taken"), "");
    ASSERT_TRUE(rig.Panel.CanUndo());
    rig.Panel.Undo();
    EXPECT_TRUE(SameBits(rig.Panel.Data(), DescribedPatches));
    EXPECT_FALSE(rig.Panel.CanUndo());
  }
}

// While a point is held, every event that is not part of the move ends it
// first, as a change of its own, as letting go would; the event then does
// what it does. The rest of the gesture moves nothing, and no step of the
// history is lost: Ctrl+Z undoes the move itself, a link's or a data set's
// change is undone before the move's.
TEST(PointEdit, EventsWhileAPointIsHeldEndTheMoveFirst) {
  const TPatchData other = RandomPatchData(11, 220, 0.5);
  const struct {
    const char* Event;
    std::function<void(TPanel&)> Run;
    // The data the event itself brings, once the move is recorded.
    std::function<std::optional<TPatchData>(const TPatchData& Moved)> Brings;
    // Where the history stands after it: the data before the drag (0), the
    // moved data (1), or the data the event brings (2).
    int At;
  } events[] = {
      {"Start", [](TPanel& P) { P.Start(); }, [](const TPatchData&) { return std::nullopt; }, 1},
      {"E", [](TPanel& P) { EXPECT_TRUE(P.Key(TKeyPress{"E"}, true).KeyUsed); },
       [](const TPatchData&) { return std::nullopt; }, 1},
      {"edit mode off", [](TPanel& P) { P.SetEditing(false); },
       [](const TPatchData&) { return std::nullopt; }, 1},
      {"Ctrl+Z", [](TPanel& P) { EXPECT_TRUE(P.Key(TKeyPress{"Z", false, true}, true).KeyUsed); },
       [](const TPatchData&) { return std::nullopt; }, 0},
      {"Ctrl+Z outside the picture",
       [](TPanel& P) { EXPECT_TRUE(P.Key(TKeyPress{"Z", false, true}, false).DataChanged); },
       [](const TPatchData&) { return std::nullopt; }, 0},
      {"Ctrl+Shift+Z", [](TPanel& P) { P.Key(TKeyPress{"Z", true, true}, true); },
       [](const TPatchData&) { return std::nullopt; }, 1},
      {"a link to a view", [](TPanel& P) { std::string why; P.OpenLink("beta=40", why); },
       [](const TPatchData&) { return std::nullopt; }, 1},
      {"a link with data",
       [&](TPanel& P) {
         std::string why;
         P.OpenLink(ViewLinkText(P.Shown(), other), why);
         EXPECT_EQ(why, "");
       },
       [&](const TPatchData&) { return other; }, 2},
      {"a data set", [&](TPanel& P) { P.UseData(other); }, [&](const TPatchData&) { return other; }, 2},
      {"K", [](TPanel& P) { P.ChangeJoin(0.25); },
       [](const TPatchData& Moved) {
         TPatchData k = Moved;
         k.Join = 0.25;
         return std::optional<TPatchData>(k);
       },
       2},
  };
  for (const auto& event : events) {
    SCOPED_TRACE(event.Event);
    TEditRig rig;
    const TPointMark at = rig.Mark(9);
    ASSERT_TRUE(rig.Panel.Press(TPicturePointer{at.X, at.Y}));
    rig.Panel.Drag(TPicturePointer{at.X + 30, at.Y + 10}, false);
    const TPatchData moved = rig.Panel.Data();
    ASSERT_FALSE(SameBits(moved, DescribedPatches));
    // The move held is a change to undo already, and leaves none to redo.
    EXPECT_TRUE(rig.Panel.CanUndo());
    EXPECT_FALSE(rig.Panel.CanRedo());
    event.Run(rig.Panel);
    EXPECT_FALSE(rig.Panel.MovingPoint());
    std::vector<TPatchData> history{DescribedPatches, moved};
    if (const std::optional<TPatchData> brought = event.Brings(moved)) history.push_back(*brought);
    const TPatchData now = history[event.At];
    EXPECT_TRUE(SameBits(rig.Panel.Data(), now));
    // The rest of the gesture moves nothing and adds nothing to undo.
    EXPECT_FALSE(rig.Panel.Drag(TPicturePointer{at.X + 60, at.Y + 40}, false).DataChanged);
    rig.Panel.Release();
    EXPECT_TRUE(SameBits(rig.Panel.Data(), now));
    for (int i = event.At; i > 0; --i) {
      EXPECT_TRUE(rig.Panel.Undo().DataChanged);
      EXPECT_TRUE(SameBits(rig.Panel.Data(), history[i - 1])) << "undone to " << i - 1;
    }
    EXPECT_FALSE(rig.Panel.CanUndo());
    for (std::size_t i = 1; i < history.size(); ++i) {
      EXPECT_TRUE(rig.Panel.Redo().DataChanged);
      EXPECT_TRUE(SameBits(rig.Panel.Data(), history[i])) << "redone to " << i;
    }
    EXPECT_FALSE(rig.Panel.CanRedo());
    if (rig.Panel.Turnable()) {
      EXPECT_EQ(PictureDifference(rig.View.Bitmap,
                                  ReferenceStartPicture(rig.Panel.Data(), 20,
                                                        std::stoi(rig.Panel.Text(TPanelField::Beta))),
                                  "redone"),
                "");
    }
  }
}

TEST(PointEdit, UndoAndRedoEveryWholeChange) {
  TEditRig rig;
  std::vector<TPatchData> states{rig.Panel.Data()};
  auto note = [&] { states.push_back(rig.Panel.Data()); };
  const TPointMark at = rig.Mark(4);
  rig.DragMark(4, at.X + 25, at.Y);
  note();
  rig.Panel.Key(TKeyPress{"N"}, true);
  rig.Panel.Key(TKeyPress{"Up"}, true);
  note();
  // A slider pulled along is one change.
  rig.Panel.ChangeJoin(0.9);
  rig.Panel.ChangeJoin(0.8);
  rig.Panel.ChangeJoin(0.7);
  note();
  TPatchData other = RandomPatchData(7, 200, 1);
  rig.Panel.UseData(other);
  note();
  rig.Panel.UseOwnPoints();
  note();
  ASSERT_EQ(states.size(), 6u);

  for (int i = static_cast<int>(states.size()) - 2; i >= 0; --i) {
    const TPanelOutcome o = rig.Panel.Key(TKeyPress{"Z", false, true}, false);
    EXPECT_TRUE(o.KeyUsed && o.DataChanged && o.PictureChanged);
    EXPECT_TRUE(SameBits(rig.Panel.Data(), states[i])) << i;
  }
  EXPECT_FALSE(rig.Panel.CanUndo());
  EXPECT_FALSE(rig.Panel.Undo().DataChanged);
  // Each undone picture is what "Start" draws from that data.
  EXPECT_EQ(PictureDifference(rig.View.Bitmap, ReferenceStartPicture(states[0]), "undone"), "");

  rig.Panel.Key(TKeyPress{"Z", true, true}, true);
  EXPECT_TRUE(SameBits(rig.Panel.Data(), states[1]));
  rig.Panel.Key(TKeyPress{"Y", false, true}, false);
  EXPECT_TRUE(SameBits(rig.Panel.Data(), states[2]));
  // A new change forgets what was undone.
  rig.Panel.ChangeJoin(0.5);
  EXPECT_FALSE(rig.Panel.CanRedo());
  rig.Panel.Undo();
  EXPECT_TRUE(SameBits(rig.Panel.Data(), states[2]));

  // A press and release that moved nothing is no change; an undone K
  // change does not swallow the next one.
  TEditRig still;
  const TPointMark m0 = still.Mark(0);
  ASSERT_TRUE(still.Panel.Press(TPicturePointer{m0.X, m0.Y}));
  still.Panel.Release();
  EXPECT_FALSE(still.Panel.CanUndo());
  still.Panel.ChangeJoin(0.9);
  still.Panel.Undo();
  still.Panel.ChangeJoin(0.8);
  still.Panel.Undo();
  EXPECT_EQ(still.Panel.Data().Join, 1);

  // A data set from outside (a watched file saved) replaces the edit, and
  // one undo brings the edit back.
  TEditRig watched;
  const TPointMark m = watched.Mark(1);
  watched.DragMark(1, m.X, m.Y + 30);
  const TPatchData edited = watched.Panel.Data();
  watched.Panel.UseData(RandomPatchData(3, 250, 1));
  watched.Panel.Undo();
  EXPECT_TRUE(SameBits(watched.Panel.Data(), edited));
}

TEST(PointEdit, TheHistoryKeepsItsDepth) {
  TDataHistory history;
  TPatchData data = DescribedPatches;
  for (std::size_t i = 0; i <= UndoDepth; ++i) {
    history.Changed(data, TDataHistory::TChange::Points);
    data.Patch1[0][0].x = static_cast<double>(i);
  }
  std::size_t undone = 0;
  while (history.Undo(data)) ++undone;
  EXPECT_EQ(undone, UndoDepth);
  EXPECT_EQ(data.Patch1[0][0].x, 0) << "the oldest change is the one forgotten";
}

TEST(PointEdit, NothingChangesAfterExit) {
  TEditRig rig;
  const TPointMark at = rig.Mark(3);
  rig.DragMark(3, at.X + 10, at.Y);
  const TPatchData kept = rig.Panel.Data();
  ASSERT_TRUE(rig.Panel.Press(TPicturePointer{at.X + 10, at.Y}));
  rig.Panel.Exit();
  EXPECT_FALSE(rig.Panel.Dragging()) << "Exit lets go of the point";
  EXPECT_FALSE(rig.Panel.Press(TPicturePointer{at.X, at.Y}));
  EXPECT_FALSE(rig.Panel.Key(TKeyPress{"Z", false, true}, false).KeyUsed);
  EXPECT_FALSE(rig.Panel.Key(TKeyPress{"N"}, true).KeyUsed);
  EXPECT_FALSE(rig.Panel.UseOwnPoints().DataChanged);
  EXPECT_TRUE(rig.Panel.Marks().empty());
  EXPECT_TRUE(SameBits(rig.Panel.Data(), kept));
}

TEST(PointEdit, AwayFromTheMarksAPressTurnsTheViewAtAnyScale) {
  // Two logical pixels a degree: at scale 2 ten picture pixels are twenty
  // logical ones, ten degrees.
  TEditRig rig;
  ASSERT_TRUE(rig.Panel.Press(TPicturePointer{480, 20, 2}));
  EXPECT_FALSE(rig.Panel.MovingPoint());
  rig.Panel.Drag(TPicturePointer{490, 20, 2}, false);
  rig.Panel.Release();
  EXPECT_EQ(rig.Panel.Text(TPanelField::Alfa), "10");
}

}  // namespace
