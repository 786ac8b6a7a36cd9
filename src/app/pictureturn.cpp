/*
 * Filters the events of the picture widget and its window, hands pointer and key input to the
 * panel, and passes the outcomes to the Show callback. A left press that the panel accepts starts
 * a drag. Motion during it just records the latest position and queues one Follow(), so many moves
 * collapse into one redraw, and the release follows the final position before ending the drag.
 * Showing is shared by Follow() and KeyEvent(), so neither starts new work while the other's
 * outcome is still being shown.
 */
#include "pictureturn.h"

#include <QInputDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScopedValueRollback>
#include <QWidget>
#include <utility>

#include "image.h"
#include "mousepress.h"
#include "panel.h"
#include "panelkeynames.h"

TPictureTurn::TPictureTurn(QWidget* TurnWindow, TImage* TurnPicture, TPanel& TurnPanel,
                           TShow ShowOutcome)
    : QObject(TurnWindow),
      Window(TurnWindow),
      Picture(TurnPicture),
      Panel(TurnPanel),
      Show(std::move(ShowOutcome)) {
  // Hover moves too, so the cursor tells at once when the picture can be
  // grabbed.
  Picture->setMouseTracking(true);
  Picture->installEventFilter(this);
  Window->installEventFilter(this);
}

// Returning true keeps the event from the watched widget; events not used here go on as usual.
bool TPictureTurn::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Picture && PictureEvent(Event)) return true;
  if (Watched == Window && KeyEvent(Event)) return true;
  return QObject::eventFilter(Watched, Event);
}

namespace {

bool IsTouch(const QMouseEvent& Event) {
  return Event.pointingDevice() &&
         Event.pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}

}  // namespace

// Divides by the painted size of a picture pixel: with a PixelSide() of 2, widget position (31,
// 10) becomes picture position (15.5, 5).
TPicturePointer TPictureTurn::PointerAt(QPointF At, bool Touch) const {
  const double scale = Picture->PixelSide();
  return {At.x() / scale, At.y() / scale, scale, Touch};
}

bool TPictureTurn::PictureEvent(QEvent* Event) {
  switch (Event->type()) {
    case QEvent::Enter:
      ShowCursor();
      return false;
    // A quick second grab arrives as a double click.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* press = static_cast<QMouseEvent*>(Event);
      if (press->button() != Qt::LeftButton || Panel.Dragging() ||
          ReleasedBeforeDelivery(*press))
        return false;
      Latest = press->position();
      // A press the panel refuses starts no drag and goes on to the widget.
      if (!Panel.Press(PointerAt(Latest, IsTouch(*press)))) return false;
      ShowCursor();
      return true;
    }
    case QEvent::MouseMove: {
      const auto* move = static_cast<QMouseEvent*>(Event);
      if (!Panel.Dragging()) {
        ShowCursor();
        return false;
      }
      // The release went elsewhere.
      if (!(move->buttons() & Qt::LeftButton)) {
        EndDrag();
        return true;
      }
      Latest = move->position();
      LatestShift = move->modifiers() & Qt::ShiftModifier;
      LatestTouch = IsTouch(*move);
      // A Follow() already queued will read the newer Latest, so no second one is posted.
      if (!FollowPosted) {
        FollowPosted = true;
        QMetaObject::invokeMethod(this, &TPictureTurn::Follow, Qt::QueuedConnection);
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const auto* release = static_cast<QMouseEvent*>(Event);
      if (release->button() != Qt::LeftButton || !Panel.Dragging()) return false;
      // Where the button came up counts, even if no motion was followed yet.
      Latest = release->position();
      LatestShift = release->modifiers() & Qt::ShiftModifier;
      Follow();
      EndDrag();
      return true;
    }
    default:
      return false;
  }
}

bool TPictureTurn::KeyEvent(QEvent* Event) {
  if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::ShortcutOverride)
    return false;
  auto* key = static_cast<QKeyEvent*>(Event);
  // Keys on the numeric keypad carry this flag; without it they match the same keys elsewhere on
  // the keyboard.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  const char* name = PanelKeyName(key->key());
  if (!name || (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier))) return false;
  const TKeyPress press{name, bool(modifiers & Qt::ShiftModifier),
                        bool(modifiers & Qt::ControlModifier)};
  // A key of the panel's comes here, not to the menu's shortcut that names
  // it: Ctrl+Z, E and the others go to the panel alone.
  if (Event->type() == QEvent::ShortcutOverride) {
    // A Ctrl combination that is no panel command stays unaccepted, so a shortcut can still take
    // it. Accepting the override makes Qt deliver the key as an ordinary KeyPress, which then runs
    // the code below.
    if (press.Control && !CommandOf(press)) return false;
    key->accept();
    return true;
  }
  // The key is swallowed, not queued, while an earlier outcome is still being shown.
  if (Showing) return true;
  const QScopedValueRollback<bool> busy(Showing, true);
  const TPanelOutcome outcome = Panel.Key(press, /*OnPicture=*/true);
  if (!outcome.KeyUsed) return false;
  Show(outcome);
  ShowCursor();
  return true;
}

void TPictureTurn::Follow() {
  // Cleared before the early return, so that the next motion can queue a call again. A queued call
  // may also arrive after the drag has ended, and then does nothing.
  FollowPosted = false;
  if (!Panel.Dragging() || Showing) return;
  const QScopedValueRollback<bool> busy(Showing, true);
  const TPanelOutcome outcome = Panel.Drag(PointerAt(Latest, LatestTouch), LatestShift);
  // Its fault's box takes the pointer, and the button's release with it.
  if (outcome.EndGesture) EndDrag();
  Show(outcome);
}

void TPictureTurn::EndDrag() {
  const TPanelOutcome outcome = Panel.Release();
  ShowCursor();
  Show(outcome);
}

void TPictureTurn::ShowCursor() {
  const Qt::CursorShape shape = Panel.Dragging()   ? Qt::ClosedHandCursor
                                : Panel.Turnable() ? Qt::OpenHandCursor
                                                   : Qt::ArrowCursor;
  // Hover moves come here often, so the cursor is set just when its shape changes.
  if (Picture->cursor().shape() != shape) Picture->setCursor(shape);
}
