#include "bitmap.h"

void TBitmap::SetSize(int NewW, int NewH) {
  W = NewW > 0 ? NewW : 0;
  H = NewH > 0 ? NewH : 0;
  RowBytes = (3 * W + 3) & ~3;  // rows 32-bit aligned, as display code expects
  Pixels.assign(static_cast<std::size_t>(RowBytes) * H, 0);
}
