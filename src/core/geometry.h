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

// A colour as the drawing routines take it: red, green, blue. The bitmap
// stores it as the bytes B, G, R; the pen as R + 256 * G + 65536 * B.
// Four bytes wide, so that it travels in a register.
struct alignas(4) TColour {
  std::uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const TColour&, const TColour&) = default;
};

// 5 x 5 grid indexed [row][column]; rows and columns 0..3 hold the 16
// control points of one bicubic patch, row 4 and column 4 stay zero.
struct TControlGrid {
  TPoint3D P[5][5];
};

// The view window's point buffer has room for this many points.
constexpr int CurvePointCapacity = 801;
