// The panel as designed, handed to the page's script when it loads, which
// builds the panel's controls from it: every control with its kind, place,
// text, accessible name and description, a spin edit's value and, for a
// label, its font and the control it names; the form's font; the angles'
// help, range, step, arrows and repeat times; the picture's summary and
// turning help; editing points' texts and its commands' keys as
// aria-keyshortcuts writes them; the join factor's slider; the titles of
// both windows.
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "json.h"
#include "panel.h"
#include "paneldesign.h"
#include "panelkeys.h"
#include "patchfile.h"
#include "spinrules.h"

namespace {

const char* KindName(TControlKind Kind) {
  switch (Kind) {
    case TControlKind::Button: return "button";
    case TControlKind::Label: return "label";
    case TControlKind::Edit: return "edit";
    case TControlKind::Readout: return "readout";
    case TControlKind::Spin: return "spin";
  }
  return "";
}

std::string Number(long Value) { return std::to_string(Value); }

std::string AriaKeys(TPanelCommand Command) {
  return JsonString(CommandKeysText(Command, TKeyWords::Aria));
}

std::string Font(const char* Family, int Height) {
  return TJsonList('{').Add("family", JsonString(Family)).Add("height", Number(Height)).Close();
}

// The control a label names, if any.
const char* LabelledBy(std::string_view Label) {
  for (const TLabelDesign& label : PanelLabels())
    if (Label == label.Label) return label.Control;
  return nullptr;
}

std::string Control(const TControlDesign& Design) {
  TJsonList control('{');
  control.Add("name", JsonString(Design.Name))
      .Add("kind", JsonString(KindName(Design.Kind)))
      .Add("left", Number(Design.Left))
      .Add("top", Number(Design.Top))
      .Add("width", Number(Design.Width))
      .Add("height", Number(Design.Height))
      .Add("text", JsonString(Design.Text))
      .Add("accessibleName", JsonString(Design.AccessibleName))
      .Add("description", JsonString(Design.Description));
  if (Design.Kind == TControlKind::Spin)
    control.Add("value", Number(SpinValue(Design.Text, AngleRange)));
  if (Design.Kind == TControlKind::Label) {
    control.Add("font", Font(Design.FontFamily, Design.FontHeight));
    if (const char* named = LabelledBy(Design.Name)) control.Add("labelFor", JsonString(named));
  }
  return control.Close();
}

// A number as the page's script reads it back, exactly.
std::string JsonNumber(double Value) { return ExactDecimal(Value); }

// The up arrow, then the down arrow.
std::string Arrows() {
  TJsonList arrows('[');
  for (const int direction : {+1, -1}) {
    const TArrowTexts texts = SpinArrowTexts(direction, AngleRange);
    arrows.Add(TJsonList('{')
                   .Add("step", Number(direction))
                   .Add("accessibleName", JsonString(texts.Name))
                   .Add("description", JsonString(texts.Description))
                   .Close());
  }
  return arrows.Close();
}

std::string Design() {
  TJsonList controls('[');
  for (const TControlDesign& design : PanelControls()) controls.Add(Control(design));
  return TJsonList('{')
      .Add("panel", TJsonList('{')
                        .Add("title", JsonString(PanelWindow.Title))
                        .Add("width", Number(PanelWindow.ClientWidth))
                        .Add("height", Number(PanelWindow.ClientHeight))
                        .Close())
      .Add("view", TJsonList('{').Add("title", JsonString(ViewWindowShown.Title)).Close())
      .Add("font", Font(FormFontFamily, FormFontHeight))
      .Add("picture", TJsonList('{')
                          .Add("summary", JsonString(PictureDesign.Summary))
                          .Add("turnHelp", JsonString(PictureDesign.TurnHelp))
                          .Close())
      .Add("edit", TJsonList('{')
                       .Add("toggle", JsonString(EditDesign.Toggle))
                       .Add("help", JsonString(EditHelp()))
                       .Add("notYet", JsonString(EditDesign.NotYet))
                       .Add("ownPoints", JsonString(EditDesign.OwnPoints))
                       .Add("undo", JsonString(EditDesign.Undo))
                       .Add("redo", JsonString(EditDesign.Redo))
                       .Add("keys", TJsonList('{')
                                        .Add("toggle", AriaKeys(TPanelCommand::EditPoints))
                                        .Add("undo", AriaKeys(TPanelCommand::Undo))
                                        .Add("redo", AriaKeys(TPanelCommand::Redo))
                                        .Close())
                       .Close())
      .Add("join", TJsonList('{')
                       .Add("min", JsonNumber(JoinDesign.Min))
                       .Add("max", JsonNumber(JoinDesign.Max))
                       .Add("step", JsonNumber(JoinDesign.Step))
                       .Add("label", JsonString(JoinDesign.Label))
                       .Add("help", JsonString(JoinDesign.Help))
                       .Close())
      .Add("angles", TJsonList('{')
                         .Add("help", JsonString(SpinHelp(AngleRange)))
                         .Add("arrows", Arrows())
                         .Add("min", Number(AngleRange.MinValue))
                         .Add("max", Number(AngleRange.MaxValue))
                         .Add("step", Number(AngleRange.Increment))
                         .Add("repeatDelayMs", Number(SpinRepeatDelayMs))
                         .Add("repeatIntervalMs", Number(SpinRepeatIntervalMs))
                         .Close())
      .Add("controls", controls.Close())
      .Close();
}

}  // namespace

extern "C" {

// The design as JSON text, the same on every call.
EMSCRIPTEN_KEEPALIVE const char* PanelDesign() {
  static const std::string design = Design();
  return design.c_str();
}

}  // extern "C"
