#include "pngpicture.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "palette.h"

namespace {

// Copies enlarged row r to the Scale - 1 rows below it.
void RepeatRow(QImage& Image, int r, int Scale) {
  const uchar* first = Image.constScanLine(r * Scale);
  for (int k = 1; k < Scale; ++k)
    std::memcpy(Image.scanLine(r * Scale + k), first, Image.bytesPerLine());
}

QImage TrueColour(const TBitmap& Bitmap, int Scale) {
  QImage image(Bitmap.Width() * Scale, Bitmap.Height() * Scale, QImage::Format_RGB888);
  EnlargedRgb(Bitmap, Scale, image.bits(), static_cast<std::size_t>(image.bytesPerLine()));
  return image;
}

// 96 pixels to the inch at scale 1, Scale times as many when enlarged: a
// document that places the file by its resolution shows every scale at
// the same size. Fixed, rather than the screen's, so a file does not
// depend on where it was written.
void SetResolution(QImage& Image, int Scale) {
  const int perMetre = static_cast<int>(std::lround(96 * Scale / 0.0254));
  Image.setDotsPerMeterX(perMetre);
  Image.setDotsPerMeterY(perMetre);
}

// Indexed in one pass, the colours numbered as they first appear; true
// colour when there are more than 256.
QImage Indexed(const TBitmap& Bitmap, int Scale) {
  const int W = Bitmap.Width(), H = Bitmap.Height();
  QImage image(W * Scale, H * Scale, QImage::Format_Indexed8);
  TPalette palette;
  for (int r = 0; r < H; ++r) {
    const std::uint8_t* from = Bitmap.ScanLine(r);
    uchar* to = image.scanLine(r * Scale);
    // Rows like the one above (the white margins) are copied whole.
    if (r > 0 && std::memcmp(from, Bitmap.ScanLine(r - 1), 3 * static_cast<std::size_t>(W)) == 0) {
      std::memcpy(to, image.constScanLine((r - 1) * Scale), image.bytesPerLine());
      RepeatRow(image, r, Scale);
      continue;
    }
    uchar index = 0;
    const std::ptrdiff_t step = Scale;
    // Pixels c .. c + n - 1 get the current index.
    auto put = [&](std::ptrdiff_t c, std::ptrdiff_t n) {
      if (Scale == 1)
        std::memset(to + c, index, n);  // n is a constant where this is inlined
      else
        std::memset(to + c * step, index, n * step);
    };
    for (std::ptrdiff_t c = 0; c < W;) {
      const std::uint8_t* pixel = from + 3 * c;
      // Four pixels like the one before them: bytes 3c .. 3c + 11 equal
      // the three bytes before each, so all four are that pixel's colour.
      if (c > 0 && c + 4 <= W && std::memcmp(pixel, pixel - 3, 12) == 0) {
        put(c, 4);
        c += 4;
        continue;
      }
      if (c == 0 || std::memcmp(pixel, pixel - 3, 3) != 0) {
        const int found = palette.IndexOf(pixel);
        if (found < 0) return TrueColour(Bitmap, Scale);
        index = static_cast<uchar>(found);
      }
      put(c, 1);
      ++c;
    }
    RepeatRow(image, r, Scale);
  }
  image.setColorTable(palette.Colours);
  return image;
}

}  // namespace

std::string ScaleRule() { return "a whole number from 1 to " + std::to_string(MaxPictureScale); }

void EnlargedRgb(const TBitmap& Bitmap, int Scale, std::uint8_t* Out, std::size_t RowBytes) {
  const int W = Bitmap.Width(), H = Bitmap.Height();
  const std::size_t used = std::size_t{3} * static_cast<std::size_t>(W) * static_cast<std::size_t>(Scale);
  for (int r = 0; r < H; ++r) {
    const std::uint8_t* from = Bitmap.ScanLine(r);
    std::uint8_t* first = Out + static_cast<std::size_t>(r) * static_cast<std::size_t>(Scale) * RowBytes;
    std::uint8_t* to = first;
    for (int c = 0; c < W; ++c, from += 3)
      for (int k = 0; k < Scale; ++k, to += 3) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
      }
    for (int k = 1; k < Scale; ++k) std::memcpy(first + static_cast<std::size_t>(k) * RowBytes, first, used);
  }
}

QImage PngImage(const TBitmap& Bitmap, int Scale) {
  if (Bitmap.Width() == 0 || Bitmap.Height() == 0) return {};
  QImage image = Indexed(Bitmap, Scale);
  SetResolution(image, Scale);
  return image;
}
