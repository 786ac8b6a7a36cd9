#include "canvas.h"

#include <algorithm>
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

// Walks a line along its major axis. Major runs over [m1, m2] (m1 <= m2),
// minor starts at n1 and changes by dn over that run (|dn| <= m2 - m1).
// For each major position inside [0, majorLimit) it calls plot(major, base)
// with base = floor of the exact minor coordinate.
template <typename Plot>
void WalkLine(std::int64_t m1, std::int64_t n1, std::int64_t m2, std::int64_t dn,
              std::int64_t majorLimit, Plot plot) {
  const std::int64_t dm = m2 - m1;
  const std::int64_t first = std::max<std::int64_t>(m1, 0);
  const std::int64_t last = std::min<std::int64_t>(m2, majorLimit - 1);
  if (first > last) return;
  if (dm == 0) {
    plot(first, n1);
    return;
  }
  // minor(m) = n1 + (m - m1) * dn / dm, kept as quotient and remainder.
  FloorDiv at = DivFloor(static_cast<__int128>(first - m1) * dn, dm);
  std::int64_t q = at.Quot;
  std::int64_t r = at.Rem;
  for (std::int64_t m = first; m <= last; ++m) {
    plot(m, n1 + q);
    r += dn;
    if (r >= dm) {
      r -= dm;
      ++q;
    } else if (r < 0) {
      r += dm;
      --q;
    }
  }
}

}  // namespace

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const std::int64_t W = Bitmap.Width();
  const std::int64_t H = Bitmap.Height();
  const int width = Pen.Width > 0 ? Pen.Width : 1;
  const std::int64_t spread = (width - 1) / 2;  // pixels before the bracketing one
  const std::uint8_t R = Pen.Color & 0xFF;
  const std::uint8_t G = (Pen.Color >> 8) & 0xFF;
  const std::uint8_t B = (Pen.Color >> 16) & 0xFF;

  std::int64_t x1 = PenX, y1 = PenY, x2 = x, y2 = y;
  PenX = x;
  PenY = y;

  auto put = [&](std::int64_t px, std::int64_t py) {
    if (px < 0 || px >= W || py < 0 || py >= H) return;
    std::uint8_t* p = Bitmap.ScanLine(static_cast<int>(py)) + 3 * px;
    p[0] = B;
    p[1] = G;
    p[2] = R;
  };

  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = y2 - y1;
  if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
    if (dx < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    WalkLine(x1, y1, x2, y2 - y1, W, [&](std::int64_t col, std::int64_t row) {
      for (std::int64_t k = 0; k < width; ++k) put(col, row - spread + k);
    });
  } else {
    if (dy < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    WalkLine(y1, x1, y2, x2 - x1, H, [&](std::int64_t row, std::int64_t col) {
      for (std::int64_t k = 0; k < width; ++k) put(col - spread + k, row);
    });
  }
}
