#include "vectorpicture.h"

#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <optional>
#include <string>

#include "svgtext.h"

namespace {

QPointF Centre(TPixelPoint P) { return {P.x + 0.5, P.y + 0.5}; }

}  // namespace

void PaintLines(QPainter& Painter, const TLineLog& Log, QSize Size) {
  const QRectF picture(QPointF(0, 0), Size);
  Painter.fillRect(picture, QColor(Log.Background.R, Log.Background.G, Log.Background.B));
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
    if (const std::optional<TLineEnds> visible = VisibleLine(line, Size.width(), Size.height()))
      Painter.drawLine(QLineF(visible->Ax, visible->Ay, visible->Bx, visible->By));
  }
}

bool WriteSvg(const TLineLog& Log, QSize Size, int Scale, QIODevice& Device) {
  const std::string text = SvgText(Log, Size.width(), Size.height(), Scale);
  return Device.write(text.data(), static_cast<qint64>(text.size())) ==
         static_cast<qint64>(text.size());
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
