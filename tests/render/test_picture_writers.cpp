// The pieces behind the tool's files: the palette PNG image, the animated
// GIF decoded by Qt's own reader, the vector writer's handling of lines
// far outside the picture and of one-point lines, and the frame number
// field of --out.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framename.h"
#include "gifpicture.h"
#include "painted_bitmap.h"
#include "patch.h"
#include "picturefile.h"
#include "pngpicture.h"
#include "vectorpicture.h"

namespace {

// A W x H bitmap whose pixel k (row by row) has colour Colour(k).
template <typename ColourOf>
TBitmap Painted(int W, int H, ColourOf colourOf) {
  return PaintedBitmap(W, H, [&](int c, int r) { return colourOf(r * W + c); });
}

// The pixels of a bitmap and of a decoded image, compared.
void ExpectPixels(const QImage& Image, const TBitmap& Bitmap, int Scale) {
  ASSERT_EQ(Image.size(), QSize(Bitmap.Width() * Scale, Bitmap.Height() * Scale));
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const std::uint8_t* p = Bitmap.ScanLine(y / Scale) + 3 * (x / Scale);
      ASSERT_EQ(Image.pixel(x, y), qRgb(p[2], p[1], p[0])) << x << ", " << y;
    }
}

struct TPaletteCase {
  int Colours;
  QImage::Format Format;
};

// Up to 256 colours the image has a palette, beyond that true colour; the
// pixels are the bitmap's either way, at every scale.
TEST(PngImage, PaletteUpTo256ColoursAndTheSamePixels) {
  const TPaletteCase cases[] = {{1, QImage::Format_Indexed8},
                                {256, QImage::Format_Indexed8},
                                {257, QImage::Format_RGB888},
                                {600, QImage::Format_RGB888}};
  for (const TPaletteCase& c : cases) {
    for (int scale : {1, 3}) {
      SCOPED_TRACE(std::to_string(c.Colours) + " colours, scale " + std::to_string(scale));
      // Runs of three pixels, so colours repeat along and across rows.
      const TBitmap bitmap = Painted(37, 29, [&](int k) {
        const int n = (k / 3) % c.Colours;
        return qRgb(n & 0xff, (n * 7) & 0xff, n >> 8);
      });
      const QImage image = PngImage(bitmap, scale);
      ASSERT_EQ(image.format(), c.Format);
      ASSERT_EQ(image.size(), QSize(37 * scale, 29 * scale));
      // 96 per inch at every scale, so documents place them alike.
      EXPECT_EQ(image.dotsPerMeterX(), qRound(96 * scale / 0.0254));
      if (c.Format == QImage::Format_Indexed8) {
        EXPECT_EQ(image.colorCount(), c.Colours);
      }
      ExpectPixels(image, bitmap, scale);
    }
  }
}

// Frames decoded by Qt's own GIF reader are the bitmaps added: a frame
// like the one before, and one that changes a block with colours the
// file's table lacks (up to all 256), at scale 1 and 2, each shown for the
// time asked, looping forever.
TEST(GifAnimation, FramesDecodeToTheBitmapsAdded) {
  const TBitmap two =
      Painted(37, 29, [](int k) { return k % 5 < 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 200); });
  auto block = [&](int Colours) {
    return Painted(37, 29, [&](int k) {
      const int r = k / 37, c = k % 37;
      if (r < 3 || r > 20 || c < 5 || c > 30)
        return two.ScanLine(r)[3 * c] == 255 ? qRgb(255, 255, 255) : qRgb(0, 0, 200);
      const int n = (r * 26 + c) % Colours;
      return qRgb(n, 255 - n, (n * 7) & 0xff);
    });
  };
  const TBitmap frames[] = {two, two, block(100), block(254), two};
  for (int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TGifAnimation gif(buffer, scale, 7);
    for (const TBitmap& f : frames) ASSERT_TRUE(gif.Add(f)) << gif.Error().toStdString();
    ASSERT_TRUE(gif.Finish()) << gif.Error().toStdString();
    EXPECT_EQ(gif.Frames(), 5);
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    EXPECT_EQ(reader.imageCount(), 5);
    EXPECT_EQ(reader.loopCount(), -1);  // for ever
    for (const TBitmap& f : frames) {
      const QImage image = reader.read();
      ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
      EXPECT_EQ(reader.nextImageDelay(), 70);
      ExpectPixels(image, f, scale);
    }
  }
}

// GIF holds 256 colours: a frame with more is refused with the reason, and
// so is a frame of another size.
TEST(GifAnimation, WhatAFileCannotHoldExactlyIsRefused) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  TGifAnimation gif(buffer, 1, 4);
  ASSERT_TRUE(gif.Add(Painted(20, 20, [](int k) { return qRgb(k % 256, 0, 0); })));
  EXPECT_FALSE(gif.Add(Painted(20, 20, [](int k) { return qRgb(0, k % 2, 0); })));
  EXPECT_EQ(gif.Error().toStdString(),
            "the picture has more than 256 colours, more than a GIF holds exactly");
  EXPECT_FALSE(gif.Finish());

  TGifAnimation other(buffer, 1, 4);
  ASSERT_TRUE(other.Add(Painted(20, 20, [](int) { return qRgb(0, 0, 0); })));
  EXPECT_FALSE(other.Add(Painted(21, 20, [](int) { return qRgb(0, 0, 0); })));
  EXPECT_EQ(other.Error().toStdString(), "a frame differs in size from the first");
}

// A picture that cannot be made is made before the file is opened, so a
// file of that name keeps what it held.
TEST(SavePicture, APictureThatCannotBeMadeLeavesTheFileAsItWas) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("quiltmere-keep-" + std::to_string(::getpid()) + ".gif");
  { std::ofstream(path, std::ios::binary) << "earlier picture"; }
  const TBitmap many = Painted(20, 20, [](int k) { return qRgb(k % 256, k / 256, 0); });
  const TLineLog lines;
  const QString why = SavePicture({many, lines}, TPictureFormat::Gif, 1,
                                  QString::fromStdString(path.string()));
  EXPECT_EQ(why.toStdString(), "the GIF picture could not be made");
  std::ifstream in(path, std::ios::binary);
  const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(held, "earlier picture");
  std::filesystem::remove(path);
}

std::string Svg(const TLineLog& Log) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(WriteSvg(Log, QSize(500, 505), 1, buffer));
  return buffer.data().toStdString();
}

TLoggedLine Pen(int X1, int Y1, int X2, int Y2) {
  return {TLineRoute::Pen, true, Patch1NetColour, {X1, Y1}, {X2, Y2}};
}

// A pen line may end anywhere in 32 bits; the file keeps only the part
// near the picture, on the same line, and leaves out a line that misses it.
TEST(VectorWriter, PenLinesAreCutToThePicture) {
  TLineLog log;
  log.Add(Pen(-2000000000, 99, 2000000000, 99));               // across
  log.Add(Pen(249, -2147483647, 249, 2147483647));              // down
  log.Add(Pen(-2000000000, -2000000000, 2000000000, 2000000000));  // corner to corner
  log.Add(Pen(-2000000000, -5, 2000000000, -5));                // above the picture
  log.Add(Pen(600, 600, 2000000000, 600));                      // beside it
  const std::string svg = Svg(log);
  EXPECT_NE(svg.find("points=\"-4,99.5 504,99.5 \""), std::string::npos) << svg;
  EXPECT_NE(svg.find("points=\"249.5,-4 249.5,509 \""), std::string::npos) << svg;
  EXPECT_NE(svg.find("points=\"-4,-4 504,504 \""), std::string::npos) << svg;
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = svg.find("<polyline", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 3u);
}

// A line of one point is one pixel square on the pixel route and a dot of
// the pen's width on the pen route; a skipped one is nowhere.
TEST(VectorWriter, OnePointLinesAreDotsAndSkippedLinesAreLeftOut) {
  TLineLog log;
  log.Add({TLineRoute::Pixel, true, Patch1CurveColour, {10, 20}, {10, 20}});
  log.Add(Pen(30, 40, 30, 40));
  log.Add({TLineRoute::Pixel, false, Patch1CurveColour, {10, 20}, {600, 20}});
  const std::string svg = Svg(log);
  EXPECT_NE(svg.find("<rect x=\"10\" y=\"20\" width=\"1\" height=\"1\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<circle cx=\"30.5\" cy=\"40.5\" r=\"1\""), std::string::npos) << svg;
  EXPECT_EQ(svg.find("<polyline"), std::string::npos) << svg;
}

struct TFrameCase {
  const char* Pattern;
  int Frame;
  const char* Name;
};

TEST(FramePattern, NamesEachFrame) {
  const TFrameCase cases[] = {
      {"f%d.png", 7, "f7.png"},          {"f%03d.png", 7, "f007.png"},
      {"f%03d.png", 12345, "f12345.png"}, {"f%3d.png", 7, "f  7.png"},
      {"f%-3d.png", 7, "f7  .png"},      {"%%%d%%.png", 0, "%0%.png"},
      {"a%%d%d.svg", 3, "a%d3.svg"},     {"%99d", 1, nullptr},
      {"dir-%02d/x.pdf", 4, "dir-04/x.pdf"},
  };
  for (const TFrameCase& c : cases) {
    SCOPED_TRACE(c.Pattern);
    std::string why;
    const auto pattern = TFramePattern::Parse(c.Pattern, why);
    ASSERT_TRUE(pattern) << why;
    const std::string name = pattern->Name(c.Frame);
    if (c.Name) {
      EXPECT_EQ(name, c.Name);
    } else {
      EXPECT_EQ(name, std::string(98, ' ') + "1");
    }
  }
}

TEST(FramePattern, AcceptsOnlyOneIntegerField) {
  for (const char* bad : {"f.png", "f%%d.png", "%d%d", "%s", "%x", "%u", "%i", "%ld", "%lld",
                          "%hd", "%zd", "%*d", "%.1d", "%+d", "% d", "%#d", "%'d", "%0d", "%-d",
                          "%00d", "%100d", "%n", "%", "f%", "%1$d", "%e", "%p", "%c"}) {
    SCOPED_TRACE(bad);
    std::string why;
    EXPECT_FALSE(TFramePattern::Parse(bad, why));
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
