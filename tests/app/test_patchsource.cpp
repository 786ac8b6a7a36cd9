// Patch files on the desktop: "Open Patches..." (Ctrl+O) in the view
// window's menu, the next "Start" drawing from the file, a redraw when the
// file is saved (in place or by an editor that replaces it), and bad files
// shown in a box while the data last read stays.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "patchfile.h"
#include "patchsource.h"
#include "pictures.h"
#include "program_test.h"
#include "reference_grids.h"

class TPatchSourceTest : public TProgramTest {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> Dir;
  TOpenPatchesDialog PreviousDialog;
  TPatchesFailure PreviousFailure;
  QString Answer;  // what the open dialog answers
  int Asked = 0;
  QStringList Failures;

  QString File(const QString& Name) const { return Dir->filePath(Name); }

  static bool Write(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Bytes) == Bytes.size();
  }
  static QByteArray Text(const TPatchData& Data) {
    return QByteArray::fromStdString(PatchFileText(Data));
  }
  TPatchSource& Source() const { return *Panel().Patches; }

  bool OpenByKeys(const QString& Path) {
    Answer = Path;
    Draw3D->activateWindow();
    if (!QTest::qWaitForWindowActive(Draw3D)) return false;
    QTest::keyClick(Draw3D, Qt::Key_O, Qt::ControlModifier);
    return true;
  }

  QString Shown(const TPatchData& Data, const QString& Label) const {
    return Difference(Draw3D->View.Bitmap, ReferenceStartPicture(Data), Label);
  }

  // Opens Path and draws from it with "Start", so that it is watched.
  bool OpenAndStart(const QString& Path) {
    QString why;
    if (!Source().Open(Path, why)) return false;
    Panel().Construction();
    return Failures.isEmpty();
  }

  // Longer than the watcher waits for an editor's steps to settle, so that
  // a save it would take has been taken.
  static void LetTheWatcherSettle() { QTest::qWait(600); }

  // The limit's message for Bytes, which cross it: placed at the first byte
  // past the limit, its column counted in characters (all ASCII here).
  static QString OverTheLimit(const QString& Path, const QByteArray& Bytes) {
    const QByteArray kept = Bytes.first(static_cast<qsizetype>(MaxPatchFileBytes));
    return Path + QStringLiteral(":%1:%2: the file is longer than 1048576 bytes (1 MB), the "
                                 "most a patch file may hold")
                      .arg(kept.count('\n') + 1)
                      .arg(kept.size() - kept.lastIndexOf('\n'));
  }

  // Data's text followed by comment lines to past 1 MB: its first 1 MB
  // reads, so a file cut at the limit would be taken.
  static QByteArray OverAMegabyte(const TPatchData& Data) {
    QByteArray bytes = Text(Data);
    while (bytes.size() <= static_cast<qsizetype>(MaxPatchFileBytes))
      bytes += "# " + QByteArray(97, 'x') + "\n";
    return bytes;
  }

private slots:
  void init() {
    TProgramTest::init();
    if (QTest::currentTestFailed()) return;
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    Asked = 0;
    Failures.clear();
    PreviousDialog = SetOpenPatchesDialog([this](QWidget*) {
      ++Asked;
      return Answer;
    });
    PreviousFailure =
        SetPatchesFailure([this](QWidget*, const QString& Message) { Failures << Message; });
  }
  void cleanup() {
    SetOpenPatchesDialog(PreviousDialog);
    SetPatchesFailure(PreviousFailure);
    TProgramTest::cleanup();
    Dir.reset();
  }

  void theViewWindowsMenuOffersOpenPatchesOnCtrlO() {
    QAction* open = Draw3D->findChild<QAction*>(QStringLiteral("OpenPatches"));
    QVERIFY(open);
    QVERIFY(Draw3D->actions().contains(open));
    QCOMPARE(open->text(), QStringLiteral("&Open Patches..."));
    QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(Draw3D->contextMenuPolicy(), Qt::ActionsContextMenu);
  }

  // Before the first "Start" opening draws nothing and the next "Start"
  // draws from the file; after it, opening draws at once as "Start" does.
  // A cancelled dialog changes nothing.
  void theNextStartDrawsFromTheOpenedFile() {
    const TPatchData data = RandomPatchData(31, 250, 0.45);
    QVERIFY(Write(File("mine.txt"), Text(data)));
    QVERIFY(OpenByKeys(File("mine.txt")));
    QCOMPARE(Asked, 1);
    QVERIFY(Failures.isEmpty());
    QCOMPARE(Difference(Draw3D->View.Bitmap, WhitePicture(), QStringLiteral("before")), QString());
    Panel().Construction();
    QCOMPARE(Shown(data, QStringLiteral("started")), QString());
    const TPatchData other = RandomPatchData(32, 200, 1.25);
    QVERIFY(Write(File("other.txt"), Text(other)));
    QVERIFY(OpenByKeys(File("other.txt")));
    QCOMPARE(Shown(other, QStringLiteral("opened after Start")), QString());
    // Drawn as "Start" draws it: watched from now on.
    QVERIFY(Write(File("other.txt"), Text(data)));
    QTRY_COMPARE(Shown(data, QStringLiteral("saved after opening")), QString());
    QVERIFY(Program->Reports.isEmpty());

    QVERIFY(OpenByKeys(QString()));
    QCOMPARE(Asked, 3);
    Panel().Construction();
    QCOMPARE(Shown(data, QStringLiteral("after a cancel")), QString());
    QVERIFY(Program->Reports.isEmpty());
  }

  // A file that does not read is shown with its place and what is wrong,
  // and "Start" goes on drawing what it drew from.
  void aBadFileIsShownAndTheDataStays() {
    QVERIFY(Write(File("bad.txt"), "join 0.5\n1 2 3\n1 2 three\n"));
    QVERIFY(OpenByKeys(File("bad.txt")));
    QCOMPARE(Failures, QStringList{File("bad.txt") +
                                   QStringLiteral(":3:5: 'three' is not a number (an optional "
                                                  "sign, digits with an optional fraction and an "
                                                  "optional exponent, such as -12.5 or 3e-4)")});
    QVERIFY(OpenByKeys(File("missing.txt")));
    QCOMPARE(Failures.size(), 2);
    QVERIFY(Failures[1].startsWith(QStringLiteral("cannot open '") + File("missing.txt")));
    Panel().Construction();
    QCOMPARE(Shown(DescribedPatches, QStringLiteral("described")), QString());
    QVERIFY(Source().File().isEmpty());
  }

  // After a "Start" from the file, each save draws again as "Start" does:
  // written in place, replaced by a renamed file, and after a bad save that
  // is shown once and changes nothing.
  void savingTheFileDrawsAgain() {
    const QString path = File("live.txt");
    QVERIFY(Write(path, Text(DescribedPatches)));
    QString why;
    QVERIFY(Source().Open(path, why));
    // Not watched before a "Start" has drawn from it.
    QVERIFY(Write(path, Text(Joined(DescribedPatches, 0.4))));
    QTest::qWait(400);
    QCOMPARE(Difference(Draw3D->View.Bitmap, WhitePicture(), QStringLiteral("not yet watched")),
             QString());
    // "Start" reads the file as it is now.
    Panel().Construction();
    QCOMPARE(Shown(Joined(DescribedPatches, 0.4), QStringLiteral("started")), QString());

    QVERIFY(Write(path, Text(Joined(DescribedPatches, 0))));
    QTRY_COMPARE(Shown(Joined(DescribedPatches, 0), QStringLiteral("saved in place")), QString());

    // An editor that writes a new file and renames it over the old one.
    const TPatchData other = RandomPatchData(8, 280, 1.5);
    QVERIFY(Write(File("live.txt.new"), Text(other)));
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(File("live.txt.new"), path));
    QTRY_COMPARE(Shown(other, QStringLiteral("replaced")), QString());

    QVERIFY(Write(path, "join 2\n"));
    QTRY_COMPARE(Failures.size(), 1);
    QCOMPARE(Failures[0], path + QStringLiteral(":2:1: the file ends after 0 points, before "
                                                "point 1 (patch 1, row 0, column 0); a patch "
                                                "file holds 24 points x y z"));
    QCOMPARE(Shown(other, QStringLiteral("kept")), QString());
    // "Start" tells again, and draws nothing.
    Panel().SpinEditBeta->setText(QStringLiteral("40"));
    const TBitmap before = Draw3D->View.Bitmap;
    Panel().Construction();
    QCOMPARE(Failures.size(), 2);
    QCOMPARE(Failures[1], Failures[0]);
    QCOMPARE(Difference(Draw3D->View.Bitmap, before, QStringLiteral("start after the bad save")),
             QString());

    // The angles the panel holds are drawn, as "Start" draws them.
    Panel().SpinEditAlfa->setText(QStringLiteral("65"));
    QCOMPARE(Failures.size(), 2);  // an angle change draws the grids it has
    QVERIFY(Write(path, Text(Joined(other, 0.2))));
    QTRY_COMPARE(Difference(Draw3D->View.Bitmap, ReferenceStartPicture(Joined(other, 0.2), 65, 40),
                            QStringLiteral("saved again")),
                 QString());
    QCOMPARE(Failures.size(), 2);
    QVERIFY(Program->Reports.isEmpty());
  }

  // Bad bytes are told whenever they follow bytes that read, also when the
  // file went back to the bytes last read in between; the same bad bytes
  // saved again, or a change beside them, are not told twice. An empty
  // file is bad bytes like any other.
  void aBadSaveIsToldEachTimeItFollowsOneThatReads() {
    const QString path = File("live.txt");
    QVERIFY(Write(path, Text(DescribedPatches)));
    QVERIFY(OpenAndStart(path));
    const QString noPoints = path + QStringLiteral(
                                        ":2:1: the file ends after 0 points, before point 1 "
                                        "(patch 1, row 0, column 0); a patch file holds 24 "
                                        "points x y z");
    QVERIFY(Write(path, "join 2\n"));
    QTRY_COMPARE(Failures, QStringList{noPoints});

    const TPatchData good = Joined(DescribedPatches, 0.4);
    QVERIFY(Write(path, Text(good)));
    QTRY_COMPARE(Shown(good, QStringLiteral("good")), QString());
    QVERIFY(Write(path, "join 2\n"));
    QTRY_COMPARE(Failures.size(), 2);
    QCOMPARE(Failures[1], noPoints);
    QCOMPARE(Shown(good, QStringLiteral("kept")), QString());

    // Saved again as they are, and another file written beside them.
    QVERIFY(Write(path, "join 2\n"));
    QVERIFY(Write(File("other.txt"), "x"));
    LetTheWatcherSettle();
    QCOMPARE(Failures.size(), 2);

    // Back to the bytes last read: nothing to draw, and the bad bytes after
    // them are told again.
    QSignalSpy saved(&Source(), &TPatchSource::Saved);
    QVERIFY(Write(path, Text(good)));
    LetTheWatcherSettle();
    QCOMPARE(saved.count(), 0);
    QCOMPARE(Failures.size(), 2);
    QVERIFY(Write(path, "join 2\n"));
    QTRY_COMPARE(Failures.size(), 3);
    QCOMPARE(Failures[2], noPoints);

    QVERIFY(Write(path, Text(good)));
    LetTheWatcherSettle();
    QVERIFY(Write(path, QByteArray()));
    QTRY_COMPARE(Failures.size(), 4);
    QCOMPARE(Failures[3], path + QStringLiteral(":1:1: the file ends after 0 points, before "
                                                "point 1 (patch 1, row 0, column 0); a patch "
                                                "file holds 24 points x y z"));
    QVERIFY(Write(path, QByteArray()));
    LetTheWatcherSettle();
    QCOMPARE(Failures.size(), 4);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(Shown(good, QStringLiteral("kept at the end")), QString());
    QVERIFY(Program->Reports.isEmpty());
  }

  // A "Start" that tells of bad bytes is not told again by the watcher when
  // something else in the folder changes.
  void badBytesToldByStartAreNotToldAgainByTheWatcher() {
    const QString path = File("live.txt");
    QVERIFY(Write(path, Text(DescribedPatches)));
    QString why;
    QVERIFY(Source().Open(path, why));
    QVERIFY(Write(path, "1 2\n"));
    Panel().Construction();
    QCOMPARE(Failures.size(), 1);
    QVERIFY(Failures[0].startsWith(path + QStringLiteral(":1:4: point 1 ")));
    QVERIFY(Write(File("other.txt"), "x"));
    LetTheWatcherSettle();
    QCOMPARE(Failures.size(), 1);
    // Watched from that "Start" on. No "Start" has built the grids yet, so
    // the save becomes the data set, and the next "Start" draws it.
    QSignalSpy saved(&Source(), &TPatchSource::Saved);
    QVERIFY(Write(path, Text(Joined(DescribedPatches, 2))));
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(Failures.size(), 1);
    Panel().Construction();
    QCOMPARE(Shown(Joined(DescribedPatches, 2), QStringLiteral("saved")), QString());
  }

  // Touching the file without changing its bytes, or another file in the
  // folder changing, draws nothing; a real save then still draws.
  void aChangeThatIsNoSaveDrawsNothing() {
    const QString path = File("live.txt");
    const QByteArray bytes = Text(Joined(DescribedPatches, 0.3));
    QVERIFY(Write(path, bytes));
    QVERIFY(OpenAndStart(path));
    QSignalSpy saved(&Source(), &TPatchSource::Saved);
    TPaintLog paints;
    QVERIFY(Write(path, bytes));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                             QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(Write(File("neighbour.txt"), Text(DescribedPatches)));
    QVERIFY(QFile::rename(File("neighbour.txt"), File("moved.txt")));
    LetTheWatcherSettle();
    QCOMPARE(saved.count(), 0);
    QCOMPARE(paints.Shown.size(), std::size_t{0});
    QVERIFY(Failures.isEmpty());

    QVERIFY(Write(path, Text(Joined(DescribedPatches, 0.6))));
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(Shown(Joined(DescribedPatches, 0.6), QStringLiteral("saved")), QString());
  }

  // A second file opened with Ctrl+O after "Start" is drawn at once and is
  // the one watched from then on; the first file no longer draws.
  void aSecondFileOpenedIsTheOneWatched() {
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString first = File("first.txt"), second = elsewhere.filePath(QStringLiteral("second.txt"));
    QVERIFY(Write(first, Text(Joined(DescribedPatches, 0.5))));
    const TPatchData other = RandomPatchData(3, 260, 1);
    QVERIFY(Write(second, Text(other)));
    QVERIFY(OpenByKeys(first));
    Panel().Construction();
    QCOMPARE(Shown(Joined(DescribedPatches, 0.5), QStringLiteral("first")), QString());

    QVERIFY(OpenByKeys(second));
    QCOMPARE(Source().File(), second);
    QCOMPARE(Shown(other, QStringLiteral("second opened")), QString());
    QSignalSpy saved(&Source(), &TPatchSource::Saved);
    QVERIFY(Write(first, Text(Joined(DescribedPatches, 2))));
    LetTheWatcherSettle();
    QCOMPARE(saved.count(), 0);
    QCOMPARE(Shown(other, QStringLiteral("first saved")), QString());
    QVERIFY(Write(second, Text(Joined(other, 0.1))));
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(Shown(Joined(other, 0.1), QStringLiteral("second saved")), QString());
    QVERIFY(Write(first, Text(Joined(DescribedPatches, 0))));
    LetTheWatcherSettle();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(Shown(Joined(other, 0.1), QStringLiteral("first saved again")), QString());
    QVERIFY(Failures.isEmpty());
  }

  // "Start" with a file that no longer reads (removed, or saved bad) says
  // so and draws nothing, not the old data with the panel's new texts.
  void aStartFromAFileThatNoLongerReadsDrawsNothing() {
    const QString path = File("gone.txt");
    QVERIFY(Write(path, Text(Joined(DescribedPatches, 0.7))));
    QVERIFY(OpenAndStart(path));
    QCOMPARE(Shown(Joined(DescribedPatches, 0.7), QStringLiteral("started")), QString());
    QVERIFY(QFile::remove(path));
    Panel().EditX1->setText(QStringLiteral("-200"));
    const TBitmap before = Draw3D->View.Bitmap;
    Panel().Construction();
    QCOMPARE(Failures.size(), 1);
    QVERIFY(Failures[0].startsWith(QStringLiteral("cannot open '") + path + QStringLiteral("': ")));
    QCOMPARE(Difference(Draw3D->View.Bitmap, before, QStringLiteral("removed")), QString());

    // Another file opened draws at once; saved bad, "Start" says so, once,
    // and draws nothing.
    const QString fresh = File("fresh.txt");
    QVERIFY(Write(fresh, Text(DescribedPatches)));
    QString why;
    QVERIFY(Source().Open(fresh, why));
    const TBitmap opened = Draw3D->View.Bitmap;
    QVERIFY(!Difference(opened, before, QStringLiteral("opened")).isEmpty());
    QVERIFY(Write(fresh, "join 1\njoin 1\n"));
    Panel().EditX1->setText(QStringLiteral("-250"));
    Panel().Construction();
    QCOMPARE(Failures.size(), 2);
    QCOMPARE(Failures[1], fresh + QStringLiteral(":2:1: a second join line; the first is line 1"));
    QCOMPARE(Difference(Draw3D->View.Bitmap, opened, QStringLiteral("bad after opened")), QString());
    LetTheWatcherSettle();
    QCOMPARE(Failures.size(), 2);
    QVERIFY(Program->Reports.isEmpty());
  }

  // More than 1 MB is refused with the limit's message, opened or saved,
  // never cut at the limit and taken.
  void aFileOverAMegabyteIsRefused() {
    const QString path = File("big.txt");
    const QByteArray big = OverAMegabyte(Joined(DescribedPatches, 0.2));
    QVERIFY(Write(path, big));
    QString why;
    QVERIFY(!Source().Open(path, why));
    QCOMPARE(why, OverTheLimit(path, big));
    QVERIFY(Source().File().isEmpty());

    QVERIFY(Write(path, big.first(static_cast<qsizetype>(MaxPatchFileBytes))));
    QVERIFY(OpenAndStart(path));  // exactly 1 MB reads
    QCOMPARE(Shown(Joined(DescribedPatches, 0.2), QStringLiteral("1 MB")), QString());
    const QByteArray bigger = OverAMegabyte(Joined(DescribedPatches, 3));
    QVERIFY(Write(path, bigger));
    QTRY_COMPARE(Failures, QStringList{OverTheLimit(path, bigger)});
    QCOMPARE(Shown(Joined(DescribedPatches, 0.2), QStringLiteral("kept")), QString());
  }

  // An editor that writes the file in steps (emptied, then part by part) is
  // read once it has settled: the steps are never told as bad files.
  void aSaveInStepsIsReadOnceWhole() {
    const QString path = File("steps.txt");
    QVERIFY(Write(path, Text(DescribedPatches)));
    QVERIFY(OpenAndStart(path));
    const QByteArray bytes = Text(Joined(DescribedPatches, 1.4));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.flush());
    for (qsizetype at = 0; at < bytes.size(); at += bytes.size() / 3 + 1) {
      QTest::qWait(20);
      QVERIFY(file.write(bytes.mid(at, bytes.size() / 3 + 1)) > 0);
      QVERIFY(file.flush());
    }
    file.close();
    QTRY_COMPARE(Shown(Joined(DescribedPatches, 1.4), QStringLiteral("whole")), QString());
    QVERIFY(Failures.isEmpty());
  }

  // A file that is gone for longer than an editor takes, and then comes
  // back, is followed again: the folder tells when it is there.
  void aFileGoneForAWhileIsFollowedWhenItComesBack() {
    const QString path = File("away.txt");
    QVERIFY(Write(path, Text(DescribedPatches)));
    QVERIFY(OpenAndStart(path));
    QVERIFY(QFile::remove(path));
    LetTheWatcherSettle();
    QVERIFY(Failures.isEmpty());
    QVERIFY(Write(path, Text(Joined(DescribedPatches, -0.5))));
    QTRY_COMPARE(Shown(Joined(DescribedPatches, -0.5), QStringLiteral("back")), QString());
    QVERIFY(Failures.isEmpty());
  }
};

QTEST_MAIN(TPatchSourceTest)
#include "test_patchsource.moc"
