// Prints one line per "Start" over a grid of views and windows: the angles,
// the window, the fault that ended it and a hash of the picture. The same
// program built for another platform must print the same lines; the test
// command compares the desktop build with the WebAssembly one.
//   start_parity [step]   every step-th line only (default 1: all)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "start.h"

namespace {

struct TWindow {
  const char *X1, *X2, *Y1, *Y2;
};

// The program's own window, a zoomed one and a mirrored one.
constexpr TWindow Windows[] = {
    {"-300", "300", "-300", "306"},
    {"-100", "100", "-30", "30"},
    {"300", "-300", "-300", "306"},
};

// FNV-1a over the rows' pixel bytes (not the padding).
std::uint64_t PictureHash(const TBitmap& Bitmap) {
  std::uint64_t h = 14695981039346656037u;
  for (int r = 0; r < Bitmap.Height(); ++r) {
    const std::uint8_t* row = Bitmap.ScanLine(r);
    for (int i = 0; i < 3 * Bitmap.Width(); ++i) h = (h ^ row[i]) * 1099511628211u;
  }
  return h;
}

const char* Outcome(std::optional<FloatFaultKind> Fault) {
  if (!Fault) return "drawn";
  switch (*Fault) {
    case FloatFaultKind::DivisionByZero: return "division-by-zero";
    case FloatFaultKind::InvalidOperation: return "invalid-operation";
    case FloatFaultKind::Overflow: return "overflow";
  }
  return "fault";
}

}  // namespace

int main(int argc, char** argv) {
  const long step = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  if (step < 1) {
    std::fprintf(stderr, "start_parity: the step must be a whole number from 1\n");
    return 2;
  }
  long n = 0;
  for (const TWindow& W : Windows)
    for (int alfa = -360; alfa <= 720; alfa += 3)
      for (int beta = -180; beta <= 180; beta += 7) {
        if (n++ % step != 0) continue;
        TPanelTexts Panel;
        Panel.X1 = W.X1;
        Panel.X2 = W.X2;
        Panel.Y1 = W.Y1;
        Panel.Y2 = W.Y2;
        Panel.Alfa = std::to_string(alfa);
        Panel.Beta = std::to_string(beta);
        TView3D View;
        TPatchModel Model;
        const auto Fault = FreshStart(Panel, View, Model);
        std::printf("%d %d %s..%s %s..%s %s %016llx\n", alfa, beta, W.X1, W.X2, W.Y1, W.Y2,
                    Outcome(Fault), static_cast<unsigned long long>(PictureHash(View.Bitmap)));
      }
  return 0;
}
