/*
 * Compares two bitmaps row by row and grows one rectangle around the differences, scanning columns
 * only outside the part already found.
 */
#include "bitmapchange.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

TPixelRect ChangedRect(const TBitmap& Before, const TBitmap& After) {
  const int w = After.Width(), h = After.Height();
  if (Before.Width() != w || Before.Height() != h) return {0, 0, w, h};
  // Pixel bytes only: the padding that fills a row to a multiple of 4 is not compared.
  const std::size_t rowBytes = std::size_t{3} * static_cast<std::size_t>(w);
  // Inside out, so the first differing row is scanned from both sides: with w 10, a change in byte
  // 13 alone gives Left 4 and Right 5.
  TPixelRect changed{w, h, 0, 0};
  for (int r = 0; r < h; ++r) {
    const std::uint8_t* before = Before.ScanLine(r);
    const std::uint8_t* after = After.ScanLine(r);
    if (std::memcmp(before, after, rowBytes) == 0) continue;
    // Only a change left or right of the columns found so far widens them.
    const std::size_t leftBytes = std::size_t{3} * static_cast<std::size_t>(changed.Left);
    for (std::size_t i = 0; i < leftBytes; ++i)
      if (before[i] != after[i]) {
        changed.Left = static_cast<int>(i / 3);
        break;
      }
    const std::size_t rightBytes = std::size_t{3} * static_cast<std::size_t>(changed.Right);
    for (std::size_t i = rowBytes; i > rightBytes; --i)
      if (before[i - 1] != after[i - 1]) {
        changed.Right = static_cast<int>((i - 1) / 3) + 1;
        break;
      }
    if (changed.Top > r) changed.Top = r;
    changed.Bottom = r + 1;
  }
  // With no difference the start value {w, h, 0, 0} remains; it becomes all zeros to equal a
  // default rectangle.
  return changed.Empty() ? TPixelRect{} : changed;
}

TPixelRect Union(const TPixelRect& A, const TPixelRect& B) {
  if (A.Empty()) return B.Empty() ? TPixelRect{} : B;
  if (B.Empty()) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}
