// The pen that draws control nets into a TBitmap.
//
// A pen line covers, in every column it spans (or every row, for a line
// steeper than 45 degrees), the Width pixels around the exact centre line:
// for Width 2 the two pixels whose rows (columns) bracket it, floor(c) and
// floor(c) + 1. Both ends are drawn. The result does not depend on the
// order of the ends, and pixels outside the bitmap are skipped, so a line
// with ends far outside costs no more than one that fits.
#pragma once

#include <cstdint>

#include "bitmap.h"

struct TPen {
  std::int32_t Color = 0;  // R + 256 * G + 65536 * B
  int Width = 1;
};

class TCanvas {
public:
  explicit TCanvas(TBitmap& bitmap) : Bitmap(bitmap) {}

  TPen Pen;

  void MoveTo(std::int32_t x, std::int32_t y) {
    PenX = x;
    PenY = y;
  }
  // Draws from the pen position to (x, y) and moves the pen there.
  void LineTo(std::int32_t x, std::int32_t y);

  std::int32_t PenPosX() const { return PenX; }
  std::int32_t PenPosY() const { return PenY; }

private:
  TBitmap& Bitmap;
  std::int32_t PenX = 0;
  std::int32_t PenY = 0;
};
