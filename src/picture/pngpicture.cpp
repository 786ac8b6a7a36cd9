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

// 96 pixels to the inch at scale 1, Scale times as many when enlarged: a
// document that places the file by its resolution shows every scale at
// the same size. Fixed, rather than the screen's, so a file does not
// depend on where it was written.
void SetResolution(QImage& Image, int Scale) {
  const int perMetre = static_cast<int>(96 * Scale / 0.0254 + 0.5);
  Image.setDotsPerMeterX(perMetre);
  Image.setDotsPerMeterY(perMetre);
}

// Indexed in one pass, the colours numbered as they first appear; true
// colour when there are more than 256.
QImage Indexed(const TBitmap& Bitmap, int Scale) {
  const int W = Bitmap.Width(), H = Bitmap.Height();

  // A picture is mostly long runs of one colour, so the last colour is
  // tried before the table.
  QImage image(W * Scale, H * Scale, QImage::Format_Indexed8);
  QList<QRgb> colours;
  QRgb last = PixelAt(Bitmap.ScanLine(0), 0);
  colours.push_back(last);
  uchar index = 0;
  std::uint8_t run[12];  // the last colour's bytes, four times
  for (int k = 0; k < 4; ++k) std::memcpy(run + 3 * k, Bitmap.ScanLine(0), 3);
  for (int r = 0; r < H; ++r) {
    const std::uint8_t* from = Bitmap.ScanLine(r);
    uchar* to = image.scanLine(r * Scale);
    // Rows like the one above (the white margins) are copied whole.
    if (r > 0 && std::memcmp(from, Bitmap.ScanLine(r - 1), 3 * static_cast<std::size_t>(W)) == 0) {
      std::memcpy(to, image.constScanLine((r - 1) * Scale), image.bytesPerLine());
      RepeatRow(image, r, Scale);
      continue;
    }
    // Pixels c .. c + n - 1 get the current index.
    auto put = [&](int c, int n) {
      if (Scale == 1)
        std::memset(to + c, index, n);  // n is a constant where this is inlined
      else
        std::memset(to + c * Scale, index, n * Scale);
    };
    for (int c = 0; c < W;) {
      // Four pixels of the last colour at once.
      if (c + 4 <= W && std::memcmp(from + 3 * c, run, sizeof run) == 0) {
        put(c, 4);
        c += 4;
        continue;
      }
      const QRgb colour = PixelAt(from, c);
      if (colour != last) {
        const qsizetype found = colours.indexOf(colour);
        if (found < 0) {
          if (colours.size() == 256) return TrueColour(Bitmap, Scale);
          colours.push_back(colour);
        }
        index = static_cast<uchar>(found < 0 ? colours.size() - 1 : found);
        last = colour;
        for (int k = 0; k < 4; ++k) std::memcpy(run + 3 * k, from + 3 * c, 3);
      }
      put(c, 1);
      ++c;
    }
    RepeatRow(image, r, Scale);
  }
  image.setColorTable(colours);
  return image;
}

}  // namespace

QImage PngImage(const TBitmap& Bitmap, int Scale) {
  if (Bitmap.Width() == 0 || Bitmap.Height() == 0) return {};
  QImage image = Indexed(Bitmap, Scale);
  SetResolution(image, Scale);
  return image;
}
