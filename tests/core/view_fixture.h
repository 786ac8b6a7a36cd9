// Small helpers shared by the drawing tests: white views, a mapping that
// puts world points on chosen pixels, and reading pixels back.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "bitmap.h"
#include "colour_print.h"
#include "fault_text.h"
#include "geometry.h"
#include "view3d.h"

constexpr TColour White{255, 255, 255};

inline bool operator==(const TPixelPoint& a, const TPixelPoint& b) {
  return a.x == b.x && a.y == b.y;
}

// A W x H view, filled white, pen 2 pixels wide.
void MakeWhiteView(TView3D& View, int W, int H);

// Projection X = x, Y = y and a mapping of one pixel per world unit, so that
// PixelPoint(View, c, r) lands exactly on column c, row r.
void UsePixelMapping(TView3D& View);
TPoint3D PixelPoint(const TView3D& View, double c, double r);

TColour PixelAt(const TBitmap& Bitmap, int x, int y);

using TPixelSet = std::set<std::pair<int, int>>;  // (x, y)

// Pixels that are not white.
TPixelSet InkedPixels(const TBitmap& Bitmap);
// Pixels of exactly this colour.
TPixelSet PixelsOfColour(const TBitmap& Bitmap, TColour Colour);
