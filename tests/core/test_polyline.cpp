// Polylines on both routes: which segments are drawn, and what a count
// outside 2..801 or a point that cannot be mapped does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fpfault.h"
#include "picture_difference.h"
#include "reference_line.h"
#include "test_name.h"
#include "view3d.h"
#include "view_fixture.h"

namespace {

// Draws short zigzag curves into a 120 by 90 white view and compares the inked pixels with lines
// from a separate reference rasterizer. The fixture works in pixel coordinates: Place turns a
// pixel into a world point, and Segments turns stored points back into the pixels expected between
// them. DrawPolyline is held to dropping a segment with an end outside the image, DrawPenPolyline
// to clipping it. The fault tests rely on drawing segment by segment, so that what came before a
// fault stays in the picture.
constexpr int W = 120, H = 90;
const TColour Ink{0, 200, 0};

// A zigzag whose segments share no pixel except their common points.
TPixelPoint Corner(int k) { return {5 + 5 * k, k % 2 == 0 ? 10 : 30}; }

class Polyline : public ::testing::Test {
protected:
  // Tests also call this halfway through to start afresh, so it has to rebuild everything they
  // change: the picture, the mapping and all points.
  void SetUp() override {
    MakeWhiteView(View, W, H);
    UsePixelMapping(View);
    Points = std::make_unique<TCurvePoints>();  // on the heap: reads past it are caught
    // The whole buffer gets valid points. The pattern repeats after 22, which keeps columns within
    // 5 to 110, inside the width of 120.
    for (int k = 0; k < CurvePointCapacity; ++k) Place(k, Corner(k % 22));
  }

  void Place(int k, TPixelPoint p) { (*Points)[k] = PixelPoint(View, p.x, p.y); }

  // The pixels of the segments (k, k + 1) for the listed k, drawn by the
  // reference rasterizer.
  TPixelSet Segments(std::initializer_list<int> ks) const {
    // A set, so the corner pixel shared by two neighbouring segments counts once, as it does in
    // the picture.
    TPixelSet s;
    for (int k : ks) {
      // World y grows upwards and rows grow downwards, so the row is H - y. Reading the stored
      // points means a corner moved by Place is followed here too.
      const TPixelPoint a{static_cast<int>((*Points)[k].x), H - static_cast<int>((*Points)[k].y)};
      const TPixelPoint b{static_cast<int>((*Points)[k + 1].x),
                          H - static_cast<int>((*Points)[k + 1].y)};
      for (const TPixelPoint& p : ReferenceLine(a, b, W, H)) s.insert({p.x, p.y});
    }
    return s;
  }

  TView3D View;
  std::unique_ptr<TCurvePoints> Points;
};

TEST_F(Polyline, TwentyOnePointsDrawTwentySegments) {
  Place(21, {100, 80});  // a segment (20, 21) would show far from the rest
  View.DrawPolyline(*Points, 21, Ink);
  EXPECT_EQ(InkedPixels(View.Bitmap),
            Segments({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(PixelsOfColour(View.Bitmap, Ink), InkedPixels(View.Bitmap));
}

TEST_F(Polyline, APointOutsideTheImageLosesOnlyTheSegmentsThatMeetIt) {
  struct Case {
    int outside;
    std::initializer_list<int> kept;
  };
  // Point 7 ends segment 6 and starts segment 7, so both go. The first and the last point each
  // belong to one segment, 0 and 19.
  const Case cases[] = {
      {7, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
  };
  for (const Case& c : cases) {
    // The point moved by the previous case must be back in place and its picture wiped.
    SetUp();
    const TPixelPoint inside = Corner(c.outside);
    Place(c.outside, {inside.x, H});  // one row below the last
    View.DrawPolyline(*Points, 21, Ink);
    EXPECT_EQ(InkedPixels(View.Bitmap), Segments(c.kept)) << "point " << c.outside;
  }
}

TEST_F(Polyline, PenPolylineIsClippedInsteadOfDropped) {
  // Both points lie outside the image but still fit 32 bits, so they map without a fault. Segments
  // 2, 3 and 4 each have an end outside and must keep whatever part crosses the image.
  Place(3, {60, -500});
  Place(4, {2000000000, 45});
  View.DrawPenPolyline(*Points, 6, {200, 0, 0});
  TPixelSet want;
  for (int k = 0; k < 5; ++k) {
    const TPixelPoint a{static_cast<int>((*Points)[k].x), H - static_cast<int>((*Points)[k].y)};
    const TPixelPoint b{static_cast<int>((*Points)[k + 1].x),
                        H - static_cast<int>((*Points)[k + 1].y)};
    for (const TPixelPoint& p : ReferencePenLine(a, b, W, H)) want.insert({p.x, p.y});
  }
  EXPECT_EQ(InkedPixels(View.Bitmap), want);
  EXPECT_EQ(PixelsOfColour(View.Bitmap, {200, 0, 0}), want);
}

TEST_F(Polyline, CountsBelowTwoDrawNothing) {
  // Zero is worth its own run: in unsigned arithmetic 0 - 1 is 4294967295, so a loop bounded by
  // count - 1 would run far past the buffer.
  for (unsigned count : {0u, 1u}) {
    View.DrawPolyline(*Points, count, Ink);
    View.DrawPenPolyline(*Points, count, Ink);
    EXPECT_TRUE(InkedPixels(View.Bitmap).empty()) << count;
  }
}

TEST_F(Polyline, CountsBeyondTheBufferStopAtItsEnd) {
  Place(800, {100, 80});  // only the segment (799, 800) reaches this corner
  TView3D Whole;
  MakeWhiteView(Whole, W, H);
  UsePixelMapping(Whole);
  Whole.DrawPolyline(*Points, CurvePointCapacity, Ink);
  // Without this check, a picture that stopped early in both views would still compare equal
  // below.
  EXPECT_EQ(PixelAt(Whole.Bitmap, 100, 80), Ink);  // the whole buffer is drawn
  Whole.DrawPenPolyline(*Points, CurvePointCapacity, {0, 0, 200});
  // One past the capacity, the largest 16-bit value, and a value that turns negative when taken as
  // a signed 32-bit number.
  for (unsigned count : {802u, 65535u, 4000000000u}) {
    View.FillImage({255, 255, 255});
    View.DrawPolyline(*Points, count, Ink);
    View.DrawPenPolyline(*Points, count, {0, 0, 200});
    EXPECT_EQ(PictureDifference(View.Bitmap, Whole.Bitmap,
                                CurrentTestName() + "-" + std::to_string(count)),
              "");
  }
}

TEST_F(Polyline, AFaultEndsThePolylineBeforeTheFaultingSegment) {
  (*Points)[5].x = 1e12;  // maps beyond 32 bits
  try {
    View.DrawPolyline(*Points, 21, Ink);
    ADD_FAILURE() << "no fault";
  } catch (const FloatFault& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
  // Point 5 is first met as the end of segment 4, so segments 0 to 3 are complete and nothing of
  // segment 4 shows.
  EXPECT_EQ(InkedPixels(View.Bitmap), Segments({0, 1, 2, 3}));

  // A projection that overflows is reported as such, not as a bad pixel.
  SetUp();
  // Doubling x makes 1e308 into 2e308, above the largest double of about 1.8e308, so the fault
  // arises in the projection, before any mapping.
  View.ProjMatrix[0][0] = 2;
  (*Points)[3].x = 1e308;
  try {
    View.DrawPenPolyline(*Points, 21, Ink);
    ADD_FAILURE() << "no fault";
  } catch (const FloatFault& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
}

// A segment projects both ends before it maps either, so an end whose
// projection overflows is reported even when the other end, met first, maps
// beyond 32 bits. A polyline keeps that order segment by segment.
TEST_F(Polyline, ProjectionsOfASegmentComeBeforeItsMapping) {
  // With x doubled, 1e12 projects to 2e12, a fine double but far beyond 32 bits, while 1e308
  // overflows in the projection itself.
  View.ProjMatrix[0][0] = 2;
  const TPoint3D far{1e12, 0, 0};          // projects, then maps too far
  const TPoint3D overflowing{1e308, 0, 0};  // its projection overflows
  const TPoint3D near = PixelPoint(View, 10, 10), near2 = PixelPoint(View, 30, 20);
  struct Case {
    const char* what;
    std::vector<TPoint3D> points;
    const char* fault;
    bool firstSegmentDrawn;
  };
  // In the first two rows both bad ends share a segment, so the overflow wins in either order. In
  // the last two, far ends an earlier segment than overflowing does, so its mapping fault comes
  // first. Projecting the whole polyline up front would report an overflow there instead.
  const Case cases[] = {
      {"far, overflowing", {far, overflowing}, "Floating point overflow", false},
      {"overflowing, far", {overflowing, far}, "Floating point overflow", false},
      {"near, far, overflowing", {near, far, overflowing}, "Invalid floating point operation",
       false},
      {"near, near, far, overflowing",
       {near, near2, far, overflowing},
       "Invalid floating point operation",
       true},
  };
  // The last two routes send a two-point case through the single-segment calls, which must report
  // the same fault as a polyline of count 2. Longer cases go to the polylines again.
  const std::function<void(TView3D&, const TCurvePoints&, unsigned)> routes[] = {
      [](TView3D& v, const TCurvePoints& p, unsigned n) { v.DrawPolyline(p, n, Ink); },
      [](TView3D& v, const TCurvePoints& p, unsigned n) { v.DrawPenPolyline(p, n, Ink); },
      [](TView3D& v, const TCurvePoints& p, unsigned n) {
        if (n == 2) v.DrawSegment(p[0], p[1], Ink);
        else v.DrawPolyline(p, n, Ink);
      },
      [](TView3D& v, const TCurvePoints& p, unsigned n) {
        if (n == 2) v.DrawPenSegment(p[0], p[1], Ink);
        else v.DrawPenPolyline(p, n, Ink);
      },
  };
  for (const Case& c : cases) {
    for (std::size_t r = 0; r < std::size(routes); ++r) {
      View.FillImage({255, 255, 255});
      for (std::size_t k = 0; k < c.points.size(); ++k) (*Points)[k] = c.points[k];
      // Stays as it is when nothing is thrown, so a missing fault fails the comparison by name.
      std::string got = "no fault";
      try {
        routes[r](View, *Points, static_cast<unsigned>(c.points.size()));
      } catch (const FloatFault& e) {
        got = e.what();
      }
      EXPECT_EQ(got, c.fault) << c.what << ", route " << r;
      EXPECT_EQ(InkedPixels(View.Bitmap).empty(), !c.firstSegmentDrawn) << c.what << ", route " << r;
    }
  }
}

TEST_F(Polyline, SegmentsOfBothRoutesProjectAndMapTheirEnds) {
  View.SetWindow(-300, 300, -300, 150);
  View.SetView(20, 30);
  const TPoint3D a{-150, -200, -20}, b{150, 0, -50};
  TPoint2D wa, wb;
  View.ProjectPoint(a, wa);
  View.ProjectPoint(b, wb);
  // The expected ends come from the view's own projection and mapping, so this test checks how the
  // segment calls combine those steps, not the steps themselves.
  const TPixelPoint qa{View.ScreenX(wa.X), View.ScreenY(wa.Y)};
  const TPixelPoint qb{View.ScreenX(wb.X), View.ScreenY(wb.Y)};

  View.DrawSegment(a, b, Ink);
  TPixelSet want;
  for (const TPixelPoint& p : ReferenceLine(qa, qb, W, H)) want.insert({p.x, p.y});
  EXPECT_EQ(InkedPixels(View.Bitmap), want);

  View.FillImage({255, 255, 255});
  View.DrawPenSegment(a, b, {0, 0, 200});
  // The third colour component sits in bits 16 to 23 of the pen colour, hence 200 * 65536.
  EXPECT_EQ(View.Canvas.Pen.Color, 200 * 65536);
  want.clear();
  for (const TPixelPoint& p : ReferencePenLine(qa, qb, W, H)) want.insert({p.x, p.y});
  EXPECT_EQ(InkedPixels(View.Bitmap), want);
}

}  // namespace
