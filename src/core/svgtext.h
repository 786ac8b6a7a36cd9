// The picture as an SVG document, drawn from the line log of the drawing
// that made the bitmap: the same lines in the same order and colours, in the
// bitmap's pixel coordinates. A line runs between the centres
// (c + 0.5, r + 0.5) of the pixels the mapping gave its ends, on a W x H
// user space filled with the background first. Pen lines are 2 wide with
// round ends, pixel-route lines 1 wide with square ends; a segment the
// rasterizer skipped is left out. Written without any drawing library, so
// the render tool and the web page write the same text.
#pragma once

#include <optional>
#include <string>

#include "linelog.h"

// The document is Scale times the user space: Scale units per pixel.
std::string SvgText(const TLineLog& Log, int W, int H, int Scale);

// A line's ends in user space, the centres of its end pixels, cut to the
// W x H picture and a margin wider than any stroke: a pen line's ends can
// lie anywhere a 32-bit pixel reaches, and viewers keep coordinates in
// narrow fixed point. None when no part of it lies there.
struct TLineEnds {
  double Ax, Ay, Bx, By;
};
std::optional<TLineEnds> VisibleLine(const TLoggedLine& Line, int W, int H);
