// The SVG writer without a drawing library against the text Qt's SVG
// generator writes when it paints the same line log: equal byte for byte,
// for real views (clipped, mirrored, ended by a fault) and for logs made to
// reach every style change (single points of either route, lines wholly
// outside, skipped segments, an empty log).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <string>

#include "svgtext.h"
#include "tool_run.h"
#include "vectorpicture.h"

namespace {

// What the render tool wrote before the writer stood on its own: the log
// painted on Qt's generator, its millimetre size made plain pixels and its
// unused font attributes dropped.
std::string GeneratorText(const TLineLog& Log, int W, int H, int Scale) {
  const QSize size(W, H);
  QBuffer buffer;
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size * Scale);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(QStringLiteral("Quiltmere"));
  svg.setDescription(QStringLiteral("Two bicubic Bezier patches joined with continuous first "
                                    "derivatives"));
  QPainter painter(&svg);
  PaintLines(painter, Log, size);
  painter.end();
  QString text = QString::fromUtf8(buffer.data());
  text.replace(QRegularExpression(QStringLiteral("^<svg width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""),
                                  QRegularExpression::MultilineOption),
               QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(W * Scale).arg(H * Scale));
  text.replace(QRegularExpression(QStringLiteral(
                   "\nfont-family=\"[^\"]*\" font-size=\"[^\"]*\" font-weight=\"[^\"]*\" "
                   "font-style=\"[^\"]*\" ?")),
               QString());
  return text.toStdString();
}

TEST(SvgWriter, WritesWhatTheGeneratorWroteForRealViews) {
  const TPanelTexts views[] = {
      TPanelTexts{},
      Window("-120", "120", "-120", "20", "30"),  // nets run far outside
      Window("300", "-300", "300", "20", "30"),   // mirrored
      Window("-100", "100", "-50", "210", "41"),
      Window("-3", "3", "-3", "35", "20"),        // curves collapse to points
      Window("-1e6", "1e6", "-1e6", "20", "30"),  // everything in a few pixels
      ZoomedToFault(),
  };
  for (const TPanelTexts& texts : views) {
    const TStartRun run = RunStart(texts);
    for (const int scale : {1, 2}) {
      SCOPED_TRACE(texts.X1 + " " + texts.X2 + " " + texts.Y1 + " " + texts.Alfa + " " +
                   texts.Beta + " scale " + std::to_string(scale));
      EXPECT_EQ(SvgText(run.Lines, PictureWidth, PictureHeight, scale),
                GeneratorText(run.Lines, PictureWidth, PictureHeight, scale));
    }
  }
}

TEST(SvgWriter, WritesWhatTheGeneratorWroteForEveryStyleChange) {
  const TColour red{200, 0, 0}, green{0, 200, 0}, blue{0, 0, 200};
  const auto pen = [](TColour C, TPixelPoint A, TPixelPoint B, bool Drawn = true) {
    return TLoggedLine{TLineRoute::Pen, Drawn, C, A, B};
  };
  const auto pixel = [](TColour C, TPixelPoint A, TPixelPoint B, bool Drawn = true) {
    return TLoggedLine{TLineRoute::Pixel, Drawn, C, A, B};
  };
  const std::vector<std::vector<TLoggedLine>> logs = {
      {},
      {pixel(green, {5, 6}, {9, 6}, false)},
      {pen(red, {10, 10}, {10, 10}), pen(red, {10, 10}, {10, 10}), pen(red, {1, 2}, {3, 4})},
      {pen(red, {-1000, 10}, {100, 2000}), pen(red, {-3, -3}, {1000000, 7}),
       pen(red, {-3, -3}, {-1000000, 7}), pen(blue, {3, -3000}, {4, 70000000})},
      {pen(red, {-900, -900}, {-800, -900}), pen(red, {20, 20}, {20, 20})},
      {pen(blue, {-2000000000, 3}, {-2000000000, 3}), pixel(green, {0, 0}, {0, 0}),
       pixel(green, {499, 504}, {0, 0}), pixel(green, {7, 7}, {8, 8}, false),
       pixel(blue, {7, 7}, {7, 7}), pen(blue, {7, 7}, {9, 9})},
      {pixel({0, 0, 0}, {1, 1}, {2, 2}), pen({0, 0, 0}, {1, 1}, {1, 1})},
  };
  for (std::size_t i = 0; i < logs.size(); ++i) {
    SCOPED_TRACE("log " + std::to_string(i));
    TLineLog log;
    log.Fill({255, 255, 255});
    log.Lines = logs[i];
    EXPECT_EQ(SvgText(log, 500, 505, 3), GeneratorText(log, 500, 505, 3));
  }
}

}  // namespace
