// The picture as lines, for SVG and PDF: drawn from the line log of the
// drawing that made the bitmap, so it has the same lines in the same order
// and colours. Coordinates are the bitmap's pixels: a line runs between the
// centres (c + 0.5, r + 0.5) of the pixels the mapping gave its ends, on a
// W x H user space filled with the background first. Pen lines are 2 wide,
// pixel-route lines 1 wide; a segment the rasterizer skipped is left out.
#pragma once

#include <QDateTime>
#include <QSize>
#include <optional>

#include "linelog.h"

class QIODevice;
class QPainter;

// Draws the log with Painter in a Size.width() x Size.height() user space.
void PaintLines(QPainter& Painter, const TLineLog& Log, QSize Size);

// The time SOURCE_DATE_EPOCH holds; nothing when it is unset or not a
// whole number of seconds from 1970 to the end of year 9999.
std::optional<QDateTime> SourceDate();

// The document is Scale times the user space: Scale units per pixel.
// False when the device could not take the file.
bool WriteSvg(const TLineLog& Log, QSize Size, int Scale, QIODevice& Device);
// A PDF is the same bytes each time it is written: its creation date is
// the time SOURCE_DATE_EPOCH gives (seconds since 1970, UTC), as
// reproducible builds set it, and without that the file has no date.
bool WritePdf(const TLineLog& Log, QSize Size, int Scale, QIODevice& Device);
