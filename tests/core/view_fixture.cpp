/*
 * Sets up white views with a one-to-one projection, and reads the bitmap back so that what was
 * drawn can be examined as sets of pixel coordinates.
 */
#include "view_fixture.h"

void MakeWhiteView(TView3D& View, int W, int H) {
  View.SetImageSize(W, H);
  View.FillImage({255, 255, 255});
  View.Canvas.Pen.Width = 2;
}

void UsePixelMapping(TView3D& View) {
  double(&M)[3][2] = View.ProjMatrix;
  M[0][0] = 1;
  M[0][1] = 0;
  M[1][0] = 0;
  M[1][1] = 1;
  M[2][0] = 0;
  M[2][1] = 0;
  View.SetWindow(0, View.ImageWidth(), 0, View.ImageHeight());
}

// Rows count down from the top while world y grows upwards, hence the flip: at height 505, row 5
// is y 500.
TPoint3D PixelPoint(const TView3D& View, double c, double r) {
  return {c, View.ImageHeight() - r, 0};
}

TColour PixelAt(const TBitmap& Bitmap, int x, int y) {
  // Pixels are three bytes, blue first, so red is p[2].
  const std::uint8_t* p = Bitmap.ScanLine(y) + 3 * x;
  return {p[2], p[1], p[0]};
}

TPixelSet InkedPixels(const TBitmap& Bitmap) {
  TPixelSet s;
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int x = 0; x < Bitmap.Width(); ++x)
      if (!(PixelAt(Bitmap, x, y) == White)) s.insert({x, y});
  return s;
}

TPixelSet PixelsOfColour(const TBitmap& Bitmap, TColour Colour) {
  TPixelSet s;
  for (int y = 0; y < Bitmap.Height(); ++y)
    for (int x = 0; x < Bitmap.Width(); ++x)
      if (PixelAt(Bitmap, x, y) == Colour) s.insert({x, y});
  return s;
}
