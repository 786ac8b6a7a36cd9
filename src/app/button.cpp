/*
 * Sees key and mouse presses ahead of QPushButton, which still handles whatever the two overrides
 * do not consume.
 */
#include "button.h"

#include <QKeyEvent>

#include "mousepress.h"

TButton::TButton(const QString& Caption, QWidget* Parent) : QPushButton(Caption, Parent) {}

void TButton::keyPressEvent(QKeyEvent* Event) {
  // A focused button also answers Enter, not only Space.
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QPushButton::keyPressEvent(Event);
}

void TButton::mousePressEvent(QMouseEvent* Event) {
  if (ReleasedBeforeDelivery(*Event)) {
    // Accepted, the press does not travel on to the parent widget.
    Event->accept();
    return;
  }
  QPushButton::mousePressEvent(Event);
}
