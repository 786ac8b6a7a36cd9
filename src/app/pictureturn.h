// Turning the view in the view window: dragging the picture with the left
// button, and the arrow keys. The panel decides what a press, a motion, a
// release or a key does (panel.h); this only passes the window's events to
// it, follows the pointer no faster than the panel draws, and shows the
// pointer's shape.
#pragma once

#include <QObject>
#include <QPointF>
#include <functional>

class QWidget;
class TPanel;
struct TPanelOutcome;

class TPictureTurn : public QObject {
  Q_OBJECT
public:
  // Shows what a turn did: the texts, the picture and any fault.
  using TShow = std::function<void(const TPanelOutcome&)>;

  // Drags on Picture and arrow keys in Window turn the view of Panel.
  // Window owns the turn.
  TPictureTurn(QWidget* Window, QWidget* Picture, TPanel& Panel, TShow Show);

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
  TPanel& Panel;
  const TShow Show;
  QPointF Latest;
  bool FollowPosted = false;
  // Set while a turn is being shown: a fault report's own event loop must
  // not start another.
  bool Showing = false;
};
