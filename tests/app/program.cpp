/*
 * Runs the real panel inside a test and drives it with focus changes and key presses. The
 * constructor swaps in recording handlers and the destructor puts the previous ones back, so one
 * test's recorders don't outlive it.
 */
#include "program.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "draw3d.h"

TFreshProgram::TFreshProgram() {
  // Installed before the panel exists, so that a fault while it is built is recorded too.
  PreviousReporter = SetFaultReporter([this](const QString& Message) { Reports << Message; });
  PreviousHalt = SetHalt([this](int Status) { Halts << Status; });
  ControlPanel = std::make_unique<TControl_Panel>();
}

TFreshProgram::~TFreshProgram() {
  // The panel goes first, while the handlers it may call still stand.
  ControlPanel.reset();
  SetFaultReporter(PreviousReporter);
  SetHalt(PreviousHalt);
}

bool TFreshProgram::Start() {
  ControlPanel->show();
  return QTest::qWaitForWindowActive(ControlPanel.get()) &&
         QTest::qWaitForWindowExposed(Draw3D);
}

TPanelTexts ShownTexts(const TControl_Panel& Panel) {
  const auto text = [](const QLineEdit* Edit) { return Edit->text().toStdString(); };
  return {text(Panel.EditX1),       text(Panel.EditX2),      text(Panel.EditY1),
          text(Panel.EditY2),       text(Panel.SpinEditAlfa), text(Panel.SpinEditBeta)};
}

bool FocusByTab(QWidget* Control) {
  Control->setFocus(Qt::TabFocusReason);
  return QTest::qWaitFor([Control] { return Control->hasFocus(); });
}

void TypeOver(QWidget* Edit, const QString& Text) {
  QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
  // Typing an empty text would send no key and leave the old text selected.
  if (Text.isEmpty())
    QTest::keyClick(Edit, Qt::Key_Delete);
  else
    QTest::keyClicks(Edit, Text);
}
