// The parts of one redraw, each on its own.
#include <benchmark/benchmark.h>

#include <vector>

#include "scene.h"

namespace {

void FillImage(benchmark::State& state) {
  TScene scene;
  for (auto _ : state) scene.View.FillImage({255, 255, 255});
}
BENCHMARK(FillImage);

void DrawOnePatch(benchmark::State& state) {
  TScene scene;
  const TPatchModel& m = scene.Model;
  for (auto _ : state) DrawPatch(scene.View, m.Patch1, m.Alfa, m.Beta, Patch1NetColour, Patch1CurveColour);
}
BENCHMARK(DrawOnePatch)->Name("DrawPatch");

// The 1,680 PutLine calls of both patches' curves, from recorded endpoints.
void PixelRoute(benchmark::State& state) {
  TScene scene;
  const TRecordedLines lines = RecordLines(scene);
  for (auto _ : state)
    for (const TSegment& s : lines.Curves) scene.View.PutLine(s.first, s.second, Patch1CurveColour);
  state.counters["lines"] = static_cast<double>(lines.Curves.size());
}
BENCHMARK(PixelRoute);

// The 48 pen segments of both patches' nets, from recorded endpoints, each
// a move-and-draw with the colour set again as the net polylines draw them.
void PenRoute(benchmark::State& state) {
  TScene scene;
  const TRecordedLines lines = RecordLines(scene);
  TCanvas& canvas = scene.View.Canvas;
  for (auto _ : state) {
    for (const TSegment& s : lines.Net) {
      canvas.Pen.Color = 200;
      canvas.MoveTo(s.first.x, s.first.y);
      canvas.LineTo(s.second.x, s.second.y);
    }
  }
  state.counters["lines"] = static_cast<double>(lines.Net.size());
}
BENCHMARK(PenRoute);

// PatchPoint at the 882 (U, V) pairs of one patch, both families.
void PatchPointSamples(benchmark::State& state) {
  TScene scene;
  const std::vector<double> t = SampleValues();
  const TControlGrid& grid = scene.Model.Patch1;
  for (auto _ : state) {
    for (double u : t)
      for (double v : t) benchmark::DoNotOptimize(PatchPoint(grid, u, v));
    for (double v : t)
      for (double u : t) benchmark::DoNotOptimize(PatchPoint(grid, u, v));
  }
}
BENCHMARK(PatchPointSamples)->Name("PatchPoint");

}  // namespace
