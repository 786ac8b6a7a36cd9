// The control panel: two viewing angles, the world window, "Start" and
// "Exit". Its handlers read the panel, keep the patch model and draw into the
// view window.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "patchdata.h"
#include "turn.h"

class FloatFault;
class QLabel;
class TButton;
class TDraw3D;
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

  // "Start": reads the whole panel, rebuilds both grids and draws.
  void Construction();
  // "Exit": hides the view window and ends the process.
  void Exit();
  // Leaving a bound edit: stores the bounds and shows the fitted top y bound.
  void SetY2();
  // Creates and prepares the view window.
  void SetDraw3D();
  // The texts of the four bound edits and the two angle spin edits.
  TPanelTexts Texts() const;
  // An angle changed: draws the grids of the last "Start" from the new angles.
  void ChangeView();

  // Where "Start" takes the control points from; made with the view window,
  // whose menu opens patch files.
  TPatchSource* Patches = nullptr;

  // The angles a turn of the picture starts from; none before the first
  // "Start" has built the grids, as there is nothing to turn.
  std::optional<TViewAngles> TurnableView() const;
  // Writes turned angles into the spin edits, Alfa first, as typing them
  // would: each text that changes redraws through ChangeView.
  void TurnTo(TViewAngles To);

private:
  void DrawPicture();
  void Report(const FloatFault& Fault);

  bool GridsBuilt = false;

  std::unique_ptr<TDraw3D> ViewWindow;
};

// The program's two windows and its patch model (angles and both grids).
extern TControl_Panel* Control_Panel;
extern TDraw3D* Draw3D;
extern TPatchModel PatchModel;

// Reads the world window into Draw3D and the angles into PatchModel, then
// rebuilds both grids from the panel's patch source. A fault ends it where
// it strikes.
void LoadPatches();
