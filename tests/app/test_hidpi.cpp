// On a high-density screen the picture is enlarged by whole pixels only,
// and the panel grows with it. Run with QT_SCALE_FACTOR set.
#include <QLabel>
#include <QTest>
#include <cmath>
#include <memory>

#include "pictures.h"
#include "picture.h"
#include "picturescale.h"
#include "program_test.h"

class THiDpiTest : public TProgramTest {
  Q_OBJECT

private slots:
  void pictureIsEnlargedByWholePixels() {
    const qreal ratio = Draw3D->Image->devicePixelRatioF();
    QVERIFY2(ratio == qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble(),
             "QT_SCALE_FACTOR did not take effect");
    QTest::mouseClick(Panel().Start_Button, Qt::LeftButton);
    const int step = ScaleBlock(1, ratio);
    const QImage shown = Draw3D->Image->grab().toImage();
    const QImage picture = PictureImage(Draw3D->View.Bitmap);
    QVERIFY(shown.width() >= picture.width() * step);
    const QImage region = shown.copy(0, 0, picture.width() * step, picture.height() * step);
    QCOMPARE(Difference(region, Enlarged(picture, step),
                        QStringLiteral("scale-") + qEnvironmentVariable("QT_SCALE_FACTOR")),
             QString());
  }

  // Sizes and font heights are logical pixels, so on the screen the fonts
  // and the controls around them grow together.
  void panelScalesWithTheFont() {
    TControl_Panel& panel = Panel();
    const qreal ratio = panel.devicePixelRatioF();
    QCOMPARE(panel.grab().toImage().size(), panel.size() * ratio);
    QCOMPARE(panel.StaticText4->font().pixelSize(), 15);
    QCOMPARE(panel.StaticText4->size(), QSize(94, 20));
    QVERIFY(QFontMetrics(panel.StaticText4->font()).horizontalAdvance(panel.StaticText4->text()) <=
            94);
  }
};

QTEST_MAIN(THiDpiTest)
#include "test_hidpi.moc"
