/*
 * Turns a line edit's loss of focus into OnExit, after QLineEdit's own handling, unless window
 * switching or a popup caused it.
 */
#include "edit.h"

#include <QFocusEvent>

bool LeavesForAnotherControl(Qt::FocusReason Reason) {
  return Reason != Qt::ActiveWindowFocusReason && Reason != Qt::PopupFocusReason;
}

TEdit::TEdit(const QString& Text, QWidget* Parent) : QLineEdit(Text, Parent) {}

void TEdit::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  if (LeavesForAnotherControl(Event->reason())) emit OnExit();
}
