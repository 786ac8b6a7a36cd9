// The angle handler of the running program (FillImage, both patches and the
// synchronous repaint of the image widget), and a drag of the picture from
// motion event to repaint, under the offscreen platform, with the view
// window at zoom 1 and 3 (the benchmark's argument).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTemporaryFile>
#include <QWindow>
#include <memory>

#include "controlpanel.h"
#include "draw3d.h"
#include "image.h"
#include "spinedit.h"

namespace {

// Counts the paint events the image widget receives.
class TPaintCounter : public QObject {
public:
  int Paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// The program as main() starts it, made once per process: the panel, then
// the view window, both shown, and "Start" pressed with the default panel.
struct TRunningProgram {
  TRunningProgram() {
    // A screen with room for the view window at zoom 3.
    Screen.open();
    Screen.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":2000,"height":1700,)"
                 R"("logicalDpi":96,"logicalBaseDpi":96}]})");
    Screen.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + Screen.fileName().toLocal8Bit());
    Application = std::make_unique<QApplication>(Argc, Argv);
    Panel = std::make_unique<TControl_Panel>();
    Panel->show();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    Draw3D->Image->installEventFilter(&Counter);
    Panel->Construction();
  }

  QTemporaryFile Screen;
  int Argc = 1;
  char Name[16] = "quiltmere-bench";
  char* Argv[2] = {Name, nullptr};
  std::unique_ptr<QApplication> Application;
  TPaintCounter Counter;  // outlives the windows it watches
  std::unique_ptr<TControl_Panel> Panel;
};

TRunningProgram& Program() {
  static TRunningProgram program;
  return program;
}

// Without a paint per iteration the repaint was skipped and the figure is
// not what it claims to time.
void CountPaints(benchmark::State& state, int PaintsBefore) {
  const double paints = Program().Counter.Paints - PaintsBefore;
  if (paints < static_cast<double>(state.iterations()))
    state.SkipWithError("the image widget was not repainted on every iteration");
  state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}

// The view window at the zoom the benchmark's argument names.
void Zoom(benchmark::State& state) {
  Draw3D->SetScale(static_cast<int>(state.range(0)));
  if (Draw3D->Scale() != state.range(0)) state.SkipWithError("the screen holds no such zoom");
  QApplication::processEvents();
}

// Every iteration changes the horizontal angle's text by one degree, back
// and forth, as typing it would.
void ChangeView(benchmark::State& state) {
  TRunningProgram& program = Program();
  Zoom(state);
  const int paintsBefore = program.Counter.Paints;
  // From the text the last run left, so that the first step changes it.
  bool up = program.Panel->SpinEditAlfa->text() == QStringLiteral("21");
  for (auto _ : state) {
    up = !up;
    program.Panel->SpinEditAlfa->setText(up ? QStringLiteral("21") : QStringLiteral("20"));
  }
  CountPaints(state, paintsBefore);
}
// Qt converts the picture for the screen on worker threads: the wall clock
// is the figure, and the CPU column counts every thread of the process.
BENCHMARK(ChangeView)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

// The entry through which Qt Test hands mouse events to QtGui, exported by
// QtGui: the event takes the platform's own road, the application's button
// state included.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* Window, const QPointF& Local,
                                      const QPointF& Global, Qt::MouseButtons State,
                                      Qt::MouseButton Button, QEvent::Type Type,
                                      Qt::KeyboardModifiers Modifiers, int Timestamp);

namespace {

// A pointer motion while the picture is held, to the picture updated: the
// motion event is delivered, the program follows it at its next turn of the
// event loop (where motion is coalesced), and the angle change repaints.
// Every motion moves by one degree, back and forth.
void TurnMotion(benchmark::State& state) {
  TRunningProgram& program = Program();
  Zoom(state);
  QWidget* image = Draw3D->Image;
  static int timestamp = 0;
  const auto send = [image](QEvent::Type Type, QPoint At, Qt::MouseButton Button,
                                        Qt::MouseButtons Buttons) {
    const QPoint local = image->mapTo(Draw3D, At);
    qt_handleMouseEvent(Draw3D->windowHandle(), local, Draw3D->mapToGlobal(local), Buttons,
                        Button, Type, Qt::NoModifier, timestamp += 10);
  };
  send(QEvent::MouseButtonPress, QPoint(250, 250), Qt::LeftButton, Qt::LeftButton);
  const int paintsBefore = program.Counter.Paints;
  int x = 250;
  for (auto _ : state) {
    x = x == 250 ? 248 : 250;
    send(QEvent::MouseMove, QPoint(x, 250), Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  send(QEvent::MouseButtonRelease, QPoint(x, 250), Qt::LeftButton, Qt::NoButton);
  CountPaints(state, paintsBefore);
}
BENCHMARK(TurnMotion)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
