// Line and polyline drawing: the pixel route (our own rasterizer writing
// into the rows of the bitmap) and the pen route (the canvas pen).
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "fpfault.h"
#include "view3d.h"

void TView3D::PutLine(TPixelPoint P1, TPixelPoint P2, TColour Colour) {
  // Handed on whole, so that nothing here has to live across the logging.
  if (LineLog) [[unlikely]]
    return PutLogged(P1, P2, Colour);

  // 1. A line with an endpoint outside the image is dropped whole.
  if (!(InsideImage(P1) && InsideImage(P2))) return;

  // 2. Run from the left endpoint; a vertical line keeps the given order.
  std::int32_t dx = P2.x - P1.x;
  if (dx < 0) {
    std::swap(P1, P2);
    dx = -dx;
  }
  const std::int32_t x1 = P1.x, y1 = P1.y, x2 = P2.x, y2 = P2.y;
  const std::int32_t dy = y2 - y1;

  // A row's address is looked up only when the line starts on that row:
  // for the first pixel, on entering a horizontal or shallow loop, and after
  // each change of row.
  std::uint8_t* row = Bitmap.ScanLine(y1);
  auto enterRow = [&](std::int32_t y) { row = Bitmap.ScanLine(y); };
  // B and G go as one 16-bit store, R as one byte: two stores a pixel.
  const std::uint8_t bgBytes[2] = {Colour.B, Colour.G};
  std::uint16_t bg;
  std::memcpy(&bg, bgBytes, 2);
  auto plot = [&](std::int32_t x) {
    std::uint8_t* q = row + 3 * static_cast<std::ptrdiff_t>(x);
    std::memcpy(q, &bg, 2);
    q[2] = Colour.R;
  };

  // 3. First pixel.
  plot(x1);

  // 4 and 5. Classify in order and draw the rest.
  if (dx == 0 && dy > 0) {  // vertical, downwards
    for (std::int32_t y = y1 + 1; y <= y2; ++y) {
      enterRow(y);
      plot(x1);
    }
  } else if (dx == 0) {  // vertical, upwards (a single point when dy = 0)
    for (std::int32_t y = y1 - 1; y >= y2; --y) {
      enterRow(y);
      plot(x1);
    }
  } else if (dy == 0) {  // horizontal
    enterRow(y1);
    for (std::int32_t x = x1 + 1; x <= x2; ++x) plot(x);
  } else if (dy == dx || dy == -dx) {  // diagonal, down or up
    const std::int32_t s = dy > 0 ? 1 : -1;
    std::int32_t y = y1;
    for (std::int32_t x = x1 + 1; x <= x2; ++x) {
      y += s;
      enterRow(y);
      plot(x);
    }
  } else if (dy > dx || -dy > dx) {  // steep, down or up
    const std::int32_t s = dy > 0 ? 1 : -1;
    const std::int32_t a = dy > 0 ? dy : -dy, b = dx;
    std::int32_t d = 2 * b - a, x = x1, y = y1;
    while (y != y2) {
      y += s;
      if (d > 0) {
        ++x;
        d += 2 * (b - a);
      } else {
        d += 2 * b;
      }
      enterRow(y);
      plot(x);
    }
  } else {  // shallow, down or up
    const std::int32_t s = dy > 0 ? 1 : -1;
    const std::int32_t a = dx, b = dy > 0 ? dy : -dy;
    std::int32_t d = 2 * b - a, x = x1, y = y1;
    enterRow(y1);
    while (x < x2) {
      ++x;
      if (d > 0) {
        y += s;
        d += 2 * (b - a);
        enterRow(y);
      } else {
        d += 2 * b;
      }
      plot(x);
    }
  }
}

void TView3D::PutLogged(TPixelPoint P1, TPixelPoint P2, TColour Colour) {
  TLineLog* const log = LineLog;
  log->Add({TLineRoute::Pixel, InsideImage(P1) && InsideImage(P2), Colour, P1, P2});
  // The drawing itself, without logging it again.
  LineLog = nullptr;
  PutLine(P1, P2, Colour);
  LineLog = log;
}

TPoint2D TView3D::Project(const TPoint3D& P) const {
  TPoint2D w;
  ProjectPoint(P, w);
  return w;
}

TPixelPoint TView3D::Map(const TPoint2D& W) const {
  TPixelPoint q;
  q.x = ScreenX(W.X);
  q.y = ScreenY(W.Y);
  return q;
}

void TView3D::PenLine(TPixelPoint Q1, TPixelPoint Q2, TColour Colour) {
  if (LineLog) [[unlikely]]
    LineLog->Add({TLineRoute::Pen, true, Colour, Q1, Q2});
  Canvas.Pen.Color = Colour.R + 256 * Colour.G + 65536 * Colour.B;
  Canvas.MoveTo(Q1.x, Q1.y);
  Canvas.LineTo(Q2.x, Q2.y);
}

void TView3D::DrawSegment(const TPoint3D& P1, const TPoint3D& P2, TColour Colour) {
  const TPoint2D w1 = Project(P1);
  const TPoint2D w2 = Project(P2);
  const TPixelPoint q1 = Map(w1);
  const TPixelPoint q2 = Map(w2);
  PutLine(q1, q2, Colour);
}

void TView3D::DrawPenSegment(const TPoint3D& P1, const TPoint3D& P2, TColour Colour) {
  const TPoint2D w1 = Project(P1);
  const TPoint2D w2 = Project(P2);
  const TPixelPoint q1 = Map(w1);
  const TPixelPoint q2 = Map(w2);
  PenLine(q1, q2, Colour);
}

// Walks the segments of a polyline, projecting and mapping every point once.
// Projection and mapping are pure, so reusing point k's pixel for segment k
// gives what projecting it again would. All points are mapped before any
// segment is drawn, in the order segment by segment drawing meets them:
// points 0 and 1 projected, then both mapped, then each further point
// projected and mapped. A fault stops the mapping at the same step; the
// segments that would have been drawn before it are drawn, and then it
// passes on.
template <typename Draw>
void TView3D::WalkPolyline(const TCurvePoints& Points, unsigned Count, TPixelPoint* Mapped,
                           Draw draw) {
  Count = std::min<unsigned>(Count, CurvePointCapacity);
  if (Count < 2) return;
  TPixelPoint* pixel = Mapped ? Mapped : PolylinePixels.data();
  unsigned mapped = 0;  // points 0 .. mapped - 1 have their pixels
  std::optional<FloatFault> fault;
  try {
    const TPoint2D first = Project(Points[0]);
    const TPoint2D second = Project(Points[1]);
    pixel[0] = Map(first);
    mapped = 1;
    pixel[1] = Map(second);
    mapped = 2;
    for (; mapped < Count; ++mapped) pixel[mapped] = Map(Project(Points[mapped]));
  } catch (const FloatFault& f) {
    fault = f;
  }
  for (unsigned k = 0; k + 1 < mapped; ++k) draw(pixel[k], pixel[k + 1]);
  if (fault) throw FloatFault(*fault);
}

void TView3D::DrawPolyline(const TCurvePoints& Points, unsigned Count, TColour Colour,
                           TPixelPoint* Mapped) {
  WalkPolyline(Points, Count, Mapped,
               [&](TPixelPoint q1, TPixelPoint q2) { PutLine(q1, q2, Colour); });
}

void TView3D::DrawPenPolyline(const TCurvePoints& Points, unsigned Count, TColour Colour) {
  // Each segment is its own move-and-draw with the colour set again.
  WalkPolyline(Points, Count, nullptr,
               [&](TPixelPoint q1, TPixelPoint q2) { PenLine(q1, q2, Colour); });
}
