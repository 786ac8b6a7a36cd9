// The computed top y bound: disabled, yet its whole text visible and
// readable in the default palette and in a dark one. Run at scale 1 and 2.
#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QTest>
#include <memory>

#include "program_test.h"

namespace {

// A dark palette as desktop themes give it: light text on dark grey, and
// the usual faded grey for disabled text.
QPalette DarkPalette() {
  const QColor window(42, 46, 50), base(27, 30, 32), text(252, 252, 252), faded(110, 113, 117);
  QPalette dark(text, window, window.lighter(130), window.darker(130), window.darker(110), text,
                text, base, window);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, faded);
  dark.setColor(QPalette::Disabled, QPalette::Base, window);
  return dark;
}

// A theme whose normal text colour nearly vanishes on the disabled base.
QPalette ClashingPalette() {
  QPalette clash = QApplication::palette();
  clash.setColor(QPalette::Text, QColor(128, 128, 128));
  clash.setColor(QPalette::Disabled, QPalette::Base, QColor(150, 150, 150));
  return clash;
}

// The columns, relative to Area's left edge, of the first and last pixel
// in Area where Image differs from Blank; -1, -1 for none.
std::pair<int, int> InkColumns(const QImage& Image, const QImage& Blank, const QRect& Area) {
  int first = -1, last = -1;
  for (int x = Area.left(); x <= Area.right(); ++x)
    for (int y = Area.top(); y <= Area.bottom(); ++y)
      if (Image.pixel(x, y) != Blank.pixel(x, y)) {
        if (first < 0) first = x - Area.left();
        last = x - Area.left();
        break;
      }
  return {first, last};
}

QImage Grab(QWidget* Widget) {
  return Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb CommonestColour(const QImage& Image, const QRect& Area) {
  QHash<QRgb, int> counts;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x) ++counts[Image.pixel(x, y)];
  QRgb commonest = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) most = it.value(), commonest = it.key();
  return commonest;
}

QRect Scaled(const QRect& Logical, qreal Ratio) {
  return QRect(QPoint(qRound(Logical.left() * Ratio), qRound(Logical.top() * Ratio)),
               QSize(qRound(Logical.width() * Ratio), qRound(Logical.height() * Ratio)));
}

}  // namespace

class TReadoutTest : public TProgramTest {
  Q_OBJECT
  QPalette StartPalette;

  TReadoutEdit* Edit() const { return Panel().EditY2; }

private slots:
  void initTestCase() { StartPalette = QApplication::palette(); }
  void cleanup() {
    TProgramTest::cleanup();
    QApplication::setPalette(StartPalette);
  }

  void contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor(120, 30, 200) << QColor(120, 30, 200) << 1.0;
    // The lightest grey that passes on white, and the next one that fails.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    // Pure primaries weigh differently: green is by far the brightest.
    QTest::newRow("red on black") << QColor(Qt::red) << QColor(Qt::black) << 5.25;
    QTest::newRow("green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
    QTest::newRow("blue on black") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
    // A faded grey: the disabled palette's text on its base, far too pale to read.
    QTest::newRow("#bebebe on #efefef") << QColor(0xbe, 0xbe, 0xbe) << QColor(0xef, 0xef, 0xef)
                                        << 1.61;
  }
  void contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(ContrastRatio(a, b))));
  }

  void staysOutOfTheUsersWay() {
    TControl_Panel& panel = Panel();
    QVERIFY(!Edit()->isEnabled());
    QTest::mouseClick(Edit(), Qt::LeftButton, {}, Edit()->rect().center());
    QCOMPARE(QApplication::focusWidget(), panel.Start_Button);
    QTest::keyClicks(Edit(), QStringLiteral("12"));
    QTest::keyClick(Edit(), Qt::Key_Backspace);
    QCOMPARE(Edit()->text(), QStringLiteral("306"));
    QCOMPARE(Edit()->geometry(), QRect(239, 59, 39, 21));
  }

  // A text with just room enough (its width rounded up to a whole pixel)
  // keeps the designed font; one pixel less room narrows it.
  void aTextThatJustFitsIsNotNarrowed() {
    Edit()->setText(QStringLiteral("-3000.00"));
    const QFont designed = Edit()->font();
    const int advance = qCeil(QFontMetricsF(designed).horizontalAdvance(Edit()->text()));
    Edit()->resize(Edit()->width() + advance - Edit()->TextRect().width(), Edit()->height());
    QCOMPARE(Edit()->TextRect().width(), advance);
    QCOMPARE(Edit()->TextFont().stretch(), designed.stretch());
    Edit()->resize(Edit()->width() - 1, Edit()->height());
    QVERIFY(Edit()->TextFont().stretch() < 100);
    QVERIFY(Edit()->TextFont().stretch() != designed.stretch());
  }

  // Every value of up to eight characters shows whole inside the frame, at
  // the designed character height, in every palette; its text stands out
  // at least 4.5:1 from what is behind it, measured on the painted pixels.
  void wholeAndReadable_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("text");
    const QStringList values = {"306",       "306.00",   "0.00",     "-0.00",   "152.00",
                                "-3000.00",  "99999.99", "-9999.99", "88888.88", "11111.11",
                                "-4444.44",  "12345.67", "70707.07"};
    const std::pair<const char*, QPalette> palettes[] = {{"default", QApplication::palette()},
                                                         {"dark", DarkPalette()},
                                                         {"clashing", ClashingPalette()}};
    for (const auto& [name, palette] : palettes)
      for (const QString& value : values)
        QTest::addRow("%s %s", name, qPrintable(value)) << palette << value;
  }
  void wholeAndReadable() {
    QFETCH(QPalette, palette);
    QFETCH(QString, text);
    QApplication::setPalette(palette);
    // The windows take a new palette from the event queue.
    QTRY_COMPARE(Edit()->palette().color(QPalette::Disabled, QPalette::Base),
                 palette.color(QPalette::Disabled, QPalette::Base));
    Edit()->setText(text);

    const QRect area = Edit()->TextRect();
    const QFont font = Edit()->TextFont();
    QCOMPARE(font.pixelSize(), 10);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    QVERIFY2(advance <= area.width(),
             qPrintable(QStringLiteral("%1 wide in %2").arg(advance).arg(area.width())));
    // Inside the frame, with the whole height of the font.
    QVERIFY(Edit()->rect().adjusted(1, 1, -1, -1).contains(area));
    QVERIFY(area.height() >= QFontMetrics(font).height());

    // What the text adds to the empty box, against the same text drawn
    // with room to spare: the edit must show all of it, inside its frame.
    const QImage shown = Grab(Edit());
    Edit()->setText(QString());
    const QImage blank = Grab(Edit());
    const qreal ratio = shown.devicePixelRatio();
    const QRect device = Scaled(area, ratio);
    const QRgb background = CommonestColour(blank, device);
    QCOMPARE(QColor(background), Edit()->BackgroundColour());

    QImage roomy(QSize(area.width() + 60, area.height()) * ratio, QImage::Format_RGB32);
    roomy.setDevicePixelRatio(ratio);
    roomy.fill(background);
    QImage empty = roomy;
    {
      QPainter painter(&roomy);
      painter.setFont(font);
      painter.setPen(Edit()->TextColour());
      painter.drawText(QRect(0, 0, area.width() + 60, area.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    const auto whole = InkColumns(roomy, empty, roomy.rect());
    QVERIFY(whole.first >= 0);
    QCOMPARE(InkColumns(shown, blank, device), whole);
    QCOMPARE(InkColumns(shown, blank, shown.rect()),
             std::make_pair(whole.first + device.left(), whole.second + device.left()));

    double best = 1;
    for (int y = device.top(); y <= device.bottom(); ++y)
      for (int x = device.left(); x <= device.right(); ++x)
        best = std::max(best, ContrastRatio(shown.pixel(x, y), blank.pixel(x, y)));
    QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
    QVERIFY(ContrastRatio(Edit()->TextColour(), Edit()->BackgroundColour()) >= 4.5);
  }
};

QTEST_MAIN(TReadoutTest)
#include "test_readout.moc"
