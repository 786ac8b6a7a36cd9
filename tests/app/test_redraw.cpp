// "Start" and angle changes draw what the engine draws for the panel's
// values, show it at once, and report each fault once, keeping what was
// drawn before it.
#include <QTest>
#include <memory>

#include "patch.h"
#include "pictures.h"
#include "picture.h"
#include "program_test.h"

Q_DECLARE_METATYPE(TPanelTexts)

class TRedrawTest : public TProgramTest {
  Q_OBJECT

  // Fills the panel as pasting into each edit would. A changed angle
  // redraws at once (before any bound is stored it divides by zero); its
  // reports are dropped, so that only what comes after counts. The top y
  // bound is never typed: Texts must have the one shown.
  void SetPanel(const TPanelTexts& Texts) {
    QCOMPARE(Panel().EditY2->text().toStdString(), Texts.Y2);
    Panel().EditX1->setText(QString::fromStdString(Texts.X1));
    Panel().EditX2->setText(QString::fromStdString(Texts.X2));
    Panel().EditY1->setText(QString::fromStdString(Texts.Y1));
    Panel().SpinEditAlfa->setText(QString::fromStdString(Texts.Alfa));
    Panel().SpinEditBeta->setText(QString::fromStdString(Texts.Beta));
    Program->Reports.clear();
  }

  void ClickStart() { QTest::mouseClick(Panel().Start_Button, Qt::LeftButton); }

  static TPanelTexts Texts(const char* X1, const char* X2, const char* Y1, const char* Alfa,
                           const char* Beta) {
    return TPanelTexts{X1, X2, Y1, "306", Alfa, Beta};
  }

private slots:
  void startDrawsThePanelsValues_data() {
    QTest::addColumn<TPanelTexts>("texts");
    QTest::newRow("defaults") << TPanelTexts{};
    QTest::newRow("other angles and window") << Texts("-250", "250", "-250", "35", "20");
    QTest::newRow("mirrored x") << Texts("300", "-300", "-300", "60", "45");
    QTest::newRow("net partly outside") << Texts("-120", "120", "-120", "20", "30");
    QTest::newRow("angles out of range as typed") << Texts("-300", "300", "-300", "95", "-10");
  }
  void startDrawsThePanelsValues() {
    QFETCH(TPanelTexts, texts);
    SetPanel(texts);
    const TBitmap before = Draw3D->View.Bitmap;
    TPaintLog paints;
    ClickStart();
    // Shown at once, within the handler, and exactly the engine's picture;
    // not painted again where the screen showed that picture already (the
    // angles typed drew it with the same window).
    QVERIFY(paints.Shown.size() <= 1);
    const TBitmap& shown = paints.Shown.empty() ? before : paints.Shown[0];
    QCOMPARE(Difference(shown, StartPicture(texts), QStringLiteral("shown")), QString());
    QCOMPARE(Difference(Draw3D->Image->grab().toImage(), PictureImage(Draw3D->View.Bitmap),
                        QStringLiteral("screen")),
             QString());
    QVERIFY(Program->Reports.isEmpty());

    // A second "Start" with the same values draws the same picture.
    ClickStart();
    QCOMPARE(Difference(Draw3D->View.Bitmap, StartPicture(texts), QStringLiteral("second")),
             QString());
  }

  // An angle change redraws the grids of the last "Start" with the bounds
  // stored then; the edits are not read again.
  void angleChangeKeepsStoredBounds() {
    ClickStart();
    Panel().EditX1->setText(QStringLiteral("-100"));
    TPaintLog paints;
    Panel().SpinEditBeta->setText(QStringLiteral("60"));
    QCOMPARE(paints.Shown.size(), std::size_t{1});
    QCOMPARE(Difference(Draw3D->View.Bitmap, AnglePicture(TPanelTexts{}, 20, 60)), QString());
    QCOMPARE(Draw3D->View.X1, -300.0);
  }

  // Before any "Start" the grids are zero: once bounds are stored, every
  // line collapses onto the image point of the world origin.
  void angleChangeBeforeStartDrawsZeroGrids() {
    QVERIFY(FocusByTab(Panel().EditX1));
    QTest::keyClick(Panel().EditX1, Qt::Key_Tab);  // stores the bounds
    Panel().SpinEditAlfa->setText(QStringLiteral("25"));
    TView3D expected;
    PrepareFreshView(expected);
    expected.X1 = -300;
    expected.X2 = 300;
    expected.Y1 = -300;
    DrawBothPatches(expected, TControlGrid{}, TControlGrid{}, 25, 30);
    QCOMPARE(Difference(Draw3D->View.Bitmap, expected.Bitmap), QString());
    QVERIFY(Program->Reports.isEmpty());
  }

  void faults_data() {
    QTest::addColumn<bool>("startFirst");
    QTest::addColumn<TPanelTexts>("texts");
    QTest::addColumn<QString>("change");  // "start" or a typed horizontal angle
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("whiteAfter");
    const QString divide = QStringLiteral("Floating point division by zero.");
    QTest::newRow("equal x bounds at Start")
        << true << Texts("5", "5", "-300", "20", "30") << "start" << divide << true;
    QTest::newRow("angle change before any bound") << false << TPanelTexts{} << "5" << divide
                                                   << true;
    QTest::newRow("angle 0") << true << TPanelTexts{} << "0" << divide << true;
    QTest::newRow("bound beyond a double at Start")
        << true << Texts("-200", "1e400", "-300", "20", "30") << "start"
        << "Floating point overflow." << false;
    QTest::newRow("mapping beyond a pixel coordinate")
        << true << Texts("0", "1e-300", "0", "20", "30") << "start"
        << "Invalid floating point operation." << true;
  }
  void faults() {
    QFETCH(bool, startFirst);
    QFETCH(TPanelTexts, texts);
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(bool, whiteAfter);
    if (startFirst) ClickStart();
    const TBitmap before = Draw3D->View.Bitmap;
    TPaintLog paints;

    if (change == QLatin1String("start")) {
      SetPanel(texts);
      ClickStart();
    } else {
      QVERIFY(FocusByTab(Panel().SpinEditAlfa));
      QTest::keyClicks(Panel().SpinEditAlfa, change);
    }
    QCOMPARE(Program->Reports, QStringList{message});
    // The handler stopped before its repaint...
    QVERIFY(paints.Shown.empty());
    QCOMPARE(Difference(Draw3D->View.Bitmap, whiteAfter ? WhitePicture() : before,
                        QStringLiteral("left")),
             QString());
    // ...and the window shows the picture as it was left at its next paint.
    QTRY_VERIFY(!paints.Shown.empty());
    QCOMPARE(Difference(paints.Shown.back(), Draw3D->View.Bitmap, QStringLiteral("shown")),
             QString());
  }

  // A bound beyond a double ends "Start" in the middle of reading the
  // panel: bounds before it are stored, the rest is left as it was.
  void overflowStopsReadingThePanel() {
    ClickStart();
    SetPanel(Texts("-200", "1e400", "-100", "20", "30"));
    ClickStart();
    QCOMPARE(Draw3D->View.X1, -200.0);
    QCOMPARE(Draw3D->View.X2, 300.0);
    QCOMPARE(Draw3D->View.Y1, -300.0);
    QCOMPARE(Panel().PatchModel().Alfa, 20.0);
  }
};

QTEST_MAIN(TRedrawTest)
#include "test_redraw.moc"
