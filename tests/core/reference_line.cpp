#include "reference_line.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

bool Inside(TPixelPoint p, int W, int H) { return p.x >= 0 && p.x < W && p.y >= 0 && p.y < H; }

// floor(n / d) for d > 0.
__int128 FloorDiv(__int128 n, __int128 d) {
  __int128 q = n / d;
  if (q * d > n) --q;
  return q;
}

}  // namespace

std::vector<TPixelPoint> ReferenceLine(TPixelPoint P1, TPixelPoint P2, int W, int H) {
  std::vector<TPixelPoint> out;
  if (!Inside(P1, W, H) || !Inside(P2, W, H)) return out;
  if (P2.x < P1.x) std::swap(P1, P2);
  const std::int64_t dx = std::int64_t{P2.x} - P1.x;
  const std::int64_t dy = std::int64_t{P2.y} - P1.y;
  const std::int64_t s = dy < 0 ? -1 : 1;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  if (ady > dx) {
    // One pixel per row; the column after k rows is the nearest to the exact
    // one, an exact half staying behind: floor((2 k dx + |dy| - 1) / (2 |dy|)).
    for (std::int64_t k = 0; k <= ady; ++k) {
      const std::int64_t off = (2 * k * dx + ady - 1) / (2 * ady);
      out.push_back({static_cast<std::int32_t>(P1.x + off), static_cast<std::int32_t>(P1.y + s * k)});
    }
  } else {
    for (std::int64_t k = 0; k <= dx; ++k) {
      const std::int64_t off = dx == 0 ? 0 : (2 * k * ady + dx - 1) / (2 * dx);
      out.push_back({static_cast<std::int32_t>(P1.x + k), static_cast<std::int32_t>(P1.y + s * off)});
    }
  }
  return out;
}

std::vector<TPixelPoint> ReferencePenLine(TPixelPoint A, TPixelPoint B, int W, int H) {
  std::vector<TPixelPoint> out;
  const __int128 dx = __int128{B.x} - A.x;
  const __int128 dy = __int128{B.y} - A.y;
  const bool steep = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
  // Work in (major, minor) coordinates with the major difference >= 0.
  __int128 m1 = steep ? A.y : A.x, n1 = steep ? A.x : A.y;
  __int128 m2 = steep ? B.y : B.x, n2 = steep ? B.x : B.y;
  if (m2 < m1) {
    std::swap(m1, m2);
    std::swap(n1, n2);
  }
  const __int128 majorLimit = steep ? H : W, minorLimit = steep ? W : H;
  const __int128 lo = m1 < 0 ? 0 : m1;
  const __int128 hi = m2 > majorLimit - 1 ? majorLimit - 1 : m2;
  for (__int128 m = lo; m <= hi; ++m) {
    // Exact centre n1 + (m - m1) (n2 - n1) / (m2 - m1); its floor and the next.
    const __int128 base =
        m2 == m1 ? n1 : FloorDiv(n1 * (m2 - m1) + (m - m1) * (n2 - n1), m2 - m1);
    for (__int128 n = base; n <= base + 1; ++n) {
      if (n < 0 || n >= minorLimit) continue;
      const auto mi = static_cast<std::int32_t>(m), ni = static_cast<std::int32_t>(n);
      out.push_back(steep ? TPixelPoint{ni, mi} : TPixelPoint{mi, ni});
    }
  }
  return out;
}
