// Turning the view in the view window: a drag of the picture and the arrow
// keys write whole angles into the spin edits as typing would, so the
// picture shown is the engine's for those angles; Alfa wraps round 1..359,
// Beta is held to 1..89, views whose projection faults are passed over
// without a report, and nothing turns before the first "Start".
#include <QCursor>
#include <QDialog>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "picture.h"
#include "pictures.h"
#include "program_test.h"

struct TMove {
  int X, Y;  // from the press, in device-independent pixels
};
Q_DECLARE_METATYPE(QList<TMove>)

class TPictureTurnTest : public TProgramTest {
  Q_OBJECT
  QWidget* Image() const { return Draw3D->Image; }

  void ClickStart() { QTest::mouseClick(Panel().Start_Button, Qt::LeftButton); }

  // Puts the angles into the spin edits' texts (Beta first, so that no
  // view on the way faults here), redrawing as typing would.
  void SetAngles(int Alfa, int Beta) {
    Panel().SpinEditBeta->setText(QString::number(Beta));
    Panel().SpinEditAlfa->setText(QString::number(Alfa));
    QVERIFY(Program->Reports.isEmpty());
  }

  // Presses at Start, moves through each point letting the program follow,
  // and lets go at the last.
  void Drag(QPoint Start, const QList<TMove>& Moves) {
    QTest::mousePress(Image(), Qt::LeftButton, {}, Start);
    QPoint at = Start;
    for (const TMove& m : Moves) {
      at = Start + QPoint(m.X, m.Y);
      QTest::mouseMove(Image(), at);
      QCoreApplication::processEvents();
    }
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, at);
  }

  bool ActivateView() {
    Draw3D->activateWindow();
    return QTest::qWaitForWindowActive(Draw3D);
  }

  QString Angles() const {
    return Panel().SpinEditAlfa->text() + QLatin1Char(',') + Panel().SpinEditBeta->text();
  }

  // The view window shows the engine's picture for the default panel turned
  // to Alfa, Beta (on a scaled screen, one pixel of each block).
  QString ShowsView(int Alfa, int Beta, const QString& Label = {}) const {
    const TBitmap want = AnglePicture(TPanelTexts{}, Alfa, Beta);
    QString difference = Difference(Draw3D->View.Bitmap, want, Label + QStringLiteral("bitmap"));
    if (!difference.isEmpty()) return difference;
    const QImage picture = PictureImage(want);
    const QImage screen = Image()->grab().toImage().convertToFormat(QImage::Format_RGB32).scaled(
        picture.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return Difference(screen, picture, Label + QStringLiteral("screen"));
  }

private slots:
  void dragTurns_data() {
    QTest::addColumn<QList<TMove>>("moves");
    QTest::addColumn<int>("alfa");
    QTest::addColumn<int>("beta");
    QTest::newRow("right turns the surface right")
        << QList<TMove>{{4, 0}, {11, 1}, {20, 0}} << 10 << 30;
    QTest::newRow("left") << QList<TMove>{{-30, 0}} << 35 << 30;
    QTest::newRow("down tilts the top towards the viewer") << QList<TMove>{{0, 20}} << 20 << 40;
    QTest::newRow("up") << QList<TMove>{{0, -10}, {0, -40}} << 20 << 10;
    QTest::newRow("diagonal") << QList<TMove>{{-5, 5}, {-10, 10}} << 25 << 35;
    QTest::newRow("under two pixels is no degree") << QList<TMove>{{1, -1}} << 20 << 30;
    QTest::newRow("wraps below 1 to 359") << QList<TMove>{{38, 0}, {40, 0}, {44, 0}} << 357
                                          << 30;
    QTest::newRow("held at 89") << QList<TMove>{{0, 100}, {0, 150}} << 20 << 89;
    QTest::newRow("held at 1, back at once") << QList<TMove>{{0, -100}, {0, -90}} << 20 << 6;
    QTest::newRow("back and forth") << QList<TMove>{{-60, 0}, {60, 0}, {0, 0}} << 20 << 30;
  }
  void dragTurns() {
    QFETCH(QList<TMove>, moves);
    QFETCH(int, alfa);
    QFETCH(int, beta);
    ClickStart();
    Drag(QPoint(250, 250), moves);
    QCOMPARE(Angles(), QStringLiteral("%1,%2").arg(alfa).arg(beta));
    QCOMPARE(ShowsView(alfa, beta), QString());
    QVERIFY(Program->Reports.isEmpty());
    // "Start" later draws from the turned angles.
    ClickStart();
    QCOMPARE(Difference(Draw3D->View.Bitmap,
                        StartPicture(TPanelTexts{"-300", "300", "-300", "306",
                                                 std::to_string(alfa), std::to_string(beta)}),
                        QStringLiteral("start")),
             QString());
  }

  // The left end of the range wraps to the right one and back, one degree
  // at a time.
  void dragWrapsAt359And1() {
    ClickStart();
    SetAngles(2, 30);
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(100, 100));
    const int seen[] = {1, 359, 358, 359, 1, 2};
    const int xs[] = {102, 104, 106, 104, 102, 100};
    for (int i = 0; i < 6; ++i) {
      QTest::mouseMove(Image(), QPoint(xs[i], 100));
      QTRY_COMPARE(Panel().SpinEditAlfa->text(), QString::number(seen[i]));
      QCOMPARE(ShowsView(seen[i], 30, QString::number(i)), QString());
    }
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(Program->Reports.isEmpty());
  }

  // Alfa 90 with Beta 30 ends in an invalid operation: a drag and a key turn
  // pass on to 91 without a report; typing 90 still reports it.
  void passesOverAFaultingView() {
    ClickStart();
    SetAngles(85, 30);
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(Image(), QPoint(292, 200));  // 89
    QTRY_COMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("89"));
    QTest::mouseMove(Image(), QPoint(290, 200));  // 90 faults
    QTRY_COMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("91"));
    QCOMPARE(ShowsView(91, 30), QString());
    QTest::mouseMove(Image(), QPoint(288, 200));  // 91 where the pointer is
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("91"));
    QTest::mouseMove(Image(), QPoint(292, 200));  // back across it
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(292, 200));
    QCOMPARE(Angles(), QStringLiteral("89,30"));
    QCOMPARE(ShowsView(89, 30), QString());
    QVERIFY(Program->Reports.isEmpty());

    SetAngles(85, 30);
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_Right);
    QCOMPARE(Angles(), QStringLiteral("91,30"));
    QCOMPARE(ShowsView(91, 30, QStringLiteral("key")), QString());
    QVERIFY(Program->Reports.isEmpty());

    Panel().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Panel()));
    QVERIFY(FocusByTab(Panel().SpinEditAlfa));
    TypeOver(Panel().SpinEditAlfa, QStringLiteral("90"));
    QCOMPARE(Program->Reports, QStringList{QStringLiteral("Invalid floating point operation.")});
  }

  void keysTurn_data() {
    QTest::addColumn<int>("fromAlfa");
    QTest::addColumn<int>("fromBeta");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("alfa");
    QTest::addColumn<int>("beta");
    QTest::newRow("right, right") << 20 << 30 << QList<int>{Qt::Key_Right, Qt::Key_Right} << 30
                                  << 30;
    QTest::newRow("left") << 20 << 30 << QList<int>{Qt::Key_Left} << 15 << 30;
    QTest::newRow("up, down, down") << 20 << 30
                                    << QList<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Down} << 20
                                    << 25;
    QTest::newRow("after 359 comes 1") << 357 << 30 << QList<int>{Qt::Key_Right} << 3 << 30;
    QTest::newRow("before 1 comes 359") << 3 << 30 << QList<int>{Qt::Key_Left} << 357 << 30;
    QTest::newRow("held at 89") << 20 << 87 << QList<int>{Qt::Key_Up, Qt::Key_Up} << 20 << 89;
    QTest::newRow("held at 1") << 20 << 3 << QList<int>{Qt::Key_Down} << 20 << 1;
    QTest::newRow("over Beta 30 at Alfa 90") << 90 << 35 << QList<int>{Qt::Key_Down} << 90 << 29;
    QTest::newRow("over 270 downwards") << 275 << 30 << QList<int>{Qt::Key_Left} << 269 << 30;
  }
  void keysTurn() {
    QFETCH(int, fromAlfa);
    QFETCH(int, fromBeta);
    QFETCH(QList<int>, keys);
    QFETCH(int, alfa);
    QFETCH(int, beta);
    ClickStart();
    SetAngles(fromAlfa, fromBeta);
    QVERIFY(ActivateView());
    for (int key : keys) QTest::keyClick(Draw3D, Qt::Key(key));
    QCOMPARE(Angles(), QStringLiteral("%1,%2").arg(alfa).arg(beta));
    QCOMPARE(ShowsView(alfa, beta), QString());
    QVERIFY(Program->Reports.isEmpty());
  }

  // Before the first "Start" there is nothing to turn: no text changes, no
  // redraw, no report, and the pointer is no hand.
  void nothingTurnsBeforeStart() {
    TPaintLog paints;
    Drag(QPoint(250, 250), {{-40, 30}});
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_Right);
    QTest::keyClick(Draw3D, Qt::Key_Up);
    QCoreApplication::processEvents();
    QCOMPARE(Angles(), QStringLiteral("20,30"));
    QVERIFY(Program->Reports.isEmpty());
    QCOMPARE(Difference(Draw3D->View.Bitmap, WhitePicture()), QString());
    QCOMPARE(Image()->cursor().shape(), Qt::ArrowCursor);

    ClickStart();
    // The pointer comes back over the picture.
    QEnterEvent enter(QPointF(200, 200), QPointF(200, 200), Image()->mapToGlobal(QPointF(200, 200)));
    QCoreApplication::sendEvent(Image(), &enter);
    QCOMPARE(Image()->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(Image()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(Image()->cursor().shape(), Qt::OpenHandCursor);
  }

  // Grabbing again at once, as quick as a double click, turns on.
  void quickSecondGrab() {
    ClickStart();
    Drag(QPoint(200, 200), {{-10, 0}});
    QCOMPARE(Angles(), QStringLiteral("25,30"));
    // The second press of a double click comes as the double click alone.
    QTest::mouseDClick(Image(), Qt::LeftButton, {}, QPoint(190, 200));
    QTest::mouseMove(Image(), QPoint(180, 200));
    QTRY_COMPARE(Angles(), QStringLiteral("30,30"));
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(180, 200));
  }

  // Motion that arrives faster than the program follows it is taken as one
  // move to the latest position: one redraw, not one for each event.
  void motionIsCoalesced() {
    ClickStart();
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(100, 100));
    TPaintLog paints;
    for (int x = 98; x >= 60; x -= 2) QTest::mouseMove(Image(), QPoint(x, 100), 0);
    QCOMPARE(paints.Shown.size(), std::size_t{0});
    QTRY_COMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("40"));
    QCoreApplication::processEvents();
    QCOMPARE(paints.Shown.size(), std::size_t{1});
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(60, 100));
    QCOMPARE(ShowsView(40, 30), QString());
  }

  // A fault that is not the projection's (here equal x bounds) still shows
  // its box; the box takes the pointer, and with it the drag.
  void faultReportEndsTheDrag() {
    ClickStart();
    Panel().EditX2->setText(Panel().EditX1->text());
    Panel().SetY2(TPanelField::X2);  // stores the equal bounds
    Program->Reports.clear();
    int boxes = 0;
    const TFaultReporter recording = SetFaultReporter([&boxes](const QString&) {
      ++boxes;
      QDialog box(Draw3D);
      QTimer::singleShot(0, &box, &QDialog::accept);
      box.exec();
    });
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(Image(), QPoint(290, 200));
    QTRY_COMPARE(boxes, 1);
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("25"));
    QTest::mouseMove(Image(), QPoint(280, 200));
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(270, 200));
    QCoreApplication::processEvents();
    SetFaultReporter(recording);
    QCOMPARE(boxes, 1);
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("25"));
  }

  // An arrow key with Ctrl, Shift or Alt (alone or together) is not a turn:
  // the view and the picture stay as they were. The keypad's arrows turn.
  void modifiedArrowsLeaveTheViewAlone_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("angles");
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << QStringLiteral("20,30");
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << QStringLiteral("20,30");
    QTest::newRow("Alt+Shift") << int(Qt::AltModifier | Qt::ShiftModifier)
                               << QStringLiteral("20,30");
    QTest::newRow("Alt") << int(Qt::AltModifier) << QStringLiteral("20,30");
    QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier)
                                << QStringLiteral("20,30");
    QTest::newRow("Shift on the keypad") << int(Qt::ShiftModifier | Qt::KeypadModifier)
                                         << QStringLiteral("20,30");
    // Right, Up, Left, Down: back to the start, each step shown.
    QTest::newRow("keypad alone") << int(Qt::KeypadModifier) << QStringLiteral("20,30");
  }
  void modifiedArrowsLeaveTheViewAlone() {
    QFETCH(int, modifiers);
    QFETCH(QString, angles);
    ClickStart();
    QVERIFY(ActivateView());
    TPaintLog paints;
    const Qt::KeyboardModifiers held(modifiers);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down})
      QTest::keyClick(Draw3D, key, held);
    QCoreApplication::processEvents();
    QCOMPARE(Angles(), angles);
    QCOMPARE(paints.Shown.size(), std::size_t{held == Qt::KeypadModifier ? 4u : 0u});
    QCOMPARE(ShowsView(20, 30), QString());
    QVERIFY(Program->Reports.isEmpty());
  }

  // While the button is down the drag holds the view: arrow keys turn
  // nothing, neither then nor when the button comes up.
  void arrowsDuringADragDoNothing() {
    ClickStart();
    QVERIFY(ActivateView());
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(250, 250));
    QTest::mouseMove(Image(), QPoint(240, 250));
    QTRY_COMPARE(Angles(), QStringLiteral("25,30"));
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Down}) {
      QTest::keyClick(Draw3D, key);
      QCOMPARE(Angles(), QStringLiteral("25,30"));
    }
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(240, 250));
    QCOMPARE(Angles(), QStringLiteral("25,30"));
    QCOMPARE(ShowsView(25, 30), QString());
  }

  // A release that comes before the program followed the last motion lands
  // where the button came up, not where the pointer last moved.
  void aQuickReleaseLandsWhereTheButtonCameUp() {
    ClickStart();
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(250, 250));
    QTest::mouseMove(Image(), QPoint(240, 250), 0);
    QCOMPARE(Angles(), QStringLiteral("20,30"));  // not followed yet
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(230, 244));
    QCOMPARE(Angles(), QStringLiteral("30,27"));
    QCoreApplication::processEvents();  // the motion's turn, come too late
    QCOMPARE(Angles(), QStringLiteral("30,27"));
    QCOMPARE(ShowsView(30, 27), QString());

    // The next drag follows the pointer at each motion, before its release.
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(250, 250));
    QTest::mouseMove(Image(), QPoint(270, 250), 0);
    QTRY_COMPARE(Angles(), QStringLiteral("20,27"));
    QCOMPARE(ShowsView(20, 27), QString());
    QTest::mouseMove(Image(), QPoint(270, 260), 0);
    QTRY_COMPARE(Angles(), QStringLiteral("20,32"));
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(270, 260));
    QCOMPARE(ShowsView(20, 32), QString());
  }

  // A drag that ends at a motion without the button (the release went to
  // another window) while a motion still waits to be followed: the next
  // drag follows the pointer all the same.
  void theDragAfterOneEndedWithAMotionWaitingFollows() {
    ClickStart();
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(250, 250));
    QTest::mouseMove(Image(), QPoint(240, 250), 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(240, 250), Image()->mapToGlobal(QPointF(240, 250)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Image(), &move);
    QCoreApplication::processEvents();
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(240, 250));
    const QString before = Angles();

    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(250, 250));
    QTest::mouseMove(Image(), QPoint(250, 270), 0);
    QTRY_VERIFY(Angles() != before);
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(250, 270));
    QCOMPARE(Angles(), before.section(QLatin1Char(','), 0, 0) + QStringLiteral(",40"));
  }

  // The drag ends where the button comes up, inside the picture or outside
  // the window, or, when the release went to another window, at the first
  // motion without the button; the pointer then turns nothing.
  void aReleaseOutsideEndsTheDrag_data() {
    QTest::addColumn<bool>("releaseSeen");
    QTest::addColumn<QString>("angles");
    // 310 pixels to the left of the press: 155 degrees.
    QTest::newRow("release outside the window") << true << QStringLiteral("175,30");
    QTest::newRow("release seen by another window") << false << QStringLiteral("25,30");
  }
  void aReleaseOutsideEndsTheDrag() {
    QFETCH(bool, releaseSeen);
    QFETCH(QString, angles);
    ClickStart();
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(250, 250));
    QTest::mouseMove(Image(), QPoint(240, 250));
    QTRY_COMPARE(Angles(), QStringLiteral("25,30"));
    const QPoint outside(-60, 250);
    if (releaseSeen) QTest::mouseRelease(Image(), Qt::LeftButton, {}, outside);
    // The pointer moves on with the button up; QTest would still send it
    // held, so the events are made here.
    for (const QPoint at : {outside, QPoint(100, 200), QPoint(400, 100)}) {
      QMouseEvent move(QEvent::MouseMove, at, Image()->mapToGlobal(QPointF(at)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(Image(), &move);
      QCoreApplication::processEvents();
      QCOMPARE(Angles(), angles);
    }
    QCOMPARE(Image()->cursor().shape(), Qt::OpenHandCursor);
    if (!releaseSeen) QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(400, 100));
    QCOMPARE(Angles(), angles);
    QVERIFY(Program->Reports.isEmpty());
  }

  // A first "Start" whose fault came before the grids were built leaves
  // nothing to turn: no hand, no drag, no key turns. A "Start" that builds
  // them makes the picture turnable.
  void aStartThatFaultsEarlyLeavesNothingToTurn() {
    Panel().EditX1->setText(QStringLiteral("1e400"));
    ClickStart();
    QCOMPARE(Program->Reports, QStringList{QStringLiteral("Floating point overflow.")});
    Program->Reports.clear();
    const TBitmap before = Draw3D->View.Bitmap;
    QVERIFY(ActivateView());
    TPaintLog paints;
    QEnterEvent enter(QPointF(200, 200), QPointF(200, 200), Image()->mapToGlobal(QPointF(200, 200)));
    QCoreApplication::sendEvent(Image(), &enter);
    QCOMPARE(Image()->cursor().shape(), Qt::ArrowCursor);
    Drag(QPoint(250, 250), {{-40, 30}});
    QCOMPARE(Image()->cursor().shape(), Qt::ArrowCursor);
    QTest::keyClick(Draw3D, Qt::Key_Right);
    QTest::keyClick(Draw3D, Qt::Key_Up);
    QCoreApplication::processEvents();
    QCOMPARE(Angles(), QStringLiteral("20,30"));
    QCOMPARE(paints.Shown.size(), std::size_t{0});
    QCOMPARE(Difference(Draw3D->View.Bitmap, before), QString());
    QVERIFY(Program->Reports.isEmpty());

    Panel().EditX1->setText(QStringLiteral("-300"));
    ClickStart();
    QVERIFY(Program->Reports.isEmpty());
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_Right);
    QCOMPARE(Angles(), QStringLiteral("25,30"));
    Drag(QPoint(250, 250), {{0, 20}});
    QCOMPARE(Angles(), QStringLiteral("25,40"));
    QCOMPARE(ShowsView(25, 40), QString());
  }

  // The panel's own keys are as they were: from a turned Alfa of 120 its
  // Down key steps to 115, held to the arrows' 89.
  void panelKeysUnchanged() {
    ClickStart();
    Drag(QPoint(250, 250), {{-200, 0}});
    QCOMPARE(Angles(), QStringLiteral("120,30"));
    Panel().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Panel()));
    QVERIFY(FocusByTab(Panel().SpinEditAlfa));
    QTest::keyClick(Panel().SpinEditAlfa, Qt::Key_Down);
    QCOMPARE(Angles(), QStringLiteral("89,30"));
  }

  // Only the main button grabs the picture. A right or middle click takes
  // no hold of the view, so the arrow keys turn it at once afterwards.
  void onlyTheMainButtonGrabs_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
  }
  void onlyTheMainButtonGrabs() {
    QFETCH(int, button);
    ClickStart();
    QVERIFY(ActivateView());
    QTest::mousePress(Image(), Qt::MouseButton(button), {}, QPoint(250, 250));
    QVERIFY(Image()->cursor().shape() != Qt::ClosedHandCursor);
    QTest::mouseRelease(Image(), Qt::MouseButton(button), {}, QPoint(250, 250));
    QTest::keyClick(Draw3D, Qt::Key_Right);
    QCOMPARE(Angles(), QStringLiteral("25,30"));
    QCOMPARE(ShowsView(25, 30), QString());
  }

  // A "Start" that built the grids makes the picture turnable even when
  // its drawing then faults: equal x bounds divide by zero in the mapping,
  // and each turn draws (and reports) again from the turned angles.
  void aStartThatFaultsWhileDrawingStillTurns() {
    Panel().EditX2->setText(Panel().EditX1->text());
    ClickStart();
    const QStringList divides{QStringLiteral("Floating point division by zero.")};
    QCOMPARE(Program->Reports, divides);
    Program->Reports.clear();
    QVERIFY(ActivateView());
    QEnterEvent enter(QPointF(200, 200), QPointF(200, 200), Image()->mapToGlobal(QPointF(200, 200)));
    QCoreApplication::sendEvent(Image(), &enter);
    QCOMPARE(Image()->cursor().shape(), Qt::OpenHandCursor);
    QTest::keyClick(Draw3D, Qt::Key_Right);
    QCOMPARE(Angles(), QStringLiteral("25,30"));
    QCOMPARE(Program->Reports, divides);
  }

  // A drag that turns both angles draws twice, Alfa first: with equal x
  // bounds each drawing divides by zero and each fault has its own report,
  // after both texts are shown.
  void aDiagonalDragReportsEachFault() {
    Panel().EditX2->setText(Panel().EditX1->text());
    ClickStart();
    Program->Reports.clear();
    QStringList anglesAtReports;
    const TFaultReporter recording = SetFaultReporter([&](const QString& Message) {
      Program->Reports << Message;
      anglesAtReports << Angles();
    });
    Drag(QPoint(250, 250), {{-10, 10}});
    SetFaultReporter(recording);
    const QString divides = QStringLiteral("Floating point division by zero.");
    QCOMPARE(Program->Reports, (QStringList{divides, divides}));
    QCOMPARE(anglesAtReports, (QStringList{QStringLiteral("25,35"), QStringLiteral("25,35")}));
    QCOMPARE(Difference(Draw3D->View.Bitmap, WhitePicture()), QString());
  }

  // A turn starts from the angle the picture shows: an angle text that is
  // no whole number ("20 " with a space) is drawn, and turned, as 1.
  void aTurnStartsFromTheAngleDrawn() {
    ClickStart();
    Panel().SpinEditAlfa->setText(QStringLiteral("20 "));
    QCOMPARE(ShowsView(1, 30), QString());
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_Right);
    QCOMPARE(Angles(), QStringLiteral("6,30"));
    Panel().SpinEditAlfa->setText(QStringLiteral("20 "));
    Drag(QPoint(250, 250), {{0, 10}});
    QCOMPARE(Angles(), QStringLiteral("20 ,35"));
    Drag(QPoint(250, 250), {{-10, 0}});
    QCOMPARE(Angles(), QStringLiteral("6,35"));
    QVERIFY(Program->Reports.isEmpty());
  }

  // A turned angle is written by value: an angle the turn leaves as it was
  // keeps its text as typed ("020", or "abc" valued 1).
  void anUnturnedAngleKeepsItsText() {
    ClickStart();
    Panel().SpinEditAlfa->setText(QStringLiteral("020"));
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_Up);
    QCOMPARE(Angles(), QStringLiteral("020,35"));
    QCOMPARE(ShowsView(20, 35), QString());
    Panel().SpinEditBeta->setText(QStringLiteral("abc"));
    QTest::keyClick(Draw3D, Qt::Key_Right);
    QCOMPARE(Angles(), QStringLiteral("25,abc"));
    QCOMPARE(ShowsView(25, 1), QString());
    QVERIFY(Program->Reports.isEmpty());
  }
};

QTEST_MAIN(TPictureTurnTest)
#include "test_pictureturn.moc"
