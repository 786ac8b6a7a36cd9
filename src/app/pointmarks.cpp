#include "pointmarks.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace {

// The square a mark's outline follows: centred on the pixel that holds the
// mark's place, whole pixels throughout, so the outline is one crisp line
// at any zoom.
QRect MarkBox(const TPointMark& Mark, double Side) {
  const int half = static_cast<int>(MarkHalfSide);
  const int x = static_cast<int>(std::floor(Mark.X * Side));
  const int y = static_cast<int>(std::floor(Mark.Y * Side));
  return {x - half, y - half, 2 * half, 2 * half};
}

// The widest pen a mark is painted with: its white rim.
constexpr int RimWidth = 3;

}  // namespace

QRect MarkBounds(const TPointMark& Mark, double Side) {
  // Half the rim's width beyond the outline on each side, one more for the
  // pixel a line on the box's right and bottom edges takes.
  return MarkBox(Mark, Side).adjusted(-RimWidth, -RimWidth, RimWidth, RimWidth);
}

void PaintMarks(QPainter& Painter, const std::vector<TPointMark>& Marks, double Side) {
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing, false);
  for (const TPointMark& mark : Marks) {
    const QColor colour(mark.Colour.R, mark.Colour.G, mark.Colour.B);
    const QRect box = MarkBox(mark, Side);
    // A white rim first, so that a mark stands out from the lines of its
    // own colour that meet at its point.
    for (const QPen& pen : {QPen(Qt::white, RimWidth), QPen(colour, 1)}) {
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
