// The view window: a form that shows the picture. It holds the drawing
// state and operations (TView3D) as its member View.
#pragma once

#include <QWidget>

#include "linelog.h"
#include "view3d.h"

class QFrame;
class TImage;

class TDraw3D : public QWidget {
  Q_OBJECT
public:
  // The window as its form designs it (ViewWindowForm), not yet shown:
  // white, with Panel filling it and Image filling Panel inside its bevel.
  explicit TDraw3D(QWidget* Parent = nullptr);

  // All drawing state and operations: the world window X1, X2, Y1, Y2, the
  // mapping, the projection, the sampling state U, DU, V, DV, CurvePoints,
  // and the picture with its pen. Image shows View.Bitmap.
  TView3D View;

  QFrame* const Panel;
  TImage* const Image;
  TImage* const MemoryImage;  // hidden; kept for the window's design

  // The lines of the picture in View.Bitmap, for saving it as a drawing.
  TLineLog Lines;

  // Sizes the picture and its widgets to W x H. From here on Panel no longer
  // follows the window and Image no longer follows Panel: Image stays at
  // 1, 1 inside Panel, so its last column and row lie under Panel's edge.
  void SetImageSize(int W, int H);
  // The view of a freshly started program (PrepareFreshView on View), with
  // the widgets sized to its picture as SetImageSize sizes them.
  void PrepareFreshView();

protected:
  void resizeEvent(QResizeEvent* Event) override;
  // The view window is the main window: closing it ends the program.
  void closeEvent(QCloseEvent* Event) override;

private:
  void Align();
  // Panel and Image take the picture's size. Both routines above that size
  // the picture end here, so the widgets always follow it.
  void FitWidgetsToPicture();

  bool PanelFillsWindow = true;
  bool ImageFillsPanel = true;
};
