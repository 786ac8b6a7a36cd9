// A monkey at the controls: ten thousand random user actions from a fixed
// seed on a running program. After every step the program must still be
// there, every fault report must be one of the three messages, and the
// picture must be what the engine draws for the state the program keeps
// (window bounds and patch model); or, when the step drew nothing, the
// picture must be as it was.
//
// Whether a step drew is told by a marker: before each step the last pixel of
// the picture (under the window's edge, never shown) gets a colour that no
// drawing uses. Every drawing starts by filling the picture white.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <string>

#include "fpfault.h"
#include "patch.h"
#include "picture_difference.h"
#include "program.h"

namespace {

constexpr std::uint32_t Seed = 5;
constexpr int Actions = 10'000;
const std::uint8_t Marker[3] = {1, 2, 3};  // B, G, R

bool IsFaultMessage(const QString& Message) {
  return Message == QLatin1String("Floating point division by zero.") ||
         Message == QLatin1String("Invalid floating point operation.") ||
         Message == QLatin1String("Floating point overflow.");
}

std::uint8_t* MarkerPixel(TBitmap& bitmap = Draw3D->View.Bitmap) {
  return bitmap.ScanLine(bitmap.Height() - 1) + 3 * (bitmap.Width() - 1);
}

// What the engine draws for the program's stored bounds and its panel's
// patch model, and the message of the fault that stopped it, if one did.
struct TEngineDrawing {
  TView3D View;
  QString Fault;
};

void DrawStoredState(const TPatchModel& Model, TEngineDrawing& Out) {
  PrepareFreshView(Out.View);
  Out.Fault.clear();
  Out.View.X1 = Draw3D->View.X1;
  Out.View.X2 = Draw3D->View.X2;
  Out.View.Y1 = Draw3D->View.Y1;
  try {
    DrawBothPatches(Out.View, Model.Patch1, Model.Patch2, Model.Alfa, Model.Beta);
  } catch (const FloatFault& fault) {
    Out.Fault = FaultMessage(fault);
  }
}

class TMonkey {
public:
  TMonkey(TFreshProgram& Program) : Program(Program), Panel(Program.Panel()) {}

  // One random action, checked; false once a check has failed.
  bool Act() {
    switch (Pick({30, 10, 10, 12, 10, 6, 4})) {
      case 0: return TypeInto(RandomEdit(), RandomText());
      case 1: {
        const bool back = Random() % 2;
        return Step(back ? "Shift+Tab" : "Tab", [this, back] {
          QTest::keyClick(FocusTarget(), back ? Qt::Key_Backtab : Qt::Key_Tab);
        });
      }
      case 2: {
        const bool up = Random() % 2;
        return Step(up ? "Up key" : "Down key",
                    [this, up] { QTest::keyClick(FocusTarget(), up ? Qt::Key_Up : Qt::Key_Down); });
      }
      case 3: {
        TSpinEdit* spin = Random() % 2 ? Panel.SpinEditAlfa : Panel.SpinEditBeta;
        QToolButton* arrow = Random() % 2 ? spin->UpButton : spin->DownButton;
        return Step(Name(spin) + (arrow == spin->UpButton ? " up arrow" : " down arrow"),
                    [=] { QTest::mouseClick(arrow, Qt::LeftButton); });
      }
      case 4:
        // Pressing takes the focus (leaving an edit can store bounds or
        // correct an angle), releasing clicks: two steps, each checked.
        return Step("press Start",
                    [this] { QTest::mousePress(Panel.Start_Button, Qt::LeftButton); }) &&
               Step("release Start", [this] {
                 QTest::mouseRelease(Panel.Start_Button, Qt::LeftButton);
               }, true);
      case 5:
        return Step("Backspace", [this] { QTest::keyClick(FocusTarget(), Qt::Key_Backspace); });
      default:
        return PasteInto(RandomEdit(), LongText());
    }
  }

  QString Failure;
  int Steps = 0, Drawings = 0;
  std::deque<std::string> Recent;  // the last few steps, to tell a failure

private:
  TFreshProgram& Program;
  TControl_Panel& Panel;
  std::mt19937 Random{Seed};
  TBitmap Shown;
  TEngineDrawing Engine;

  int Pick(std::initializer_list<int> Weights) {
    int total = 0;
    for (int w : Weights) total += w;
    int r = static_cast<int>(Random() % total);
    int k = 0;
    for (int w : Weights) {
      if (r < w) return k;
      r -= w;
      ++k;
    }
    return k - 1;
  }

  QWidget* FocusTarget() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &Panel;
  }

  QWidget* RandomEdit() {
    QWidget* edits[] = {Panel.EditX1, Panel.EditX2, Panel.EditY1, Panel.EditY2,
                        Panel.SpinEditAlfa, Panel.SpinEditBeta};
    return edits[Random() % std::size(edits)];
  }

  static std::string Name(QWidget* W) { return W->objectName().toStdString(); }

  std::string Digits(int Count) {
    std::string d;
    for (int i = 0; i < Count; ++i) d += static_cast<char>('0' + Random() % 10);
    return d;
  }

  // Short texts of every kind: angles, signed and scaled numbers, letters,
  // numbers beyond a double or beyond 32 bits, and nothing at all.
  QString RandomText() {
    static const char* const Fixed[] = {
        "", "0", "-0", "90", "180", "270", "360", "1e400", "-1e400", "1e-400", "99999999999",
        "2147483648", "-2147483649", "4294967316", "1.7976931348623159e308", "abc", "-", "+",
        ".", "e5", " 7", "1,5", "0.0000001", "1e-300", "-300", "300"};
    switch (Pick({35, 15, 15, 15, 20})) {
      case 0: return QString::fromStdString(Digits(1 + Random() % 3));
      case 1: return QString::fromStdString((Random() % 2 ? "-" : "+") + Digits(1 + Random() % 4));
      case 2:
        return QString::fromStdString(Digits(1 + Random() % 3) + "." + Digits(Random() % 3) +
                                      "e" + (Random() % 2 ? "-" : "") + Digits(1 + Random() % 3));
      case 3: {
        static const char Letters[] = "abcxyzE. +-";
        std::string t;
        for (int i = 1 + Random() % 5; i > 0; --i) t += Letters[Random() % (sizeof Letters - 1)];
        return QString::fromStdString(t);
      }
      default: return QString::fromLatin1(Fixed[Random() % std::size(Fixed)]);
    }
  }

  // Huge numbers and pasted walls of text.
  QString LongText() {
    const int length = 100 + static_cast<int>(Random() % 5000);
    switch (Random() % 4) {
      case 0: return QString::fromStdString(Digits(length));
      case 1: return QString::fromStdString("0." + Digits(length) + "e" + std::to_string(length));
      case 2: return QString(length, QLatin1Char(' ')) + QStringLiteral("250");
      default: return QString::fromStdString(Digits(3) + std::string(length, 'x'));
    }
  }

  // Clicks the control (as a user does to start typing there), then types:
  // over the whole text, after it, or before it.
  bool TypeInto(QWidget* Edit, const QString& Text) {
    const int where = static_cast<int>(Random() % 3);
    if (!Step("click " + Name(Edit), [=] { QTest::mouseClick(Edit, Qt::LeftButton, {}, QPoint(5, 5)); }))
      return false;
    const char* how[] = {"type over ", "type after ", "type before "};
    return Step(how[where] + Name(Edit) + " '" + Text.toStdString() + "'", [=] {
      if (where == 0) QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
      if (where == 1) QTest::keyClick(Edit, Qt::Key_End);
      if (where == 2) QTest::keyClick(Edit, Qt::Key_Home);
      if (Text.isEmpty() && where == 0)
        QTest::keyClick(Edit, Qt::Key_Delete);
      else
        QTest::keyClicks(Edit, Text);
    });
  }

  bool PasteInto(QWidget* Edit, const QString& Text) {
    QApplication::clipboard()->setText(Text);
    if (!Step("click " + Name(Edit), [=] { QTest::mouseClick(Edit, Qt::LeftButton, {}, QPoint(5, 5)); }))
      return false;
    return Step("paste " + std::to_string(Text.size()) + " characters over " + Name(Edit), [=] {
      QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    });
  }

  // Runs one step and checks what it left. IsStart: the step clicks "Start",
  // which draws unless a fault is reported.
  template <typename Do>
  bool Step(const std::string& What, Do Action, bool IsStart = false) {
    ++Steps;
    Recent.push_back(What.size() > 80 ? What.substr(0, 80) + "..." : What);
    if (Recent.size() > 8) Recent.pop_front();

    // Shown holds the picture as the last step left it, checked.
    if (Shown.Width() == 0) Shown = Draw3D->View.Bitmap;
    std::memcpy(MarkerPixel(), Marker, 3);
    std::memcpy(MarkerPixel(Shown), Marker, 3);
    const qsizetype reportsBefore = Program.Reports.size();
    const TPatchModel& model = Panel.PatchModel();
    const double alfa = model.Alfa, beta = model.Beta;

    Action();
    QCoreApplication::processEvents();

    const QStringList reports = Program.Reports.mid(reportsBefore);
    for (const QString& report : reports)
      if (!IsFaultMessage(report)) return Fail("unknown report \"" + report.toStdString() + "\"");
    const bool drew = std::memcmp(MarkerPixel(), Marker, 3) != 0;
    if (!drew) {
      if (model.Alfa != alfa || model.Beta != beta)
        return Fail("the angles changed but nothing was drawn");
      if (IsStart && reports.isEmpty()) return Fail("\"Start\" drew nothing and reported nothing");
      if (const std::string d = PictureDifference(Draw3D->View.Bitmap, Shown, "monkey-unchanged");
          !d.empty())
        return Fail("the picture changed without a drawing: " + d);
      return true;
    }
    ++Drawings;
    DrawStoredState(model, Engine);
    if (const std::string d =
            PictureDifference(Draw3D->View.Bitmap, Engine.View.Bitmap, "monkey-drawn");
        !d.empty())
      return Fail("the picture is not what the engine draws for the stored state: " + d);
    if (!Engine.Fault.isEmpty() && !reports.contains(Engine.Fault))
      return Fail("the drawing stopped at \"" + Engine.Fault.toStdString() +
                  "\" without that report");
    Shown = Draw3D->View.Bitmap;
    return true;
  }

  bool Fail(const std::string& Why) {
    std::string log;
    for (const auto& step : Recent) log += "\n  " + step;
    Failure = QString::fromStdString(Why + "; last steps:" + log) +
              QStringLiteral("\nstored bounds %1, %2, %3; angles %4, %5; reports: %6")
                  .arg(Draw3D->View.X1).arg(Draw3D->View.X2).arg(Draw3D->View.Y1)
                  .arg(Panel.PatchModel().Alfa).arg(Panel.PatchModel().Beta)
                  .arg(Program.Reports.join(QStringLiteral(" | ")));
    return false;
  }
};

}  // namespace

class TMonkeyTest : public QObject {
  Q_OBJECT
private slots:
  void randomUserActions() {
    TFreshProgram program;
    QVERIFY(program.Start());
    TMonkey monkey(program);
    for (int i = 0; i < Actions; ++i)
      QVERIFY2(monkey.Act(), qPrintable(QStringLiteral("action %1: %2").arg(i).arg(monkey.Failure)));
    qInfo("%d steps, %d of them drawing, %d fault reports", monkey.Steps, monkey.Drawings,
          static_cast<int>(program.Reports.size()));
    // The run must have reached the faults and the drawings it is for.
    QVERIFY(program.Reports.size() > 100);
    QVERIFY(program.Halts.isEmpty());
  }
};

QTEST_MAIN(TMonkeyTest)
#include "test_monkey.moc"
