// A record of the lines a picture is made of, as the two line routes meet
// them: the pixel endpoints the mapping gave each segment, its colour, and
// whether the rasterizer drew it. The vector pictures are drawn from it, so
// they follow the engine's own mapping instead of repeating it.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry.h"

enum class TLineRoute : std::uint8_t { Pen, Pixel };

struct TLoggedLine {
  TLineRoute Route;
  // The pixel route skips a segment with an end outside the image; the pen
  // route always draws, clipped at the edges.
  bool Drawn;
  TColour Colour;
  TPixelPoint P1, P2;
};

class TLineLog {
public:
  // The picture was filled with one colour: what was logged is gone.
  void Fill(TColour Colour) {
    Background = Colour;
    Lines.clear();
  }
  // Out of line, so that the call the line routes make when a log is
  // attached stays small and leaves them as the inliner found them.
  void Add(const TLoggedLine& Line);

  TColour Background{255, 255, 255};
  std::vector<TLoggedLine> Lines;  // in drawing order
};
