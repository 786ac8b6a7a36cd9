#include "vectorpicture.h"

#include <QBuffer>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <algorithm>
#include <optional>

namespace {

// A pen line's ends can lie anywhere a 32-bit pixel reaches. Viewers keep
// coordinates in narrow fixed point, so the part outside the picture
// (beyond a margin wider than any stroke) is cut off here.
constexpr double Margin = 4;

std::optional<QLineF> ClipTo(const QRectF& Box, QPointF A, QPointF B) {
  // Liang-Barsky: the parameter range of A + t (B - A) inside the box.
  double t0 = 0, t1 = 1;
  const double d[2] = {B.x() - A.x(), B.y() - A.y()};
  const double lo[2] = {Box.left() - A.x(), Box.top() - A.y()};
  const double hi[2] = {Box.right() - A.x(), Box.bottom() - A.y()};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (lo[k] > 0 || hi[k] < 0) return std::nullopt;
      continue;
    }
    double enter = lo[k] / d[k], leave = hi[k] / d[k];
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    if (t0 > t1) return std::nullopt;
  }
  const QPointF delta = B - A;
  return QLineF(t0 == 0 ? A : A + t0 * delta, t1 == 1 ? B : A + t1 * delta);
}

QPointF Centre(TPixelPoint P) { return {P.x + 0.5, P.y + 0.5}; }

}  // namespace

void PaintLines(QPainter& Painter, const TLineLog& Log, QSize Size) {
  const QRectF picture(QPointF(0, 0), Size);
  Painter.fillRect(picture, QColor(Log.Background.R, Log.Background.G, Log.Background.B));
  const QRectF box = picture.adjusted(-Margin, -Margin, Margin, Margin);
  Painter.setBrush(Qt::NoBrush);
  for (const TLoggedLine& line : Log.Lines) {
    if (!line.Drawn) continue;
    const QColor colour(line.Colour.R, line.Colour.G, line.Colour.B);
    const bool pen = line.Route == TLineRoute::Pen;
    // A pen draws with round ends, as a 2-pixel pen does; a pixel-route
    // line ends square, on the edges of its end pixels.
    Painter.setPen(QPen(colour, pen ? 2 : 1, Qt::SolidLine, pen ? Qt::RoundCap : Qt::SquareCap,
                        Qt::RoundJoin));
    const QPointF a = Centre(line.P1), b = Centre(line.P2);
    if (a == b) {
      // A line of one point: viewers differ on whether a zero-length
      // stroke shows its caps, so the end shape is filled instead.
      Painter.save();
      Painter.setPen(Qt::NoPen);
      Painter.setBrush(colour);
      if (pen)
        Painter.drawEllipse(a, 1.0, 1.0);
      else
        Painter.drawRect(QRectF(a - QPointF(0.5, 0.5), QSizeF(1, 1)));
      Painter.restore();
      continue;
    }
    if (const std::optional<QLineF> clipped = ClipTo(box, a, b)) Painter.drawLine(*clipped);
  }
}

bool WriteSvg(const TLineLog& Log, QSize Size, int Scale, QIODevice& Device) {
  QBuffer buffer;
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(Size * Scale);
  svg.setViewBox(QRect(QPoint(0, 0), Size));
  svg.setTitle(QStringLiteral("Quiltmere"));
  svg.setDescription(QStringLiteral("Two bicubic Bezier patches joined with continuous first "
                                    "derivatives"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  PaintLines(painter, Log, Size);
  if (!painter.end()) return false;

  // The generator gives the size in millimetres, rounded, which viewers
  // turn back into a pixel more or less; the size in plain pixels is exact.
  // It also gives every group the painter's font, which a drawing without
  // text does not need and which would make the file depend on whether the
  // program that wrote it had an application font.
  static const QRegularExpression inMillimetres(
      QStringLiteral("^<svg width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""),
      QRegularExpression::MultilineOption);
  static const QRegularExpression font(QStringLiteral(
      "\nfont-family=\"[^\"]*\" font-size=\"[^\"]*\" font-weight=\"[^\"]*\" "
      "font-style=\"[^\"]*\" ?"));
  QString svgText = QString::fromUtf8(buffer.data());
  svgText.replace(inMillimetres, QStringLiteral("<svg width=\"%1\" height=\"%2\"")
                                     .arg(Size.width() * Scale)
                                     .arg(Size.height() * Scale));
  svgText.replace(font, QString());
  const QByteArray text = svgText.toUtf8();
  return Device.write(text) == text.size();
}

bool WritePdf(const TLineLog& Log, QSize Size, int Scale, QIODevice& Device) {
  QPdfWriter pdf(&Device);
  pdf.setCreator(QStringLiteral("Quiltmere"));
  pdf.setTitle(QStringLiteral("Quiltmere"));
  // One point per pixel at scale 1; ExactMatch keeps a size close to a
  // standard paper size from being rounded to it.
  pdf.setResolution(72);
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  if (!pdf.setPageSize(QPageSize(QSizeF(Size * Scale), QPageSize::Point, QString(),
                                 QPageSize::ExactMatch)))
    return false;
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  painter.scale(Scale, Scale);
  PaintLines(painter, Log, Size);
  return painter.end();
}
