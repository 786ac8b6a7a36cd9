/*
 * Turns bound texts into view numbers; the fit reads View back, so the three reads must come
 * first.
 */
#include "worldwindow.h"

#include "patch.h"
#include "textconv.h"

std::string SetY2Bounds(std::string_view X1, std::string_view X2, std::string_view Y1, int W,
                        int H, TView3D& View) {
  View.X1 = TextToReal(X1);
  View.X2 = TextToReal(X2);
  View.Y1 = TextToReal(Y1);
  View.Y2 = FitY2(View.X1, View.X2, View.Y1, W, H);
  return FormatFixed2(View.Y2);
}
