// The page's panel: the control panel's controller (panel.h) over the
// page's view, its events exported for the page's script, and the picture
// handed out as RGBA bytes for a canvas. The script passes
// events in and shows what comes out.
//
// Each event returns its outcome as JSON text:
//   {"texts":{"SpinEditAlfa":"50"},"values":{"SpinEditAlfa":50},"picture":true,
//    "faults":["Floating point division by zero."],"endGesture":true,
//    "data":false,"refused":"","ended":false,"marks":false,"keyUsed":false,
//    "announcement":""}
// texts: the controls whose text changed, by name, with their new text;
// values: the changed spin edits' values; picture: the canvas is to show the
// picture again; faults: the reports to show, in order; endGesture: a fault
// ends the drag or the arrow's repeat that caused the event; data: the data
// set changed; refused: why what the event was given did not read, or "";
// ended: "Exit" ran; marks: the point marks are to be painted again
// (PointMarks); keyUsed: the key given was used, and goes no further;
// announcement: what a screen reader is to hear, or "".
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmapchange.h"
#include "faultmessage.h"
#include "json.h"
#include "markpixels.h"
#include "panel.h"
#include "patchdata.h"
#include "patchfile.h"
#include "pointedit.h"
#include "svgtext.h"
#include "textfit.h"
#include "view3d.h"
#include "viewlink.h"

namespace {

// The page's panel as its creation (SetDraw3D) makes it: the view, the
// controller drawing into it, the picture as the canvas takes it, and the
// text last handed out.
struct TPagePanel {
  TView3D View;
  TPanel Panel{View};
  TLineLog Lines;
  // R, G, B, A bytes in memory: one little-endian word per pixel.
  std::array<std::uint32_t, std::size_t{PictureWidth} * PictureHeight> Rgba{};
  // Per eight pixels of a row in Rgba (a row's last few not counted):
  // whether they are white there. At first nothing is, so the first copy
  // writes every pixel.
  std::array<bool, std::size_t{PictureWidth} / 8 * PictureHeight> WhiteEights{};
  // The part of Rgba the copies wrote since the script last took it
  // (TakeWrittenPart). Beyond it Rgba is as the script last took it.
  TPixelRect Written;
  // What TakeWrittenPart hands out: left, top, width, height.
  std::array<int, 4> Taken{};
  // Texts handed out stay valid until the next call that hands out text.
  std::string HandedOut;
  // The time spent copying the bitmap for the canvas, summed in
  // milliseconds: the page's speed figures tell it from the drawing.
  double CopyMs = 0;
  // The point marks handed out (PointMarks): per mark its X, Y in picture
  // coordinates, its colour as 0xRRGGBB and its kind (MarkKind).
  std::array<double, std::size_t{MarkCount} * 4> Marks{};
  // The marks' pixels handed out (MarkRuns): per run its X, Y in the
  // marks' canvas's pixels, its width and its colour as 0xRRGGBB.
  std::vector<std::int32_t> Runs;
};

// A mark's kind, as the script reads it: bits for derived and selected.
double MarkKind(const TPointMark& Mark) {
  return (Mark.Derived ? 1 : 0) | (Mark.Selected ? 2 : 0);
}

std::unique_ptr<TPagePanel> Page;

// One pixel's B, G, R bytes, the low three of Bgr, as R, G, B, A bytes.
constexpr std::uint32_t RgbaOf(std::uint32_t Bgr) {
  return 0xff000000u | (Bgr & 0xff) << 16 | (Bgr & 0xff00) | (Bgr >> 16 & 0xff);
}

// Four pixels' B, G, R bytes, read as three little-endian words, as four
// R, G, B, A words.
void CopyFour(const std::uint8_t* In, std::uint32_t* Out) {
  std::uint32_t w[3];
  std::memcpy(w, In, 12);
  Out[0] = RgbaOf(w[0]);
  Out[1] = RgbaOf(w[0] >> 24 | w[1] << 8);
  Out[2] = RgbaOf(w[1] >> 16 | w[2] << 16);
  Out[3] = RgbaOf(w[2] >> 8);
}

// The bitmap's B, G, R rows as the canvas's R, G, B, A, eight pixels at a
// time. Most of a picture is white, and most of what is white was white
// in the picture before: eight white pixels (24 bytes of 0xff) are not
// taken apart, and are not written at all where the canvas's bytes are
// white already. The row's last few pixels go one by one, written only
// where they differ. What was written is kept in Written, so that the
// canvas is handed only that part.
void CopyPicture() {
  constexpr std::uint64_t White = ~std::uint64_t{0};
  std::uint32_t* out = Page->Rgba.data();
  bool* wasWhite = Page->WhiteEights.data();
  const TView3D& view = Page->View;
  const int width = view.ImageWidth();
  const int height = view.ImageHeight();
  TPixelRect part;
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* in = view.Bitmap.ScanLine(r);
    int rowLeft = width, rowRight = 0;
    int c = 0;
    for (; c + 8 <= width; c += 8, in += 24, out += 8) {
      std::uint64_t w[3];
      std::memcpy(w, in, 24);
      const bool white = (w[0] & w[1] & w[2]) == White;
      if (!white || !*wasWhite) {
        if (white) {
          const std::uint64_t words[4] = {White, White, White, White};
          std::memcpy(out, words, 32);
        } else {
          CopyFour(in, out);
          CopyFour(in + 12, out + 4);
        }
        rowLeft = std::min(rowLeft, c);
        rowRight = c + 8;
      }
      *wasWhite++ = white;
    }
    for (; c < width; ++c, in += 3, ++out) {
      const std::uint32_t rgba = RgbaOf(in[0] | in[1] << 8 | in[2] << 16);
      if (*out == rgba) continue;
      *out = rgba;
      rowLeft = std::min(rowLeft, c);
      rowRight = c + 1;
    }
    part = Union(part, {rowLeft, r, rowRight, r + 1});
  }
  Page->Written = Union(Page->Written, part);
}

const char* HandOut(std::string Text) {
  Page->HandedOut = std::move(Text);
  return Page->HandedOut.c_str();
}

// The outcome for the script; the picture, when drawn into, copied for the
// canvas first.
const char* OutcomeJson(const TPanelOutcome& Outcome, const std::string& Refused = {}) {
  const TPanel& panel = Page->Panel;
  if (Outcome.PictureChanged) {
    const double begun = emscripten_get_now();
    CopyPicture();
    Page->CopyMs += emscripten_get_now() - begun;
  }
  TJsonList texts('{'), values('{'), faults('[');
  for (int f = 0; f < PanelFieldCount; ++f) {
    const auto field = static_cast<TPanelField>(f);
    if (!Outcome.TextChanged(field)) continue;
    texts.Add(ControlNameOf(field), JsonString(panel.Text(field)));
    if (IsAngle(field))
      values.Add(ControlNameOf(field), std::to_string(SpinValue(panel.Text(field), AngleRange)));
  }
  for (const FloatFaultKind kind : Outcome.Faults) faults.Add(JsonString(FaultReportText(kind)));
  return HandOut(TJsonList('{')
                     .Add("texts", texts.Close())
                     .Add("values", values.Close())
                     .Add("picture", Outcome.PictureChanged ? "true" : "false")
                     .Add("faults", faults.Close())
                     .Add("endGesture", Outcome.EndGesture ? "true" : "false")
                     .Add("data", Outcome.DataChanged ? "true" : "false")
                     .Add("refused", JsonString(Refused))
                     .Add("ended", Outcome.Ended ? "true" : "false")
                     .Add("marks", Outcome.MarksChanged ? "true" : "false")
                     .Add("keyUsed", Outcome.KeyUsed ? "true" : "false")
                     .Add("announcement", JsonString(Outcome.Announcement))
                     .Close());
}

// The field whose control is named Name: a name the page has from the
// design, so every other name is a fault in the page's script.
TPanelField FieldNamed(const char* Name) {
  for (int f = 0; f < PanelFieldCount; ++f)
    if (!std::strcmp(ControlNameOf(static_cast<TPanelField>(f)), Name))
      return static_cast<TPanelField>(f);
  std::abort();
}

}  // namespace

extern "C" {

// The panel's creation: a white picture, the pen 2 pixels wide.
EMSCRIPTEN_KEEPALIVE void SetDraw3D() {
  Page = std::make_unique<TPagePanel>();
  PrepareFreshView(Page->View);
  Page->View.LineLog = &Page->Lines;
  Page->Lines.Fill({255, 255, 255});
  CopyPicture();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t* PicturePixels() { return Page->Rgba.data(); }
EMSCRIPTEN_KEEPALIVE double CopiedMs() { return Page->CopyMs; }
// The part of the picture written since the last call, as left, top, width
// and height (all 0 when nothing was): what the canvas is to be given.
EMSCRIPTEN_KEEPALIVE const int* TakeWrittenPart() {
  const TPixelRect& w = Page->Written;
  Page->Taken = w.Empty() ? std::array<int, 4>{}
                          : std::array<int, 4>{w.Left, w.Top, w.Right - w.Left, w.Bottom - w.Top};
  Page->Written = {};
  return Page->Taken.data();
}
EMSCRIPTEN_KEEPALIVE int PictureWidthOf() { return Page->View.ImageWidth(); }
EMSCRIPTEN_KEEPALIVE int PictureHeightOf() { return Page->View.ImageHeight(); }

// The panel's events (panel.h), controls named by their design names.
EMSCRIPTEN_KEEPALIVE const char* Start() { return OutcomeJson(Page->Panel.Start()); }
EMSCRIPTEN_KEEPALIVE const char* Typed(const char* Control, const char* NewText) {
  return OutcomeJson(Page->Panel.Typed(FieldNamed(Control), NewText));
}
EMSCRIPTEN_KEEPALIVE const char* Left(const char* Control) {
  return OutcomeJson(Page->Panel.Left(FieldNamed(Control)));
}
EMSCRIPTEN_KEEPALIVE const char* Step(const char* Control, int Direction) {
  return OutcomeJson(Page->Panel.Step(FieldNamed(Control), Direction));
}
EMSCRIPTEN_KEEPALIVE const char* Exit() { return OutcomeJson(Page->Panel.Exit()); }

// The picture's pointer and keys (TPanel::Press, Drag, Release, Key):
// pointer positions in picture coordinates, Scale the CSS pixels one
// picture pixel takes, Touch 1 for a finger; Height 1 with Shift held. Key:
// a key's name as TKeyPress names it.
EMSCRIPTEN_KEEPALIVE int Turnable() { return Page->Panel.Turnable() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* Key(const char* Name, int Shift, int Control, int OnPicture) {
  return OutcomeJson(Page->Panel.Key(TKeyPress{Name, Shift != 0, Control != 0}, OnPicture != 0));
}
EMSCRIPTEN_KEEPALIVE int Press(double X, double Y, double Scale, int Touch) {
  return Page->Panel.Press(TPicturePointer{X, Y, Scale, Touch != 0}) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* Drag(double X, double Y, double Scale, int Touch, int Height) {
  return OutcomeJson(Page->Panel.Drag(TPicturePointer{X, Y, Scale, Touch != 0}, Height != 0));
}
EMSCRIPTEN_KEEPALIVE const char* Release() { return OutcomeJson(Page->Panel.Release()); }

// Editing points: the toggle, the marks, undo and redo, and the program's
// own points again.
EMSCRIPTEN_KEEPALIVE const char* SetEditing(int On) { return OutcomeJson(Page->Panel.SetEditing(On != 0)); }
EMSCRIPTEN_KEEPALIVE int Editing() { return Page->Panel.Editing() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int PointsGrabbable() { return Page->Panel.PointsGrabbable() ? 1 : 0; }
// The marks to paint now, into the table at MarkTable(): their number.
EMSCRIPTEN_KEEPALIVE int PointMarks() {
  const std::vector<TPointMark> marks = Page->Panel.Marks();
  double* out = Page->Marks.data();
  for (const TPointMark& mark : marks) {
    *out++ = mark.X;
    *out++ = mark.Y;
    *out++ = mark.Colour.R << 16 | mark.Colour.G << 8 | mark.Colour.B;
    *out++ = MarkKind(mark);
  }
  return static_cast<int>(marks.size());
}
EMSCRIPTEN_KEEPALIVE double* MarkTable() { return Page->Marks.data(); }
// The pixels of the marks on a canvas of Across pixels to a picture pixel
// and Ratio to a CSS pixel, into the table at RunTable(): their number.
EMSCRIPTEN_KEEPALIVE int MarkRuns(double Across, double Ratio) {
  std::vector<std::int32_t>& out = Page->Runs;
  out.clear();
  for (const TPointMark& mark : Page->Panel.Marks())
    for (const TMarkRun& run : MarkRuns(mark, Across, Ratio))
      out.insert(out.end(), {run.X, run.Y, run.Width, run.Colour.R << 16 | run.Colour.G << 8 | run.Colour.B});
  return static_cast<int>(out.size() / 4);
}
EMSCRIPTEN_KEEPALIVE std::int32_t* RunTable() { return Page->Runs.data(); }
EMSCRIPTEN_KEEPALIVE const char* Undo() { return OutcomeJson(Page->Panel.Undo()); }
EMSCRIPTEN_KEEPALIVE const char* Redo() { return OutcomeJson(Page->Panel.Redo()); }
EMSCRIPTEN_KEEPALIVE int CanUndo() { return Page->Panel.CanUndo() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int CanRedo() { return Page->Panel.CanRedo() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* UseOwnPoints() { return OutcomeJson(Page->Panel.UseOwnPoints()); }

// The stretch (percent) at which a text FullWidth wide in the designed font
// fits Room, its width taken to follow the font's size.
EMSCRIPTEN_KEEPALIVE int FitStretch(double Room, double FullWidth) {
  return FittingStretch(Room, [FullWidth](int Stretch) { return FullWidth * Stretch / 100; });
}

// The picture shown, as the render tool writes it to an SVG file.
EMSCRIPTEN_KEEPALIVE const char* PictureSvg() {
  return HandOut(SvgText(Page->Lines, Page->View.ImageWidth(), Page->View.ImageHeight(), 1));
}

// The "Patches" section. ApplyPatches reads Size bytes at Bytes (at most
// PatchFileLimit, one more says the file is too long) as a patch file named
// Name: when they read they are the data set (TPanel::UseData, which draws
// them once "Start" has built the grids) and the result is its outcome;
// otherwise nothing changes and "refused" says why, with the line and column.
EMSCRIPTEN_KEEPALIVE int PatchFileLimit() { return static_cast<int>(MaxPatchFileBytes); }
EMSCRIPTEN_KEEPALIVE const char* ApplyPatches(const char* Bytes, int Size, const char* Name) {
  std::string why;
  const std::optional<TPatchData> data =
      ReadPatchText(std::string_view(Bytes, static_cast<std::size_t>(Size)), Name, why);
  return OutcomeJson(data ? Page->Panel.UseData(*data) : TPanelOutcome{}, why);
}
// The data set in use as a patch file.
EMSCRIPTEN_KEEPALIVE const char* PatchesText() { return HandOut(PatchFileText(Page->Panel.Data())); }
EMSCRIPTEN_KEEPALIVE double PatchesJoin() { return Page->Panel.Data().Join; }
// The join factor moved.
EMSCRIPTEN_KEEPALIVE const char* ChangeJoin(double K) { return OutcomeJson(Page->Panel.ChangeJoin(K)); }

// The link to the view the picture shows (TPanel::Link): the text after
// the page's address and "#".
EMSCRIPTEN_KEEPALIVE const char* ViewLink() { return HandOut(Page->Panel.Link()); }

// Opens the link of Size bytes at Bytes (the text after "#"; at most
// LinkLimit bytes are read, one more says the link is too long): the
// outcome of TPanel::OpenLink, with "refused": why the link did not read,
// or "".
EMSCRIPTEN_KEEPALIVE int LinkLimit() { return static_cast<int>(MaxViewLinkBytes); }
EMSCRIPTEN_KEEPALIVE const char* OpenLink(const char* Bytes, int Size) {
  std::string why;
  const TPanelOutcome outcome =
      Page->Panel.OpenLink(std::string_view(Bytes, static_cast<std::size_t>(Size)), why);
  return OutcomeJson(outcome, why);
}

}  // extern "C"
