/*
 * Turns the logged lines into what a vector writer paints: lines marked as not drawn are dropped,
 * the others are visited in log order with their ends at pixel centres. A line with two distinct
 * ends is cut by VisibleLine; a dot bypasses the cut, so it is passed on even when it lies outside
 * the picture.
 */
#include "vectorlines.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double Margin = 4;

struct TPointF {
  double x, y;
};

TPointF Centre(TPixelPoint P) { return {P.x + 0.5, P.y + 0.5}; }

}  // namespace

std::optional<TLineEnds> VisibleLine(const TLoggedLine& Line, int W, int H) {
  // Liang-Barsky: the parameter range of A + t (B - A) inside the box.
  const TPointF A = Centre(Line.P1), B = Centre(Line.P2);
  double t0 = 0, t1 = 1;
  const double d[2] = {B.x - A.x, B.y - A.y};
  const double lo[2] = {-Margin - A.x, -Margin - A.y};
  const double hi[2] = {W + Margin - A.x, H + Margin - A.y};
  for (int k = 0; k < 2; ++k) {
    // Parallel to these two edges: the line is outside for every t or this axis sets no bound, and
    // the divisions below need d[k] nonzero.
    if (d[k] == 0) {
      if (lo[k] > 0 || hi[k] < 0) return std::nullopt;
      continue;
    }
    double enter = lo[k] / d[k], leave = hi[k] / d[k];
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    if (t0 > t1) return std::nullopt;
  }
  // An end that was not cut is copied, since A + d * 1 could round to something other than B.
  const TPointF P = t0 == 0 ? A : TPointF{A.x + d[0] * t0, A.y + d[1] * t0};
  const TPointF Q = t1 == 1 ? B : TPointF{A.x + d[0] * t1, A.y + d[1] * t1};
  return TLineEnds{P.x, P.y, Q.x, Q.y};
}

void ForEachVectorLine(const TLineLog& Log, int W, int H,
                       const std::function<void(const TVectorLine&)>& Visit) {
  for (const TLoggedLine& line : Log.Lines) {
    if (!line.Drawn) continue;
    const TPointF a = Centre(line.P1), b = Centre(line.P2);
    const bool dot = a.x == b.x && a.y == b.y;
    Visit({line.Colour, line.Route == TLineRoute::Pen, dot,
           dot ? std::optional(TLineEnds{a.x, a.y, a.x, a.y}) : VisibleLine(line, W, H)});
  }
}
