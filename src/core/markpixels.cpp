/*
 * Turns a point's mark into horizontal runs of device pixels. The design's lengths are rounded to
 * whole pixels first, then each pixel of the square around the centre is classed by its distance,
 * and equal neighbours in a row are joined. MarkSquare and MarkRuns derive the same reach from
 * Sizes, so the runs stay inside the square.
 */
#include "markpixels.h"

#include <algorithm>
#include <cmath>

#include "paneldesign.h"

namespace {

// A length of the design in logical pixels as whole device pixels, at
// least one.
int DevicePixels(double Logical, double Ratio) {
  return std::max(1, static_cast<int>(std::lround(Logical * Ratio)));
}

struct TMarkSizes {
  int Half, Pen, Rim;
};

TMarkSizes Sizes(double Ratio) {
  return {DevicePixels(MarkDesign.HalfSide, Ratio), DevicePixels(MarkDesign.Pen, Ratio),
          DevicePixels(MarkDesign.Rim, Ratio)};
}

// The device pixel that holds the mark's place.
int CentrePixel(double Place, double Across) { return static_cast<int>(std::floor(Place * Across)); }

enum class TPixelKind { None, Rim, Mark };

}  // namespace

TMarkSquare MarkSquare(const TPointMark& Mark, double Across, double Ratio) {
  const TMarkSizes size = Sizes(Ratio);
  const int reach = size.Half + size.Rim;
  return {CentrePixel(Mark.X, Across) - reach, CentrePixel(Mark.Y, Across) - reach, 2 * reach + 1};
}

std::vector<TMarkRun> MarkRuns(const TPointMark& Mark, double Across, double Ratio) {
  const TMarkSizes size = Sizes(Ratio);
  const TMarkSquare square = MarkSquare(Mark, Across, Ratio);
  const int reach = size.Half + size.Rim;
  auto kind = [&](int DX, int DY) {
    // With Half 4 and Rim 1, a circle's offset (5, 0) gives 4.5, which is rim, while (4, 4) gives
    // about 5.16, which is outside.
    const double d = Mark.Derived ? std::hypot(DX, DY) - 0.5 : std::max(std::abs(DX), std::abs(DY));
    if (d > size.Half + size.Rim) return TPixelKind::None;
    if (d > size.Half) return TPixelKind::Rim;
    // A selected mark stops here for every d up to Half, so it gets no inner rim or hollow.
    if (Mark.Selected || d > size.Half - size.Pen) return TPixelKind::Mark;
    if (d > size.Half - size.Pen - size.Rim) return TPixelKind::Rim;
    return TPixelKind::None;
  };
  std::vector<TMarkRun> runs;
  for (int dy = -reach; dy <= reach; ++dy) {
    int dx = -reach;
    while (dx <= reach) {
      const TPixelKind k = kind(dx, dy);
      int end = dx + 1;
      while (end <= reach && kind(end, dy) == k) ++end;
      if (k != TPixelKind::None)
        runs.push_back({square.Left + reach + dx, square.Top + reach + dy, end - dx,
                        k == TPixelKind::Rim ? MarkDesign.RimColour : Mark.Colour});
      dx = end;
    }
  }
  return runs;
}
