#include "vectorpicture.h"

#include <QBuffer>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <optional>
#include <string>

#include "fullwrite.h"
#include "svgtext.h"
#include "vectorlines.h"

namespace {

// QPdfWriter stamps the file with the time it was written and has no way
// to set or leave out that date, so the stamp is changed afterwards, and
// the offsets in the cross-reference table that it moved with it. Date is
// a PDF date, or empty for none.
QByteArray WithCreationDate(QByteArray Pdf, const QByteArray& Date) {
  static const QByteArray key = "\n/CreationDate (";
  const qsizetype at = Pdf.indexOf(key);
  const qsizetype end = at < 0 ? -1 : Pdf.indexOf(')', at + key.size());
  const qsizetype xrefKey = Pdf.lastIndexOf("\nstartxref\n");
  if (end < 0 || xrefKey < end) return Pdf;
  const QByteArray entry = Date.isEmpty() ? QByteArray() : key + Date + ')';
  const qsizetype delta = entry.size() - (end + 1 - at);
  Pdf.replace(at, end + 1 - at, entry);

  const qsizetype xrefNumber = xrefKey + delta + 11;
  const qsizetype numberEnd = Pdf.indexOf('\n', xrefNumber);
  bool ok = false;
  const qsizetype xref =
      Pdf.mid(xrefNumber, numberEnd - xrefNumber).trimmed().toLongLong(&ok) + delta;
  if (!ok || numberEnd < 0 || !Pdf.mid(xref).startsWith("xref\n")) return {};
  Pdf.replace(xrefNumber, numberEnd - xrefNumber, QByteArray::number(xref));
  // "xref", then sections of "first count" and count entries of 20 bytes,
  // "oooooooooo ggggg n \n", up to the trailer.
  qsizetype line = xref + 5;
  while (!Pdf.mid(line).startsWith("trailer")) {
    const qsizetype lineEnd = Pdf.indexOf('\n', line);
    const QList<QByteArray> section = Pdf.mid(line, lineEnd - line).split(' ');
    const qsizetype count = section.size() == 2 ? section[1].toLongLong(&ok) : 0;
    if (lineEnd < 0 || !ok) return {};
    line = lineEnd + 1;
    for (qsizetype k = 0; k < count; ++k, line += 20) {
      const qsizetype offset = Pdf.mid(line, 10).toLongLong(&ok);
      if (!ok) return {};
      if (Pdf.at(line + 17) == 'n' && offset > at)
        Pdf.replace(line, 10, QByteArray::number(offset + delta).rightJustified(10, '0'));
    }
  }
  return Pdf;
}

}  // namespace

std::optional<QDateTime> SourceDate() {
  const QByteArray text = qgetenv("SOURCE_DATE_EPOCH");
  bool ok = !text.isEmpty();
  for (char c : text) ok = ok && c >= '0' && c <= '9';
  const qint64 seconds = ok ? text.toLongLong(&ok) : 0;
  // To the end of year 9999, the last a PDF date can say.
  if (!ok || seconds > 253402300799) return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

void PaintLines(QPainter& Painter, const TLineLog& Log, QSize Size) {
  const QRectF picture(QPointF(0, 0), Size);
  Painter.fillRect(picture, QColor(Log.Background.R, Log.Background.G, Log.Background.B));
  Painter.setBrush(Qt::NoBrush);
  ForEachVectorLine(Log, Size.width(), Size.height(), [&](const TVectorLine& line) {
    const QColor colour(line.Colour.R, line.Colour.G, line.Colour.B);
    Painter.setPen(QPen(colour, line.Pen ? 2 : 1, Qt::SolidLine,
                        line.Pen ? Qt::RoundCap : Qt::SquareCap, Qt::RoundJoin));
    if (!line.Ends) return;
    const TLineEnds& ends = *line.Ends;
    if (line.Dot) {
      Painter.save();
      Painter.setPen(Qt::NoPen);
      Painter.setBrush(colour);
      const QPointF centre(ends.Ax, ends.Ay);
      if (line.Pen)
        Painter.drawEllipse(centre, 1.0, 1.0);
      else
        Painter.drawRect(QRectF(centre - QPointF(0.5, 0.5), QSizeF(1, 1)));
      Painter.restore();
    } else {
      Painter.drawLine(QLineF(ends.Ax, ends.Ay, ends.Bx, ends.By));
    }
  });
}

bool WriteSvg(const TLineLog& Log, QSize Size, int Scale, QIODevice& Device) {
  const std::string text = SvgText(Log, Size.width(), Size.height(), Scale);
  return WriteFully(Device, text.data(), static_cast<qint64>(text.size()));
}

bool WritePdf(const TLineLog& Log, QSize Size, int Scale, QIODevice& Device) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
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
  if (!painter.end()) return false;
  const std::optional<QDateTime> date = SourceDate();
  const QByteArray file = WithCreationDate(
      buffer.data(), date ? "D:" + date->toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + 'Z'
                          : QByteArray());
  return !file.isEmpty() && WriteFully(Device, file.constData(), file.size());
}
