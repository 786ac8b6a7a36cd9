// The bitmap as the image a PNG file holds: every pixel enlarged to
// Scale x Scale, nothing smoothed, and with a palette when the picture has
// at most 256 colours (a smaller file with the same pixels).
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>

#include "bitmap.h"

constexpr int MaxPictureScale = 16;
constexpr bool ScaleAllowed(int Scale) { return Scale >= 1 && Scale <= MaxPictureScale; }
// What a scale must be, for messages: "a whole number from 1 to 16".
std::string ScaleRule();

// The bitmap as rows of R, G, B bytes at Out, RowBytes apart, every pixel
// Scale x Scale.
void EnlargedRgb(const TBitmap& Bitmap, int Scale, std::uint8_t* Out, std::size_t RowBytes);

// Scale from 1 to MaxPictureScale.
QImage PngImage(const TBitmap& Bitmap, int Scale);
