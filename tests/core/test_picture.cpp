// The whole picture as "Start" draws it, held pixel for pixel against the
// plain step-by-step drawing, over angles and world windows of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "fpfault.h"
#include "patch.h"
#include "patchdata.h"
#include "picture_difference.h"
#include "reference_grids.h"
#include "reference_picture.h"
#include "test_name.h"
#include "view3d.h"
#include "view_fixture.h"

namespace {

struct Scene {
  double alfa, beta, x1, x2, y1;
};

std::string Name(const Scene& s) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "alfa %g beta %g window %g %g %g", s.alfa, s.beta, s.x1, s.x2,
                s.y1);
  return buf;
}

// Test logs name the scene in words, not as its bytes.
void PrintTo(const Scene& s, std::ostream* os) { *os << Name(s); }

template <typename Draw>
std::string Outcome(TView3D& View, const Scene& s, Draw draw) {
  PrepareFreshView(View);
  View.X1 = s.x1;
  View.X2 = s.x2;
  View.Y1 = s.y1;
  return FaultOf(draw);
}

// Empty when both logs hold the same lines, else the first difference.
std::string LogDifference(const TLineLog& Got, const TLineLog& Want) {
  auto text = [](const TLoggedLine& l) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %s (%d, %d)-(%d, %d) colour %d %d %d",
                  l.Route == TLineRoute::Pen ? "pen" : "pixel", l.Drawn ? "drawn" : "skipped",
                  l.P1.x, l.P1.y, l.P2.x, l.P2.y, l.Colour.R, l.Colour.G, l.Colour.B);
    return std::string(buf);
  };
  const std::size_t n = std::min(Got.Lines.size(), Want.Lines.size());
  for (std::size_t k = 0; k < n; ++k)
    if (text(Got.Lines[k]) != text(Want.Lines[k]))
      return "line " + std::to_string(k) + ": " + text(Got.Lines[k]) + ", expected " +
             text(Want.Lines[k]);
  if (Got.Lines.size() != Want.Lines.size())
    return std::to_string(Got.Lines.size()) + " lines, expected " +
           std::to_string(Want.Lines.size());
  if (!(Got.Background == Want.Background)) return "background";
  return "";
}

class Picture : public ::testing::TestWithParam<Scene> {};

TEST_P(Picture, MatchesThePlainDrawing) {
  const Scene s = GetParam();
  TControlGrid p1, p2;
  FillPatches(p1, p2);
  TView3D Engine, Plain;
  const std::string got =
      Outcome(Engine, s, [&] { DrawBothPatches(Engine, p1, p2, s.alfa, s.beta); });
  const std::string want =
      Outcome(Plain, s, [&] { ReferencePicture(Plain, p1, p2, s.alfa, s.beta); });
  EXPECT_EQ(got, want) << Name(s);
  EXPECT_EQ(PictureDifference(Engine.Bitmap, Plain.Bitmap, CurrentTestName()), "") << Name(s);

  // With a line log attached the engine draws the same pixels, and logs the
  // segments the plain drawing meets, in its order, up to the same fault.
  TView3D Logged;
  TLineLog engineLines, plainLines;
  Logged.LineLog = &engineLines;
  EXPECT_EQ(Outcome(Logged, s, [&] { DrawBothPatches(Logged, p1, p2, s.alfa, s.beta); }), want);
  EXPECT_EQ(PictureDifference(Logged.Bitmap, Plain.Bitmap, CurrentTestName() + "-logged"), "")
      << Name(s);
  Outcome(Plain, s, [&] { ReferencePicture(Plain, p1, p2, s.alfa, s.beta, &plainLines); });
  EXPECT_EQ(LogDifference(engineLines, plainLines), "") << Name(s);
  // The fit may be carried wider than double: the last bit may differ.
  EXPECT_NEAR(Engine.Y2, Plain.Y2, 4e-16 * std::fabs(Plain.Y2)) << Name(s);
}

// A patch point beyond the range of a double ends the drawing as soon as it
// is evaluated, before the curve it belongs to is drawn. Column 3 lies at
// the largest double, so every curve of the first family overflows at its
// last point (V just above 1), the first curve already.
TEST(Picture, AnOverflowingPatchPointEndsTheDrawingBeforeItsCurve) {
  TControlGrid p1, p2, unused;
  FillPatches(unused, p2);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) p1.P[i][j] = {0, j * 1e304, 0};
    p1.P[i][3] = {std::numeric_limits<double>::max(), 3e304, 0};
  }
  const Scene s{20, 30, -1e305, 1e305, -1e305};  // the curve near its start shows
  TView3D Engine, Plain;
  const std::string got =
      Outcome(Engine, s, [&] { DrawBothPatches(Engine, p1, p2, s.alfa, s.beta); });
  const std::string want =
      Outcome(Plain, s, [&] { ReferencePicture(Plain, p1, p2, s.alfa, s.beta); });
  EXPECT_EQ(want, "Floating point overflow");
  EXPECT_EQ(got, want);
  EXPECT_EQ(PictureDifference(Engine.Bitmap, Plain.Bitmap, CurrentTestName()), "");
}

// Pictures of other data sets and join factors, as "Start" draws them,
// against the plain drawing of plainly built grids.
TEST(Picture, OtherDataSetsMatchThePlainDrawing) {
  struct Case {
    const char* What;
    TPatchData Data;
    Scene View;
    const char* Fault;
  };
  TPatchData tall = DescribedPatches;
  for (auto& row : tall.Patch1)
    for (TPoint3D& p : row) p.z *= 3;
  TPatchData huge = DescribedPatches;
  huge.Patch1[2][2].z = -1e308;
  huge.Patch1[3][2].z = 1e308;
  const Case cases[] = {
      {"K 0.4", Joined(DescribedPatches, 0.4), {20, 30, -300, 300, -300}, "no fault"},
      {"K 0", Joined(DescribedPatches, 0), {20, 30, -300, 300, -300}, "no fault"},
      {"K 2, turned", Joined(DescribedPatches, 2), {140, 25, -300, 300, -300}, "no fault"},
      {"K -0.7", Joined(DescribedPatches, -0.7), {35, 60, -400, 400, -400}, "no fault"},
      {"tall, K 1.3", Joined(tall, 1.3), {20, 30, -300, 300, -300}, "no fault"},
      {"random, K 1", RandomPatchData(1, 250, 1), {20, 30, -300, 300, -300}, "no fault"},
      {"random, K 0.55", RandomPatchData(2, 300, 0.55), {70, 15, -500, 500, -500}, "no fault"},
      {"random, small", RandomPatchData(3, 0.75, 1.0000000000000002), {20, 30, -1, 1, -1}, "no fault"},
      {"huge join, K 1", huge, {20, 30, -300, 300, -300}, "Floating point overflow"},
      {"huge join, K 0.5", Joined(huge, 0.5), {20, 30, -300, 300, -300},
       "Floating point overflow"},
  };
  for (const Case& c : cases) {
    const Scene& s = c.View;
    TView3D Engine, Plain;
    const std::string got = Outcome(Engine, s, [&] {
      TControlGrid p1, p2;
      FillPatches(p1, p2, c.Data);
      DrawBothPatches(Engine, p1, p2, s.alfa, s.beta);
    });
    const std::string want = Outcome(Plain, s, [&] {
      TControlGrid p1, p2;
      // A join beyond the doubles overflows before anything is drawn.
      if (!PlainGrids(c.Data, p1, p2)) throw FloatFault(FloatFaultKind::Overflow);
      ReferencePicture(Plain, p1, p2, s.alfa, s.beta);
    });
    EXPECT_EQ(want, c.Fault) << c.What;
    EXPECT_EQ(got, want) << c.What;
    EXPECT_EQ(PictureDifference(Engine.Bitmap, Plain.Bitmap, CurrentTestName() + "-" + c.What), "")
        << c.What;
  }
}

const Scene Scenes[] = {
    {20, 30, -300, 300, -300},     // the default
    {35, 20, -250, 250, -250},
    {1, 1, -300, 300, -300},
    {89, 89, -300, 300, -300},
    {45, 45, -300, 300, -300},
    {120, 30, -300, 300, -300},    // horizontal angles beyond the spin range
    {200, 60, -300, 300, -300},
    {300, 15, -300, 300, -300},
    {400, 30, -300, 300, -300},
    {-20, 30, -300, 300, -300},
    {-135, -40, -300, 300, -300},
    {20, 120, -300, 300, -300},    // vertical angles beyond it
    {20, 90, -300, 300, -300},
    {70, 179, -300, 300, -300},
    {90, 45, -300, 300, -300},     // degenerate horizontal angles
    {180, 10, -300, 300, -300},
    {270, 60, -300, 300, -300},
    {360, 89, -300, 300, -300},
    {90, 30, -300, 300, -300},     // drawn or an invalid operation
    {30, 41, -300, 300, -300},     // sine one half: points land half-way
    {210, 49, -300, 300, -300},    // between pixels, the last bit decides
    {-30, 66, -300, 300, -300},
    {20, 30, -60, 60, -60},        // zoomed in: most segments leave the image
    {20, 30, -20, 20, 75},
    {20, 30, -3000, 3000, -3000},  // zoomed out
    {20, 30, -1e6, 1e6, -1e6},     // everything in a few pixels
    {20, 30, 0, 600, -100},        // shifted
    {20, 30, -123.456, 98.765, -43.21},
    {20, 30, 300, -300, 306},      // mirrored both ways
    {50, 40, 300, -300, -300},     // mirrored, picture above the image
    {20, 30, -1e-9, 1e-9, -300},   // too small: pixels beyond 32 bits
    {20, 30, -1e-3, 1e-3, 87.3},   // small: nets clipped, curves dropped
    {20, 30, 5, 5, 0},             // no width: division by zero
    {0, 30, -300, 300, -300},      // no angle: division by zero
    {20, 0, -300, 300, -300},
    {1000, 33, -300, 300, -300},  // folded twice only
    {2147483647, -2147483647, -300, 300, -300},
    {20, 30, -1e300, 1e300, -1e300},
};

std::string TestName(const ::testing::TestParamInfo<Scene>& info) {
  std::string n = std::to_string(info.index) + "_" + Name(info.param);
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Picture, ::testing::ValuesIn(Scenes), TestName);

}  // namespace
