// The walk through the panel that both faces are held to
// (tests/scenarios/panel.json), done with the real widgets of a freshly
// started program: after each row the six texts, the fault reports and the
// picture must be the ones the row gives.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QAction>
#include <QToolButton>
#include <array>

#include "datahistory.h"
#include "pictures.h"
#include "program_test.h"
#include "start.h"

namespace {

// The six texts by the names of their controls, in the panel's field order.
constexpr std::array<const char*, 6> TextControls = {"EditX1", "EditX2",       "EditY1",
                                                     "EditY2", "SpinEditAlfa", "SpinEditBeta"};
using TTexts = std::array<QString, 6>;

// Looks each edit up by its object name, so every entry of TextControls must be the object name of
// a QLineEdit below the panel. Index i of the result belongs to TextControls[i]; Updated and
// Listed rely on the same order.
TTexts Shown(const TControl_Panel& Panel) {
  TTexts texts;
  for (std::size_t i = 0; i < TextControls.size(); ++i)
    texts[i] = Panel.findChild<QLineEdit*>(QLatin1String(TextControls[i]))->text();
  return texts;
}

// Texts with the row's "texts" written over them.
TTexts Updated(TTexts Texts, const QJsonObject& Given) {
  // Only names with a string value are replaced, so a row lists just the texts it changes. Given
  // {"EditX1": "-200"}, index 0 becomes -200 and the other five stay as passed in.
  for (std::size_t i = 0; i < TextControls.size(); ++i)
    if (const QJsonValue text = Given[QLatin1String(TextControls[i])]; text.isString())
      Texts[i] = text.toString();
  return Texts;
}

// Writes the texts for a failure message, such as EditX1 "-300", EditX2 "300", so that an empty
// text or a stray space still shows between the quotes.
QString Listed(const TTexts& Texts) {
  QStringList parts;
  for (std::size_t i = 0; i < TextControls.size(); ++i)
    parts << QStringLiteral("%1 \"%2\"").arg(QLatin1String(TextControls[i]), Texts[i]);
  return parts.join(QStringLiteral(", "));
}

// The data set a row or a picture gives ("points"): the program's own with
// the points listed, by their place in file order, put where they are given.
TPatchData GivenData(const QJsonObject& Given) {
  // Starts from a copy of the program's own data each time, not from the previous row's. A row
  // that gives points must therefore list every point that differs by then, including those moved
  // in earlier rows.
  TPatchData data = DescribedPatches;
  const QJsonObject points = Given[QLatin1String("points")].toObject();
  for (auto point = points.begin(); point != points.end(); ++point) {
    const QJsonArray xyz = point.value().toArray();
    DataPoint(data, point.key().toInt()) = {xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble()};
  }
  if (const QJsonValue join = Given[QLatin1String("join")]; join.isDouble()) data.Join = join.toDouble();
  return data;
}

// A picture given as panel texts (the render tool's option names) and
// points: what "Start" draws from them on a freshly started program.
TBitmap PictureFrom(const QJsonObject& Texts) {
  // Options left out keep the defaults of TPanelTexts, not the texts the panel shows at that row.
  TPanelTexts panel;
  const std::pair<const char*, std::string TPanelTexts::*> options[] = {
      {"x1", &TPanelTexts::X1},     {"x2", &TPanelTexts::X2},    {"y1", &TPanelTexts::Y1},
      {"y2", &TPanelTexts::Y2},     {"alfa", &TPanelTexts::Alfa}, {"beta", &TPanelTexts::Beta}};
  for (const auto& [name, text] : options)
    if (const QJsonValue given = Texts[QLatin1String(name)]; given.isString())
      panel.*text = given.toString().toStdString();
  // The view and model are new for every picture, so nothing the walk did before can leak into the
  // expected one.
  TView3D view;
  TPatchModel model;
  FreshStart(panel, view, model, GivenData(Texts));
  return view.Bitmap;
}

// "Enter" stands for the main Return key, not the one on the keypad. A name outside the table
// gives Key_unknown, which Act turns into a failure of the row.
Qt::Key KeyNamed(const QString& Name) {
  const std::pair<const char*, Qt::Key> keys[] = {
      {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Left", Qt::Key_Left},
      {"Right", Qt::Key_Right}, {"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return},
      {"E", Qt::Key_E}, {"N", Qt::Key_N}, {"Y", Qt::Key_Y}, {"Z", Qt::Key_Z},
      {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown}, {"Escape", Qt::Key_Escape}};
  for (const auto& [name, key] : keys)
    if (Name == QLatin1String(name)) return key;
  return Qt::Key_unknown;
}

// A widget gets keyboard focus only in the active window, so Act calls this before sending clicks
// and keys that depend on it. It returns at once if the window is active already, and false if
// activation does not come within Qt's waiting time.
bool Activate(QWidget* Window) {
  if (Window->isActiveWindow()) return true;
  Window->activateWindow();
  return QTest::qWaitForWindowActive(Window);
}

}  // namespace

// The rows form one continuous session: each acts on the windows as the row before left them, so
// moving or removing a row can change what later rows must expect. Act performs a row, Updated
// carries the expected texts forward and Mismatches compares the outcome.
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
    // Focus may arrive only after further events, hence the wait instead of a single check.
    return QTest::qWaitFor([Control] { return Control->hasFocus(); });
  }

  // Does the row's action; an empty answer when it could be done.
  QString Act(const QJsonObject& Row) {
    // Failures come back as text because the QTest check macros return without a value and so
    // cannot stand in a function that returns a QString. The caller adds the row's name and fails
    // the test.
    const QString action = Row[QLatin1String("do")].toString();
    QWidget* control = Control(Row);
    if (action == QLatin1String("type")) {
      // A click into the edit (leaving the control that had the focus),
      // select all, then the whole text in one edit.
      if (!qobject_cast<QLineEdit*>(control)) return QStringLiteral("no edit to type into");
      if (!ClickInto(control)) return QStringLiteral("no focus");
      QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
      // One key event carries the whole text and replaces the selection, so handlers never see a
      // half-typed value: "60" does not pass through "6" on the way.
      QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown,
                          Row[QLatin1String("text")].toString(), Qt::NoModifier);
    } else if (action == QLatin1String("leave")) {
      if (!control) return QStringLiteral("no control to leave");
      // The control must hold the focus first, so that the Tab below moves out of it and its text
      // stays unchanged.
      if (!Activate(&Panel()) || !FocusByTab(control)) return QStringLiteral("no focus");
      QTest::keyClick(control, Qt::Key_Tab);
    } else if (action == QLatin1String("key")) {
      const Qt::Key key = KeyNamed(Row[QLatin1String("key")].toString());
      if (!control || key == Qt::Key_unknown) return QStringLiteral("no control or key");
      if (!ClickInto(control)) return QStringLiteral("no focus");
      QTest::keyClick(control, key);
    } else if (action == QLatin1String("arrow")) {
      // A direction above zero presses the up button; zero, a negative number or none at all
      // presses the down button.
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
      // Lets work queued by the move run while the button is still down, before the release ends
      // the drag.
      QCoreApplication::processEvents();
      QTest::mouseRelease(picture, Qt::LeftButton, {}, end);
    } else if (action == QLatin1String("edit")) {
      Draw3D->findChild<QAction*>(QStringLiteral("EditPoints"))->trigger();
    } else if (action == QLatin1String("grab")) {
      // Picture pixels at zoom 1 are the picture widget's own.
      const QJsonArray at = Row[QLatin1String("at")].toArray(), to = Row[QLatin1String("to")].toArray();
      const QPointF from(at[0].toDouble(), at[1].toDouble()), end(to[0].toDouble(), to[1].toDouble());
      const Qt::KeyboardModifiers held =
          Row[QLatin1String("shift")].toBool() ? Qt::ShiftModifier : Qt::NoModifier;
      QWidget* picture = Draw3D->Image;
      if (!Activate(Draw3D)) return QStringLiteral("no view window");
      QTest::mousePress(picture, Qt::LeftButton, held, from.toPoint());
      // Three equal steps, the last exactly on the end: from (100, 100) to (130, 160) the moves go
      // to (110, 120), (120, 140) and (130, 160).
      for (int step = 1; step <= 3; ++step) {
        const QPointF place = from + (end - from) * step / 3;
        // Built by hand because QTest::mouseMove takes neither modifiers nor fractions of a pixel.
        // A move has no button of its own, so the left one is given only as held down.
        QMouseEvent move(QEvent::MouseMove, place, picture->mapToGlobal(place), Qt::NoButton,
                         Qt::LeftButton, held);
        QCoreApplication::sendEvent(picture, &move);
        QCoreApplication::processEvents();
      }
      QTest::mouseRelease(picture, Qt::LeftButton, held, end.toPoint());
    } else if (action == QLatin1String("pointkey") || action == QLatin1String("undo") ||
               action == QLatin1String("redo")) {
      const bool pointKey = action == QLatin1String("pointkey");
      const Qt::Key key = pointKey ? KeyNamed(Row[QLatin1String("key")].toString()) : Qt::Key_Z;
      // Undo is Ctrl+Z and redo Ctrl+Shift+Z; a point key goes without Ctrl, and with Shift only
      // if the row asks for it.
      Qt::KeyboardModifiers held = pointKey ? Qt::NoModifier : Qt::ControlModifier;
      if (action == QLatin1String("redo") || Row[QLatin1String("shift")].toBool())
        held |= Qt::ShiftModifier;
      if (key == Qt::Key_unknown || !Activate(Draw3D)) return QStringLiteral("no key");
      QTest::keyClick(Draw3D->Image, key, held);
    } else if (action == QLatin1String("start") || action == QLatin1String("exit")) {
      if (!Activate(&Panel())) return QStringLiteral("no panel");
      QTest::mouseClick(action == QLatin1String("start") ? Panel().Start_Button
                                                         : Panel().Exit_Button,
                        Qt::LeftButton);
    } else {
      // A misspelt action fails the walk instead of being passed over.
      return QStringLiteral("unknown action \"%1\"").arg(action);
    }
    // Runs what the action left in the event queue, so that Mismatches sees its result.
    QCoreApplication::processEvents();
    return {};
  }

  // What differs from Want after a row; empty when nothing does.
  QStringList Mismatches(const TTexts& Texts, const QJsonValue& Picture, const TBitmap& Before,
                         const QJsonObject& Want, int Row) {
    // Differences are collected instead of stopping at the first, so one failure message shows all
    // that went wrong in the row.
    QStringList found;
    if (Shown(Panel()) != Texts)
      found << QStringLiteral("texts are %1, not %2").arg(Listed(Shown(Panel())), Listed(Texts));
    // A row without "faults" gives an empty list and so demands that nothing was reported. The
    // order of the reports counts too.
    QStringList faults;
    for (const QJsonValue fault : Want[QLatin1String("faults")].toArray())
      faults << fault.toString();
    if (Program->Reports != faults)
      found << QStringLiteral("faults reported are [%1], not [%2]")
                   .arg(Program->Reports.join(QStringLiteral("; ")), faults.join(QStringLiteral("; ")));
    // "same" means the picture after the previous row. A value that is neither word is read as an
    // object of options; with none given, the picture is that of the default panel texts.
    const TBitmap want = Picture == QLatin1String("white")  ? WhitePicture()
                         : Picture == QLatin1String("same") ? Before
                                                            : PictureFrom(Picture.toObject());
    if (const QString difference =
            Difference(Draw3D->View.Bitmap, want, QStringLiteral("row%1").arg(Row));
        !difference.isEmpty())
      found << QStringLiteral("the picture is not the one given: ") + difference;
    // The data is compared only if the row mentions points; an empty object there asks for the
    // program's own set.
    if (Want.contains(QLatin1String("points")) && !SameBits(Panel().Data(), GivenData(Want)))
      found << QStringLiteral("the data set in use is not the one given");
    // Ending takes both signs: exactly one halt, with code 0, and a hidden view window. Without
    // "ended" the row expects neither, so a window that vanished without a halt is reported as
    // well.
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
    // Texts that the start entry leaves out are taken as the panel shows them and become the base
    // for all later rows.
    TTexts texts = Updated(Shown(Panel()), start[QLatin1String("texts")].toObject());
    TBitmap before = Draw3D->View.Bitmap;
    const QStringList atStart =
        Mismatches(texts, start[QLatin1String("picture")], before, start, 0);
    QVERIFY2(atStart.isEmpty(), qPrintable(QStringLiteral("at start: ") + atStart.join(", ")));

    const QJsonArray rows = table[QLatin1String("rows")].toArray();
    // Without this, a table whose "rows" is missing or misspelt would pass with nothing tested.
    QVERIFY(!rows.isEmpty());
    for (qsizetype i = 0; i < rows.size(); ++i) {
      const QJsonObject row = rows[i].toObject();
      const int number = static_cast<int>(i) + 1;
      // Builds a label such as: row 3 (type EditX1: reason). Rows count from 1, as 0 stands for
      // the start.
      QString name = QStringLiteral("row %1 (%2").arg(number).arg(row[QLatin1String("do")].toString());
      if (row.contains(QLatin1String("control")))
        name += QLatin1Char(' ') + row[QLatin1String("control")].toString();
      if (row.contains(QLatin1String("why")))
        name += QStringLiteral(": ") + row[QLatin1String("why")].toString();
      name += QLatin1Char(')');
      // Cleared before the action, so that the reports compared afterwards are this row's alone.
      Program->Reports.clear();
      const QString failed = Act(row);
      QVERIFY2(failed.isEmpty(), qPrintable(name + QStringLiteral(": ") + failed));
      // Expected texts add up from row to row: a text changed in row 2 is still demanded in row 9
      // unless a row between changes it again.
      texts = Updated(texts, row[QLatin1String("texts")].toObject());
      const QStringList found =
          Mismatches(texts, row[QLatin1String("picture")], before, row, number);
      QVERIFY2(found.isEmpty(),
               qPrintable(name + QStringLiteral(": ") + found.join(QStringLiteral("; "))));
      // Taken only after the checks passed, so the next row's "same" refers to a picture already
      // found right.
      before = Draw3D->View.Bitmap;
    }
  }
};

QTEST_MAIN(TScenarioTest)
#include "test_scenarios.moc"
