// An edit for a whole number with two arrow buttons. It does not keep its
// text by itself: the arrows and the Up and Down keys ask for a step, and
// leaving the control (OnExit) asks for the text to be checked; whoever
// owns the panel answers by writing the text. An arrow held down asks again
// after SpinRepeatDelayMs, then every SpinRepeatIntervalMs.
#pragma once

#include <cstdint>

#include "edit.h"
#include "spinrules.h"

class QToolButton;

class TSpinEdit : public TEdit {
  Q_OBJECT
public:
  // Range is what the accessible value reports and holds a set value to.
  TSpinEdit(const TSpinRange& Range, const QString& Text, QWidget* Parent);

  const TSpinRange Range;

  // The text as a whole number, or the range's minimum when it is none.
  std::int32_t Value() const;

  // Shows NewValue held to the range, as assistive tools set it; an
  // unchanged text changes nothing.
  void SetValue(std::int64_t NewValue);

  QToolButton* const UpButton;
  QToolButton* const DownButton;

  // An arrow held down stops asking: its step ended in a fault.
  void EndRepeat();

signals:
  // An arrow or the Up or Down key: one step up (+1) or down (-1).
  void StepAsked(int Direction);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ArrowPressed(QToolButton* Button);
  void TextChanged();

  // Set while an arrow's step is answered: its fault report keeps the
  // arrow's auto-repeat ticking, and those ticks must not stack more
  // reports.
  bool Stepping = false;
};
