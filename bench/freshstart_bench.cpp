// "Start" on a freshly started program, as the render tool and the Python
// package's draw() run it: a new view (its bitmap made and filled white),
// the panel's texts read, both patches drawn. bench/python_bench.py holds
// draw() against it.
#include <benchmark/benchmark.h>

#include "start.h"

namespace {

void FreshStartView(benchmark::State& state) {
  const TPanelTexts panel;
  for (auto _ : state) {
    TView3D view;
    TPatchModel model;
    benchmark::DoNotOptimize(FreshStart(panel, view, model));
    benchmark::DoNotOptimize(view.Bitmap.ScanLine(0));
  }
}
BENCHMARK(FreshStartView)->Name("FreshStart")->Unit(benchmark::kMicrosecond);

}  // namespace
