// The web page's handlers: the desktop panel's handlers on the same engine,
// with the panel's texts passed in from the page and the picture handed out
// as RGBA bytes for a canvas. The page's script only wires events to these.
//
// A handler returns 0 when it ran to its end, else 1 + the kind of the fault
// that ended it (FaultText gives its report). Texts handed out stay valid
// until the next call that hands out text.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "faultmessage.h"
#include "patch.h"
#include "patchdata.h"
#include "patchfile.h"
#include "spinrules.h"
#include "svgtext.h"
#include "textfit.h"
#include "turn.h"
#include "view3d.h"
#include "worldwindow.h"

namespace {

TView3D View;
TPatchModel Model;
// What "Start" draws from: the program's own data set, or one applied from
// the page's "Patches" section.
TPatchData Patches = DescribedPatches;
TLineLog Lines;
// R, G, B, A bytes in memory: one little-endian word per pixel.
std::array<std::uint32_t, std::size_t{PictureWidth} * PictureHeight> Rgba{};
std::string Text;
// Turning the view on the picture: none before "Start" has built the grids.
bool GridsBuilt = false;
TDragTurn Drag;
TViewAngles Turned;

constexpr TSpinRange AngleRange{MinAngle, MaxAngle, AngleIncrement};

// The bitmap's B, G, R rows as the canvas's R, G, B, A.
void CopyPicture() {
  std::uint32_t* out = Rgba.data();
  for (int r = 0; r < View.ImageHeight(); ++r) {
    const std::uint8_t* in = View.Bitmap.ScanLine(r);
    for (int c = 0; c < View.ImageWidth(); ++c, in += 3)
      *out++ = 0xff000000u | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
  }
}

// The time spent copying the bitmap for the canvas, summed in milliseconds:
// the page's speed figures tell it from the drawing.
double CopyMs = 0;

// Runs a handler; whatever it drew before a fault stays in the picture.
template <typename Handler>
int Run(Handler handler) {
  int outcome = 0;
  try {
    handler();
  } catch (const FloatFault& Fault) {
    outcome = 1 + static_cast<int>(Fault.Kind);
  }
  const double begun = emscripten_get_now();
  CopyPicture();
  CopyMs += emscripten_get_now() - begun;
  return outcome;
}

// The 72 coordinates of a data set in file order, exactly, joined by "_".
std::string LinkPointsOf(const TPatchData& Data) {
  std::string link;
  auto add = [&](const TPoint3D& p) {
    for (const double v : {p.x, p.y, p.z}) {
      if (!link.empty()) link += '_';
      link += ExactDecimal(v);
    }
  };
  for (const auto& row : Data.Patch1)
    for (const TPoint3D& p : row) add(p);
  for (const auto& row : Data.Patch2Rows)
    for (const TPoint3D& p : row) add(p);
  return link;
}

const char* HandOut(std::string NewText) {
  Text = std::move(NewText);
  return Text.c_str();
}

}  // namespace

extern "C" {

// The panel's creation: a white picture, the pen 2 pixels wide.
EMSCRIPTEN_KEEPALIVE void SetDraw3D() {
  PrepareFreshView(View);
  View.LineLog = &Lines;
  Lines.Fill({255, 255, 255});
  CopyPicture();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t* PicturePixels() { return Rgba.data(); }
EMSCRIPTEN_KEEPALIVE double CopiedMs() { return CopyMs; }
EMSCRIPTEN_KEEPALIVE int PictureWidthOf() { return View.ImageWidth(); }
EMSCRIPTEN_KEEPALIVE int PictureHeightOf() { return View.ImageHeight(); }

// "Start".
EMSCRIPTEN_KEEPALIVE int Construction(const char* X1, const char* X2, const char* Y1,
                                      const char* Y2, const char* Alfa, const char* Beta) {
  return Run([&] {
    LoadPatches(TPanelTexts{X1, X2, Y1, Y2, Alfa, Beta}, View, Model, Patches);
    GridsBuilt = true;
    DrawBothPatches(View, Model.Patch1, Model.Patch2, Model.Alfa, Model.Beta);
  });
}

// An angle's text changed.
EMSCRIPTEN_KEEPALIVE int ChangeView(const char* Alfa, const char* Beta) {
  return Run([&] {
    ReadAngles(Alfa, Beta, Model);
    DrawBothPatches(View, Model.Patch1, Model.Patch2, Model.Alfa, Model.Beta);
  });
}

// A world-window edit was left; Y2Text then gives EditY2's new text. The
// bound is fitted to the picture, which is the page's view window.
EMSCRIPTEN_KEEPALIVE int SetY2(const char* X1, const char* X2, const char* Y1) {
  std::string y2;
  const int outcome = Run([&] {
    y2 = SetY2Bounds(X1, X2, Y1, View.ImageWidth(), View.ImageHeight(), View);
  });
  if (outcome == 0) HandOut(std::move(y2));
  return outcome;
}
EMSCRIPTEN_KEEPALIVE const char* Y2Text() { return Text.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* FaultText(int Outcome) {
  return HandOut(FaultReportText(static_cast<FloatFaultKind>(Outcome - 1)));
}

// The stretch (percent) at which a text FullWidth wide in the designed font
// fits Room, its width taken to follow the font's size.
EMSCRIPTEN_KEEPALIVE int FitStretch(double Room, double FullWidth) {
  return FittingStretch(Room, [FullWidth](int Stretch) { return FullWidth * Stretch / 100; });
}

// The spin edits' rules: the text after a step, after leaving, its value.
EMSCRIPTEN_KEEPALIVE const char* SpinStep(const char* Current, int Direction) {
  return HandOut(SpinStepText(Current, AngleRange, Direction));
}
EMSCRIPTEN_KEEPALIVE const char* SpinLeave(const char* Current) {
  return HandOut(SpinLeaveText(Current, AngleRange));
}
EMSCRIPTEN_KEEPALIVE int SpinValueOf(const char* Current) {
  return SpinValue(Current, AngleRange);
}
// An arrow's auto-repeat: the first delay and the interval, in milliseconds.
EMSCRIPTEN_KEEPALIVE int SpinRepeatDelay() { return SpinRepeatDelayMs; }
EMSCRIPTEN_KEEPALIVE int SpinRepeatInterval() { return SpinRepeatIntervalMs; }

// Turning the view by dragging the picture or with the arrow keys, by the
// desktop's rules (turn.h), from the spin edits' texts. A turn leaves its
// angles in TurnedAlfa and TurnedBeta; the page writes them into the spin
// edits as typing would, by value (TurnedText). Pointer positions are in CSS pixels.
EMSCRIPTEN_KEEPALIVE int Turnable() { return GridsBuilt ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void DragPress(const char* Alfa, const char* Beta, double X, double Y) {
  Drag.Press({SpinValue(Alfa, AngleRange), SpinValue(Beta, AngleRange)}, X, Y);
}
EMSCRIPTEN_KEEPALIVE void DragMove(double X, double Y) { Turned = Drag.Move(X, Y); }
EMSCRIPTEN_KEEPALIVE void DragRelease() { Drag.Release(); }
// Key: 0 Left, 1 Right, 2 Up, 3 Down.
EMSCRIPTEN_KEEPALIVE void KeyTurnFrom(const char* Alfa, const char* Beta, int Key) {
  Turned = KeyTurn({SpinValue(Alfa, AngleRange), SpinValue(Beta, AngleRange)},
                   static_cast<TTurnKey>(Key));
}
EMSCRIPTEN_KEEPALIVE int TurnedAlfa() { return Turned.Alfa; }
EMSCRIPTEN_KEEPALIVE int TurnedBeta() { return Turned.Beta; }
// The text an angle's edit showing Current is to show once turned to Angle:
// "" when it already has that value and keeps its text as typed.
EMSCRIPTEN_KEEPALIVE const char* TurnedText(const char* Current, int Angle) {
  return HandOut(TurnedAngleText(Current, Angle, AngleRange).value_or(std::string()));
}

// The picture shown, as the render tool writes it to an SVG file.
EMSCRIPTEN_KEEPALIVE const char* PictureSvg() {
  return HandOut(SvgText(Lines, View.ImageWidth(), View.ImageHeight(), 1));
}

// The "Patches" section. ApplyPatches reads Size bytes at Bytes as a patch
// file named Name; it returns 0 when they read and are the data set from
// now on (the page then runs "Start"), else 1 and PatchesMessage says why,
// with the line and column, and the data set stays.
EMSCRIPTEN_KEEPALIVE int PatchFileLimit() { return static_cast<int>(MaxPatchFileBytes); }
EMSCRIPTEN_KEEPALIVE int ApplyPatches(const char* Bytes, int Size, const char* Name) {
  std::string why;
  const std::optional<TPatchData> data =
      ReadPatchText(std::string_view(Bytes, static_cast<std::size_t>(Size)), Name, why);
  HandOut(why);
  if (!data) return 1;
  Patches = *data;
  return 0;
}
EMSCRIPTEN_KEEPALIVE const char* PatchesMessage() { return Text.c_str(); }
// The data set in use as a patch file.
EMSCRIPTEN_KEEPALIVE const char* PatchesText() { return HandOut(PatchFileText(Patches)); }
EMSCRIPTEN_KEEPALIVE double PatchesJoin() { return Patches.Join; }

// The join factor moved: the grids of the last "Start" get the new second
// patch and are drawn again, as an angle change draws them; before the first
// "Start" only the factor changes.
EMSCRIPTEN_KEEPALIVE int ChangeJoin(double K) {
  Patches.Join = K;
  if (!GridsBuilt) return 0;
  return Run([&] {
    FillPatches(Model.Patch1, Model.Patch2, Patches);
    DrawBothPatches(View, Model.Patch1, Model.Patch2, Model.Alfa, Model.Beta);
  });
}

// A link's share of the data set: K, empty when it is 1, and the 72
// coordinates joined by "_", empty when they are the program's own, so that
// the link of the described data stays as short as ever.
EMSCRIPTEN_KEEPALIVE const char* LinkJoin() {
  return HandOut(Patches.Join == 1 ? std::string() : ExactDecimal(Patches.Join));
}
EMSCRIPTEN_KEEPALIVE const char* LinkPoints() {
  const std::string points = LinkPointsOf(Patches);
  return HandOut(points == LinkPointsOf(DescribedPatches) ? std::string() : points);
}
// Reads a link's coordinates (Points, empty for the program's own) and K
// (empty for 1) as a patch file, one point a line; as ApplyPatches, with
// the messages naming "link".
EMSCRIPTEN_KEEPALIVE int ApplyLink(const char* Points, const char* Join) {
  const std::string points = *Points ? Points : LinkPointsOf(DescribedPatches);
  std::string file = std::string("join ") + (*Join ? Join : "1") + "\n";
  int gaps = 0;
  for (const char c : points) {
    if (c != '_') file += c;
    else file += ++gaps % 3 == 0 ? '\n' : ' ';
  }
  file += '\n';
  return ApplyPatches(file.data(), static_cast<int>(file.size()), "link");
}

}  // extern "C"
