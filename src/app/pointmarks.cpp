#include "pointmarks.h"

#include <QPainter>
#include <QPen>
#include <cmath>

void PaintMarks(QPainter& Painter, const std::vector<TPointMark>& Marks, int Scale) {
  Painter.save();
  const int half = static_cast<int>(MarkHalfSide);
  for (const TPointMark& mark : Marks) {
    const QColor colour(mark.Colour.R, mark.Colour.G, mark.Colour.B);
    // Centred on the pixel that holds the mark's place, whole pixels
    // throughout, so the outline is one crisp line at any zoom.
    const int x = static_cast<int>(std::floor(mark.X * Scale));
    const int y = static_cast<int>(std::floor(mark.Y * Scale));
    const QRect box(x - half, y - half, 2 * half, 2 * half);
    Painter.setPen(QPen(colour, 1));
    Painter.setBrush(mark.Selected ? QBrush(colour) : QBrush(Qt::NoBrush));
    Painter.setRenderHint(QPainter::Antialiasing, mark.Derived);
    if (mark.Derived)
      Painter.drawEllipse(QRectF(box).translated(0.5, 0.5));
    else
      Painter.drawRect(box);
  }
  Painter.restore();
}
