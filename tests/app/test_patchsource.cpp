// Patch files on the desktop: "Open Patches..." (Ctrl+O) in the view
// window's menu, the next "Start" drawing from the file, a redraw when the
// file is saved (in place or by an editor that replaces it), and bad files
// shown in a box while the data last read stays.
#include <QAction>
#include <QDir>
#include <QFile>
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
};

QTEST_MAIN(TPatchSourceTest)
#include "test_patchsource.moc"
