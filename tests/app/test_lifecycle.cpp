// How the program ends, and the default fault report.
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "pictures.h"
#include "program_test.h"

namespace {

// Runs the event loop for up to Milliseconds; returns what ended it: the
// status the program's loop was ended with, or -1 when time ran out.
int RunLoop(int Milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(Milliseconds, &loop, [&loop] { loop.exit(-1); });
  return loop.exec();
}

// Answers every message box that opens by clicking its OK button, after
// BeforeOk, and keeps what each box showed.
class TBoxAnswerer : public QObject {
public:
  struct TSeen {
    QString Title, Text;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
  };
  QList<TSeen> Seen;
  std::function<void()> BeforeOk = [] {};

  TBoxAnswerer() { qApp->installEventFilter(this); }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    auto* box = qobject_cast<QMessageBox*>(Watched);
    // A box may be shown more than once while it is up (the window system
    // can hide and show it again); each box counts once.
    if (box && Event->type() == QEvent::Show && !box->property("answered").toBool()) {
      box->setProperty("answered", true);
      Seen.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
      QTimer::singleShot(0, box, [this, box] {
        BeforeOk();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      });
    }
    return false;
  }
};

}  // namespace

class TLifecycleTest : public TProgramTest {
  Q_OBJECT

private slots:
  void exitHidesTheViewWindowThenHalts() {
    bool viewHiddenAtHalt = false;
    const THalt recorder = SetHalt([&](int Status) {
      viewHiddenAtHalt = !Draw3D->isVisible();
      Program->Halts << Status;
    });
    QTest::mouseClick(Panel().Exit_Button, Qt::LeftButton);
    SetHalt(recorder);
    QCOMPARE(Program->Halts, QList<int>{0});
    QVERIFY(viewHiddenAtHalt);
  }

  // Ctrl+Q does what "Exit" does, wherever the keyboard focus is: on any
  // control of the panel, in the view window, or there with the panel closed.
  void ctrlQExits_data() {
    QTest::addColumn<QString>("focus");
    for (const char* control : {"Start_Button", "EditX1", "EditX2", "EditY1", "Exit_Button",
                                "SpinEditAlfa", "SpinEditBeta", "view window",
                                "view window, panel closed"})
      QTest::newRow(control) << QString::fromLatin1(control);
  }
  void ctrlQExits() {
    QFETCH(QString, focus);
    QWidget* target = Panel().findChild<QWidget*>(focus);
    if (target) {
      QVERIFY(FocusByTab(target));
    } else {
      if (focus.endsWith(QLatin1String("closed"))) QVERIFY(Panel().close());
      Draw3D->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(Draw3D));
      target = Draw3D;
    }
    bool viewHiddenAtHalt = false;
    const THalt recorder = SetHalt([&](int Status) {
      viewHiddenAtHalt = !Draw3D->isVisible();
      Program->Halts << Status;
    });
    QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
    SetHalt(recorder);
    QCOMPARE(Program->Halts, QList<int>{0});
    QVERIFY(viewHiddenAtHalt);
  }

  // A button acts on a click: pressing it does nothing yet, letting go over
  // it draws or ends the program.
  void buttonsActWhenReleased_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Start") << "Start_Button";
    QTest::newRow("Exit") << "Exit_Button";
  }
  void buttonsActWhenReleased() {
    QFETCH(QString, button);
    auto* target = Panel().findChild<QPushButton*>(button);
    QVERIFY(target);
    TPaintLog paints;
    QTest::mousePress(target, Qt::LeftButton);
    QVERIFY(paints.Shown.empty());
    QVERIFY(Program->Halts.isEmpty());
    QTest::mouseRelease(target, Qt::LeftButton);
    QCOMPARE(paints.Shown.size() + Program->Halts.size(), std::size_t{1});
  }

  void enterOnAFocusedButtonClicksIt() {
    QCOMPARE(QApplication::focusWidget(), Panel().Start_Button);
    TPaintLog paints;
    QTest::keyClick(Panel().Start_Button, Qt::Key_Return);
    QCOMPARE(paints.Shown.size(), std::size_t{1});
    QVERIFY(FocusByTab(Panel().Exit_Button));
    QTest::keyClick(Panel().Exit_Button, Qt::Key_Enter);
    QCOMPARE(Program->Halts, QList<int>{0});
  }

  void closingThePanelOnlyHidesIt() {
    QVERIFY(Panel().close());
    QVERIFY(!Panel().isVisible());
    QVERIFY(Draw3D->isVisible());
    QCOMPARE(RunLoop(200), -1);  // the program goes on
    QVERIFY(Program->Halts.isEmpty());
  }

  void defaultReportIsAnErrorBox() {
    const TFaultReporter recorder = SetFaultReporter({});
    TBoxAnswerer answerer;
    Panel().EditX1->setText(QStringLiteral("1e400"));
    QVERIFY(FocusByTab(Panel().EditX1));
    QTest::keyClick(Panel().EditX1, Qt::Key_Tab);
    SetFaultReporter(recorder);

    QCOMPARE(answerer.Seen.size(), 1);
    const TBoxAnswerer::TSeen& box = answerer.Seen[0];
    QCOMPARE(box.Text, QStringLiteral("Floating point overflow."));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.Title, QStringLiteral("Quiltmere"));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("306"));  // the handler ended there
  }

  // A fault report raised while "Start" takes the focus gets the mouse
  // button's release: the click that raised it is spent and "Start" does not
  // run on top of it.
  void reportDuringAPressSpendsTheClick() {
    const TFaultReporter recorder = SetFaultReporter({});
    TBoxAnswerer answerer;
    // The user lets go of the mouse button while the box is up.
    answerer.BeforeOk = [this] { QTest::mouseRelease(Panel().Start_Button, Qt::LeftButton); };
    QVERIFY(FocusByTab(Panel().EditX1));
    TypeOver(Panel().EditX1, QStringLiteral("1e400"));
    QTest::mousePress(Panel().Start_Button, Qt::LeftButton);
    QTest::mouseRelease(Panel().Start_Button, Qt::LeftButton);
    QTest::qWait(50);
    SetFaultReporter(recorder);

    QCOMPARE(answerer.Seen.size(), 1);
    QVERIFY(!Panel().Start_Button->isDown());
    QCOMPARE(Difference(Draw3D->View.Bitmap, WhitePicture()), QString());
  }

  // The same for an arrow of a spin edit: no step follows the report.
  void reportDuringAnArrowPressSpendsTheStep() {
    const TFaultReporter recorder = SetFaultReporter({});
    TBoxAnswerer answerer;
    QToolButton* up = Panel().SpinEditAlfa->UpButton;
    answerer.BeforeOk = [up] { QTest::mouseRelease(up, Qt::LeftButton); };
    QVERIFY(FocusByTab(Panel().EditX1));
    TypeOver(Panel().EditX1, QStringLiteral("1e400"));
    QTest::mousePress(up, Qt::LeftButton);
    QTest::qWait(up->autoRepeatDelay() + 3 * up->autoRepeatInterval());
    QTest::mouseRelease(up, Qt::LeftButton);
    SetFaultReporter(recorder);

    QCOMPARE(answerer.Seen.size(), 1);
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("20"));
    QVERIFY(!up->isDown());
  }

  // A step whose redraw fails stops the arrow's repeating: one report, one
  // step.
  void reportFromAStepStopsTheRepeat() {
    const TFaultReporter recorder = SetFaultReporter({});
    TBoxAnswerer answerer;
    QToolButton* up = Panel().SpinEditAlfa->UpButton;
    answerer.BeforeOk = [up] {
      QTest::qWait(up->autoRepeatDelay() + 3 * up->autoRepeatInterval());  // still held
      // Let go over the box, which takes the release from the arrow.
      QTest::mouseRelease(QApplication::activeModalWidget(), Qt::LeftButton);
    };
    QTest::mousePress(up, Qt::LeftButton);  // no bounds stored yet: the redraw divides by zero
    QTest::qWait(up->autoRepeatDelay() + 3 * up->autoRepeatInterval());
    QTest::mouseRelease(up, Qt::LeftButton);
    SetFaultReporter(recorder);

    QCOMPARE(answerer.Seen.size(), 1);
    QCOMPARE(answerer.Seen[0].Text, QStringLiteral("Floating point division by zero."));
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("25"));
    QVERIFY(!up->isDown());
  }

  // Last: the view window is the main window, and closing it ends the
  // program's event loop with status 0.
  void closingTheViewWindowEndsTheProgram() {
    QTimer::singleShot(0, Draw3D, [] { Draw3D->close(); });
    QCOMPARE(RunLoop(2000), 0);
    QVERIFY(Program->Halts.isEmpty());
  }
};

QTEST_MAIN(TLifecycleTest)
#include "test_lifecycle.moc"
