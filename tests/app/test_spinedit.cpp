// The angle spin edits: typing redraws at every change, the arrows and the
// Up and Down keys step within the limits, and leaving corrects the text.
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "pictures.h"
#include "program_test.h"

namespace {

// A step by keyboard or by clicking an arrow button.
enum class TStepBy { Key, Arrow };

void StepOnce(TSpinEdit* Spin, TStepBy By, int Direction) {
  if (By == TStepBy::Key) {
    QTest::keyClick(Spin, Direction > 0 ? Qt::Key_Up : Qt::Key_Down);
  } else {
    QToolButton* arrow = Direction > 0 ? Spin->UpButton : Spin->DownButton;
    QTest::mouseClick(arrow, Qt::LeftButton);
  }
}

}  // namespace

Q_DECLARE_METATYPE(TStepBy)

class TSpinEditTest : public TProgramTest {
  Q_OBJECT
  const TPanelTexts Defaults;

  // "Start" with the panel as it is, then the spin edit focused by Tab.
  void StartAndFocus(TSpinEdit* Spin) {
    QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);
    QVERIFY(FocusByTab(Spin));
  }

private slots:
  void typingRedrawsAtEveryChange() {
    StartAndFocus(Panel().SpinEditAlfa);
    TPaintLog paints;
    QTest::keyClicks(Panel().SpinEditAlfa, QStringLiteral("45"));  // over the selected 20
    QCOMPARE(paints.Shown.size(), std::size_t{2});
    QCOMPARE(Difference(paints.Shown[0], AnglePicture(Defaults, 4, 30), QStringLiteral("4")),
             QString());
    QCOMPARE(Difference(paints.Shown[1], AnglePicture(Defaults, 45, 30), QStringLiteral("45")),
             QString());
    QCOMPARE(Panel().PatchModel().Alfa, 45.0);
    QVERIFY(Program->Reports.isEmpty());
  }

  // While the focus stays, whatever is typed is the value, unclamped.
  void typedValueIsUsedAsTyped_data() {
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    const QString alfa = QStringLiteral("SpinEditAlfa"), beta = QStringLiteral("SpinEditBeta");
    QTest::newRow("above the range") << beta << "95" << 95;
    QTest::newRow("below the range") << beta << "-10" << -10;
    QTest::newRow("empty reads as the minimum") << beta << "" << 1;
    QTest::newRow("no number reads as the minimum") << beta << "ab" << 1;
    QTest::newRow("leading blanks") << beta << " 7" << 7;
    QTest::newRow("horizontal, empty reads as the minimum") << alfa << "" << 1;
    QTest::newRow("horizontal, no number reads as the minimum") << alfa << "ab" << 1;
  }
  void typedValueIsUsedAsTyped() {
    QFETCH(QString, spin);
    QFETCH(QString, typed);
    QFETCH(int, value);
    auto* edit = Panel().findChild<TSpinEdit*>(spin);
    QVERIFY(edit);
    const bool alfa = edit == Panel().SpinEditAlfa;
    StartAndFocus(edit);
    TPaintLog paints;
    TypeOver(edit, typed);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(edit->Value(), value);
    QVERIFY(!paints.Shown.empty());
    QCOMPARE(Difference(paints.Shown.back(), alfa ? AnglePicture(Defaults, value, 30)
                                                   : AnglePicture(Defaults, 20, value)),
             QString());
    QCOMPARE(alfa ? Panel().PatchModel().Alfa : Panel().PatchModel().Beta, double(value));
    QVERIFY(Program->Reports.isEmpty());
  }

  // Steps of 5 from the start-up value, by key or by arrow, up the
  // horizontal angle and down the vertical one; the last lands on the limit
  // and the steps after it change nothing and draw nothing.
  void steppingStopsAtTheLimit_data() {
    QTest::addColumn<TStepBy>("by");
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<int>("redraws");
    QTest::addColumn<int>("alfa");  // the angles of the last picture drawn
    QTest::addColumn<int>("beta");
    const QStringList up = {"25", "30", "35", "40", "45", "50", "55", "60",
                            "65", "70", "75", "80", "85", "89", "89"};
    const QStringList down = {"25", "20", "15", "10", "5", "1", "1", "1"};
    const QString alfa = QStringLiteral("SpinEditAlfa"), beta = QStringLiteral("SpinEditBeta");
    QTest::newRow("Up key") << TStepBy::Key << alfa << +1 << up << 14 << 89 << 30;
    QTest::newRow("up arrow") << TStepBy::Arrow << alfa << +1 << up << 14 << 89 << 30;
    QTest::newRow("Down key") << TStepBy::Key << beta << -1 << down << 6 << 20 << 1;
    QTest::newRow("down arrow") << TStepBy::Arrow << beta << -1 << down << 6 << 20 << 1;
  }
  void steppingStopsAtTheLimit() {
    QFETCH(TStepBy, by);
    QFETCH(QString, spin);
    QFETCH(int, direction);
    QFETCH(QStringList, seen);
    QFETCH(int, redraws);
    QFETCH(int, alfa);
    QFETCH(int, beta);
    auto* edit = Panel().findChild<TSpinEdit*>(spin);
    QVERIFY(edit);
    StartAndFocus(edit);
    TPaintLog paints;
    QStringList got;
    for (int i = 0; i < seen.size(); ++i) {
      StepOnce(edit, by, direction);
      got << edit->text();
    }
    QCOMPARE(got, seen);
    QCOMPARE(paints.Shown.size(), std::size_t(redraws));
    QCOMPARE(Difference(paints.Shown.back(), AnglePicture(Defaults, alfa, beta)), QString());
    QCOMPARE(QApplication::focusWidget(), edit);
    // Nor does a futile step touch a selection: the selected text is still
    // there to be typed over.
    edit->selectAll();
    StepOnce(edit, by, direction);
    QCOMPARE(edit->selectedText(), seen.back());
    QCOMPARE(paints.Shown.size(), std::size_t(redraws));
  }

  // A step from a typed value lands inside the limits.
  void stepFromTypedText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("stepped");
    QTest::newRow("above, down") << "95" << -1 << "89";
    QTest::newRow("below, up") << "-10" << +1 << "1";
    QTest::newRow("empty, up") << "" << +1 << "6";
    QTest::newRow("largest whole number, up") << "2147483647" << +1 << "89";
    QTest::newRow("smallest whole number, down") << "-2147483648" << -1 << "1";
  }
  void stepFromTypedText() {
    QFETCH(QString, typed);
    QFETCH(int, direction);
    QFETCH(QString, stepped);
    QVERIFY(FocusByTab(Panel().SpinEditAlfa));
    TypeOver(Panel().SpinEditAlfa, typed);
    StepOnce(Panel().SpinEditAlfa, TStepBy::Key, direction);
    QCOMPARE(Panel().SpinEditAlfa->text(), stepped);
  }

  void arrowRepeatsWhileHeld() {
    StartAndFocus(Panel().SpinEditAlfa);
    QSignalSpy changes(Panel().SpinEditAlfa, &QLineEdit::textChanged);
    QToolButton* up = Panel().SpinEditAlfa->UpButton;
    // The page's arrows repeat by the same numbers.
    for (const TSpinEdit* spin : {Panel().SpinEditAlfa, Panel().SpinEditBeta})
      for (const QToolButton* arrow : {spin->UpButton, spin->DownButton}) {
        QCOMPARE(arrow->autoRepeatDelay(), SpinRepeatDelayMs);
        QCOMPARE(arrow->autoRepeatInterval(), SpinRepeatIntervalMs);
      }
    QTest::mousePress(up, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(changes.count() >= 3, 3000);
    QTest::mouseRelease(up, Qt::LeftButton);
    const int afterRelease = changes.count();
    QTest::qWait(up->autoRepeatInterval() * 3);
    QCOMPARE(changes.count(), afterRelease);
    QCOMPARE(Panel().SpinEditAlfa->Value(), 20 + 5 * afterRelease);
  }

  // Clicking an arrow moves the focus into the spin edit, so a bound edit
  // that had it is left first.
  void arrowTakesTheFocus() {
    QVERIFY(FocusByTab(Panel().EditX1));
    QTest::mouseClick(Panel().SpinEditBeta->DownButton, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Panel().SpinEditBeta);
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("306.00"));
    QCOMPARE(Panel().SpinEditBeta->text(), QStringLiteral("25"));
  }

  void leavingCorrectsTheText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("extraRedraws");
    QTest::newRow("above") << "95" << "89" << 1;
    QTest::newRow("below") << "-10" << "1" << 1;
    QTest::newRow("in range") << "50" << "50" << 0;
    // In range, so left as written.
    QTest::newRow("the maximum with a leading zero") << "089" << "089" << 0;
    QTest::newRow("the minimum with a sign") << "+1" << "+1" << 0;
    QTest::newRow("empty stays empty") << "" << "" << 0;
  }
  void leavingCorrectsTheText() {
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(int, extraRedraws);
    StartAndFocus(Panel().SpinEditAlfa);
    TypeOver(Panel().SpinEditAlfa, typed);
    TPaintLog paints;
    QTest::keyClick(Panel().SpinEditAlfa, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Panel().SpinEditBeta);
    QCOMPARE(Panel().SpinEditAlfa->text(), left);
    QCOMPARE(paints.Shown.size(), std::size_t(extraRedraws));
    if (extraRedraws)
      QCOMPARE(Difference(paints.Shown.back(), AnglePicture(Defaults, left.toInt(), 30)),
               QString());
  }

  void switchingWindowsDoesNotCorrect() {
    QVERIFY(FocusByTab(Panel().SpinEditAlfa));
    TypeOver(Panel().SpinEditAlfa, QStringLiteral("95"));
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("95"));
  }
};

QTEST_MAIN(TSpinEditTest)
#include "test_spinedit.moc"
