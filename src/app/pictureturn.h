// The pointer and the keys on the view window's picture: dragging turns the
// view, or in edit mode moves the point whose mark was grabbed; the keys
// toggle edit mode, pick and move points, undo and redo, and turn the view.
// The panel decides what a press, a motion, a release or a key does
// (panel.h); this only passes the window's events to it in picture
// coordinates, follows the pointer no faster than the panel draws, and shows
// the pointer's shape.
#pragma once

#include <QObject>
#include <QPointF>
#include <functional>

class QWidget;
class TImage;
class TPanel;
struct TPanelOutcome;
struct TPicturePointer;

class TPictureTurn : public QObject {
  Q_OBJECT
public:
  // Shows what an event did: the texts, the picture, the marks and any
  // fault.
  using TShow = std::function<void(const TPanelOutcome&)>;

  // The pointer on Picture and the keys in Window go to Panel. Window owns
  // the turn.
  TPictureTurn(QWidget* Window, TImage* Picture, TPanel& Panel, TShow Show);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool PictureEvent(QEvent* Event);
  bool KeyEvent(QEvent* Event);
  // The pointer at At on the picture (the widget's coordinates), in
  // picture coordinates.
  TPicturePointer PointerAt(QPointF At, bool Touch) const;
  // Follows the latest pointer position, once however many motion events
  // came in since the last time.
  void Follow();
  void EndDrag();
  // Open hand where the picture can be grabbed, closed while it is held.
  void ShowCursor();

  QWidget* const Window;
  TImage* const Picture;
  TPanel& Panel;
  const TShow Show;
  QPointF Latest;
  bool LatestShift = false;
  bool LatestTouch = false;
  bool FollowPosted = false;
  // Set while an outcome is being shown: a fault report's own event loop
  // must not start another.
  bool Showing = false;
};
