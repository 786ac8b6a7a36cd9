// The two windows as designed: every control of the control panel with its
// place, text, accessible name and description, and the titles, places and
// sizes of both windows. The desktop builds its widgets from this table and
// the web page builds its panel from it when it loads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "geometry.h"
#include "spinrules.h"

// The panel's form font.
constexpr const char* FormFontFamily = "MS Sans Serif";
constexpr int FormFontHeight = 10;

enum class TControlKind { Button, Label, Edit, Readout, Spin };

// One control of the panel. Text is a button's caption, a label's text, an
// edit's initial text or a spin edit's initial value.
struct TControlDesign {
  const char* Name;  // the field's name; the control's object name and the page's id
  TControlKind Kind;
  int Left, Top, Width, Height;
  const char* Text;
  const char* AccessibleName;
  const char* Description;  // the accessible description
  const char* FontFamily = FormFontFamily;  // labels only
  int FontHeight = 15;
};

// A window: its title, where it is placed and the size of its client area.
struct TWindowDesign {
  const char* Title;
  int Left, Top, ClientWidth, ClientHeight;
};

// The panel's controls in the order of their fields; the controls that take
// the focus are in Tab order.
std::span<const TControlDesign> PanelControls();
// The control named Name; every name the program uses is in the table.
const TControlDesign& PanelControl(std::string_view Name);

// The control panel's window.
extern const TWindowDesign PanelWindow;
// The view window as its own form describes it, and as the panel's creation
// (SetDraw3D) then sets it before showing it. The fitted top y bound is
// fitted to ViewWindowShown's client size until the user resizes the window;
// the web page's view window is the picture, which keeps that size.
extern const TWindowDesign ViewWindowForm;
extern const TWindowDesign ViewWindowShown;

// A label and the control it names: the label is that control's caption.
struct TLabelDesign {
  const char* Label;
  const char* Control;
};
std::span<const TLabelDesign> PanelLabels();

// The accessible name and description of a spin edit's arrow that steps by
// Direction (+1 up, -1 down) in Range.
struct TArrowTexts {
  std::string Name, Description;
};
TArrowTexts SpinArrowTexts(int Direction, const TSpinRange& Range);

// The help on spin edits of Range, as the web page gives the angles' edits.
std::string SpinHelp(const TSpinRange& Range);

// The picture: its accessible name; a summary of what it shows (the web
// page's name for it); the description, which adds how it is drawn; and
// how it is turned (the web page's help on it).
struct TPictureDesign {
  const char* Name;
  const char* Summary;
  const char* Description;
  const char* TurnHelp;
};
extern const TPictureDesign PictureDesign;

// The join factor K's slider on the web page: its range and step, its
// label and its help. It starts at the data set's K.
struct TJoinDesign {
  double Min, Max, Step;
  const char* Label;
  const char* Help;
};
extern const TJoinDesign JoinDesign;

// Editing points: the toggle's caption on the web page (a check box) and in
// the view window's menu, what it says while no "Start" has built the
// grids, and the captions of the commands that go with it.
struct TEditDesign {
  const char* Toggle;    // "Edit points"
  const char* MenuItem;  // "Edit Points"
  const char* NotYet;
  const char* OwnPoints;
  const char* Undo;
  const char* Redo;
};
extern const TEditDesign EditDesign;
// The toggle's help, which names the keys (the commands' from panelkeys.h).
std::string EditHelp();

// The marks of the points being edited, in logical pixels at any zoom: half
// the side of a mark's square (and the radius of a derived point's circle),
// the width of its outline, and the width of the rim on either side of the
// outline that keeps it apart from the lines of its own colour, and the
// rim's colour. The outline is in the point's net's colour (markpixels.h).
struct TMarkDesign {
  double HalfSide, Pen, Rim;
  TColour RimColour;
};
extern const TMarkDesign MarkDesign;
