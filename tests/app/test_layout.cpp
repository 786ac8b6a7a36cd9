// The two windows right after start-up: placement, captions, fonts, the
// focus and the Tab order.
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "draw3d.h"
#include "formfont.h"
#include "image.h"
#include "pictures.h"
#include "program_test.h"
#include "spinedit.h"

class TLayoutTest : public TProgramTest {
  Q_OBJECT

  QWidget* Control(const QString& Name) const {
    return Panel().findChild<QWidget*>(Name);
  }

private slots:
  void viewWindowComesFirst() {
    Program.reset();
    TFreshProgram program;
    // The panel's construction has made and shown the view window; the
    // panel itself is not shown yet.
    QVERIFY(Draw3D && Draw3D->isVisible());
    QVERIFY(!program.Panel().isVisible());
    QVERIFY(program.Start());
    QCOMPARE(QApplication::activeWindow(), &program.Panel());
    QCOMPARE(QApplication::focusWidget(), program.Panel().Start_Button);
  }

  void panelWindow() {
    const TControl_Panel& panel = Panel();
    QCOMPARE(panel.windowTitle(), QStringLiteral("Quiltmere - Control Panel"));
    QCOMPARE(panel.pos(), QPoint(45, 89));
    for (QWidget* control : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      QVERIFY2(panel.rect().contains(control->geometry()), qPrintable(control->objectName()));
    QCOMPARE(QApplication::focusWidget(), panel.Start_Button);
    QVERIFY(!panel.EditY2->isEnabled());
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelHeight");
    auto row = [](const char* name, QRect r, const QString& text, int height) {
      QTest::newRow(name) << QString::fromLatin1(name) << r << text << height;
    };
    row("Start_Button", {197, 85, 39, 20}, "Start", 10);
    row("StaticText10", {7, 7, 96, 20}, "Viewing Angles", 15);
    row("StaticText14", {167, 7, 39, 20}, "Scale", 15);
    row("StaticText15", {167, 33, 20, 20}, "x =", 15);
    row("StaticText16", {167, 59, 21, 20}, "y =", 15);
    row("EditX1", {193, 33, 40, 21}, "-300", 10);
    row("EditX2", {239, 33, 39, 21}, "300", 10);
    row("EditY1", {193, 59, 40, 21}, "-300", 10);
    row("EditY2", {239, 59, 39, 21}, "306", 10);
    row("Exit_Button", {242, 85, 40, 20}, "Exit", 10);
    row("StaticText4", {7, 33, 94, 20}, "Horizont. Angle", 15);
    row("StaticText5", {7, 59, 87, 20}, "Vertical Angle", 15);
    row("StaticText11", {7, 84, 11, 15}, QString(), 9);
    row("StaticText12", {20, 84, 74, 15}, QString(), 9);
    row("SpinEditAlfa", {104, 32, 49, 22}, "20", 10);
    row("SpinEditBeta", {104, 56, 49, 22}, "30", 10);
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, pixelHeight);
    QWidget* control = Control(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().pixelSize(), pixelHeight);

    QString shown;
    if (auto* button = qobject_cast<QPushButton*>(control)) shown = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) shown = edit->text();
    if (auto* label = qobject_cast<QLabel*>(control)) {
      shown = label->text();
      // The whole text is visible inside the designed width.
      QVERIFY(QFontMetrics(label->font()).horizontalAdvance(shown) <= geometry.width());
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
    if (text.isEmpty())  // the notice: our own short text
      QVERIFY(!shown.isEmpty());
    else
      QCOMPARE(shown, text);
  }

  void spinEditLimits() {
    for (const TSpinEdit* spin : {Panel().SpinEditAlfa, Panel().SpinEditBeta}) {
      QCOMPARE(spin->Range.MinValue, 1);
      QCOMPARE(spin->Range.MaxValue, 89);
      QCOMPARE(spin->Range.Increment, 5);
    }
  }

  // A label's text exactly as wide as its room keeps the font; one pixel
  // less narrows it, but no further than half width.
  void labelFontNarrowsOnlyWhenTheTextDoesNotFit() {
    const QFont font = FormFont(QStringLiteral("MS Sans Serif"), 15);
    const QString text = QStringLiteral("Horizont. Angle");
    const int width = QFontMetrics(font).horizontalAdvance(text);
    QCOMPARE(FontFitting(font, text, width), font);
    const QFont narrowed = FontFitting(font, text, width - 1);
    QVERIFY(narrowed.stretch() >= 50 && narrowed.stretch() < 100);
    QVERIFY(QFontMetrics(narrowed).horizontalAdvance(text) <= width - 1);
    QCOMPARE(FontFitting(font, text, 1).stretch(), 50);
  }

  // Each spin edit's arrows lie inside it at its right edge, the up arrow
  // over the down arrow, each half of the height, and a long text ends
  // clear of them.
  void spinEditArrows() {
    for (TSpinEdit* spin : {Panel().SpinEditAlfa, Panel().SpinEditBeta}) {
      const int x = spin->width() - 4;
      QCOMPARE(spin->childAt(x, 4), spin->UpButton);
      QCOMPARE(spin->childAt(x, spin->height() - 5), spin->DownButton);
      const QRect up = spin->UpButton->geometry(), down = spin->DownButton->geometry();
      QCOMPARE(up.left(), down.left());
      QCOMPARE(up.bottom() + 1, down.top());
      QCOMPARE(up.top(), 1);
      QCOMPARE(down.bottom(), spin->height() - 2);
      QVERIFY(qAbs(up.height() - down.height()) <= 1);
      spin->setText(QStringLiteral("-2147483648"));
      spin->grab();  // scrolls the text to show the cursor at its end
      const QRect cursor = spin->inputMethodQuery(Qt::ImCursorRectangle).toRect();
      QVERIFY(cursor.center().x() < spin->UpButton->x());
    }
  }

  void viewWindow() {
    QCOMPARE(Draw3D->windowTitle(), QStringLiteral("Quiltmere of Beziere Bicubic Plane"));
    QCOMPARE(Draw3D->pos(), QPoint(350, 90));  // the frame's position
    QCOMPARE(Draw3D->size(), QSize(500, 505));  // the client area
    QCOMPARE(Draw3D->Panel->geometry(), QRect(0, 0, 500, 505));
    QCOMPARE(Draw3D->Panel->frameShadow(), QFrame::Raised);
    QCOMPARE(Draw3D->Panel->lineWidth(), 1);
    // Inside the bevel; its last row and column lie under the panel's edge.
    QCOMPARE(Draw3D->Image->geometry(), QRect(1, 1, 500, 505));
    QVERIFY(Draw3D->Image->isVisible());
    QCOMPARE(Draw3D->View.Canvas.Pen.Width, 2);
    QCOMPARE(Difference(Draw3D->View.Bitmap, WhitePicture()), QString());
    // Start-up stores nothing.
    QCOMPARE(Draw3D->View.X1, 0.0);
    QCOMPARE(Draw3D->View.X2, 0.0);
    QCOMPARE(Panel().PatchModel().Alfa, 0.0);
  }

  // The window's SetImageSize sizes the picture and the widgets showing it
  // together; neither can be left at the old size.
  void setImageSizeSizesPictureAndWidgets() {
    Draw3D->SetImageSize(320, 200);
    QCOMPARE(Draw3D->View.ImageWidth(), 320);
    QCOMPARE(Draw3D->View.ImageHeight(), 200);
    QCOMPARE(Draw3D->Panel->geometry(), QRect(0, 0, 320, 200));
    QCOMPARE(Draw3D->Image->geometry(), QRect(1, 1, 320, 200));
    QCOMPARE(Draw3D->size(), QSize(500, 505));  // the window keeps its size
  }

  void resizingKeepsThePicture() {
    Draw3D->resize(620, 400);
    QTRY_COMPARE(Draw3D->size(), QSize(620, 400));
    QCOMPARE(Draw3D->Panel->geometry(), QRect(0, 0, 500, 505));
    QCOMPARE(Draw3D->Image->geometry(), QRect(1, 1, 500, 505));
    // Where the picture does not reach, the window is white.
    QCOMPARE(Draw3D->grab().toImage().pixel(610, 10), qRgb(255, 255, 255));
  }

  void tabCycles() {
    const TControl_Panel& panel = Panel();
    const QList<QWidget*> cycle = {panel.EditX1,      panel.EditX2,       panel.EditY1,
                                   panel.Exit_Button, panel.SpinEditAlfa, panel.SpinEditBeta,
                                   panel.Start_Button};
    QCOMPARE(QApplication::focusWidget(), panel.Start_Button);
    for (QWidget* next : cycle) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), panel.SpinEditBeta);
    // Tabbing into an edit selects its text, ready to be typed over.
    QVERIFY(panel.SpinEditBeta->hasSelectedText());
    QCOMPARE(panel.SpinEditBeta->selectedText(), QStringLiteral("30"));
  }
};

QTEST_MAIN(TLayoutTest)
#include "test_layout.moc"
