// How GoogleTest shows a colour in a failure: R,G,B.
#pragma once

#include <ostream>

#include "geometry.h"

inline void PrintTo(const TColour& Colour, std::ostream* Out) {
  *Out << int(Colour.R) << ',' << int(Colour.G) << ',' << int(Colour.B);
}
