// Small bitmaps made up in a test: every pixel's colour from a function.
#pragma once

#include <QRgb>
#include <cstdint>

#include "bitmap.h"

// A W x H bitmap whose pixel in column c of row r has the colour
// ColourOf(c, r), given as a QRgb (0xRRGGBB; alpha is ignored).
template <typename TColourOf>
TBitmap PaintedBitmap(int W, int H, TColourOf ColourOf) {
  TBitmap b;
  b.SetSize(W, H);
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      const QRgb rgb = ColourOf(c, r);
      std::uint8_t* p = b.ScanLine(r) + 3 * c;
      p[0] = qBlue(rgb);
      p[1] = qGreen(rgb);
      p[2] = qRed(rgb);
    }
  return b;
}
