// Raster surface and world-to-pixel mapping.
#include "view3d.h"

#include <cstring>

#include "fpfault.h"

void PrepareFreshView(TView3D& View) {
  View.SetImageSize(PictureWidth, PictureHeight);
  View.FillImage({255, 255, 255});
  View.Canvas.Pen.Width = 2;
}

void TView3D::SetImageSize(int W, int H) { Bitmap.SetSize(W, H); }

void TView3D::FillImage(TColour Colour) {
  if (LineLog) LineLog->Fill(Colour);
  const auto [R, G, B] = Colour;
  const int W = ImageWidth();
  const int H = ImageHeight();
  if (W == 0 || H == 0) return;
  std::uint8_t* first = Bitmap.ScanLine(0);
  if (R == G && G == B) {
    // One grey level: the rows are contiguous, so one memset covers them all.
    std::memset(first, R, static_cast<std::size_t>(Bitmap.Stride()) * H);
    return;
  }
  for (std::uint8_t* px = first; px != first + 3 * static_cast<std::ptrdiff_t>(W); px += 3) {
    px[0] = B;
    px[1] = G;
    px[2] = R;
  }
  for (int r = 1; r < H; ++r) std::memcpy(Bitmap.ScanLine(r), first, 3 * static_cast<std::size_t>(W));
}

void TView3D::SetWindow(double WX1, double WX2, double WY1, double WY2) {
  const TExtended W = ImageWidth();
  const TExtended H = ImageHeight();
  // Differences are carried wider, so bounds near the ends of the double
  // range still map when the resulting scale fits.
  KX = Checked(DivExt(W, TExtended(WX2) - WX1));
  KY = Checked(DivExt(H, TExtended(WY2) - WY1));
  QX = Checked(-WX1 * KX);
  QY = Checked(WY2 * KY);
}
