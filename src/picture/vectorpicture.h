// The picture as lines, for SVG and PDF: drawn from the line log of the
// drawing that made the bitmap, so it has the same lines in the same order
// and colours. Coordinates are the bitmap's pixels: a line runs between the
// centres (c + 0.5, r + 0.5) of the pixels the mapping gave its ends, on a
// W x H user space filled with the background first. Pen lines are 2 wide,
// pixel-route lines 1 wide; a segment the rasterizer skipped is left out.
#pragma once

#include <QSize>

#include "linelog.h"

class QIODevice;
class QPainter;

// Draws the log with Painter in a Size.width() x Size.height() user space.
void PaintLines(QPainter& Painter, const TLineLog& Log, QSize Size);

// The document is Scale times the user space: Scale units per pixel.
// False when the device could not take the file.
bool WriteSvg(const TLineLog& Log, QSize Size, int Scale, QIODevice& Device);
bool WritePdf(const TLineLog& Log, QSize Size, int Scale, QIODevice& Device);
