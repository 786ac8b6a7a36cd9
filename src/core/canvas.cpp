#include "canvas.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// Floor division for a positive divisor.
struct FloorDiv {
  std::int64_t Quot;
  std::int64_t Rem;  // 0 <= Rem < divisor
};

FloorDiv DivFloor(__int128 num, std::int64_t den) {
  __int128 q = num / den;
  __int128 r = num % den;
  if (r < 0) {
    r += den;
    --q;
  }
  return {static_cast<std::int64_t>(q), static_cast<std::int64_t>(r)};
}

// Walks a line along its major axis and draws it with a pen of Width
// pixels. Major runs over [m1, m2] (m1 <= m2), minor starts at n1 and
// changes by dn over that run (|dn| <= m2 - m1). At each major position
// inside [0, majorLimit) the pen covers the minor positions base - spread ..
// base - spread + Width - 1, base being the floor of the exact minor
// coordinate; those inside [0, minorLimit) are set. A step along an axis
// moves the byte offset by majorStep or minorStep.
void WalkLine(std::uint8_t* bits, std::int64_t m1, std::int64_t n1, std::int64_t m2,
              std::int64_t dn, std::int64_t majorLimit, std::int64_t minorLimit,
              std::ptrdiff_t majorStep, std::ptrdiff_t minorStep, int width, std::int64_t spread,
              const std::uint8_t (&bgr)[3]) {
  const std::int64_t dm = m2 - m1;
  const std::int64_t first = std::max<std::int64_t>(m1, 0);
  const std::int64_t last = std::min<std::int64_t>(m2, majorLimit - 1);
  if (first > last) return;
  // minor(m) = n1 + (m - m1) * dn / dm, kept as quotient and remainder
  // 0 <= r < dm.
  auto minorAt = [&](std::int64_t m) {
    if (m == m1 || dm == 0) return FloorDiv{0, 0};
    return DivFloor(static_cast<__int128>(m - m1) * dn, dm);
  };
  const FloorDiv start = minorAt(first);
  std::int64_t r = start.Rem;
  // The pen's first minor position and its byte offset; offsets are only
  // turned into addresses for pixels inside the bitmap.
  std::int64_t n = n1 + start.Quot - spread;
  std::ptrdiff_t at = first * majorStep + n * minorStep;
  std::int64_t count = last - first + 1;

  // The minor position only ever moves one way, so when the pen is inside
  // at both ends it is inside all along and needs no test per pixel.
  const std::int64_t nEnd = n1 + (last == m2 ? dn : minorAt(last).Quot) - spread;
  if (std::min(n, nEnd) >= 0 && std::max(n, nEnd) + width <= minorLimit) {
    auto walk = [&](auto rising) {
      for (; count > 0; --count) {
        for (int k = 0; k < width; ++k) std::memcpy(bits + at + k * minorStep, bgr, 3);
        at += majorStep;
        r += dn;
        if (rising ? r >= dm : r < 0) {
          r += rising ? -dm : dm;
          at += rising ? minorStep : -minorStep;
        }
      }
    };
    if (dn >= 0)
      walk(std::true_type{});
    else
      walk(std::false_type{});
    return;
  }

  for (; count > 0; --count) {
    for (int k = 0; k < width; ++k) {
      if (static_cast<std::uint64_t>(n + k) < static_cast<std::uint64_t>(minorLimit))
        std::memcpy(bits + at + k * minorStep, bgr, 3);
    }
    at += majorStep;
    r += dn;
    if (r >= dm) {
      r -= dm;
      ++n;
      at += minorStep;
    } else if (r < 0) {
      r += dm;
      --n;
      at -= minorStep;
    }
  }
}

}  // namespace

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const std::int64_t W = Bitmap.Width();
  const std::int64_t H = Bitmap.Height();
  const int width = Pen.Width > 0 ? Pen.Width : 1;
  const std::int64_t spread = (width - 1) / 2;  // pixels before the bracketing one
  const std::uint8_t bgr[3] = {static_cast<std::uint8_t>((Pen.Color >> 16) & 0xFF),
                               static_cast<std::uint8_t>((Pen.Color >> 8) & 0xFF),
                               static_cast<std::uint8_t>(Pen.Color & 0xFF)};

  std::int64_t x1 = PenX, y1 = PenY, x2 = x, y2 = y;
  PenX = x;
  PenY = y;
  if (W == 0 || H == 0) return;
  std::uint8_t* bits = Bitmap.ScanLine(0);
  const std::ptrdiff_t stride = Bitmap.Stride();

  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = y2 - y1;
  if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
    if (dx < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    WalkLine(bits, x1, y1, x2, y2 - y1, W, H, 3, stride, width, spread, bgr);
  } else {
    if (dy < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    WalkLine(bits, y1, x1, y2, x2 - x1, H, W, stride, 3, width, spread, bgr);
  }
}
