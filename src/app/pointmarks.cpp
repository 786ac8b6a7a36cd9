/*
 * Maps marks to device pixels and fills them as one-row runs. Both functions pass the core the
 * same Side * Ratio and Ratio, which ties the bounds to the paint.
 */
#include "pointmarks.h"

#include <QPainter>
#include <QRect>
#include <cmath>

#include "markpixels.h"

QRect MarkBounds(const TPointMark& Mark, double Side, double Ratio) {
  const TMarkSquare square = MarkSquare(Mark, Side * Ratio, Ratio);
  // Whole widget pixels over the square's device pixels.
  const int left = static_cast<int>(std::floor(square.Left / Ratio));
  const int top = static_cast<int>(std::floor(square.Top / Ratio));
  // Near edges round down and far edges up, so partly covered pixels count: at Ratio 1.5, Left 4
  // and Side 7 span 2.67 to 7.33, giving left 2, right 8, width 6.
  const int right = static_cast<int>(std::ceil((square.Left + square.Side) / Ratio));
  const int bottom = static_cast<int>(std::ceil((square.Top + square.Side) / Ratio));
  return {left, top, right - left, bottom - top};
}

void PaintMarks(QPainter& Painter, const std::vector<TPointMark>& Marks, double Side, double Ratio) {
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing, false);
  // Device pixels: each run fills whole ones.
  Painter.scale(1 / Ratio, 1 / Ratio);
  for (const TPointMark& mark : Marks)
    for (const TMarkRun& run : MarkRuns(mark, Side * Ratio, Ratio))
      Painter.fillRect(QRect(run.X, run.Y, run.Width, 1), QColor(run.Colour.R, run.Colour.G, run.Colour.B));
  Painter.restore();
}
