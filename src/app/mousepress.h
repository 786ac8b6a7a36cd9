// Mouse presses that arrive too late to count.
#pragma once

#include <QGuiApplication>
#include <QMouseEvent>

// Qt moves the focus before it delivers a press. Leaving the previous
// control may show a fault report, and the user lets go of the mouse button
// on that report; the press delivered after it must not start a click.
inline bool ReleasedBeforeDelivery(const QMouseEvent& Press) {
  return !(QGuiApplication::mouseButtons() & Press.button());
}
