// Where a new picture differs from the one before it, so that a face
// converts and hands to the screen only the pixels that changed.
#pragma once

#include "bitmap.h"

// A rectangle of pixels: columns Left to Right and rows Top to Bottom, the
// right and bottom edges excluded.
struct TPixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Empty() const { return Left >= Right || Top >= Bottom; }
  friend bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

// The smallest rectangle that holds every pixel whose colour differs
// between Before and After: empty when the two are the same, the whole of
// After when their sizes differ.
TPixelRect ChangedRect(const TBitmap& Before, const TBitmap& After);

// The smallest rectangle that holds both A and B; an empty one adds nothing.
TPixelRect Union(const TPixelRect& A, const TPixelRect& B);
