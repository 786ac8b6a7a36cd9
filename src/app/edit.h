// A one-line edit of the panel that tells when the user leaves it.
#pragma once

#include <QLineEdit>

class TEdit : public QLineEdit {
  Q_OBJECT
public:
  TEdit(const QString& Text, QWidget* Parent);

signals:
  // The focus moved from this edit to another control of the same window.
  // Switching to another window, or a box popping up, is not leaving.
  void OnExit();

protected:
  void focusOutEvent(QFocusEvent* Event) override;
};

// Whether a focus change with this reason moves between controls of one
// window (rather than away from the window).
bool LeavesForAnotherControl(Qt::FocusReason Reason);
