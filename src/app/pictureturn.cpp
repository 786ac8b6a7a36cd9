#include "pictureturn.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWidget>
#include <utility>

#include "mousepress.h"
#include "panel.h"

TPictureTurn::TPictureTurn(QWidget* TurnWindow, QWidget* TurnPicture, TPanel& TurnPanel,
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

bool TPictureTurn::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Picture && PictureEvent(Event)) return true;
  if (Watched == Window && KeyEvent(Event)) return true;
  return QObject::eventFilter(Watched, Event);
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
      if (!Panel.Press(Latest.x(), Latest.y())) return false;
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
      Follow();
      EndDrag();
      return true;
    }
    default:
      return false;
  }
}

bool TPictureTurn::KeyEvent(QEvent* Event) {
  if (Event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(Event);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  TTurnKey turn;
  switch (key->key()) {
    case Qt::Key_Left: turn = TTurnKey::Left; break;
    case Qt::Key_Right: turn = TTurnKey::Right; break;
    case Qt::Key_Up: turn = TTurnKey::Up; break;
    case Qt::Key_Down: turn = TTurnKey::Down; break;
    default: return false;
  }
  if (Showing) return true;
  const QScopedValueRollback<bool> busy(Showing, true);
  Show(Panel.Key(turn));
  return true;
}

void TPictureTurn::Follow() {
  FollowPosted = false;
  if (!Panel.Dragging() || Showing) return;
  const QScopedValueRollback<bool> busy(Showing, true);
  const TPanelOutcome outcome = Panel.Drag(Latest.x(), Latest.y());
  // Its fault's box takes the pointer, and the button's release with it.
  if (outcome.EndGesture) EndDrag();
  Show(outcome);
}

void TPictureTurn::EndDrag() {
  Panel.Release();
  ShowCursor();
}

void TPictureTurn::ShowCursor() {
  const Qt::CursorShape shape = Panel.Dragging()   ? Qt::ClosedHandCursor
                                : Panel.Turnable() ? Qt::OpenHandCursor
                                                   : Qt::ArrowCursor;
  if (Picture->cursor().shape() != shape) Picture->setCursor(shape);
}
