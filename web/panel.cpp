// The page's panel: the control panel's controller (panel.h) over the
// page's view and patch model, its events exported for the page's script,
// and the picture handed out as RGBA bytes for a canvas. The script passes
// events in and shows what comes out.
//
// Each event returns its outcome as JSON text:
//   {"texts":{"SpinEditAlfa":"50"},"values":{"SpinEditAlfa":50},"picture":true,
//    "faults":["Floating point division by zero."],"ended":false}
// texts: the controls whose text changed, by name, with their new text;
// values: the changed spin edits' values; picture: the canvas is to show the
// picture again; faults: the reports to show, in order; ended: "Exit" ran.
// Texts handed out stay valid until the next call that hands out text.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "faultmessage.h"
#include "json.h"
#include "panel.h"
#include "patchdata.h"
#include "patchfile.h"
#include "svgtext.h"
#include "textfit.h"
#include "view3d.h"

namespace {

TView3D View;
TPatchModel Model;
TPanel Panel(View, Model);
TLineLog Lines;
// R, G, B, A bytes in memory: one little-endian word per pixel.
std::array<std::uint32_t, std::size_t{PictureWidth} * PictureHeight> Rgba{};
std::string Text;

// The texts of the view the picture shows, for a link to it: those "Start"
// last read, with the angles of the last redraw; none before the first
// picture.
std::optional<TPanelTexts> Shown;

// One pixel's B, G, R bytes, the low three of Bgr, as R, G, B, A bytes.
constexpr std::uint32_t RgbaOf(std::uint32_t Bgr) {
  return 0xff000000u | (Bgr & 0xff) << 16 | (Bgr & 0xff00) | (Bgr >> 16 & 0xff);
}

// The bitmap's B, G, R rows as the canvas's R, G, B, A: four pixels from
// three little-endian words at a time, the row's last few one by one.
void CopyPicture() {
  std::uint32_t* out = Rgba.data();
  const int width = View.ImageWidth();
  const int height = View.ImageHeight();
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* in = View.Bitmap.ScanLine(r);
    int c = 0;
    for (; c + 4 <= width; c += 4, in += 12, out += 4) {
      std::uint32_t w[3];
      std::memcpy(w, in, 12);
      out[0] = RgbaOf(w[0]);
      out[1] = RgbaOf(w[0] >> 24 | w[1] << 8);
      out[2] = RgbaOf(w[1] >> 16 | w[2] << 16);
      out[3] = RgbaOf(w[2] >> 8);
    }
    for (; c < width; ++c, in += 3) *out++ = RgbaOf(in[0] | in[1] << 8 | in[2] << 16);
  }
}

// The time spent copying the bitmap for the canvas, summed in milliseconds:
// the page's speed figures tell it from the drawing.
double CopyMs = 0;

const char* HandOut(std::string NewText) {
  Text = std::move(NewText);
  return Text.c_str();
}

// The outcome for the script; the picture, when drawn into, copied for the
// canvas first.
const char* Outcome(const TPanelOutcome& Outcome) {
  if (Outcome.PictureChanged) {
    const double begun = emscripten_get_now();
    CopyPicture();
    CopyMs += emscripten_get_now() - begun;
  }
  TJsonList texts('{'), values('{'), faults('[');
  for (int f = 0; f < PanelFieldCount; ++f) {
    const auto field = static_cast<TPanelField>(f);
    if (!Outcome.TextChanged(field)) continue;
    texts.Add(ControlNameOf(field), JsonString(Panel.Text(field)));
    if (IsAngle(field))
      values.Add(ControlNameOf(field), std::to_string(SpinValue(Panel.Text(field), AngleRange)));
  }
  for (const FloatFaultKind kind : Outcome.Faults) faults.Add(JsonString(FaultReportText(kind)));
  return HandOut(TJsonList('{')
                     .Add("texts", texts.Close())
                     .Add("values", values.Close())
                     .Add("picture", Outcome.PictureChanged ? "true" : "false")
                     .Add("faults", faults.Close())
                     .Add("ended", Outcome.Ended ? "true" : "false")
                     .Close());
}

// The outcome of "Start": the picture shows what the panel reads.
const char* Started(const TPanelOutcome& Outcome) {
  Shown = Panel.Texts();
  return ::Outcome(Outcome);
}

// The outcome of an event that may have redrawn for an angle.
const char* Turned(const TPanelOutcome& Outcome) {
  if (Outcome.PictureChanged) {
    if (!Shown) Shown = Panel.Texts();
    Shown->Alfa = Panel.Text(TPanelField::Alfa);
    Shown->Beta = Panel.Text(TPanelField::Beta);
  }
  return ::Outcome(Outcome);
}

// The field whose control is named Name: a name the page has from the
// design, so every other name is a fault in the page's script.
TPanelField FieldNamed(const char* Name) {
  for (int f = 0; f < PanelFieldCount; ++f)
    if (!std::strcmp(ControlNameOf(static_cast<TPanelField>(f)), Name))
      return static_cast<TPanelField>(f);
  std::abort();
}

// The 72 coordinates of a data set in file order, exactly, joined by "_".
std::string LinkPointsOf(const TPatchData& Data) {
  std::string link;
  for (int n = 0; n < DataPointCount; ++n) {
    const TPoint3D& p = DataPoint(Data, n);
    for (const double v : {p.x, p.y, p.z}) {
      if (!link.empty()) link += '_';
      link += ExactDecimal(v);
    }
  }
  return link;
}

// Reads Text as a patch file named Name: when it reads, it is the data set
// "Start" draws from; else Why says why and the data set stays.
bool UseData(std::string_view Text, const char* Name, std::string& Why) {
  const std::optional<TPatchData> data = ReadPatchText(Text, Name, Why);
  if (data) Panel.UseData(*data);
  return data.has_value();
}

// A link's coordinates (empty for the program's own) and K (empty for 1)
// as a patch file, one point a line.
std::string LinkPatchFile(const char* Points, const char* Join) {
  const std::string points = *Points ? Points : LinkPointsOf(DescribedPatches);
  std::string file = std::string("join ") + (*Join ? Join : "1") + "\n";
  int gaps = 0;
  for (const char c : points) {
    if (c != '_') file += c;
    else file += ++gaps % 3 == 0 ? '\n' : ' ';
  }
  return file + '\n';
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

// The panel's events (panel.h), controls named by their design names.
EMSCRIPTEN_KEEPALIVE const char* Start() { return Started(Panel.Start()); }
EMSCRIPTEN_KEEPALIVE const char* Typed(const char* Control, const char* NewText) {
  return Turned(Panel.Typed(FieldNamed(Control), NewText));
}
EMSCRIPTEN_KEEPALIVE const char* Left(const char* Control) {
  return Turned(Panel.Left(FieldNamed(Control)));
}
EMSCRIPTEN_KEEPALIVE const char* Step(const char* Control, int Direction) {
  return Turned(Panel.Step(FieldNamed(Control), Direction));
}
EMSCRIPTEN_KEEPALIVE const char* Exit() { return Outcome(Panel.Exit()); }

// Turning the view on the picture. Key: "Left", "Right", "Up" or "Down".
// Pointer positions are in CSS pixels.
EMSCRIPTEN_KEEPALIVE int Turnable() { return Panel.Turnable() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* Key(const char* Name) {
  static constexpr const char* Names[] = {"Left", "Right", "Up", "Down"};
  for (int k = 0; k < 4; ++k)
    if (!std::strcmp(Names[k], Name)) return Turned(Panel.Key(static_cast<TTurnKey>(k)));
  std::abort();  // the script names only these
}
EMSCRIPTEN_KEEPALIVE int Press(double X, double Y) { return Panel.Press(X, Y) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* Drag(double X, double Y) { return Turned(Panel.Drag(X, Y)); }
EMSCRIPTEN_KEEPALIVE void Release() { Panel.Release(); }

// The stretch (percent) at which a text FullWidth wide in the designed font
// fits Room, its width taken to follow the font's size.
EMSCRIPTEN_KEEPALIVE int FitStretch(double Room, double FullWidth) {
  return FittingStretch(Room, [FullWidth](int Stretch) { return FullWidth * Stretch / 100; });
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
  const bool used = UseData(std::string_view(Bytes, static_cast<std::size_t>(Size)), Name, why);
  HandOut(why);
  return used ? 0 : 1;
}
EMSCRIPTEN_KEEPALIVE const char* PatchesMessage() { return Text.c_str(); }
// The data set in use as a patch file.
EMSCRIPTEN_KEEPALIVE const char* PatchesText() { return HandOut(PatchFileText(Panel.Data())); }
EMSCRIPTEN_KEEPALIVE double PatchesJoin() { return Panel.Data().Join; }
// The join factor moved.
EMSCRIPTEN_KEEPALIVE const char* ChangeJoin(double K) { return Outcome(Panel.ChangeJoin(K)); }

// A link to the view the picture shows (the panel's texts before the first
// picture), as its fields in order, JSON [[name, text], ...]: the five
// texts, then K unless it is 1 and the 72 coordinates joined by "_" unless
// they are the program's own, so that the link of the described data stays
// as short as ever.
EMSCRIPTEN_KEEPALIVE const char* LinkFields() {
  const TPanelTexts texts = Shown.value_or(Panel.Texts());
  const TPatchData& data = Panel.Data();
  TJsonList fields('[');
  auto add = [&](const char* Name, const std::string& Value) {
    fields.Add(TJsonList('[').Add(JsonString(Name)).Add(JsonString(Value)).Close());
  };
  add("alfa", texts.Alfa);
  add("beta", texts.Beta);
  add("x1", texts.X1);
  add("x2", texts.X2);
  add("y1", texts.Y1);
  if (data.Join != 1) add("join", ExactDecimal(data.Join));
  const std::string points = LinkPointsOf(data);
  if (points != LinkPointsOf(DescribedPatches)) add("patches", points);
  return HandOut(fields.Close());
}

// Opens a link's view. Each argument is the link's field, or null when the
// link has none: the texts alfa, beta, x1, x2, y1; patches, the coordinates
// joined by "_"; join, K. Data the link names are read first, as a patch
// file named "link": when they do not read, the result is
// {"patches":WHY} and nothing changes. A link that names nothing changes
// nothing: {}. Otherwise the panel opens the view (TPanel::OpenView) and the
// result is its outcome.
EMSCRIPTEN_KEEPALIVE const char* OpenLink(const char* Alfa, const char* Beta, const char* X1,
                                          const char* X2, const char* Y1, const char* Points,
                                          const char* Join) {
  if (Points || Join) {
    std::string why;
    if (!UseData(LinkPatchFile(Points ? Points : "", Join ? Join : ""), "link", why))
      return HandOut(TJsonList('{').Add("patches", JsonString(why)).Close());
  } else if (!Alfa && !Beta && !X1 && !X2 && !Y1) {
    return HandOut("{}");
  }
  TGivenTexts given;
  auto give = [&](TPanelField Field, const char* Given) {
    if (Given) given[static_cast<int>(Field)] = Given;
  };
  give(TPanelField::Alfa, Alfa);
  give(TPanelField::Beta, Beta);
  give(TPanelField::X1, X1);
  give(TPanelField::X2, X2);
  give(TPanelField::Y1, Y1);
  return Started(Panel.OpenView(given));
}

}  // extern "C"
