// Turning the view in the view window: dragging the picture with the left
// button, and the arrow keys. The rules are the core's (turn.h); this only
// wires the window's events to them.
#pragma once

#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>

#include "turn.h"

class QWidget;

class TPictureTurn : public QObject {
  Q_OBJECT
public:
  // The view shown, or nothing when there is nothing to turn.
  using TAngles = std::function<std::optional<TViewAngles>()>;
  // Shows the view turned to these angles.
  using TShow = std::function<void(TViewAngles)>;

  // Drags on Picture and arrow keys in Window turn the view. Window owns
  // the turn.
  TPictureTurn(QWidget* Window, QWidget* Picture, TAngles Angles, TShow Show);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool PictureEvent(QEvent* Event);
  bool KeyEvent(QEvent* Event);
  // Turns to the latest pointer position, once however many motion events
  // came in since the last turn.
  void Follow();
  void EndDrag();
  // Open hand where the picture can be grabbed, closed while it is held.
  void ShowCursor();

  QWidget* const Window;
  QWidget* const Picture;
  const TAngles Angles;
  const TShow Show;
  TDragTurn Drag;
  QPointF Latest;
  bool FollowPosted = false;
  // Set while a turn is being shown: a fault report's own event loop must
  // not start another.
  bool Showing = false;
};
