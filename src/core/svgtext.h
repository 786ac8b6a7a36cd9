// The picture as an SVG document, drawn from the line log of the drawing
// that made the bitmap: the same lines in the same order and colours, in the
// bitmap's pixel coordinates (ForEachVectorLine), on a W x H user space
// filled with the background first. Written without any drawing library, so
// the render tool and the web page write the same text.
#pragma once

#include <string>

#include "vectorlines.h"

// The document is Scale times the user space: Scale units per pixel.
std::string SvgText(const TLineLog& Log, int W, int H, int Scale);
