// The control panel: two viewing angles, the world window, "Start" and
// "Exit". The panel's rules are its controller's (panel.h); the handlers
// pass the widgets' events to it and show what comes back: the texts it
// changed, the picture when it was drawn into, and each fault in a box.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "panel.h"
#include "patchdata.h"

class QLabel;
class QLineEdit;
class TButton;
class TDraw3D;
class TEditCommands;
class TEdit;
class TReadoutEdit;
class TPatchSource;
class TSpinEdit;

class TControl_Panel : public QWidget {
  Q_OBJECT
public:
  // Builds the panel as designed; SetDraw3D then creates and shows the view
  // window. The caller shows the panel after that.
  explicit TControl_Panel(QWidget* Parent = nullptr);
  ~TControl_Panel() override;

  TButton* const Start_Button;
  QLabel* const StaticText10;
  QLabel* const StaticText14;
  QLabel* const StaticText15;
  QLabel* const StaticText16;
  TEdit* const EditX1;
  TEdit* const EditX2;
  TEdit* const EditY1;
  TReadoutEdit* const EditY2;
  TButton* const Exit_Button;
  QLabel* const StaticText4;
  QLabel* const StaticText5;
  QLabel* const StaticText11;
  QLabel* const StaticText12;
  TSpinEdit* const SpinEditAlfa;
  TSpinEdit* const SpinEditBeta;

  // "Start": the patch source read, then the whole panel, both grids built
  // and drawn.
  void Construction();
  // The patch source holds a new data set (a file opened, or the watched
  // file saved): the controller draws it at once once a "Start" has built
  // the grids, from when on the file is watched.
  void UseData();
  // "Exit": hides the view window and ends the process.
  void Exit();
  // Leaving the bound edit of Field: stores the bounds and shows the top y
  // bound fitted to the view window's client area as it is now.
  void SetY2(TPanelField Field);
  // Creates, places and shows the view window, and the controller drawing
  // into it.
  void SetDraw3D();

  // The angles and both grids the picture is drawn from: the controller's.
  const TPatchModel& PatchModel() const { return Controller->Model(); }
  // The data set in use, edits and all: the controller's.
  const TPatchData& Data() const { return Controller->Data(); }

  // Where "Start" takes the control points from; made with the view window,
  // whose menu opens patch files.
  TPatchSource* Patches = nullptr;
  // The view window's commands for editing points.
  TEditCommands* EditCommands = nullptr;

private:
  // The edit that shows Field's text.
  QLineEdit* Control(TPanelField Field) const;
  // A change of Field's text that Show did not write goes to the
  // controller (which, for an angle, redraws: its ChangeView).
  void Typed(TPanelField Field);
  // Shows an event's outcome: changed texts into their edits, the picture
  // repainted (or, after a fault, at its next paint) and one box per fault;
  // the marks over the picture, the edit commands' states and what a
  // screen reader is to hear; an ended panel hides the view window and
  // halts.
  void Show(const TPanelOutcome& Outcome);

  // The edits of the panel's fields, in field order.
  std::array<QLineEdit*, PanelFieldCount> Edits{};
  std::unique_ptr<TDraw3D> ViewWindow;
  std::unique_ptr<TPanel> Controller;
  // Set while Show writes texts, which are no typing.
  bool Writing = false;
};

// The program's view window.
extern TDraw3D* Draw3D;
