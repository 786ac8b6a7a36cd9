// A million characters pasted into each edit of the running program. The
// edits keep at most 32767 characters, as one-line edits of the desktop do;
// whatever they keep, "Start" must then draw (or stop with its fault) just as
// the engine does on those texts, without hanging.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "fault_text.h"
#include "pictures.h"
#include "program.h"
#include "start_run.h"

class TAppLimitsTest : public QObject {
  Q_OBJECT
private slots:
  void millionCharacterPastes_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    const int million = 1'000'000;
    QTest::newRow("left bound, fraction zeros")
        << "EditX1" << QStringLiteral("-300.") + QString(million, QLatin1Char('0'));
    QTest::newRow("right bound, spaces first") << "EditX2" << QString(million, QLatin1Char(' '));
    QTest::newRow("bottom bound, nines") << "EditY1" << QString(million, QLatin1Char('9'));
    QTest::newRow("horizontal angle, digits") << "SpinEditAlfa" << QString(million, QLatin1Char('7'));
    QTest::newRow("vertical angle, letters") << "SpinEditBeta" << QString(million, QLatin1Char('x'));
  }

  void millionCharacterPastes() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    TFreshProgram program;
    QVERIFY(program.Start());
    TControl_Panel& panel = program.Panel();
    auto* edit = panel.findChild<QLineEdit*>(control);
    QVERIFY(edit);

    QApplication::clipboard()->setText(text);
    QVERIFY(FocusByTab(edit));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text().size(), 32767);
    QVERIFY(text.startsWith(edit->text()));

    QTest::mouseClick(panel.Start_Button, Qt::LeftButton);
    const TStartRun want = RunStart(ShownTexts(panel));
    const std::optional<FloatFaultKind>& fault = want.Fault;
    QCOMPARE(Difference(Draw3D->View.Bitmap, want.View->Bitmap), QString());
    if (fault) {
      QVERIFY(!program.Reports.isEmpty());
      QCOMPARE(program.Reports.last(), QString::fromStdString(FaultText(fault)) + QLatin1Char('.'));
    }
  }
};

QTEST_MAIN(TAppLimitsTest)
#include "test_app_limits.moc"
