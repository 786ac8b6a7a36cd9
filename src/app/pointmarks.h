// The marks of the data set's points, painted over the view window's
// picture (never into it): a data point a hollow square in its net's colour,
// the selected one filled, and a point the join derives a hollow circle,
// each with a white rim; the pixels are the core's (markpixels.h), as the
// page paints them.
#pragma once

#include <vector>

#include "pointedit.h"

class QPainter;
class QRect;

// Paints Marks (picture coordinates) with Painter, whose coordinates are the
// widget's device-independent pixels, Side of them across one picture
// pixel, Ratio device pixels to one of them. A mark keeps its size in
// device-independent pixels at any zoom.
void PaintMarks(QPainter& Painter, const std::vector<TPointMark>& Marks, double Side, double Ratio);

// The widget pixels a mark painted at Side and Ratio covers.
QRect MarkBounds(const TPointMark& Mark, double Side, double Ratio);
