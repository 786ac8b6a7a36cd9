// The pieces behind the tool's files: the palette PNG image, the vector
// writer's handling of lines far outside the picture and of one-point
// lines, and the frame number field of --out.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <string>

#include "framename.h"
#include "patch.h"
#include "pngpicture.h"
#include "vectorpicture.h"

namespace {

// A W x H bitmap whose pixel k (row by row) has colour Colour(k).
template <typename ColourOf>
TBitmap Painted(int W, int H, ColourOf colourOf) {
  TBitmap b;
  b.SetSize(W, H);
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      const QRgb rgb = colourOf(r * W + c);
      std::uint8_t* p = b.ScanLine(r) + 3 * c;
      p[0] = qBlue(rgb);
      p[1] = qGreen(rgb);
      p[2] = qRed(rgb);
    }
  return b;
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
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const std::uint8_t* p = bitmap.ScanLine(y / scale) + 3 * (x / scale);
          ASSERT_EQ(image.pixel(x, y), qRgb(p[2], p[1], p[0])) << x << ", " << y;
        }
    }
  }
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
