// Copy and save from the view window: Ctrl+C puts the exact bitmap on the
// clipboard, Ctrl+Alt+S writes the file the save dialog names with the render
// tool's writers, the context menu offers both, and neither changes
// anything else.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include <signal.h>
#include <sys/resource.h>

#include "fpfault.h"
#include "patch.h"
#include "picture.h"
#include "picturefile.h"
#include "picturecommands.h"
#include "pictures.h"
#include "program_test.h"

class TPictureCommandsTest : public TProgramTest {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> Dir;
  TSaveDialog PreviousDialog;
  TSaveFailure PreviousFailure;

  // What the replaced dialog was offered and what it answers.
  QString Offered, Answer, AnswerFilter;
  int Asked = 0;
  QStringList Failures;

  bool ActivateView() {
    Draw3D->activateWindow();
    return QTest::qWaitForWindowActive(Draw3D);
  }

  static QImage Exact(const QImage& Image) { return Image.convertToFormat(QImage::Format_RGB32); }

  QImage ClipboardImage() { return Exact(QGuiApplication::clipboard()->image()); }

  static QByteArray FileStart(const QString& Path, qsizetype Bytes) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.read(Bytes) : QByteArray();
  }

  // The number of lines a saved SVG draws.
  static qsizetype SvgLines(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count("<polyline") : -1;
  }

private slots:
  void init() {
    TProgramTest::init();
    if (QTest::currentTestFailed()) return;
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    Asked = 0;
    Failures.clear();
    PreviousDialog = SetSaveDialog([this](QWidget*, const QString& Filters, QString& Selected) {
      ++Asked;
      Offered = Filters;
      if (!AnswerFilter.isEmpty()) Selected = AnswerFilter;
      return Answer;
    });
    PreviousFailure =
        SetSaveFailure([this](QWidget*, const QString& Message) { Failures << Message; });
    QGuiApplication::clipboard()->clear();
  }
  void cleanup() {
    SetSaveDialog(PreviousDialog);
    SetSaveFailure(PreviousFailure);
    TProgramTest::cleanup();
    Dir.reset();
  }

  // After "Start" and after an angle change the clipboard gets the picture
  // then shown, pixel for pixel, at its own size whatever the screen's scale.
  void ctrlCCopiesTheExactPicture() {
    Panel().Construction();
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Difference(ClipboardImage(), Exact(PictureImage(Draw3D->View.Bitmap)), QStringLiteral("clipboard")), QString());
    QCOMPARE(ClipboardImage().size(), QSize(500, 505));

    Panel().SpinEditAlfa->setText(QStringLiteral("60"));
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Difference(Draw3D->View.Bitmap, AnglePicture(TPanelTexts{}, 60, 30), QStringLiteral("redrawn")), QString());
    QCOMPARE(Difference(ClipboardImage(), Exact(PictureImage(Draw3D->View.Bitmap)), QStringLiteral("clipboard after the change")), QString());

    // The keys draw nothing, report nothing and end nothing.
    QVERIFY(Program->Reports.isEmpty());
    QVERIFY(Program->Halts.isEmpty());
    QCOMPARE(Difference(Draw3D->View.Bitmap, AnglePicture(TPanelTexts{}, 60, 30), QStringLiteral("unchanged")), QString());
  }

  // The clipboard holds the picture copied, not the window's bitmap: a
  // later redraw leaves it as it was.
  void aCopyOutlastsTheNextRedraw() {
    Panel().Construction();
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_C, Qt::ControlModifier);
    Panel().SpinEditAlfa->setText(QStringLiteral("60"));
    QCOMPARE(Difference(Draw3D->View.Bitmap, AnglePicture(TPanelTexts{}, 60, 30), QStringLiteral("redrawn")), QString());
    QCOMPARE(Difference(ClipboardImage(), Exact(PictureImage(StartPicture(TPanelTexts{}))), QStringLiteral("clipboard after the redraw")), QString());
  }

  // In the panel Ctrl+C stays the edits' own copy of their text.
  void ctrlCInThePanelCopiesText() {
    Panel().Construction();
    QVERIFY(QTest::qWaitForWindowActive(&Panel()));
    QVERIFY(FocusByTab(Panel().EditX1));
    QTest::keyClick(Panel().EditX1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Panel().EditX1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("-300"));
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
    QTest::keyClick(Panel().EditX1, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(Asked, 0);
  }

  void ctrlSSavesInTheFormatAsked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("png") << "view.png" << "" << "view.png" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "view.svg" << "" << "view.svg" << QByteArray("<?xml");
    QTest::newRow("pdf") << "view.pdf" << "" << "view.pdf" << QByteArray("%PDF");
    QTest::newRow("gif") << "view.gif" << "" << "view.gif" << QByteArray("GIF89a");
    QTest::newRow("name's extension wins over the filter")
        << "view.PDF" << "SVG drawing (*.svg)" << "view.PDF" << QByteArray("%PDF");
    QTest::newRow("no extension: the filter's")
        << "view" << "SVG drawing (*.svg)" << "view.svg" << QByteArray("<?xml");
    QTest::newRow("unknown extension: the filter's appended")
        << "view.v2" << "PDF document (*.pdf)" << "view.v2.pdf" << QByteArray("%PDF");
  }
  void ctrlSSavesInTheFormatAsked() {
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    Panel().Construction();
    Answer = Dir->filePath(typed);
    AnswerFilter = filter;
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(Asked, 1);
    // Four filters as the dialog splits them, each naming its extension.
    const QStringList filters = Offered.split(QStringLiteral(";;"));
    QCOMPARE(filters.size(), 4);
    const char* const extensions[] = {"(*.png)", "(*.svg)", "(*.pdf)", "(*.gif)"};
    for (int k = 0; k < 4; ++k)
      QVERIFY2(filters[k].endsWith(QLatin1String(extensions[k])), qPrintable(filters[k]));
    QVERIFY(Failures.isEmpty());
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(FileStart(Dir->filePath(written), magic.size()), magic);
    if (magic.startsWith("\x89PNG") || magic.startsWith("GIF")) {
      const QImage saved(Dir->filePath(written));
      QCOMPARE(Difference(Exact(saved), Exact(PictureImage(Draw3D->View.Bitmap)), QStringLiteral("saved")), QString());
    }
    QVERIFY(Program->Reports.isEmpty());
    QCOMPARE(Difference(Draw3D->View.Bitmap, StartPicture(TPanelTexts{}), QStringLiteral("unchanged")), QString());
  }

  // The drawing saved is the one on the screen, also when a fault ended it
  // part way: its lines stop where the picture does.
  void aSavedDrawingHoldsTheLinesShown() {
    Panel().Construction();
    Answer = Dir->filePath(QStringLiteral("full.svg"));
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    const qsizetype full = SvgLines(Answer);

    // Zoomed so far in on a corner of the first net that a point further
    // along it no longer maps to a pixel.
    TView3D corner;
    corner.SetView(20, 30);
    TPoint2D w;
    corner.ProjectPoint({-150, -200, -20}, w);
    const double half = 2.5e-5;
    TPanelTexts texts;
    texts.X1 = QString::number(w.X - half, 'g', 17).toStdString();
    texts.X2 = QString::number(w.X + half, 'g', 17).toStdString();
    texts.Y1 = QString::number(w.Y - half, 'g', 17).toStdString();
    Panel().EditX1->setText(QString::fromStdString(texts.X1));
    Panel().EditX2->setText(QString::fromStdString(texts.X2));
    Panel().EditY1->setText(QString::fromStdString(texts.Y1));
    Panel().Construction();
    QCOMPARE(Program->Reports, QStringList{QStringLiteral("Invalid floating point operation.")});
    Answer = Dir->filePath(QStringLiteral("fault.svg"));
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);

    // What the engine logs for these texts on its own, written alike.
    TView3D alone;
    TLineLog lines;
    alone.LineLog = &lines;
    PrepareFreshView(alone);
    TPatchModel model;
    try {
      LoadPatches(texts, alone, model);
      DrawBothPatches(alone, model.Patch1, model.Patch2, model.Alfa, model.Beta);
    } catch (const FloatFault&) {
    }
    QCOMPARE(Difference(Draw3D->View.Bitmap, alone.Bitmap, QStringLiteral("shown")), QString());
    const QString expected = Dir->filePath(QStringLiteral("expected.svg"));
    QCOMPARE(::SavePicture({alone.Bitmap, lines}, TPictureFormat::Svg, 1, expected), QString());
    QVERIFY(SvgLines(Answer) > 0);
    QVERIFY(SvgLines(Answer) < full);
    QCOMPARE(FileStart(Answer, 1 << 20), FileStart(expected, 1 << 20));
  }

  void cancellingWritesNothing() {
    Answer.clear();
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(Asked, 1);
    QVERIFY(QDir(Dir->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(Failures.isEmpty());
  }

  void aFailedSaveIsReported() {
    Answer = Dir->filePath(QStringLiteral("no-such-folder/view.png"));
    QVERIFY(ActivateView());
    QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(Failures.size(), 1);
    QVERIFY2(Failures[0].contains(Answer), qPrintable(Failures[0]));
    QVERIFY(Program->Reports.isEmpty());
  }

  // A write that stops part way, at the file size limit or on a full
  // device: the box names the system's reason, and no part of the file
  // is left (a link to the device stays, and so does the device).
  void aSaveCutShortLeavesNothingAndSaysWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fullDevice");
    QTest::addColumn<QString>("reason");
    for (const char* format : {"png", "svg", "pdf", "gif"}) {
      const QString name = QStringLiteral("view.") + QLatin1String(format);
      QTest::newRow(qPrintable(name + " at the size limit")) << name << false << "File too large";
      QTest::newRow(qPrintable(name + " on a full device")) << name << true << "No space left on device";
    }
  }
  void aSaveCutShortLeavesNothingAndSaysWhy() {
    QFETCH(QString, name);
    QFETCH(bool, fullDevice);
    QFETCH(QString, reason);
    Panel().Construction();
    Answer = Dir->filePath(name);
    if (fullDevice) QVERIFY(QFile::link(QStringLiteral("/dev/full"), Answer));
    QVERIFY(ActivateView());
    // Every picture is larger than 2 kB; past the limit a write fails
    // with EFBIG, as the signal is ignored.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    if (!fullDevice) {
      const rlimit limit{2048, before.rlim_max};
      QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    QTest::keyClick(Draw3D, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    QCOMPARE(Failures, QStringList{QStringLiteral("Cannot save the picture to %1: %2").arg(Answer, reason)});
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::System),
             fullDevice ? QStringList{name} : QStringList{});
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists());
  }

  // A right click anywhere on the picture opens a menu of the commands;
  // choosing one does what its key does. The menu runs its own loop, so it
  // is answered from a timer.
  void rightClickOffersTheViewWindowsCommands() {
    Panel().Construction();
    QVERIFY(ActivateView());
    QStringList items;
    bool chosen = false;
    QTimer::singleShot(0, [&] {
      QMenu* menu = nullptr;
      if (!QTest::qWaitFor([&] {
            return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr;
          }))
        return;
      for (QAction* a : menu->actions())
        items << a->text() + QLatin1Char('\t') + a->shortcut().toString();
      QTest::mouseClick(menu, Qt::LeftButton, {},
                        menu->actionGeometry(menu->actions()[0]).center());
      chosen = true;
    });
    // What the window system sends for a right click on the picture.
    const QPoint at(250, 250);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, Draw3D->Image->mapToGlobal(at));
    QApplication::sendEvent(Draw3D->Image, &click);
    QVERIFY(chosen);
    QCOMPARE(items, (QStringList{QStringLiteral("&Copy Picture\tCtrl+C"),
                                 QStringLiteral("&Save Picture As...\tCtrl+Alt+S"),
                                 QStringLiteral("\t"),
                                 QStringLiteral("Zoom &In\tCtrl++"),
                                 QStringLiteral("Zoom &Out\tCtrl+-"),
                                 QStringLiteral("&Actual Size\tCtrl+0"),
                                 QStringLiteral("&Full Screen\tF11"),
                                 QStringLiteral("\t"),
                                 QStringLiteral("&Open Patches...\tCtrl+O"),
                                 QStringLiteral("Save &Patches\tCtrl+S"),
                                 QStringLiteral("Save Patches &As...\tCtrl+Shift+S"),
                                 QStringLiteral("\t"),
                                 QStringLiteral("Edit Points\tE"),
                                 QStringLiteral("Undo\tCtrl+Z"),
                                 QStringLiteral("Redo\tCtrl+Shift+Z"),
                                 QStringLiteral("Use the program's own points\t")}));
    QCOMPARE(Difference(ClipboardImage(), Exact(PictureImage(Draw3D->View.Bitmap)), QStringLiteral("clipboard")), QString());
    QCOMPARE(Asked, 0);
  }
};

QTEST_MAIN(TPictureCommandsTest)
#include "test_picturecommands.moc"
