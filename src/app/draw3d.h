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

  // The lines of the picture in View.Bitmap, for saving it as a drawing.
  TLineLog Lines;

  // Sizes the picture and its widgets to W x H. From here on Panel no longer
  // follows the window and Image no longer follows Panel: Image stays at
  // 1, 1 inside Panel, so its last column and row lie under Panel's edge.
  void SetImageSize(int W, int H);
  // The view of a freshly started program (PrepareFreshView on View), with
  // the widgets sized to its picture as SetImageSize sizes them.
  void PrepareFreshView();

  // The zoom: device-independent pixels across one picture pixel, from 1 to
  // MostScale(). At 1 the window is the size it had before zooming (at
  // first the described window); at N it is N times that, the picture
  // enlarged to fill it as at 1.
  int Scale() const;
  void SetScale(int NewScale);
  // The largest zoom at which the window, zoomed, fits the screen's room.
  int MostScale() const;
  // The picture alone on the whole screen, at the largest zoom that fits,
  // centred; leaving goes back to the zoom and window before.
  void SetFullScreen(bool On);
  bool FullScreen() const { return ShownFullScreen; }
  // The window's client size as the panel's fitted bound sees it: the size
  // at zoom 1, whatever the zoom or full screen, so the panel's numbers do
  // not depend on them.
  QSize ClientSize() const;

protected:
  void resizeEvent(QResizeEvent* Event) override;
  // The view window is the main window: closing it ends the program.
  void closeEvent(QCloseEvent* Event) override;

private:
  void Align();
  // Panel and Image take the picture's size. Both routines above that size
  // the picture end here, so the widgets always follow it.
  void FitWidgetsToPicture();
  // Zoomed to NewScale, the window sized to it unless at full screen.
  void ShowAtScale(int NewScale);

  bool PanelFillsWindow = true;
  bool ImageFillsPanel = true;
  // The window's size at zoom 1, while zoomed or at full screen.
  QSize Unzoomed;
  bool ShownFullScreen = false;
  int ScaleBeforeFullScreen = 1;
  QPoint PlaceBeforeFullScreen;
};
