#include "pngpicture.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

QRgb PixelAt(const std::uint8_t* Row, int Column) {
  const std::uint8_t* p = Row + 3 * Column;
  return qRgb(p[2], p[1], p[0]);
}

// Copies enlarged row r to the Scale - 1 rows below it.
void RepeatRow(QImage& Image, int r, int Scale) {
  const uchar* first = Image.constScanLine(r * Scale);
  for (int k = 1; k < Scale; ++k)
    std::memcpy(Image.scanLine(r * Scale + k), first, Image.bytesPerLine());
}

QImage TrueColour(const TBitmap& Bitmap, int Scale) {
  const int W = Bitmap.Width(), H = Bitmap.Height();
  QImage image(W * Scale, H * Scale, QImage::Format_RGB888);
  for (int r = 0; r < H; ++r) {
    const std::uint8_t* from = Bitmap.ScanLine(r);
    uchar* to = image.scanLine(r * Scale);
    for (int c = 0; c < W; ++c)
      for (int k = 0; k < Scale; ++k, to += 3) {
        to[0] = from[3 * c + 2];
        to[1] = from[3 * c + 1];
        to[2] = from[3 * c];
      }
    RepeatRow(image, r, Scale);
  }
  return image;
}

}  // namespace

QImage PngImage(const TBitmap& Bitmap, int Scale) {
  const int W = Bitmap.Width(), H = Bitmap.Height();
  if (W == 0 || H == 0) return {};

  // Indexed in one pass, the colours numbered as they first appear. A
  // picture is mostly long runs of one colour, so the last colour is tried
  // before the table.
  QImage image(W * Scale, H * Scale, QImage::Format_Indexed8);
  QList<QRgb> colours;
  QRgb last = PixelAt(Bitmap.ScanLine(0), 0);
  colours.push_back(last);
  uchar index = 0;
  for (int r = 0; r < H; ++r) {
    const std::uint8_t* from = Bitmap.ScanLine(r);
    uchar* to = image.scanLine(r * Scale);
    // Rows like the one above (the white margins) are copied whole.
    if (r > 0 && std::memcmp(from, Bitmap.ScanLine(r - 1), 3 * static_cast<std::size_t>(W)) == 0) {
      std::memcpy(to, image.constScanLine((r - 1) * Scale), image.bytesPerLine());
      RepeatRow(image, r, Scale);
      continue;
    }
    for (int c = 0; c < W; ++c) {
      const QRgb colour = PixelAt(from, c);
      if (colour != last) {
        const qsizetype found = colours.indexOf(colour);
        if (found < 0) {
          if (colours.size() == 256) return TrueColour(Bitmap, Scale);
          colours.push_back(colour);
        }
        index = static_cast<uchar>(found < 0 ? colours.size() - 1 : found);
        last = colour;
      }
      if (Scale == 1)
        to[c] = index;
      else
        std::memset(to + c * Scale, index, Scale);
    }
    RepeatRow(image, r, Scale);
  }
  image.setColorTable(colours);
  return image;
}
