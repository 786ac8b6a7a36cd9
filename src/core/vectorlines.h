// The line log as the vector pictures (SVG, PDF) draw it: the lines the
// rasterizer drew, in drawing order, in the bitmap's pixel coordinates. A
// line runs between the centres (c + 0.5, r + 0.5) of the pixels the
// mapping gave its ends, on a W x H user space, one unit a pixel.
#pragma once

#include <functional>
#include <optional>

#include "linelog.h"

// A line's ends in user space, the centres of its end pixels, cut to the
// W x H picture and a margin wider than any stroke: a pen line's ends can
// lie anywhere a 32-bit pixel reaches, and viewers keep coordinates in
// narrow fixed point. None when no part of it lies there.
struct TLineEnds {
  double Ax, Ay, Bx, By;
};
std::optional<TLineEnds> VisibleLine(const TLoggedLine& Line, int W, int H);

// One drawn line as a vector picture paints it. A pen line is 2 wide with
// round ends, a pixel-route line 1 wide with square ends.
struct TVectorLine {
  TColour Colour;
  bool Pen;
  // Both ends on one pixel: viewers differ on whether a zero-length stroke
  // shows its caps, so the end shape is filled instead, centred on
  // (Ends->Ax, Ends->Ay): a pen's circle of radius 1, a pixel-route line's
  // pixel square.
  bool Dot;
  // A dot's centre (twice), or the visible part of a line (VisibleLine):
  // none when no part of the line lies in the picture.
  std::optional<TLineEnds> Ends;
};

// Visits every line the rasterizer drew, in drawing order, the ones it
// skipped left out; a line with nothing to show is visited too, so that a
// writer changes its style for it as it would for one it paints.
void ForEachVectorLine(const TLineLog& Log, int W, int H,
                       const std::function<void(const TVectorLine&)>& Visit);
