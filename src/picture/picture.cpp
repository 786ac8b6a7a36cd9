#include "picture.h"

QImage PictureImage(const TBitmap& Bitmap) {
  // Rows hold B, G, R bytes, which is what Qt calls BGR888.
  return QImage(Bitmap.Height() > 0 ? Bitmap.ScanLine(0) : nullptr, Bitmap.Width(),
                Bitmap.Height(), Bitmap.Stride(), QImage::Format_BGR888);
}
