#include "golden_cases.h"

namespace {

TPanelTexts Angles(const char* Alfa, const char* Beta) {
  TPanelTexts p;
  p.Alfa = Alfa;
  p.Beta = Beta;
  return p;
}

TPanelTexts Window(const char* X1, const char* X2, const char* Y1) {
  TPanelTexts p;
  p.X1 = X1;
  p.X2 = X2;
  p.Y1 = Y1;
  return p;
}

}  // namespace

const std::vector<TGoldenCase>& GoldenCases() {
  static const std::vector<TGoldenCase> cases = {
      {"default", TPanelTexts{}, std::nullopt},
      {"angles-1-1", Angles("1", "1"), std::nullopt},
      {"angles-9-17", Angles("9", "17"), std::nullopt},
      {"angles-45-45", Angles("45", "45"), std::nullopt},
      {"angles-89-89", Angles("89", "89"), std::nullopt},
      // Horizontal angles past 90 take the quadrant turns of the projection.
      {"angles-120-30", Angles("120", "30"), std::nullopt},
      {"angles-200-30", Angles("200", "30"), std::nullopt},
      {"angles-300-30", Angles("300", "30"), std::nullopt},
      {"angles-400-30", Angles("400", "30"), std::nullopt},
      {"angles-m10-95", Angles("-10", "95"), std::nullopt},
      // Part of the picture outside: curve segments dropped, net lines clipped.
      {"zoomed", Window("-100", "100", "-100"), std::nullopt},
      {"close-up", Window("-30", "30", "-30"), std::nullopt},
      // X2 < X1 and Y2 < Y1: turned left to right and upside down.
      {"mirrored", Window("300", "-300", "300"), std::nullopt},
      // A window a few millionths wide around the first net corner: the first
      // net lines are drawn (clipped), then a far point does not fit a pixel
      // coordinate and the drawing stops there.
      {"tiny-window", Window("-136.63553", "-136.63547", "87.35842"),
       FloatFaultKind::InvalidOperation},
      // No width: the mapping divides by zero before anything is drawn.
      {"no-width", Window("5", "5", "-300"), FloatFaultKind::DivisionByZero},
  };
  return cases;
}
