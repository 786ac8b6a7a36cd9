// A push button of the panel.
#pragma once

#include <QPushButton>

class TButton : public QPushButton {
  Q_OBJECT
public:
  TButton(const QString& Caption, QWidget* Parent);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
};
