#include "pointedit.h"

#include <cmath>

#include "fpfault.h"
#include "patch.h"
#include "patchfile.h"

TPoint3D MarkPoint(const TControlGrid& Patch1, const TControlGrid& Patch2, int Mark) {
  if (IsDerivedMark(Mark)) return Patch2.P[1][Mark - DataPointCount];
  const TDataPointPlace at = DataPointPlace(Mark);
  return (at.Patch == 1 ? Patch1 : Patch2).P[at.Row][at.Column];
}

TPoint2D PicturePlace(const TView3D& View, const TPoint3D& Point) {
  TPoint2D world;
  View.ProjectPoint(Point, world);
  return {Checked(View.KX * world.X + View.QX) + 0.5, Checked(View.QY - View.KY * world.Y) + 0.5};
}

std::vector<TPointMark> PointMarks(const TView3D& View, double Alfa, double Beta,
                                   const TControlGrid& Patch1, const TControlGrid& Patch2,
                                   std::optional<int> Selected) {
  // The direction towards the viewer, for ties only.
  constexpr double degree = 3.14159265358979323846 / 180;
  const TPoint3D toViewer{std::cos(Alfa * degree) * std::cos(Beta * degree),
                          std::sin(Alfa * degree) * std::cos(Beta * degree),
                          std::sin(Beta * degree)};
  std::vector<TPointMark> marks;
  marks.reserve(MarkCount);
  for (int mark = 0; mark < MarkCount; ++mark) {
    const TPoint3D point = MarkPoint(Patch1, Patch2, mark);
    TPoint2D at;
    try {
      at = PicturePlace(View, point);
    } catch (const FloatFault&) {
      continue;
    }
    const bool first = !IsDerivedMark(mark) && DataPointPlace(mark).Patch == 1;
    marks.push_back({mark, at.X, at.Y,
                     point.x * toViewer.x + point.y * toViewer.y + point.z * toViewer.z,
                     first ? Patch1NetColour : Patch2NetColour, IsDerivedMark(mark),
                     Selected == mark});
  }
  return marks;
}

std::optional<int> PickMark(const std::vector<TPointMark>& Marks, const TPicturePointer& At) {
  const double radius = (At.Touch ? TouchGrabRadius : GrabRadius) / At.Scale;
  const TPointMark* best = nullptr;
  double bestDistance = 0;
  for (const TPointMark& mark : Marks) {
    const double distance = std::hypot(mark.X - At.X, mark.Y - At.Y);
    if (!(distance <= radius)) continue;
    // Marks come in file order: a later one wins only by being nearer, or
    // as near and nearer the viewer.
    if (!best || distance < bestDistance || (distance == bestDistance && mark.Depth > best->Depth)) {
      best = &mark;
      bestDistance = distance;
    }
  }
  if (!best) return std::nullopt;
  return best->Mark;
}

TPoint3D PlaneMove(const TView3D& View, const TPoint3D& From, double DX, double DY) {
  // The projection's columns span the plane facing the viewer; the move in
  // it that projects to the wanted travel is the least one that does.
  const double(&M)[3][2] = View.ProjMatrix;
  const double want0 = DX / View.KX, want1 = -DY / View.KY;
  double g00 = 0, g01 = 0, g11 = 0;
  for (int k = 0; k < 3; ++k) {
    g00 += M[k][0] * M[k][0];
    g01 += M[k][0] * M[k][1];
    g11 += M[k][1] * M[k][1];
  }
  const double det = g00 * g11 - g01 * g01;
  if (!(std::isfinite(det) && det > 0) || !std::isfinite(want0) || !std::isfinite(want1))
    return From;
  const double w0 = (g11 * want0 - g01 * want1) / det;
  const double w1 = (g00 * want1 - g01 * want0) / det;
  return {Checked(From.x + (M[0][0] * w0 + M[0][1] * w1)),
          Checked(From.y + (M[1][0] * w0 + M[1][1] * w1)),
          Checked(From.z + (M[2][0] * w0 + M[2][1] * w1))};
}

TPoint3D HeightMove(const TView3D& View, const TPoint3D& From, double DX, double DY) {
  // The picture of one unit up the z axis, in picture pixels.
  const double ax = View.KX * View.ProjMatrix[2][0], ay = -View.KY * View.ProjMatrix[2][1];
  const double length2 = ax * ax + ay * ay;
  if (!(std::isfinite(length2) && length2 > 0)) return From;
  return {From.x, From.y, Checked(From.z + (DX * ax + DY * ay) / length2)};
}

double PixelWorldWidth(const TView3D& View) {
  return std::fmin(1 / std::fabs(View.KX), 1 / std::fabs(View.KY));
}

double ShortStep(double Width) {
  if (!(std::isfinite(Width) && Width > 0)) return 0;
  double step = std::pow(10.0, std::floor(std::log10(Width)));
  // log10 and pow may land one power off near an exact power of ten.
  while (step > Width) step /= 10;
  while (step * 10 <= Width) step *= 10;
  return step;
}

double RoundToStep(double Value, double Step) {
  if (!(Step > 0) || !(std::fabs(Value / Step) < 0x1p52)) return Value;
  // Below 1 the step's inverse is a whole power of ten, exact up to 1e22:
  // dividing by it rounds once, to the double nearest the decimal.
  const double inverse = std::nearbyint(1 / Step);
  if (Step < 1 && inverse <= 1e22) return std::nearbyint(Value * inverse) / inverse;
  return std::nearbyint(Value / Step) * Step;
}


namespace {

// Moved's coordinates that differ from Old's, rounded to Step.
TPoint3D KeptShort(const TPoint3D& Moved, const TPoint3D& Old, double Step) {
  auto keep = [Step](double moved, double old) {
    return moved == old ? old : RoundToStep(moved, Step);
  };
  return {keep(Moved.x, Old.x), keep(Moved.y, Old.y), keep(Moved.z, Old.z)};
}

TPoint3D Joined(const TPoint3D& Edge, const TPoint3D& Inner, double K) {
  return {JoinCoordinate(Edge.x, Inner.x, K), JoinCoordinate(Edge.y, Inner.y, K),
          JoinCoordinate(Edge.z, Inner.z, K)};
}

// The first patch's row-2 point that puts the join's row-1 point, from the
// row-3 point Edge, at Wanted: Edge + (Edge - Wanted) / K, coordinate by
// coordinate. K is not 0.
TPoint3D InnerForDerived(const TPoint3D& Edge, const TPoint3D& Wanted, double K) {
  auto inner = [K](double edge, double wanted) {
    return Checked(edge + Div(Checked(edge - wanted), K));
  };
  return {inner(Edge.x, Wanted.x), inner(Edge.y, Wanted.y), inner(Edge.z, Wanted.z)};
}

}  // namespace

TPatchData MoveMark(const TPatchData& Data, const TView3D& View, int Mark,
                    const TPoint3D& Target) {
  const bool derived = IsDerivedMark(Mark) && Data.Join != 0;
  const int column = IsDerivedMark(Mark) ? Mark - DataPointCount : 0;
  // A derived point at K = 0 lies on the row-3 point: that one moves.
  const int point = derived ? 8 + column : IsDerivedMark(Mark) ? 12 + column : Mark;
  const TPoint3D& edge = Data.Patch1[3][column];
  const double K = Data.Join;

  TPatchData moved = Data;
  TPoint3D& stored = DataPoint(moved, point);
  const TPoint3D old = stored;
  const TPoint3D exact = derived ? InnerForDerived(edge, Target, K) : Target;
  const TPoint2D aim = PicturePlace(View, Target);
  double step = ShortStep(PixelWorldWidth(View));
  for (int finer = 0; finer < 3 && step > 0; ++finer) {
    stored = KeptShort(exact, old, step);
    const TPoint2D at = PicturePlace(View, derived ? Joined(edge, stored, K) : stored);
    if (std::hypot(at.X - aim.X, at.Y - aim.Y) < 1) return moved;
    step /= 10;
  }
  stored = exact;
  return moved;
}

std::string PointText(const TPatchData& Data, int N) {
  const TPoint3D& p = DataPoint(Data, N);
  return DataPointName(N) + ": " + ExactDecimal(p.x) + " " + ExactDecimal(p.y) + " " + ExactDecimal(p.z);
}
