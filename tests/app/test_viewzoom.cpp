// The view window's zoom and full screen: whole steps from 1 to what the
// screen holds, every picture pixel an exact block of device pixels, the
// window at zoom 1 the described window, and the panel's numbers, the copied
// picture and the drag the same at every zoom. Run on a screen of 3840 x
// 3240 (big_screen.json), also with QT_SCALE_FACTOR set.
#include <QBackingStore>
#include <QClipboard>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "picture.h"
#include "pictures.h"
#include "picturescale.h"
#include "program_test.h"

namespace {

const QSize Described(500, 505);

}  // namespace

class TViewZoomTest : public TProgramTest {
  Q_OBJECT

  bool ActivateView() {
    Draw3D->activateWindow();
    return QTest::qWaitForWindowActive(Draw3D);
  }

  void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::ControlModifier) {
    QVERIFY(Draw3D->isActiveWindow() || ActivateView());
    QTest::keyClick(Draw3D, Key, Modifiers);
  }

  // The picture on the screen, in device pixels, is the engine's bitmap
  // with every pixel a Block x Block square.
  QString ShowsPictureIn(int Block, const QString& Label) {
    const QImage picture = PictureImage(Draw3D->View.Bitmap);
    const QImage shown = Draw3D->Image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.width() < picture.width() * Block || shown.height() < picture.height() * Block)
      return QStringLiteral("%1: the picture is shown %2 x %3").arg(Label).arg(shown.width()).arg(shown.height());
    return Difference(shown.copy(0, 0, picture.width() * Block, picture.height() * Block),
                      Enlarged(picture, Block), Label);
  }

  // The window's pixels the picture widget's visible part takes, in device
  // pixels, as an image over them (made anew for each paint) and the part.
  struct TWindowPixels {
    QImage* Pixels = nullptr;
    QRect Part;
  };
  TWindowPixels WindowPixels() const {
    auto* pixels = dynamic_cast<QImage*>(Draw3D->backingStore()->paintDevice());
    if (!pixels) return {};
    // The panel's frame covers the picture's last row and column.
    const QRect visible = Draw3D->Image->visibleRegion().boundingRect();
    const QRect part = visible.translated(Draw3D->Image->mapTo(Draw3D, QPoint(0, 0)));
    const qreal ratio = pixels->devicePixelRatio();
    // Whole device pixels only: at a ratio that is not whole, the last
    // column and row are shared with the frame.
    return {pixels, QRect(part.topLeft() * ratio,
                          QSize(int(part.width() * ratio), int(part.height() * ratio)))};
  }
  // The picture's visible part, or Within it (device pixels from its top
  // left corner).
  QImage Shown(const QRect& Within = {}) const {
    const TWindowPixels window = WindowPixels();
    if (!window.Pixels) return {};
    const QRect part = Within.isNull() ? window.Part : Within.translated(window.Part.topLeft()) & window.Part;
    QImage shown = window.Pixels->copy(part).convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);  // counted in device pixels from here on
    return shown;
  }

  // The view window's picture as last painted (the window's own pixels,
  // which only the parts that changed are painted into) is what a paint of
  // the whole picture, marks and all, makes there now; beyond the
  // picture's blocks the widget is the window's white.
  QString ScreenIsAWholePaint(const QString& Label) {
    QCoreApplication::processEvents();
    const QImage before = Shown();
    if (before.isNull()) return QStringLiteral("%1: the window's pixels are not an image").arg(Label);
    Draw3D->Image->repaint();
    const QImage whole = Shown();
    const int block = ScaleBlock(Draw3D->Scale(), Draw3D->devicePixelRatioF());
    for (int y = 0; y < whole.height(); ++y)
      for (int x = y < 505 * block ? 500 * block : 0; x < whole.width(); ++x)
        if (whole.pixel(x, y) != qRgb(255, 255, 255))
          return QStringLiteral("%1: device pixel %2, %3 beyond the picture is not white").arg(Label).arg(x).arg(y);
    return Difference(before, whole, Label);
  }

  // Moves the held button from From to To in Steps motions, each one shown
  // before the next, and checks the screen after each.
  QString DragShown(QPoint From, QPoint To, int Steps, const QString& Label) {
    QTest::mousePress(Draw3D->Image, Qt::LeftButton, {}, From);
    QString failure;
    for (int step = 1; step <= Steps && failure.isEmpty(); ++step) {
      const QPointF at(From + (To - From) * step / Steps);
      QMouseEvent move(QEvent::MouseMove, at, Draw3D->Image->mapToGlobal(at), Qt::NoButton,
                       Qt::LeftButton, {});
      QCoreApplication::sendEvent(Draw3D->Image, &move);
      failure = ScreenIsAWholePaint(QStringLiteral("%1-%2").arg(Label).arg(step));
    }
    QTest::mouseRelease(Draw3D->Image, Qt::LeftButton, {}, To);
    return failure;
  }

  // Leaves X1 set to Text, as the user would, and gives the top bound the
  // panel then shows.
  QString FittedY2(const QString& X1) {
    Panel().activateWindow();
    if (!QTest::qWaitForWindowActive(&Panel()) || !FocusByTab(Panel().EditX1))
      return QStringLiteral("X1 got no focus for ") + X1;
    TypeOver(Panel().EditX1, X1);
    QTest::keyClick(Panel().EditX1, Qt::Key_Tab);
    return Panel().EditY2->text();
  }

private slots:
  void ctrlPlusAndMinusStepFromOneToWhatTheScreenHolds() {
    QCOMPARE(Draw3D->size(), Described);
    const QRect room = Draw3D->screen()->availableGeometry();
    const int most = std::min(room.width() / 500, room.height() / 505);
    QVERIFY2(most >= 3, "the screen is too small for this test");
    Key(Qt::Key_Plus);
    QCOMPARE(Draw3D->Scale(), 2);
    Key(Qt::Key_Equal);
    QCOMPARE(Draw3D->Scale(), 3);
    QCOMPARE(Draw3D->size(), Described * 3);
    for (int i = 0; i < most; ++i) Key(Qt::Key_Plus);
    QCOMPARE(Draw3D->Scale(), most);
    QCOMPARE(Draw3D->size(), Described * most);
    Key(Qt::Key_Minus);
    QCOMPARE(Draw3D->Scale(), most - 1);
    Key(Qt::Key_0);
    QCOMPARE(Draw3D->Scale(), 1);
    QCOMPARE(Draw3D->size(), Described);
    Key(Qt::Key_Minus);
    QCOMPARE(Draw3D->Scale(), 1);
    QCOMPARE(Draw3D->size(), Described);
    QCOMPARE(Draw3D->Panel->geometry(), QRect(QPoint(0, 0), Described));
    QCOMPARE(Draw3D->Image->geometry(), QRect(QPoint(1, 1), Described));
    // Back at 1, the window's own size is what the top bound is fitted to
    // again, also once the user resizes it.
    Draw3D->resize(700, 505);
    QCOMPARE(Draw3D->ClientSize(), QSize(700, 505));
  }

  void everyPicturePixelIsAnExactBlockAtEveryZoom() {
    QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);
    QVERIFY(Program->Reports.isEmpty());
    for (int scale = 1; scale <= 3; ++scale) {
      Draw3D->SetScale(scale);
      QCOMPARE(Draw3D->Scale(), scale);
      QCOMPARE(ShowsPictureIn(ScaleBlock(scale, Draw3D->devicePixelRatioF()),
                              QStringLiteral("zoom-%1").arg(scale)),
               QString());
    }
    // An angle changed at zoom 3 is shown enlarged too.
    Panel().SpinEditAlfa->setText(QStringLiteral("60"));
    QCOMPARE(Difference(Draw3D->View.Bitmap, AnglePicture(TPanelTexts{}, 60, 30)), QString());
    QCOMPARE(ShowsPictureIn(ScaleBlock(3, Draw3D->devicePixelRatioF()), QStringLiteral("turned")),
             QString());
  }

  // The fitted top bound, the copied picture and the drag do not depend on
  // the zoom.
  void thePanelsNumbersCopiesAndDragsAreTheSameAtEveryZoom() {
    QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);
    const QString atOne = FittedY2(QStringLiteral("-200"));
    QCOMPARE(FittedY2(QStringLiteral("-300")), QStringLiteral("306.00"));
    QVERIFY2(atOne != QStringLiteral("306.00"), qPrintable(atOne));
    Draw3D->SetScale(3);
    QCOMPARE(FittedY2(QStringLiteral("-200")), atOne);
    QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);

    Key(Qt::Key_C);
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), Described);
    QCOMPARE(Difference(copied.convertToFormat(QImage::Format_RGB32),
                        PictureImage(Draw3D->View.Bitmap).convertToFormat(QImage::Format_RGB32),
                        QStringLiteral("copied")),
             QString());

    // A degree for every two device-independent pixels of travel, as at 1.
    const QString alfa = Panel().SpinEditAlfa->text();
    QTest::mousePress(Draw3D->Image, Qt::LeftButton, {}, QPoint(700, 700));
    QTest::mouseMove(Draw3D->Image, QPoint(680, 730));
    QCoreApplication::processEvents();
    QTest::mouseRelease(Draw3D->Image, Qt::LeftButton, {}, QPoint(680, 730));
    QCOMPARE(Panel().SpinEditAlfa->text(), QString::number(alfa.toInt() + 10));
    QCOMPARE(Panel().SpinEditBeta->text(), QStringLiteral("45"));
    QCOMPARE(ShowsPictureIn(ScaleBlock(3, Draw3D->devicePixelRatioF()), QStringLiteral("dragged")),
             QString());
  }

  // The screen follows every change at every zoom: each step of a turning
  // drag, a key's turn, a new window, and point marks that come, move with
  // their point and go.
  void theScreenFollowsEveryChange() {
    QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);
    for (int scale = 1; scale <= 3; ++scale) {
      const QString zoom = QStringLiteral("zoom-%1").arg(scale);
      Draw3D->SetScale(scale);
      QCOMPARE(ScreenIsAWholePaint(zoom), QString());
      QCOMPARE(DragShown(QPoint(60, 60) * scale, QPoint(75, 40) * scale, 5, zoom + QStringLiteral("-turn")),
               QString());
      Key(Qt::Key_Left, {});
      QCOMPARE(ScreenIsAWholePaint(zoom + QStringLiteral("-key")), QString());
      // A smaller window draws the picture larger, a larger one smaller.
      Panel().EditX1->setText(scale == 2 ? QStringLiteral("-150") : QStringLiteral("-300"));
      QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);
      QCOMPARE(ScreenIsAWholePaint(zoom + QStringLiteral("-start")), QString());

      Key(Qt::Key_E, {});
      QVERIFY(!Draw3D->Image->Marks.empty());
      QCOMPARE(ScreenIsAWholePaint(zoom + QStringLiteral("-marks")), QString());
      // Point 11 (patch 1, row 2, column 2) and the marks near it move.
      const TPointMark mark = Draw3D->Image->Marks[11];
      const double side = ScaleBlock(scale, Draw3D->devicePixelRatioF()) / Draw3D->devicePixelRatioF();
      const QPoint from(int(std::floor(mark.X * side)), int(std::floor(mark.Y * side)));
      QCOMPARE(DragShown(from, from + QPoint(-30, 25), 4, zoom + QStringLiteral("-point")), QString());
      QVERIFY(Draw3D->Image->Marks[11].X != mark.X);
      Key(Qt::Key_E, {});
      QVERIFY(Draw3D->Image->Marks.empty());
      QCOMPARE(ScreenIsAWholePaint(zoom + QStringLiteral("-unmarked")), QString());
      QCOMPARE(ShowsPictureIn(ScaleBlock(scale, Draw3D->devicePixelRatioF()), zoom), QString());
    }
  }

  // A paint of any part of the picture (an exposed corner, a mark's
  // square) writes each of its device pixels and no other, wherever its
  // edges cut a picture pixel's block; a change it was not asked for is
  // painted next.
  void aPaintOfAnyPartWritesThatPartOnly() {
    const qreal ratio = Draw3D->devicePixelRatioF();
    if (ratio != std::floor(ratio)) QSKIP("parts cut device pixels at this ratio");
    QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);
    Draw3D->SetScale(3);
    QCOMPARE(ScreenIsAWholePaint(QStringLiteral("zoom-3")), QString());
    const QImage whole = Shown();
    const QRect parts[] = {{0, 0, 1, 1}, {1, 2, 4, 5}, {2, 1, 7, 3}, {31, 29, 50, 61},
                           {100, 101, 3, 2}, {148, 290, 1000, 2}, {1490, 1500, 9, 14}};
    for (const QRect& part : parts) {
      const QString label = QStringLiteral("%1,%2 %3x%4").arg(part.x()).arg(part.y()).arg(part.width()).arg(part.height());
      const TWindowPixels window = WindowPixels();
      QVERIFY(window.Pixels);
      QPainter stale(window.Pixels);
      stale.setCompositionMode(QPainter::CompositionMode_Source);
      stale.fillRect(QRectF(QPointF(window.Part.topLeft()) / ratio, QSizeF(window.Part.size()) / ratio), Qt::magenta);
      stale.end();
      Draw3D->Image->repaint(part);
      // The part and two blocks around it, where a slip at its edges would
      // write or leave pixels.
      const QRect device(part.topLeft() * ratio, part.size() * ratio);
      const int margin = 2 * ScaleBlock(3, ratio);
      const QRect near = device.adjusted(-margin, -margin, margin, margin) & whole.rect();
      QImage want(near.size(), QImage::Format_RGB32);
      want.fill(Qt::magenta);
      QPainter(&want).drawImage(device.topLeft() - near.topLeft(), whole.copy(device & near));
      QCOMPARE(Difference(Shown(near), want, label), QString());
    }
    Draw3D->Image->repaint();
    // A square drawn into the picture behind the view's back shows after a
    // paint of somewhere else.
    for (int r = 200; r < 210; ++r) std::fill_n(Draw3D->View.Bitmap.ScanLine(r) + 600, 30, 0);
    Draw3D->Image->repaint(QRect(0, 0, 5, 5));
    const int block = ScaleBlock(3, ratio);
    QTRY_COMPARE(Shown().pixel(205 * block, 205 * block), qRgb(0, 0, 0));
    QCOMPARE(ScreenIsAWholePaint(QStringLiteral("behind")), QString());
  }

  void f11ShowsThePictureAloneAtTheLargestZoomAndBack() {
    Draw3D->SetScale(2);
    QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);
    Key(Qt::Key_F11, {});
    QTRY_VERIFY(Draw3D->isFullScreen());
    const QSize screen = Draw3D->screen()->geometry().size();
    QTRY_COMPARE(Draw3D->size(), screen);
    const int most = std::min(screen.width() / 500, screen.height() / 505);
    QCOMPARE(Draw3D->Scale(), most);
    // Centred.
    const QRect panel = Draw3D->Panel->geometry();
    QCOMPARE(panel.size(), Described * most);
    QVERIFY(std::abs(panel.left() - (screen.width() - panel.right() - 1)) <= 1);
    QVERIFY(std::abs(panel.top() - (screen.height() - panel.bottom() - 1)) <= 1);
    QCOMPARE(ShowsPictureIn(ScaleBlock(most, Draw3D->devicePixelRatioF()), QStringLiteral("full")),
             QString());
    // The fitted bound is still the described window's.
    const QString atFull = FittedY2(QStringLiteral("-200"));
    Key(Qt::Key_F11, {});
    QTRY_VERIFY(!Draw3D->isFullScreen());
    QCOMPARE(Draw3D->Scale(), 2);
    QTRY_COMPARE(Draw3D->size(), Described * 2);
    QCOMPARE(Draw3D->Panel->pos(), QPoint(0, 0));
    Key(Qt::Key_0);
    QCOMPARE(Draw3D->size(), Described);
    QCOMPARE(FittedY2(QStringLiteral("-300")), QStringLiteral("306.00"));
    QCOMPARE(FittedY2(QStringLiteral("-200")), atFull);
  }
};

QTEST_MAIN(TViewZoomTest)
#include "test_viewzoom.moc"
