#include "pointmarks.h"

#include <QPainter>
#include <QPen>
#include <cmath>

void PaintMarks(QPainter& Painter, const std::vector<TPointMark>& Marks, int Scale) {
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing, false);
  const int half = static_cast<int>(MarkHalfSide);
  for (const TPointMark& mark : Marks) {
    const QColor colour(mark.Colour.R, mark.Colour.G, mark.Colour.B);
    // Centred on the pixel that holds the mark's place, whole pixels
    // throughout, so the outline is one crisp line at any zoom.
    const int x = static_cast<int>(std::floor(mark.X * Scale));
    const int y = static_cast<int>(std::floor(mark.Y * Scale));
    const QRect box(x - half, y - half, 2 * half, 2 * half);
    // A white rim first, so that a mark stands out from the lines of its
    // own colour that meet at its point.
    for (const QPen& pen : {QPen(Qt::white, 3), QPen(colour, 1)}) {
      Painter.setPen(pen);
      Painter.setBrush(mark.Selected && pen.color() == colour ? QBrush(colour) : QBrush(Qt::NoBrush));
      if (mark.Derived)
        Painter.drawEllipse(box);
      else
        Painter.drawRect(box);
    }
  }
  Painter.restore();
}
