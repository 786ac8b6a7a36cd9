/*
 * Turns arrow presses and the Up and Down keys into StepAsked signals; the step itself leaves the
 * text alone. Value reads the text afresh through the range, so no separate number can fall out of
 * step with it. Each text change, whoever makes it, is announced to assistive tools with the value
 * read at that moment.
 */
#include "spinedit.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QToolButton>

#include "mousepress.h"
#include "paneldesign.h"
#include "spineditaccessible.h"

namespace {

constexpr int ArrowWidth = 15;

QToolButton* MakeArrow(Qt::ArrowType Arrow, const TArrowTexts& Texts, QWidget* Parent) {
  auto* button = new QToolButton(Parent);
  button->setArrowType(Arrow);
  button->setAutoRepeat(true);
  button->setAutoRepeatDelay(SpinRepeatDelayMs);
  button->setAutoRepeatInterval(SpinRepeatIntervalMs);
  // Clicking an arrow gives the focus to the edit, as clicking its text does.
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::ArrowCursor);
  button->setAccessibleName(QString::fromStdString(Texts.Name));
  button->setAccessibleDescription(QString::fromStdString(Texts.Description));
  return button;
}

}  // namespace

TSpinEdit::TSpinEdit(const TSpinRange& SpinRange, const QString& Text, QWidget* Parent)
    : TEdit(Text, Parent),
      Range(SpinRange),
      UpButton(MakeArrow(Qt::UpArrow, SpinArrowTexts(+1, SpinRange), this)),
      DownButton(MakeArrow(Qt::DownArrow, SpinArrowTexts(-1, SpinRange), this)) {
  // The static runs its initialiser once per process, so further edits do not install the factory
  // again.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(SpinEditAccessibleFactory);
    return true;
  }();
  (void)factoryInstalled;

  setTextMargins(0, 0, ArrowWidth, 0);
  for (QToolButton* arrow : {UpButton, DownButton}) {
    arrow->installEventFilter(this);
    // Auto-repeat emits pressed again at each tick, so this one connection serves both the first
    // press and the repeats.
    connect(arrow, &QToolButton::pressed, this, [this, arrow] { ArrowPressed(arrow); });
  }
  connect(this, &QLineEdit::textChanged, this, &TSpinEdit::TextChanged);
}

std::int32_t TSpinEdit::Value() const { return SpinValue(text().toStdString(), Range); }

void TSpinEdit::SetValue(std::int64_t NewValue) {
  const QString shown = QString::fromStdString(SpinHeldText(NewValue, Range));
  // Setting even an equal text would move the cursor and clear the edit's own undo history.
  if (shown != text()) setText(shown);
}

void TSpinEdit::ArrowPressed(QToolButton* Button) {
  if (Stepping) return;
  const QScopedValueRollback<bool> busy(Stepping, true);
  emit StepAsked(Button == UpButton ? +1 : -1);
}

void TSpinEdit::EndRepeat() {
  // Raising a button stops its repeat timer without emitting released.
  for (QToolButton* arrow : {UpButton, DownButton}) arrow->setDown(false);
}

bool TSpinEdit::eventFilter(QObject* Watched, QEvent* Event) {
  // Swallowed here, such a press never puts the arrow down, so it neither asks for a step nor
  // starts the repeat.
  if (Event->type() == QEvent::MouseButtonPress &&
      ReleasedBeforeDelivery(*static_cast<QMouseEvent*>(Event)))
    return true;
  return TEdit::eventFilter(Watched, Event);
}

void TSpinEdit::TextChanged() {
  QAccessibleValueChangeEvent event(this, Value());
  QAccessible::updateAccessibility(&event);
}

void TSpinEdit::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Up:
      emit StepAsked(+1);
      break;
    case Qt::Key_Down:
      emit StepAsked(-1);
      break;
    default:
      TEdit::keyPressEvent(Event);
      return;
  }
  Event->accept();
}

void TSpinEdit::resizeEvent(QResizeEvent* Event) {
  TEdit::resizeEvent(Event);
  const int x = width() - ArrowWidth - 1;
  const int inner = height() - 2;
  UpButton->setGeometry(x, 1, ArrowWidth, inner / 2);
  // The lower arrow takes the odd pixel: height 25 leaves 23 inside, 11 above and 12 below.
  DownButton->setGeometry(x, 1 + inner / 2, ArrowWidth, inner - inner / 2);
}
