// Closed-form versions of the two line rules, written independently of the
// engine's incremental loops.
#pragma once

#include <vector>

#include "geometry.h"

// The pixels the rasterizer writes for P1-P2 on a W x H image, in write
// order: nothing when an endpoint is outside; otherwise from the left
// endpoint (for a vertical line from P1), one pixel per column (or per row
// for steep lines), the minor coordinate moving only past the half-way mark.
std::vector<TPixelPoint> ReferenceLine(TPixelPoint P1, TPixelPoint P2, int W, int H);

// The pixels a pen of width 2 covers for A-B, clipped to W x H: in every
// column the line spans (every row for steep lines) the two pixels that
// bracket the exact centre line. Unordered, without repeats.
std::vector<TPixelPoint> ReferencePenLine(TPixelPoint A, TPixelPoint B, int W, int H);
