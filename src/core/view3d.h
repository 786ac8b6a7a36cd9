// The view window's drawing state and operations: the 24-bit surface, the
// world-to-pixel mapping, the viewing transformation and line drawing.
// The view window holds one as its member View; the render tool, the tests
// and the benchmarks use it alone.
#pragma once

#include <array>
#include <cstdint>

#include "bitmap.h"
#include "canvas.h"
#include "fpfault.h"
#include "geometry.h"
#include "linelog.h"

// Size of the picture the program draws.
constexpr int PictureWidth = 500;
constexpr int PictureHeight = 505;

using TCurvePoints = std::array<TPoint3D, CurvePointCapacity>;

class TView3D {
public:
  TView3D() = default;
  TView3D(const TView3D&) = delete;
  TView3D& operator=(const TView3D&) = delete;

  // Mapping (set by SetWindow).
  double KX = 0, KY = 0, QX = 0, QY = 0;
  // Projection (set by SetView): rows x, y, z; column 0 gives X, 1 gives Y.
  double ProjMatrix[3][2] = {};
  // World window as the panel and the patch drawing keep it.
  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  // Sampling state of the patch drawing.
  double U = 0, DU = 0, V = 0, DV = 0;
  TCurvePoints CurvePoints{};

  // The picture and the pen that draws into it.
  TBitmap Bitmap;
  TCanvas Canvas{Bitmap};
  // When set, every fill and every segment of either route is logged here.
  TLineLog* LineLog = nullptr;

  int ImageWidth() const { return Bitmap.Width(); }
  int ImageHeight() const { return Bitmap.Height(); }

  // Surface and mapping.
  void SetImageSize(int W, int H);
  void FillImage(TColour Colour);
  void SetWindow(double X1, double X2, double Y1, double Y2);
  // A value too large for a pixel coordinate (overflowed or not) is an
  // invalid operation of the rounding, never an overflow: the sum is not
  // stored. Inline: every point of every line comes through here.
  std::int32_t ScreenX(double X) const { return Round(KX * X + QX); }
  std::int32_t ScreenY(double Y) const { return Round(QY - KY * Y); }

  // Viewing transformation.
  void SetView(double Alfa, double Beta);
  void ProjectPoint(const TPoint3D& Src, TPoint2D& Dst) const;
  static void VecSub(const TPoint3D& First, const TPoint3D& Second, TPoint3D& Res);
  static double VecDot(const TPoint3D& First, const TPoint3D& Second);
  static double VecLength(const TPoint3D& Vec);

  // Lines: the pixel route and the pen route.
  void PutLine(TPixelPoint P1, TPixelPoint P2, TColour Colour);
  void DrawSegment(const TPoint3D& P1, const TPoint3D& P2, TColour Colour);
  void DrawPenSegment(const TPoint3D& P1, const TPoint3D& P2, TColour Colour);
  // Draws segments (0, 1) .. (Count - 2, Count - 1). A Count below 2 draws
  // nothing; one above the buffer's capacity is held to it. When Mapped is
  // given it receives the pixel of every point mapped before the call ended.
  void DrawPolyline(const TCurvePoints& Points, unsigned Count, TColour Colour,
                    TPixelPoint* Mapped = nullptr);
  void DrawPenPolyline(const TCurvePoints& Points, unsigned Count, TColour Colour);

private:
  // Seen as unsigned, a negative coordinate is beyond any size, so one test
  // per coordinate covers both of its bounds.
  bool InsideImage(TPixelPoint P) const {
    return static_cast<std::uint32_t>(P.x) < static_cast<std::uint32_t>(ImageWidth()) &&
           static_cast<std::uint32_t>(P.y) < static_cast<std::uint32_t>(ImageHeight());
  }
  // The pixels of a polyline's points while it is drawn, when the caller
  // does not ask for them; kept here so no call has to clear a buffer.
  std::array<TPixelPoint, CurvePointCapacity> PolylinePixels{};

  TPoint2D Project(const TPoint3D& P) const;
  TPixelPoint Map(const TPoint2D& W) const;
  void PenLine(TPixelPoint Q1, TPixelPoint Q2, TColour Colour);
  // PutLine with a line log attached: logs the segment, then draws it.
  // Never inlined, so that PutLine itself stays as small as without a log.
  [[gnu::noinline, gnu::cold]] void PutLogged(TPixelPoint P1, TPixelPoint P2, TColour Colour);
  template <typename Draw>
  void WalkPolyline(const TCurvePoints& Points, unsigned Count, TPixelPoint* Mapped, Draw draw);
};

// The state of a freshly started program's view: a white PictureWidth x
// PictureHeight picture and a pen 2 pixels wide.
void PrepareFreshView(TView3D& View);
