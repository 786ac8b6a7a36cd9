// The pixels of a point's mark on a screen, as the desktop and the page both
// paint them: runs of whole device pixels in the mark's colour and in its
// rim's white, worked out here from the marks' design so that both faces
// show the same marks at any zoom and any ratio of device pixels.
#pragma once

#include <vector>

#include "geometry.h"
#include "pointedit.h"

// Part of a row of a mark: Width device pixels rightwards from (X, Y).
struct TMarkRun {
  int X = 0, Y = 0, Width = 0;
  TColour Colour;
  friend bool operator==(const TMarkRun&, const TMarkRun&) = default;
};

// The runs that make Mark on a screen with Across device pixels to one
// picture pixel and Ratio device pixels to one logical pixel, row by row
// from the top, each row from the left; no two overlap.
//
// The mark is centred on the device pixel that holds its place. With H,
// P and R the design's half side, outline width and rim width in logical
// pixels rounded to whole device pixels (at least one), a pixel D pixels
// from the centre pixel (the larger of its two offsets for a square, the
// distance between pixel centres less a half for a circle) belongs to the
// outline when H - P < D <= H and to the rim when it lies within R of the
// outline on either side; the selected point's mark is filled to H and
// rimmed outside only.
std::vector<TMarkRun> MarkRuns(const TPointMark& Mark, double Across, double Ratio);

// The square of device pixels Mark's runs lie in at Ratio, around the
// device pixel that holds its place: left, top, and the side.
struct TMarkSquare {
  int Left = 0, Top = 0, Side = 0;
};
TMarkSquare MarkSquare(const TPointMark& Mark, double Across, double Ratio);
