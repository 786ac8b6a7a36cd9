// The view window's zoom and full screen: Ctrl++ (or Ctrl+=) and Ctrl+-
// change the zoom by whole steps, Ctrl+0 goes back to 1, F11 shows the
// picture alone on the whole screen and back; the window's context menu
// offers all four.
#pragma once

#include <QObject>

class QAction;
class TDraw3D;

class TViewZoom : public QObject {
  Q_OBJECT
public:
  // Adds the commands to Window, which owns them.
  explicit TViewZoom(TDraw3D* Window);

  QAction* const ZoomInAction;
  QAction* const ZoomOutAction;
  QAction* const ActualSizeAction;
  QAction* const FullScreenAction;
};
