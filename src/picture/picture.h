// The 24-bit bitmap seen as a QImage.
#pragma once

#include <QImage>

#include "bitmap.h"

// A read-only QImage over the bitmap's own memory (no copy). It is valid
// while the bitmap keeps its size.
QImage PictureImage(const TBitmap& Bitmap);
