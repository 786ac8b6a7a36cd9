/*
 * Clears the bitmap to white, then draws two bicubic patches in turn, each as a control net in pen
 * lines followed by surface curves in single pixels. Every patch first sets up the scale, offset
 * and matrix that its segments then use to get from 3D points to pixels. Each segment is projected
 * just before it is drawn, so a fault ends the picture at that point and leaves the earlier
 * segments standing.
 */
#include "reference_picture.h"

#include <cmath>
#include <cstdint>

#include "fpfault.h"
#include "reference_line.h"
#include "reference_projection.h"

// The uneven last digits are those of adding 0.05 repeatedly in doubles, so they must not be
// tidied. The last value lies just past 1, which makes 1 - t slightly negative there.
const double SampleValues[21] = {
    0, 0.05, 0.1, 0.15000000000000002, 0.2, 0.25, 0.3, 0.35, 0.39999999999999997,
    0.44999999999999996, 0.49999999999999994, 0.5499999999999999, 0.6, 0.65,
    0.7000000000000001, 0.7500000000000001, 0.8000000000000002, 0.8500000000000002,
    0.9000000000000002, 0.9500000000000003, 1.0000000000000002};

namespace {

// A NaN is also raised as an overflow, not only an infinity.
double Finite(double v) {
  if (!std::isfinite(v)) throw FloatFault(FloatFaultKind::Overflow);
  return v;
}

double Quotient(double a, double b) {
  // Tested before dividing, since the division itself would quietly give an infinity or NaN, which
  // Finite would report as an overflow.
  if (b == 0) throw FloatFault(a == 0 ? FloatFaultKind::InvalidOperation
                                      : FloatFaultKind::DivisionByZero);
  return Finite(a / b);
}

std::int32_t ToPixel(double v) {
  // A value of 2.5 becomes 2 and 3.5 becomes 4. The negated range test also catches NaN, and it
  // has to come before the cast, which is undefined for values that do not fit.
  const double r = std::nearbyint(v);  // ties to even in the default mode
  if (!(r >= -2147483648.0 && r <= 2147483647.0))
    throw FloatFault(FloatFaultKind::InvalidOperation);
  return static_cast<std::int32_t>(r);
}

// The cubic Bernstein weights; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. The brackets fix
// the order of rounding, so regrouping can change the last bit.
double Basis(int i, double t) {
  switch (i) {
    case 0: return ((1 - t) * (1 - t)) * (1 - t);
    case 1: return ((3 * t) * (1 - t)) * (1 - t);
    case 2: return ((3 * t) * t) * (1 - t);
    default: return (t * t) * t;
  }
}

// Each partial sum is checked, and x runs through all 16 terms before y starts, which settles
// where a fault strikes first.
TPoint3D SurfacePoint(const TControlGrid& G, double U, double V) {
  TPoint3D p;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) p.x = Finite(p.x + (Basis(i, U) * G.P[i][j].x) * Basis(j, V));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) p.y = Finite(p.y + (Basis(i, U) * G.P[i][j].y) * Basis(j, V));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) p.z = Finite(p.z + (Basis(i, U) * G.P[i][j].z) * Basis(j, V));
  return p;
}

class Drawing {
public:
  Drawing(TView3D& view, TLineLog* lines) : View(view), Lines(lines) {}

  void Patch(const TControlGrid& G, double Alfa, double Beta, TColour Net, TColour Surf) {
    const double W = View.ImageWidth(), H = View.ImageHeight();
    // Gives both axes the same scale. For a 600 x 400 image with X from -300 to 300 and Y1 = -300,
    // Y2 is 600 * 400 / 600 - 300 = 100, and KX and KY are both 1.
    View.Y2 = Finite(Quotient(Finite((View.X2 - View.X1) * H), W) + View.Y1);
    KX = Quotient(W, Finite(View.X2 - View.X1));
    KY = Quotient(H, Finite(View.Y2 - View.Y1));
    QX = Finite(-View.X1 * KX);
    QY = Finite(View.Y2 * KY);
    ReferenceSetView(Alfa, Beta, M);

    TPoint3D pts[4];
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) pts[j] = G.P[i][j];
      for (int k = 0; k < 3; ++k) PenSegment(pts[k], pts[k + 1], Net);
    }
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 4; ++i) pts[i] = G.P[i][j];
      for (int k = 0; k < 3; ++k) PenSegment(pts[k], pts[k + 1], Net);
    }

    TPoint3D curve[21];
    for (double U : SampleValues) {
      // The whole curve is computed before its first segment is drawn, so a fault at a late point
      // leaves none of that curve behind.
      for (int k = 0; k < 21; ++k) curve[k] = SurfacePoint(G, U, SampleValues[k]);
      for (int k = 0; k < 20; ++k) PixelSegment(curve[k], curve[k + 1], Surf);
    }
    for (double V : SampleValues) {
      for (int k = 0; k < 21; ++k) curve[k] = SurfacePoint(G, SampleValues[k], V);
      for (int k = 0; k < 20; ++k) PixelSegment(curve[k], curve[k + 1], Surf);
    }
  }

private:
  TPoint2D Project(const TPoint3D& p) const {
    return {Finite(M[0][0] * p.x + M[1][0] * p.y + M[2][0] * p.z),
            Finite(M[0][1] * p.x + M[1][1] * p.y + M[2][1] * p.z)};
  }

  void Ends(const TPoint3D& a, const TPoint3D& b, TPixelPoint& qa, TPixelPoint& qb) const {
    // Both ends are projected before either is converted, so an overflow in b is raised ahead of a
    // pixel range fault in a.
    const TPoint2D wa = Project(a);
    const TPoint2D wb = Project(b);
    qa.x = ToPixel(KX * wa.X + QX);
    // Subtracted because pixel rows count downwards: a point at Y2 lands on row 0.
    qa.y = ToPixel(QY - KY * wa.Y);
    qb.x = ToPixel(KX * wb.X + QX);
    qb.y = ToPixel(QY - KY * wb.Y);
  }

  void PenSegment(const TPoint3D& a, const TPoint3D& b, TColour c) {
    TPixelPoint qa, qb;
    Ends(a, b, qa, qb);
    if (Lines) Lines->Lines.push_back({TLineRoute::Pen, true, c, qa, qb});
    // Red sits in the low byte: {0, 0, 200} becomes 200 * 65536 = 13107200.
    View.Canvas.Pen.Color = c.R + 256 * c.G + 65536 * c.B;
    View.Canvas.MoveTo(qa.x, qa.y);
    View.Canvas.LineTo(qb.x, qb.y);
  }

  void PixelSegment(const TPoint3D& a, const TPoint3D& b, TColour c) {
    TPixelPoint qa, qb;
    Ends(a, b, qa, qb);
    // A segment with one end outside the image yields no pixels at all; it is not clipped.
    const std::vector<TPixelPoint> pixels =
        ReferenceLine(qa, qb, View.ImageWidth(), View.ImageHeight());
    // Every line plots at least one pixel, so none means it was skipped.
    if (Lines)
      Lines->Lines.push_back({TLineRoute::Pixel, !pixels.empty(), c, qa, qb});
    for (const TPixelPoint& p : pixels) {
      std::uint8_t* px = View.Bitmap.ScanLine(p.y) + 3 * p.x;
      px[0] = c.B;
      px[1] = c.G;
      px[2] = c.R;
    }
  }

  TView3D& View;
  TLineLog* Lines;
  double KX = 0, KY = 0, QX = 0, QY = 0;
  double M[3][2] = {};
};

}  // namespace

void ReferencePicture(TView3D& View, const TControlGrid& Patch1, const TControlGrid& Patch2,
                      double Alfa, double Beta, TLineLog* Lines) {
  for (int y = 0; y < View.ImageHeight(); ++y)
    for (int x = 0; x < 3 * View.ImageWidth(); ++x) View.Bitmap.ScanLine(y)[x] = 255;
  if (Lines) Lines->Fill({255, 255, 255});
  Drawing d(View, Lines);
  // Its own colours, not patch.h's: the reference stays independent of the
  // engine it checks.
  d.Patch(Patch1, Alfa, Beta, {200, 0, 0}, {0, 200, 0});
  // Drawn second, so it covers the first patch where they overlap, and it is not reached when the
  // first one faults.
  d.Patch(Patch2, Alfa, Beta, {0, 0, 200}, {200, 0, 200});
}
