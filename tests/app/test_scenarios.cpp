// The walk through the panel that both faces are held to
// (tests/scenarios/panel.json), done with the real widgets of a freshly
// started program: after each row the six texts, the fault reports and the
// picture must be the ones the row gives.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QToolButton>
#include <array>

#include "pictures.h"
#include "program_test.h"

namespace {

// The six texts by the names of their controls, in the panel's field order.
constexpr std::array<const char*, 6> TextControls = {"EditX1", "EditX2",       "EditY1",
                                                     "EditY2", "SpinEditAlfa", "SpinEditBeta"};
using TTexts = std::array<QString, 6>;

TTexts Shown(const TControl_Panel& Panel) {
  TTexts texts;
  for (std::size_t i = 0; i < TextControls.size(); ++i)
    texts[i] = Panel.findChild<QLineEdit*>(QLatin1String(TextControls[i]))->text();
  return texts;
}

// Texts with the row's "texts" written over them.
TTexts Updated(TTexts Texts, const QJsonObject& Given) {
  for (std::size_t i = 0; i < TextControls.size(); ++i)
    if (const QJsonValue text = Given[QLatin1String(TextControls[i])]; text.isString())
      Texts[i] = text.toString();
  return Texts;
}

QString Listed(const TTexts& Texts) {
  QStringList parts;
  for (std::size_t i = 0; i < TextControls.size(); ++i)
    parts << QStringLiteral("%1 \"%2\"").arg(QLatin1String(TextControls[i]), Texts[i]);
  return parts.join(QStringLiteral(", "));
}

// A picture given as panel texts (the render tool's option names): what
// "Start" draws from them on a freshly started program.
TBitmap PictureFrom(const QJsonObject& Texts) {
  TPanelTexts panel;
  const std::pair<const char*, std::string TPanelTexts::*> options[] = {
      {"x1", &TPanelTexts::X1},     {"x2", &TPanelTexts::X2},    {"y1", &TPanelTexts::Y1},
      {"y2", &TPanelTexts::Y2},     {"alfa", &TPanelTexts::Alfa}, {"beta", &TPanelTexts::Beta}};
  for (const auto& [name, text] : options)
    if (const QJsonValue given = Texts[QLatin1String(name)]; given.isString())
      panel.*text = given.toString().toStdString();
  return StartPicture(panel);
}

Qt::Key KeyNamed(const QString& Name) {
  const std::pair<const char*, Qt::Key> keys[] = {
      {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Left", Qt::Key_Left},
      {"Right", Qt::Key_Right}, {"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return}};
  for (const auto& [name, key] : keys)
    if (Name == QLatin1String(name)) return key;
  return Qt::Key_unknown;
}

bool Activate(QWidget* Window) {
  if (Window->isActiveWindow()) return true;
  Window->activateWindow();
  return QTest::qWaitForWindowActive(Window);
}

}  // namespace

class TScenarioTest : public TProgramTest {
  Q_OBJECT

  QWidget* Control(const QJsonObject& Row) const {
    return Panel().findChild<QWidget*>(Row[QLatin1String("control")].toString());
  }

  // Gives the control the focus as a click into it does, clear of a spin
  // edit's arrows; whether it has it.
  bool ClickInto(QWidget* Control) {
    if (!Activate(&Panel())) return false;
    QTest::mouseClick(Control, Qt::LeftButton, {},
                      QPoint(Control->width() / 3, Control->height() / 2));
    return QTest::qWaitFor([Control] { return Control->hasFocus(); });
  }

  // Does the row's action; an empty answer when it could be done.
  QString Act(const QJsonObject& Row) {
    const QString action = Row[QLatin1String("do")].toString();
    QWidget* control = Control(Row);
    if (action == QLatin1String("type")) {
      // A click into the edit (leaving the control that had the focus),
      // select all, then the whole text in one edit.
      if (!qobject_cast<QLineEdit*>(control)) return QStringLiteral("no edit to type into");
      if (!ClickInto(control)) return QStringLiteral("no focus");
      QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
      QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown,
                          Row[QLatin1String("text")].toString(), Qt::NoModifier);
    } else if (action == QLatin1String("leave")) {
      if (!control) return QStringLiteral("no control to leave");
      if (!Activate(&Panel()) || !FocusByTab(control)) return QStringLiteral("no focus");
      QTest::keyClick(control, Qt::Key_Tab);
    } else if (action == QLatin1String("key")) {
      const Qt::Key key = KeyNamed(Row[QLatin1String("key")].toString());
      if (!control || key == Qt::Key_unknown) return QStringLiteral("no control or key");
      if (!ClickInto(control)) return QStringLiteral("no focus");
      QTest::keyClick(control, key);
    } else if (action == QLatin1String("arrow")) {
      auto* spin = qobject_cast<TSpinEdit*>(control);
      if (!spin || !Activate(&Panel())) return QStringLiteral("no spin edit");
      QTest::mouseClick(Row[QLatin1String("direction")].toInt() > 0 ? spin->UpButton
                                                                     : spin->DownButton,
                        Qt::LeftButton);
    } else if (action == QLatin1String("turn")) {
      const Qt::Key key = KeyNamed(Row[QLatin1String("key")].toString());
      if (key == Qt::Key_unknown || !Activate(Draw3D)) return QStringLiteral("no turn");
      QTest::keyClick(Draw3D->Image, key);
    } else if (action == QLatin1String("drag")) {
      QWidget* picture = Draw3D->Image;
      const QPoint centre = picture->rect().center();
      const QPoint end = centre + QPoint(Row[QLatin1String("dx")].toInt(),
                                         Row[QLatin1String("dy")].toInt());
      QTest::mousePress(picture, Qt::LeftButton, {}, centre);
      QTest::mouseMove(picture, end);
      QCoreApplication::processEvents();
      QTest::mouseRelease(picture, Qt::LeftButton, {}, end);
    } else if (action == QLatin1String("start") || action == QLatin1String("exit")) {
      if (!Activate(&Panel())) return QStringLiteral("no panel");
      QTest::mouseClick(action == QLatin1String("start") ? Panel().Start_Button
                                                         : Panel().Exit_Button,
                        Qt::LeftButton);
    } else {
      return QStringLiteral("unknown action \"%1\"").arg(action);
    }
    QCoreApplication::processEvents();
    return {};
  }

  // What differs from Want after a row; empty when nothing does.
  QStringList Mismatches(const TTexts& Texts, const QJsonValue& Picture, const TBitmap& Before,
                         const QJsonObject& Want, int Row) {
    QStringList found;
    if (Shown(Panel()) != Texts)
      found << QStringLiteral("texts are %1, not %2").arg(Listed(Shown(Panel())), Listed(Texts));
    QStringList faults;
    for (const QJsonValue fault : Want[QLatin1String("faults")].toArray())
      faults << fault.toString();
    if (Program->Reports != faults)
      found << QStringLiteral("faults reported are [%1], not [%2]")
                   .arg(Program->Reports.join(QStringLiteral("; ")), faults.join(QStringLiteral("; ")));
    const TBitmap want = Picture == QLatin1String("white")  ? WhitePicture()
                         : Picture == QLatin1String("same") ? Before
                                                            : PictureFrom(Picture.toObject());
    if (const QString difference =
            Difference(Draw3D->View.Bitmap, want, QStringLiteral("row%1").arg(Row));
        !difference.isEmpty())
      found << QStringLiteral("the picture is not the one given: ") + difference;
    const bool ended = Want[QLatin1String("ended")].toBool();
    if (ended != (Program->Halts == QList<int>{0}) || ended == Draw3D->isVisible())
      found << (ended ? QStringLiteral("the program did not end")
                      : QStringLiteral("the program ended"));
    return found;
  }

private slots:
  void walkThroughThePanel() {
    QFile file(QStringLiteral(QUILTMERE_PANEL_SCENARIOS));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QJsonParseError error;
    const QJsonObject table = QJsonDocument::fromJson(file.readAll(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));

    const QJsonObject start = table[QLatin1String("start")].toObject();
    TTexts texts = Updated(Shown(Panel()), start[QLatin1String("texts")].toObject());
    TBitmap before = Draw3D->View.Bitmap;
    const QStringList atStart =
        Mismatches(texts, start[QLatin1String("picture")], before, start, 0);
    QVERIFY2(atStart.isEmpty(), qPrintable(QStringLiteral("at start: ") + atStart.join(", ")));

    const QJsonArray rows = table[QLatin1String("rows")].toArray();
    QVERIFY(!rows.isEmpty());
    for (qsizetype i = 0; i < rows.size(); ++i) {
      const QJsonObject row = rows[i].toObject();
      const int number = static_cast<int>(i) + 1;
      QString name = QStringLiteral("row %1 (%2").arg(number).arg(row[QLatin1String("do")].toString());
      if (row.contains(QLatin1String("control")))
        name += QLatin1Char(' ') + row[QLatin1String("control")].toString();
      if (row.contains(QLatin1String("why")))
        name += QStringLiteral(": ") + row[QLatin1String("why")].toString();
      name += QLatin1Char(')');
      Program->Reports.clear();
      const QString failed = Act(row);
      QVERIFY2(failed.isEmpty(), qPrintable(name + QStringLiteral(": ") + failed));
      texts = Updated(texts, row[QLatin1String("texts")].toObject());
      const QStringList found =
          Mismatches(texts, row[QLatin1String("picture")], before, row, number);
      QVERIFY2(found.isEmpty(),
               qPrintable(name + QStringLiteral(": ") + found.join(QStringLiteral("; "))));
      before = Draw3D->View.Bitmap;
    }
  }
};

QTEST_MAIN(TScenarioTest)
#include "test_scenarios.moc"
