// Leaving a bound edit stores the world window and shows the fitted top y
// bound, and only leaving for another control of the panel counts.
#include <QSignalSpy>
#include <QContextMenuEvent>
#include <QTest>
#include <limits>
#include <memory>

#include "pictures.h"
#include "textconv.h"
#include "program_test.h"

// Records why a widget lost the focus.
class TFocusOutLog : public QObject {
public:
  explicit TFocusOutLog(QWidget* Watched) { Watched->installEventFilter(this); }
  QList<Qt::FocusReason> Reasons;

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::FocusOut) Reasons << static_cast<QFocusEvent*>(Event)->reason();
    return false;
  }
};

class TSetY2Test : public TProgramTest {
  Q_OBJECT

  void SetBounds(const QString& X1, const QString& X2, const QString& Y1) {
    Panel().EditX1->setText(X1);
    Panel().EditX2->setText(X2);
    Panel().EditY1->setText(Y1);
  }

private slots:
  void fittedBound_data() {
    QTest::addColumn<QString>("x1");
    QTest::addColumn<QString>("x2");
    QTest::addColumn<QString>("y1");
    QTest::addColumn<double>("y2");
    QTest::addColumn<QString>("shown");
    QTest::newRow("defaults") << "-300" << "300" << "-300" << 306.0 << "306.00";
    QTest::newRow("narrower") << "-100" << "100" << "-50" << 152.0 << "152.00";
    QTest::newRow("negative near zero") << "0" << "0" << "-0.001" << -0.001 << "-0.00";
    QTest::newRow("mirrored") << "300" << "-300" << "0" << -606.0 << "-606.00";
    // "-3x" reads as its digits, 3: 297 * 505 / 500 - 300.
    QTest::newRow("malformed") << "-3x" << "300" << "-300" << -0.03 << "-0.03";
    // The text is cut to 18 significant digits before it is rounded: the
    // exact value would round up to .13.
    QTest::newRow("cut before rounding") << "0" << "0" << "1000000000000000.125"
                                         << 1000000000000000.125 << "1000000000000000.12";
    QTest::newRow("tie away from zero") << "0" << "0" << "0.125" << 0.125 << "0.13";
    QTest::newRow("negative tie away from zero") << "0" << "0" << "-0.125" << -0.125 << "-0.13";
    QTest::newRow("negative zero") << "0" << "-0" << "-0" << -0.0 << "0.00";
  }
  void fittedBound() {
    QFETCH(QString, x1);
    QFETCH(QString, x2);
    QFETCH(QString, y1);
    QFETCH(double, y2);
    QFETCH(QString, shown);
    TPaintLog paints;
    SetBounds(x1, x2, y1);
    QVERIFY(FocusByTab(Panel().EditX1));
    QTest::keyClick(Panel().EditX1, Qt::Key_Tab);
    QCOMPARE(Panel().EditY2->text(), shown);
    QCOMPARE(Draw3D->View.Y2, y2);
    QCOMPARE(Draw3D->View.X1, TextToReal(x1.toStdString()));
    QCOMPARE(Draw3D->View.X2, TextToReal(x2.toStdString()));
    QCOMPARE(Draw3D->View.Y1, TextToReal(y1.toStdString()));
    QVERIFY(Program->Reports.isEmpty());
    QVERIFY(paints.Shown.empty());  // draws nothing
    QCOMPARE(Difference(Draw3D->View.Bitmap, WhitePicture()), QString());
  }

  // Each of the three edits, left by keyboard or mouse, runs it.
  void everyWayOfLeaving() {
    QVERIFY(FocusByTab(Panel().EditX2));
    QTest::keyClick(Panel().EditX2, Qt::Key_Backtab);  // to EditX1
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("306.00"));
    Panel().EditY1->setText(QStringLiteral("-250"));
    QTest::mouseClick(Panel().EditY1, Qt::LeftButton);  // leaves EditX1
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("356.00"));
    Panel().EditY1->setText(QStringLiteral("-200"));
    QTest::mouseClick(Panel().SpinEditAlfa, Qt::LeftButton);  // leaves EditY1
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("406.00"));
    QVERIFY(Program->Reports.isEmpty());
  }

  void switchingWindowsIsNotLeaving() {
    QVERIFY(FocusByTab(Panel().EditX1));
    Panel().EditX1->setText(QStringLiteral("-100"));
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("306"));
    QCOMPARE(Draw3D->View.X1, 0.0);
    Panel().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Panel()));
    QCOMPARE(QApplication::focusWidget(), Panel().EditX1);
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("306"));
  }

  // A popup over the edit (its own context menu) takes the focus without
  // leaving the edit for another control.
  void aPopupIsNotLeaving() {
    QVERIFY(FocusByTab(Panel().EditX1));
    Panel().EditX1->setText(QStringLiteral("-100"));
    TFocusOutLog focusOuts(Panel().EditX1);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5));
    QApplication::sendEvent(Panel().EditX1, &menu);
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTRY_COMPARE(focusOuts.Reasons, QList<Qt::FocusReason>{Qt::PopupFocusReason});
    popup->close();
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("306"));
    QCOMPARE(Draw3D->View.X1, 0.0);
    QVERIFY(Program->Reports.isEmpty());
    // Leaving for a control afterwards still counts.
    QTest::keyClick(Panel().EditX1, Qt::Key_Tab);
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("104.00"));
  }

  // A fault ends it where it strikes: bounds converted before stay stored,
  // the edit being converted keeps its old value, EditY2 keeps its text.
  void faults_data() {
    QTest::addColumn<QString>("x1");
    QTest::addColumn<QString>("x2");
    QTest::addColumn<QString>("y1");
    QTest::addColumn<double>("storedX1");
    QTest::addColumn<double>("storedX2");
    QTest::addColumn<double>("storedY1");
    constexpr double big = 1e308;
    QTest::newRow("x1 beyond a double") << "1e400" << "300" << "-300" << 0.0 << 0.0 << 0.0;
    QTest::newRow("y1 beyond a double") << "-300" << "300" << "-1e400" << -300.0 << 300.0
                                        << 0.0;
    QTest::newRow("fitted bound beyond a double")
        << "-1e308" << "1e308" << "0" << -big << big << 0.0;
  }
  void faults() {
    QFETCH(QString, x1);
    QFETCH(QString, x2);
    QFETCH(QString, y1);
    QFETCH(double, storedX1);
    QFETCH(double, storedX2);
    QFETCH(double, storedY1);
    SetBounds(x1, x2, y1);
    QVERIFY(FocusByTab(Panel().EditX1));
    QTest::keyClick(Panel().EditX1, Qt::Key_Tab);
    QCOMPARE(Program->Reports, QStringList{QStringLiteral("Floating point overflow.")});
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("306"));
    QCOMPARE(Draw3D->View.X1, storedX1);
    QCOMPARE(Draw3D->View.X2, storedX2);
    QCOMPARE(Draw3D->View.Y1, storedY1);
    QCOMPARE(Draw3D->View.Y2, 0.0);
    // The program goes on: the next leave with sound bounds works.
    SetBounds("-300", "300", "-300");
    QTest::keyClick(Panel().EditX2, Qt::Key_Tab);
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("306.00"));
  }

  void viewWindowSizeEntersTheFit() {
    Draw3D->resize(400, 505);
    QTRY_COMPARE(Draw3D->width(), 400);
    QVERIFY(FocusByTab(Panel().EditX1));
    QTest::keyClick(Panel().EditX1, Qt::Key_Tab);
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("457.50"));  // 600 * 505 / 400 - 300
  }

  // Clicking "Start" with a bound edit focused leaves the edit first.
  void startLeavesTheEditFirst() {
    QStringList steps;
    connect(Panel().EditY2, &QLineEdit::textChanged, this, [&] { steps << "SetY2"; });
    TPaintLog paints;
    connect(Panel().Start_Button, &QPushButton::clicked, this, [&] { steps << "Start"; });
    QVERIFY(FocusByTab(Panel().EditX1));
    TypeOver(Panel().EditX1, QStringLiteral("-100"));
    QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);
    QCOMPARE(steps, (QStringList{"SetY2", "Start"}));
    QCOMPARE(Panel().EditY2->text(), QStringLiteral("104.00"));
    QCOMPARE(paints.Shown.size(), std::size_t{1});
    TPanelTexts texts;
    texts.X1 = "-100";
    texts.Y2 = "104.00";
    QCOMPARE(Difference(Draw3D->View.Bitmap, StartPicture(texts)), QString());
  }
};

QTEST_MAIN(TSetY2Test)
#include "test_sety2.moc"
