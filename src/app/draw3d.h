// The view window: a form that shows the picture and carries all drawing
// state and operations (TView3D).
#pragma once

#include <QWidget>

#include "linelog.h"
#include "view3d.h"

class QFrame;
class TImage;

class TDraw3D : public QWidget, public TView3D {
  Q_OBJECT
public:
  // The window as designed, not yet shown: 500 x 500 client area at 311, 91,
  // white, with Panel filling it and Image filling Panel inside its bevel.
  explicit TDraw3D(QWidget* Parent = nullptr);

  QFrame* const Panel;
  TImage* const Image;
  TImage* const MemoryImage;  // hidden; kept for the window's design

  // The lines of the picture in Bitmap, for saving it as a drawing.
  TLineLog Lines;

  // Sizes the picture and its widgets to W x H. From here on Panel no longer
  // follows the window and Image no longer follows Panel: Image stays at
  // 1, 1 inside Panel, so its last column and row lie under Panel's edge.
  void SetImageSize(int W, int H);

protected:
  void resizeEvent(QResizeEvent* Event) override;
  // The view window is the main window: closing it ends the program.
  void closeEvent(QCloseEvent* Event) override;

private:
  void Align();

  bool PanelFillsWindow = true;
  bool ImageFillsPanel = true;
};
