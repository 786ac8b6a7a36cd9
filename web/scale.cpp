// The picture's whole scales for the page's script (picturescale.h): which
// fits a room, and the picture pixel under a point.
#include <emscripten/emscripten.h>

#include "picturescale.h"
#include "view3d.h"

extern "C" {

// The largest whole number of device pixels per picture pixel at which the
// picture fits a room of RoomWidth x RoomHeight device pixels; 0 when not
// even one does.
EMSCRIPTEN_KEEPALIVE int FitScale(double RoomWidth, double RoomHeight) {
  return FittingScale(RoomWidth, RoomHeight, PictureWidth, PictureHeight);
}

// The column and the row of the picture pixel under X, Y device pixels from
// the picture's corner, at Block device pixels per picture pixel.
EMSCRIPTEN_KEEPALIVE int PictureColumnAt(double X, int Block) {
  return PicturePixelAt(X, 0, Block).Column;
}
EMSCRIPTEN_KEEPALIVE int PictureRowAt(double Y, int Block) { return PicturePixelAt(0, Y, Block).Row; }

}  // extern "C"
