// Editing points in the view window: the marks painted over the picture and
// never into it, a grabbed point following real mouse events (a data point,
// a point the join derives, Shift for the height), the keys, undo and redo
// from the view window and from the panel, the commands in the menu, saving
// the data set to its file (which is not drawn again), Save As, a failed
// save, and what a screen reader hears.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineF>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

#include "editcommands.h"
#include "patchfile.h"
#include "patchsource.h"
#include "picture.h"
#include "pictures.h"
#include "picturescale.h"
#include "program_test.h"
#include "reference_grids.h"

namespace {

QString Text(const TPatchData& Data) { return QString::fromStdString(PatchFileText(Data)); }

// The data points (file order) in which A and B differ, and for each point
// which coordinates: "5:xy 9:z".
QString Differing(const TPatchData& A, const TPatchData& B) {
  QStringList parts;
  for (int n = 0; n < DataPointCount; ++n) {
    const TPoint3D &a = DataPoint(A, n), &b = DataPoint(B, n);
    QString which;
    if (a.x != b.x) which += QLatin1Char('x');
    if (a.y != b.y) which += QLatin1Char('y');
    if (a.z != b.z) which += QLatin1Char('z');
    if (!which.isEmpty()) parts << QStringLiteral("%1:%2").arg(n).arg(which);
  }
  return parts.join(QLatin1Char(' '));
}

QByteArray FileBytes(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

bool WriteFile(const QString& Path, const QByteArray& Bytes) {
  QFile f(Path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Bytes) == Bytes.size();
}

}  // namespace

class TEditPointsTest : public TProgramTest {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> Dir;
  TSavePatchesDialog PreviousSaveDialog;
  TPatchesFailure PreviousFailure;
  QString SaveAnswer;
  QStringList Suggested;  // each name the save dialog was offered
  QStringList Failures;

  TImage* Image() const { return Draw3D->Image; }
  QAction* Action(const char* Name) const {
    return Draw3D->findChild<QAction*>(QLatin1String(Name));
  }
  QString File(const QString& Name) const { return Dir->filePath(Name); }

  void ClickStart() { QTest::mouseClick(Panel().Start_Button, Qt::LeftButton); }
  bool ActivateView() {
    Draw3D->activateWindow();
    return QTest::qWaitForWindowActive(Draw3D);
  }
  void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) {
    QTest::keyClick(Draw3D, Key, Modifiers);
  }

  // Started, the view window active, edit mode on by its key.
  bool StartEditing() {
    ClickStart();
    if (!ActivateView()) return false;
    Key(Qt::Key_E);
    return !Image()->Marks.empty();
  }

  std::optional<TPointMark> MarkOf(int Mark) const {
    for (const TPointMark& m : Image()->Marks)
      if (m.Mark == Mark) return m;
    return std::nullopt;
  }
  // The widget pixel whose square holds the mark's place: the picture's
  // pixels are whole blocks of device pixels.
  double Side() const {
    return ScaleBlock(Image()->Scale, Image()->devicePixelRatioF()) / Image()->devicePixelRatioF();
  }
  QPoint At(const TPointMark& Mark) const {
    return QPoint(int(std::floor(Mark.X * Side())), int(std::floor(Mark.Y * Side())));
  }

  // Presses at From, moves to To in four steps letting the program follow
  // each, and lets go there.
  void Drag(QPoint From, QPoint To, Qt::KeyboardModifiers Modifiers = {}) {
    QTest::mousePress(Image(), Qt::LeftButton, Modifiers, From);
    for (int step = 1; step <= 4; ++step) {
      QMouseEvent move(QEvent::MouseMove, QPointF(From + (To - From) * step / 4),
                       Image()->mapToGlobal(QPointF(From + (To - From) * step / 4)),
                       Qt::NoButton, Qt::LeftButton, Modifiers);
      QCoreApplication::sendEvent(Image(), &move);
      QCoreApplication::processEvents();
    }
    QTest::mouseRelease(Image(), Qt::LeftButton, Modifiers, To);
  }

  // What a screen reader finds as the view window's description.
  QString Described() const {
    return QAccessible::queryAccessibleInterface(Draw3D)->text(QAccessible::Description);
  }

  // The picture is the engine's "Start" picture of the data in use, drawn
  // the plain way.
  QString ShowsDataInUse(const QString& Label = {}) const {
    return Difference(Draw3D->View.Bitmap, ReferenceStartPicture(Panel().Data()), Label);
  }

private slots:
  void init() {
    TProgramTest::init();
    if (QTest::currentTestFailed()) return;
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    Suggested.clear();
    Failures.clear();
    SaveAnswer.clear();
    PreviousSaveDialog = SetSavePatchesDialog([this](QWidget*, const QString& Name) {
      Suggested << Name;
      return SaveAnswer;
    });
    PreviousFailure =
        SetPatchesFailure([this](QWidget*, const QString& Message) { Failures << Message; });
  }
  void cleanup() {
    SetSavePatchesDialog(PreviousSaveDialog);
    SetPatchesFailure(PreviousFailure);
    TProgramTest::cleanup();
    Dir.reset();
  }

  // Every command in the view window's menu with its keys, none of them
  // taken twice.
  void theMenuOffersTheCommandsOnTheirKeys() {
    struct TRow {
      const char* Name;
      QString Text;
      QList<QKeySequence> Keys;
    };
    const TRow rows[] = {
        {"EditPoints", QStringLiteral("Edit Points"), {Qt::Key_E}},
        {"Undo", QStringLiteral("Undo"), {Qt::CTRL | Qt::Key_Z}},
        {"Redo", QStringLiteral("Redo"), {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}},
        {"UseOwnPoints", QStringLiteral("Use the program's own points"), {}},
        {"SavePatches", QStringLiteral("Save &Patches"), {Qt::CTRL | Qt::Key_S}},
        {"SavePatchesAs", QStringLiteral("Save Patches &As..."), {Qt::CTRL | Qt::SHIFT | Qt::Key_S}},
    };
    for (const TRow& row : rows) {
      QAction* action = Action(row.Name);
      QVERIFY2(action && Draw3D->actions().contains(action), row.Name);
      QCOMPARE(action->text(), row.Text);
      QCOMPARE(action->shortcuts(), row.Keys);
    }
    QVERIFY(Action("EditPoints")->isCheckable());
    QVERIFY(!Action("EditPoints")->isChecked());
    QVERIFY(!Action("Undo")->isEnabled());
    QList<QKeySequence> seen;
    for (QAction* action : Draw3D->actions())
      for (const QKeySequence& key : action->shortcuts()) {
        QVERIFY2(!seen.contains(key), qPrintable(key.toString()));
        seen << key;
      }
  }

  // Before the first "Start" edit mode can be set, but says nothing can be
  // grabbed yet and marks nothing; "Start" then marks every point, data and
  // derived; E turns it off again.
  void editModeWaitsForStartThenMarksEveryPoint() {
    QVERIFY(ActivateView());
    auto* note = Image()->findChild<QLabel*>(QStringLiteral("EditNotYet"));
    QVERIFY(note);
    QVERIFY(!note->isVisible());
    Action("EditPoints")->trigger();
    QVERIFY(Action("EditPoints")->isChecked());
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QString::fromUtf8(EditDesign.NotYet));
    QVERIFY(Image()->Marks.empty());
    ClickStart();
    QVERIFY(!note->isVisible());
    QCOMPARE(int(Image()->Marks.size()), MarkCount);
    int derived = 0;
    for (const TPointMark& m : Image()->Marks) derived += m.Derived;
    QCOMPARE(derived, DerivedMarkCount);
    QVERIFY(ActivateView());
    Key(Qt::Key_E);
    QVERIFY(!Action("EditPoints")->isChecked());
    QVERIFY(Image()->Marks.empty());
    QVERIFY(Program->Reports.isEmpty());
  }

  // The marks are on the screen in their colours, hollow squares and
  // circles; the bitmap, the copied picture and the picture with edit mode
  // off are the exact picture.
  void marksArePaintedOverThePictureNotIntoIt() {
    QVERIFY(StartEditing());
    const QImage picture = PictureImage(Draw3D->View.Bitmap);
    QCOMPARE(Difference(Draw3D->View.Bitmap, ReferenceStartPicture(DescribedPatches)), QString());
    const QImage screen = Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int edgesInColour = 0, insidesShowThrough = 0, roundCorners = 0;
    for (const TPointMark& m : Image()->Marks) {
      const QPoint at = At(m);
      const QRgb colour = qRgb(m.Colour.R, m.Colour.G, m.Colour.B);
      if (!m.Derived) edgesInColour += screen.pixel(at + QPoint(-4, 0)) == colour;
      // A circle's outline leaves its box's corners.
      if (m.Derived) roundCorners += screen.pixel(at + QPoint(-4, -3)) != colour;
      insidesShowThrough += screen.pixel(at + QPoint(-2, 1)) == picture.pixel(at + QPoint(-2, 1));
    }
    // Marks overlap one another here and there.
    QVERIFY2(edgesInColour >= DataPointCount * 3 / 4, qPrintable(QString::number(edgesInColour)));
    QVERIFY2(roundCorners >= DerivedMarkCount - 1, qPrintable(QString::number(roundCorners)));
    // Hollow: inside the outline the picture shows through.
    QVERIFY2(insidesShowThrough >= MarkCount * 3 / 4,
             qPrintable(QString::number(insidesShowThrough)));
    QVERIFY(screen != picture);

    Action("CopyPicture")->trigger();
    QCOMPARE(Difference(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                        picture, QStringLiteral("copied")),
             QString());
    Key(Qt::Key_E);
    QCOMPARE(Difference(Image()->grab().toImage().convertToFormat(QImage::Format_RGB32), picture,
                        QStringLiteral("edit mode off")),
             QString());
  }

  // Each kind of mark (a data point, the selected one, a point the join
  // sets) takes on the screen the pixels the page's marks take too
  // (tests/scenarios/marks.json) at zoom 1 and 2, around the device pixel
  // that holds its place. Checked on marks no other mark comes near.
  void marksTakeTheSharedPixels_data() {
    QTest::addColumn<int>("zoom");
    QTest::newRow("zoom 1") << 1;
    QTest::newRow("zoom 2") << 2;
  }
  void marksTakeTheSharedPixels() {
    QFETCH(int, zoom);
    QFile file(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
               QStringLiteral("/../scenarios/marks.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject shapes = QJsonDocument::fromJson(file.readAll()).object();
    ClickStart();
    QVERIFY(ActivateView());
    Draw3D->SetScale(zoom);
    if (Draw3D->Scale() != zoom) QSKIP("the screen has no room for the zoom");
    const QImage plain = Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = plain.devicePixelRatio();
    const QJsonObject art = shapes.value(QString::number(ratio)).toObject();
    if (art.isEmpty()) QSKIP("no shared marks at this ratio of device pixels");
    const double across = Side() * ratio;
    const int reach = art.value(QStringLiteral("square")).toArray().size() / 2;
    auto centre = [&](const TPointMark& m) {
      return QPoint(int(std::floor(m.X * across)), int(std::floor(m.Y * across)));
    };
    auto alone = [&](const TPointMark& m) {
      for (const TPointMark& other : Image()->Marks) {
        const QPoint d = centre(other) - centre(m);
        if (other.Mark != m.Mark && std::max(std::abs(d.x()), std::abs(d.y())) <= 2 * reach) return false;
      }
      return true;
    };
    Key(Qt::Key_E);
    QStringList checked;
    for (int next = 0; next <= DataPointCount; ++next) {
      const QImage screen = Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      for (const TPointMark& m : Image()->Marks) {
        const QString kind = m.Selected  ? QStringLiteral("selected")
                             : m.Derived ? QStringLiteral("circle")
                                         : QStringLiteral("square");
        if (checked.contains(kind) || !alone(m)) continue;
        const QJsonArray rows = art.value(kind).toArray();
        const QRgb colour = qRgb(m.Colour.R, m.Colour.G, m.Colour.B);
        for (int row = 0; row < rows.size(); ++row) {
          const QString cells = rows[row].toString();
          for (int column = 0; column < cells.size(); ++column) {
            const QPoint at = centre(m) + QPoint(column - reach, row - reach);
            const char cell = cells[column].toLatin1();
            const QRgb wanted = cell == '#' ? colour : cell == 'w' ? qRgb(255, 255, 255) : plain.pixel(at);
            QVERIFY2(screen.pixel(at) == wanted,
                     qPrintable(QStringLiteral("%1 %2 at row %3, column %4").arg(kind).arg(m.Mark).arg(row).arg(column)));
          }
        }
        checked << kind;
      }
      if (checked.size() == 3) break;
      Key(Qt::Key_N);  // the next point selected
    }
    checked.sort();
    QCOMPARE(checked.join(QLatin1Char(' ')), QStringLiteral("circle selected square"));
  }

  // A point dragged with real mouse events: a data point moves in the plane
  // facing the viewer and its mark lands under the pointer; a derived point
  // moves the first patch's row-2 point it comes from; Shift moves along z
  // only. The picture is the data's "Start" picture throughout, and undo
  // and redo give back each data set exactly.
  void aDraggedPointFollowsThePointer_data() {
    QTest::addColumn<int>("mark");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("changed");
    QTest::newRow("data point") << 5 << false << QStringLiteral("5:xyz");
    QTest::newRow("derived point") << DataPointCount + 1 << false << QStringLiteral("9:xyz");
    QTest::newRow("height with Shift") << 5 << true << QStringLiteral("5:z");
    QTest::newRow("the last point") << DataPointCount - 1 << false << QStringLiteral("23:xyz");
  }
  void aDraggedPointFollowsThePointer() {
    QFETCH(int, mark);
    QFETCH(bool, shift);
    QFETCH(QString, changed);
    QVERIFY(StartEditing());
    const std::optional<TPointMark> before = MarkOf(mark);
    QVERIFY(before);
    const QPoint to = At(*before) + QPoint(24, -16);
    Drag(At(*before), to, shift ? Qt::ShiftModifier : Qt::NoModifier);
    const TPatchData moved = Panel().Data();
    QCOMPARE(Differing(DescribedPatches, moved), changed);
    if (!shift) {
      const std::optional<TPointMark> after = MarkOf(mark);
      QVERIFY(after);
      // Within a pixel and a half of the picture pixel under the pointer.
      const double x = (to.x() + 0.5) / Side(), y = (to.y() + 0.5) / Side();
      QVERIFY2(std::abs(after->X - x) <= 1.5 && std::abs(after->Y - y) <= 1.5,
               qPrintable(QStringLiteral("%1,%2").arg(after->X).arg(after->Y)));
    }
    QCOMPARE(ShowsDataInUse(QStringLiteral("moved")), QString());
    QVERIFY(Action("Undo")->isEnabled());

    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(Panel().Data()), Text(DescribedPatches));
    QCOMPARE(Differing(DescribedPatches, Panel().Data()), QString());
    QCOMPARE(ShowsDataInUse(QStringLiteral("undone")), QString());
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Differing(moved, Panel().Data()), QString());
    QCOMPARE(ShowsDataInUse(QStringLiteral("redone")), QString());
    Action("Undo")->trigger();
    Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Differing(moved, Panel().Data()), QString());
    QVERIFY(!Action("Redo")->isEnabled());
    QVERIFY(Program->Reports.isEmpty());
  }

  // Zoomed, the marks lie at the zoom's multiple of their picture places
  // and keep their size; a drag lands under the pointer as at zoom 1 (run
  // on a screen with room for zoom 2, and at 1.5 device pixels a pixel).
  void aZoomedDragLandsUnderThePointer() {
    QVERIFY(StartEditing());
    Draw3D->SetScale(2);
    if (Draw3D->Scale() != 2) QSKIP("the screen has no room for zoom 2");
    // Every pixel the marks change lies in a mark's box at its zoomed place,
    // and nearly every mark changes some.
    Key(Qt::Key_E);
    const QImage plain = Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Key(Qt::Key_E);
    const QImage screen = Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = screen.devicePixelRatio();
    QCOMPARE(screen.size(), plain.size());
    int stray = 0;
    std::vector<bool> seen(Image()->Marks.size());
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) {
        if (screen.pixel(x, y) == plain.pixel(x, y)) continue;
        const QPointF at = QPointF(x + 0.5, y + 0.5) / ratio;
        bool inABox = false;
        for (std::size_t i = 0; i < seen.size(); ++i) {
          const QPointF centre = QPointF(At(Image()->Marks[i])) + QPointF(0.5, 0.5);
          if (std::abs(at.x() - centre.x()) <= 6.5 && std::abs(at.y() - centre.y()) <= 6.5)
            inABox = seen[i] = true;
        }
        stray += !inABox;
      }
    QCOMPARE(stray, 0);
    QVERIFY(std::count(seen.begin(), seen.end(), true) >= MarkCount * 3 / 4);

    const TPointMark mark = *MarkOf(10);
    const QPoint at = At(mark);
    // The square's left edge, 4 device-independent pixels from its centre
    // (give or take a device pixel at a fractional ratio).
    const QPoint edge = (QPointF(at + QPoint(-4, 0)) * ratio).toPoint();
    bool inColour = false;
    for (int dx = -1; dx <= 1; ++dx)
      inColour |= screen.pixel(edge + QPoint(dx, 0)) == qRgb(mark.Colour.R, mark.Colour.G, mark.Colour.B);
    QVERIFY(inColour);
    // Nor at 8 (twice 4, as a mark grown with the zoom would have it).
    QVERIFY(screen.pixel((QPointF(at + QPoint(-8, 0)) * ratio).toPoint()) !=
            qRgb(mark.Colour.R, mark.Colour.G, mark.Colour.B));
    const QPoint to = at + QPoint(-40, 30);
    Drag(at, to);
    QCOMPARE(Differing(DescribedPatches, Panel().Data()).section(QLatin1Char(':'), 0, 0),
             QStringLiteral("10"));
    const TPointMark after = *MarkOf(10);
    QVERIFY2(std::abs(after.X * 2 - to.x()) <= 3 && std::abs(after.Y * 2 - to.y()) <= 3,
             qPrintable(QStringLiteral("%1,%2").arg(after.X * 2).arg(after.Y * 2)));
    QCOMPARE(ShowsDataInUse(QStringLiteral("zoomed")), QString());
  }

  // Escape during a move puts the point back and leaves nothing to undo; the
  // rest of the gesture moves nothing.
  // A finger grabs a point from farther than a mouse (20 logical pixels
  // against 8): from 14 pixels off a mark, the mouse turns the view and the
  // finger moves the point.
  void aFingerReachesFartherThanAMouse() {
    QVERIFY(StartEditing());
    // A place 14 pixels from a mark and more than 24 from every other.
    std::optional<std::pair<int, QPoint>> near;
    for (const TPointMark& mark : Image()->Marks) {
      if (IsDerivedMark(mark.Mark)) continue;
      for (const QPoint step : {QPoint(14, 0), QPoint(-14, 0), QPoint(0, 14), QPoint(0, -14)}) {
        const QPoint at = At(mark) + step;
        const bool alone = std::all_of(Image()->Marks.begin(), Image()->Marks.end(), [&](const TPointMark& other) {
          return other.Mark == mark.Mark || QLineF(at, At(other)).length() > 24;
        });
        if (alone && Image()->rect().contains(at)) near = std::make_pair(mark.Mark, at);
      }
      if (near) break;
    }
    QVERIFY(near);
    const auto [mark, at] = *near;
    // The device is the test's to delete, which takes it off the list of
    // devices again.
    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    QTest::touchEvent(Image(), finger.get()).press(0, at);
    QTest::touchEvent(Image(), finger.get()).move(0, at + QPoint(10, 6));
    QTest::touchEvent(Image(), finger.get()).release(0, at + QPoint(10, 6));
    QTRY_VERIFY(!Differing(DescribedPatches, Panel().Data()).isEmpty());
    QVERIFY2(Differing(DescribedPatches, Panel().Data()).startsWith(QString::number(mark) + QLatin1Char(':')),
             qPrintable(Differing(DescribedPatches, Panel().Data())));

    // The same press with the mouse, the point back where it was.
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Differing(DescribedPatches, Panel().Data()), QString());
    const QString alfa = Panel().SpinEditAlfa->text();
    Drag(at, at + QPoint(10, 6));
    QCOMPARE(Differing(DescribedPatches, Panel().Data()), QString());
    QVERIFY(Panel().SpinEditAlfa->text() != alfa);
  }

  void escapePutsTheDraggedPointBack() {
    QVERIFY(StartEditing());
    const QPoint from = At(*MarkOf(6));
    QTest::mousePress(Image(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Image(), from + QPoint(30, 10));
    QTRY_VERIFY(!Differing(DescribedPatches, Panel().Data()).isEmpty());
    // The other point keys wait for the release.
    Key(Qt::Key_N);
    Key(Qt::Key_Down);
    QVERIFY(Panel().SpinEditBeta->text() == QStringLiteral("30"));
    Key(Qt::Key_Escape);
    QCOMPARE(Differing(DescribedPatches, Panel().Data()), QString());
    QCOMPARE(ShowsDataInUse(), QString());
    QTest::mouseMove(Image(), from + QPoint(40, 20));
    QCoreApplication::processEvents();
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, from + QPoint(40, 20));
    QCOMPARE(Differing(DescribedPatches, Panel().Data()), QString());
    QVERIFY(!Action("Undo")->isEnabled());
  }

  // While a point is held, "Start" by the keyboard, E and Ctrl+Z end the
  // move first as a change of its own; then each does what it does. The
  // rest of the gesture moves nothing.
  void eventsWhileAPointIsHeldEndTheMoveFirst_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("undone");
    QTest::newRow("Start by the keyboard") << QStringLiteral("Start") << false;
    QTest::newRow("E") << QStringLiteral("E") << false;
    QTest::newRow("Ctrl+Z") << QStringLiteral("Ctrl+Z") << true;
    QTest::newRow("Ctrl+Z in the panel") << QStringLiteral("panel Ctrl+Z") << true;
  }
  void eventsWhileAPointIsHeldEndTheMoveFirst() {
    QFETCH(QString, event);
    QFETCH(bool, undone);
    QVERIFY(StartEditing());
    const QPoint from = At(*MarkOf(6));
    QTest::mousePress(Image(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Image(), from + QPoint(30, 10));
    QTRY_VERIFY(!Differing(DescribedPatches, Panel().Data()).isEmpty());
    const TPatchData moved = Panel().Data();
    // The move held can be undone already, from the menu too.
    QVERIFY(Action("Undo")->isEnabled());
    QVERIFY(!Action("Redo")->isEnabled());
    if (event == QLatin1String("Start")) {
      QTest::keyClick(Panel().Start_Button, Qt::Key_Space);
    } else if (event == QLatin1String("E")) {
      Key(Qt::Key_E);
      QVERIFY(!Action("EditPoints")->isChecked());
      QVERIFY(Image()->Marks.empty());
    } else if (event == QLatin1String("Ctrl+Z")) {
      Key(Qt::Key_Z, Qt::ControlModifier);
    } else {
      Panel().activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&Panel()));
      QTest::keyClick(Panel().Start_Button, Qt::Key_Z, Qt::ControlModifier);
    }
    const TPatchData now = undone ? DescribedPatches : moved;
    QCOMPARE(Differing(now, Panel().Data()), QString());
    QCOMPARE(ShowsDataInUse(QStringLiteral("after the event")), QString());
    QTest::mouseMove(Image(), from + QPoint(60, 40));
    QCoreApplication::processEvents();
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, from + QPoint(60, 40));
    QCOMPARE(Differing(now, Panel().Data()), QString());
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("20"));
    // The move is one step, and the only one.
    QVERIFY(ActivateView());
    if (undone) {
      QVERIFY(!Action("Undo")->isEnabled());
      Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(Differing(moved, Panel().Data()), QString());
    } else {
      QVERIFY(!Action("Redo")->isEnabled());
      Key(Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(Differing(DescribedPatches, Panel().Data()), QString());
    }
    QCOMPARE(Action("Undo")->isEnabled(), undone);
    QCOMPARE(Action("Redo")->isEnabled(), !undone);
    QVERIFY(Program->Reports.isEmpty());
  }

  // Each arrow moves the selected point its way on the picture, a picture
  // pixel (Shift: ten): Up up, Down down; Page Up raises it, Page Down
  // lowers it. Shift+N from none selects point 24, the last.
  void theArrowsMoveTheSelectedPointTheirWay() {
    QVERIFY(StartEditing());
    Key(Qt::Key_N, Qt::ShiftModifier);
    QVERIFY2(Described().startsWith(QStringLiteral("point 24 (patch 2, row 3, column 3): ")),
             qPrintable(Described()));
    const struct {
      Qt::Key Key;
      Qt::KeyboardModifiers Modifiers;
      double DX, DY;
    } rows[] = {{Qt::Key_Up, {}, 0, -1},          {Qt::Key_Down, {}, 0, 1},
                {Qt::Key_Left, {}, -1, 0},        {Qt::Key_Right, {}, 1, 0},
                {Qt::Key_Up, Qt::ShiftModifier, 0, -10}, {Qt::Key_Down, Qt::ShiftModifier, 0, 10},
                {Qt::Key_Left, Qt::ShiftModifier, -10, 0}, {Qt::Key_Right, Qt::ShiftModifier, 10, 0},
                // Not back where it began.
                {Qt::Key_Down, {}, 0, 1}};
    for (const auto& row : rows) {
      const TPointMark before = *MarkOf(DataPointCount - 1);
      Key(row.Key, row.Modifiers);
      const TPointMark after = *MarkOf(DataPointCount - 1);
      QVERIFY2(std::abs(after.X - before.X - row.DX) < 1 && std::abs(after.Y - before.Y - row.DY) < 1,
               qPrintable(QStringLiteral("%1 %2: moved %3, %4")
                              .arg(QKeySequence(row.Key | row.Modifiers).toString())
                              .arg(row.DX)
                              .arg(after.X - before.X)
                              .arg(after.Y - before.Y)));
    }
    // Page Up raises it along z, Page Down lowers it, by a pixel's span
    // (1.2 at this view, kept to whole units).
    const double z = DataPoint(Panel().Data(), DataPointCount - 1).z;
    Key(Qt::Key_PageUp);
    QCOMPARE(DataPoint(Panel().Data(), DataPointCount - 1).z, z + 1);
    Key(Qt::Key_PageDown, Qt::ShiftModifier);
    QCOMPARE(DataPoint(Panel().Data(), DataPointCount - 1).z, z + 1 - 12);
    QCOMPARE(Differing(DescribedPatches, Panel().Data()).section(QLatin1Char(':'), 0, 0),
             QStringLiteral("23"));
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("20"));
    QCOMPARE(Panel().SpinEditBeta->text(), QStringLiteral("30"));
    QCOMPARE(ShowsDataInUse(), QString());
  }

  // With Caps Lock on, the letters come as capitals without Shift, and
  // Shift gives small ones: E, N and Shift+N work the same.
  void capsLockChangesNoLetterKey() {
    ClickStart();
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, 'E');
    QVERIFY(Action("EditPoints")->isChecked());
    QTest::keyClick(Draw3D, 'N');
    QVERIFY2(Described().startsWith(QStringLiteral("point 1 ")), qPrintable(Described()));
    QTest::keyClick(Draw3D, 'n', Qt::ShiftModifier);
    QVERIFY2(Described().startsWith(QStringLiteral("point 24 ")), qPrintable(Described()));
    QTest::keyClick(Draw3D, 'E');
    QVERIFY(!Action("EditPoints")->isChecked());
  }

  // With the picture focused: arrows turn until a point is selected; N
  // selects, the arrows and Page Up then move the point, each change told
  // to a screen reader through the view window's description.
  void keysPickAndMoveAPoint() {
    QVERIFY(StartEditing());
    Key(Qt::Key_Right);
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("25"));
    Key(Qt::Key_Left);
    QCOMPARE(Differing(DescribedPatches, Panel().Data()), QString());

    struct TStep {
      Qt::Key Key;
      Qt::KeyboardModifiers Modifiers;
      // Since the step before: the points moved, and for a move along z
      // which coordinates.
      const char* Changed;
    };
    const TStep steps[] = {
        {Qt::Key_N, {}, ""},
        {Qt::Key_N, {}, ""},
        {Qt::Key_Right, {}, "1"},
        {Qt::Key_Down, Qt::ShiftModifier, "1"},
        {Qt::Key_PageUp, {}, "1:z"},
        {Qt::Key_N, Qt::ShiftModifier, ""},
        {Qt::Key_PageDown, {}, "0:z"},
    };
    TPatchData last = Panel().Data();
    for (const TStep& step : steps) {
      const QString told = Described();
      // Each step shows again, a selection alone included.
      TPaintLog paints;
      Key(step.Key, step.Modifiers);
      QVERIFY(!paints.Shown.empty());
      const QString changed = Differing(last, Panel().Data());
      QCOMPARE(QString(step.Changed).contains(QLatin1Char(':')) ? changed
                                                                 : changed.section(QLatin1Char(':'), 0, 0),
               QLatin1String(step.Changed));
      last = Panel().Data();
      QVERIFY2(Described() != told, qPrintable(told));
    }
    // Point 0 selected: its text as a screen reader hears it.
    QCOMPARE(Described(), QString::fromStdString(PointText(Panel().Data(), 0)));
    QVERIFY2(Described().startsWith(QStringLiteral("point 1 (patch 1, row 0, column 0): ")),
             qPrintable(Described()));
    QCOMPARE(std::count_if(Image()->Marks.begin(), Image()->Marks.end(),
                           [](const TPointMark& m) { return m.Selected; }),
             1);
    // The selected mark is filled.
    const TPointMark selected = *MarkOf(0);
    QVERIFY(selected.Selected);
    const QImage screen = Image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint inside : {QPoint(-2, 1), QPoint(2, -2), QPoint(1, 2)})
      QCOMPARE(screen.pixel(At(selected) + inside),
               qRgb(selected.Colour.R, selected.Colour.G, selected.Colour.B));
    QCOMPARE(ShowsDataInUse(), QString());
    QCOMPARE(Panel().SpinEditAlfa->text(), QStringLiteral("20"));
  }

  // Ctrl+Z in a text box of the panel is the box's own undo; outside one it
  // undoes the data set's change. "Use the program's own points" is a
  // change to undo too.
  void ctrlZInATextBoxStaysTheBoxs() {
    QVERIFY(StartEditing());
    Drag(At(*MarkOf(2)), At(*MarkOf(2)) + QPoint(-20, 12));
    const TPatchData moved = Panel().Data();
    QVERIFY(!Differing(DescribedPatches, moved).isEmpty());

    Panel().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Panel()));
    QVERIFY(FocusByTab(Panel().EditX1));
    QTest::keyClicks(Panel().EditX1, QStringLiteral("-310"));
    QTest::keyClick(Panel().EditX1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Panel().EditX1->text(), QStringLiteral("-300"));
    QCOMPARE(Differing(moved, Panel().Data()), QString());

    QVERIFY(FocusByTab(Panel().Start_Button));
    QTest::keyClick(Panel().Start_Button, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Differing(DescribedPatches, Panel().Data()), QString());
    QTest::keyClick(Panel().Start_Button, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Differing(moved, Panel().Data()), QString());

    Action("UseOwnPoints")->trigger();
    QCOMPARE(Differing(DescribedPatches, Panel().Data()), QString());
    QCOMPARE(ShowsDataInUse(QStringLiteral("own points")), QString());
    Action("Undo")->trigger();
    QCOMPARE(Differing(moved, Panel().Data()), QString());
    QVERIFY(Program->Reports.isEmpty());
  }

  // Ctrl+S writes the data in use to the file it was opened from; the
  // watcher does not draw those bytes again, and the next "Start" keeps the
  // edits. A later save by an editor is still drawn.
  void saveWritesTheOpenedFileAndIsNotDrawnAgain() {
    const QString path = File(QStringLiteral("mine.txt"));
    QVERIFY(WriteFile(path, Text(DescribedPatches).toUtf8()));
    QString why;
    QVERIFY(Panel().Patches->Open(path, why));
    QVERIFY(StartEditing());
    Drag(At(*MarkOf(7)), At(*MarkOf(7)) + QPoint(15, 25));
    const TPatchData moved = Panel().Data();
    QVERIFY(!Differing(DescribedPatches, moved).isEmpty());

    // "Start" with the file as it was read keeps the edits.
    ClickStart();
    QCOMPARE(Differing(moved, Panel().Data()), QString());
    QCOMPARE(ShowsDataInUse(QStringLiteral("started before saving")), QString());
    QVERIFY(ActivateView());

    QSignalSpy saved(Panel().Patches, &TPatchSource::Saved);
    TPaintLog paints;
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Failures, QStringList());
    QCOMPARE(Suggested, QStringList());
    QCOMPARE(QString::fromUtf8(FileBytes(path)), Text(moved));
    QTest::qWait(600);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(paints.Shown.size(), std::size_t{0});
    ClickStart();
    QCOMPARE(Differing(moved, Panel().Data()), QString());
    QCOMPARE(ShowsDataInUse(QStringLiteral("started again")), QString());

    const TPatchData other = RandomPatchData(7, 200, 1);
    QVERIFY(WriteFile(path, Text(other).toUtf8()));
    QTRY_COMPARE(Differing(other, Panel().Data()), QString());
    QCOMPARE(ShowsDataInUse(QStringLiteral("saved by an editor")), QString());
    // A save that changes only the last point is taken too, as a change to
    // undo.
    TPatchData last = other;
    DataPoint(last, DataPointCount - 1).x += 9;
    QVERIFY(WriteFile(path, Text(last).toUtf8()));
    QTRY_COMPARE(Differing(other, Panel().Data()), QStringLiteral("23:x"));
    QCOMPARE(ShowsDataInUse(QStringLiteral("last point saved by an editor")), QString());
    Action("Undo")->trigger();
    QCOMPARE(Differing(other, Panel().Data()), QString());
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("mine.txt")});
  }

  // Data from no file: Ctrl+S asks for a name, and that file is saved to
  // from then on; Ctrl+Shift+S always asks; a cancel writes nothing.
  void saveAsAsksForTheName() {
    QVERIFY(StartEditing());
    Drag(At(*MarkOf(12)), At(*MarkOf(12)) + QPoint(10, 10));
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Suggested, QStringList{QStringLiteral("patches.txt")});
    QVERIFY(QDir(Dir->path()).isEmpty());

    SaveAnswer = File(QStringLiteral("a.txt"));
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(QString::fromUtf8(FileBytes(SaveAnswer)), Text(Panel().Data()));
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Suggested.size(), 2);
    QCOMPARE(QString::fromUtf8(FileBytes(SaveAnswer)), Text(DescribedPatches));

    SaveAnswer = File(QStringLiteral("b.txt"));
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Suggested.last(), File(QStringLiteral("a.txt")));
    QCOMPARE(QString::fromUtf8(FileBytes(SaveAnswer)), Text(DescribedPatches));
    QCOMPARE(Panel().Patches->File(), SaveAnswer);
    QCOMPARE(Failures, QStringList());

    // The file saved to is the one watched: another program's save of it
    // draws, one of the file before does not.
    const TPatchData other = RandomPatchData(5, 200, 0.5);
    QVERIFY(WriteFile(SaveAnswer, Text(other).toUtf8()));
    QTRY_COMPARE(Differing(other, Panel().Data()), QString());
    QCOMPARE(Panel().Data().Join, 0.5);
    QCOMPARE(ShowsDataInUse(QStringLiteral("saved by another program")), QString());
    QVERIFY(WriteFile(File(QStringLiteral("a.txt")), Text(RandomPatchData(6, 200, 1)).toUtf8()));
    QTest::qWait(600);
    QCOMPARE(Differing(other, Panel().Data()), QString());
    QCOMPARE(Failures, QStringList());
  }

  // A write that fails says which file and why, leaves the old file whole
  // and no stray file beside it.
  void aFailedSaveSaysWhyAndKeepsTheOldFile_data() {
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("file size limit") << false;
    QTest::newRow("read-only folder") << true;
  }
  void aFailedSaveSaysWhyAndKeepsTheOldFile() {
    QFETCH(bool, readOnlyFolder);
    if (readOnlyFolder && geteuid() == 0) QSKIP("the superuser writes into a read-only folder");
    const QString path = File(QStringLiteral("old.txt"));
    const QByteArray old = ("# kept\n" + Text(DescribedPatches)).toUtf8();
    QVERIFY(WriteFile(path, old));
    QString why;
    QVERIFY(Panel().Patches->Open(path, why));
    QVERIFY(StartEditing());
    Drag(At(*MarkOf(3)), At(*MarkOf(3)) + QPoint(10, 20));

    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    if (readOnlyFolder) {
      QVERIFY(QFile::setPermissions(Dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    } else {
      rlimit limit = before;
      limit.rlim_cur = 100;
      QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    Key(Qt::Key_S, Qt::ControlModifier);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    QFile::setPermissions(Dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(Failures.size(), 1);
    const QString reason = readOnlyFolder ? QStringLiteral("Permission denied")
                                          : QStringLiteral("File too large");
    QVERIFY2(Failures[0].startsWith(QStringLiteral("Cannot save the patches to ") + path + ": ") &&
                 Failures[0].contains(reason),
             qPrintable(Failures[0]));
    QCOMPARE(FileBytes(path), old);
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
  }
};

QTEST_MAIN(TEditPointsTest)
#include "test_editpoints.moc"
