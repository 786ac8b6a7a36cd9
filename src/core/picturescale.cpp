#include "picturescale.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any screen, small enough for every product in int.
constexpr double MostScale = 1 << 16;

int WholeFitting(double Room, int Size) {
  if (!(Room >= 0) || Size <= 0) return 0;
  return static_cast<int>(std::min(std::floor(Room / Size), MostScale));
}

}  // namespace

int FittingScale(double RoomWidth, double RoomHeight, int Width, int Height) {
  return std::min(WholeFitting(RoomWidth, Width), WholeFitting(RoomHeight, Height));
}

int ScaleBlock(int Scale, double DevicePixelRatio) {
  const double block = std::floor(Scale * DevicePixelRatio);
  return !(block >= 1) ? 1 : static_cast<int>(std::min(block, MostScale));
}

namespace {

// A coordinate in whole picture pixels, held within int; no number at all
// counts as 0.
int PictureCoordinate(double At, int Block) {
  const double whole = std::floor(At / std::max(Block, 1));
  if (!(whole == whole)) return 0;
  return static_cast<int>(std::clamp(whole, -2147483648.0, 2147483647.0));
}

}  // namespace

TPicturePixel PicturePixelAt(double X, double Y, int Block) {
  return {PictureCoordinate(X, Block), PictureCoordinate(Y, Block)};
}
