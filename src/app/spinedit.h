// An edit for a whole number with two arrow buttons, keeping its text by
// the rules of spinrules.h: the arrows and the Up and Down keys step, and
// leaving the control corrects. OnChange fires on every change of the
// text, whatever made it.
#pragma once

#include <QLineEdit>
#include <cstdint>
#include <string>

#include "spinrules.h"

class QToolButton;

class TSpinEdit : public QLineEdit {
  Q_OBJECT
public:
  TSpinEdit(std::int32_t Low, std::int32_t High, std::int32_t StepBy, std::int32_t Initial,
            QWidget* Parent);

  const std::int32_t MinValue;
  const std::int32_t MaxValue;
  const std::int32_t Increment;

  TSpinRange Range() const { return {MinValue, MaxValue, Increment}; }

  // The text as a whole number, or MinValue when it is none.
  std::int32_t Value() const;

  // Shows NewValue held to MinValue..MaxValue. A value that leaves the text
  // as it was changes nothing.
  void SetValue(std::int64_t NewValue);

  // SetValue one Increment up (+1) or down (-1) from Value.
  void Step(int Direction);

  QToolButton* const UpButton;
  QToolButton* const DownButton;

signals:
  void OnChange();

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // Sets the text, unless it is already Text: an unchanged text is no change.
  void Show(const std::string& Text);
  void ArrowPressed(QToolButton* Button);
  void TextChanged();

  // Set while an arrow's step runs: its fault report keeps the arrow's
  // auto-repeat ticking, and those ticks must not stack more reports.
  bool Stepping = false;
};
