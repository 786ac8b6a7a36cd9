// Plain records shared by the drawing code.
#pragma once

#include <cstdint>

struct TPoint3D {
  double x = 0, y = 0, z = 0;
};

struct TPoint2D {
  double X = 0, Y = 0;
};

struct TPixelPoint {
  std::int32_t x = 0, y = 0;
};

// 5 x 5 grid indexed [row][column]; rows and columns 0..3 hold the 16
// control points of one bicubic patch, row 4 and column 4 stay zero.
struct TControlGrid {
  TPoint3D P[5][5];
};

// The view window's point buffer has room for this many points.
constexpr int CurvePointCapacity = 801;
