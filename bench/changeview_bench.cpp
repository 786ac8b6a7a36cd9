// The angle handler of the running program: FillImage, both patches and the
// synchronous repaint of the image widget, under the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <memory>

#include "controlpanel.h"
#include "draw3d.h"
#include "image.h"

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application = std::make_unique<QApplication>(Argc, Argv);
    Panel = std::make_unique<TControl_Panel>();
    Panel->show();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    Draw3D->Image->installEventFilter(&Counter);
    Panel->Construction();
  }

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

void ChangeView(benchmark::State& state) {
  TRunningProgram& program = Program();
  const int paintsBefore = program.Counter.Paints;
  for (auto _ : state) program.Panel->ChangeView();
  // Without a paint per call the repaint was skipped and the figure is not
  // the handler's.
  const double paints = program.Counter.Paints - paintsBefore;
  if (paints < static_cast<double>(state.iterations()))
    state.SkipWithError("the image widget was not repainted on every call");
  state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}
// Qt converts the picture for the screen on worker threads: the wall clock
// is the figure, and the CPU column counts every thread of the process.
BENCHMARK(ChangeView)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
