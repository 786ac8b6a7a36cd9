// The bitmap as the image a PNG file holds: every pixel enlarged to
// Scale x Scale, nothing smoothed, and with a palette when the picture has
// at most 256 colours (a smaller file with the same pixels).
#pragma once

#include <QImage>

#include "bitmap.h"

constexpr int MaxPictureScale = 16;

// Scale from 1 to MaxPictureScale.
QImage PngImage(const TBitmap& Bitmap, int Scale);
