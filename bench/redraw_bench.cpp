// Whole redraws as "Start" draws them, without the screen repaint.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "scene.h"

namespace {

void Redraw(benchmark::State& state) {
  TScene scene;
  for (auto _ : state) scene.Redraw();
}
BENCHMARK(Redraw);

// Redraws with the world window X1..X2, Y1 up.
void RedrawInWindow(benchmark::State& state, const char* X1, const char* X2, const char* Y1) {
  TPanelTexts panel;
  panel.X1 = X1;
  panel.X2 = X2;
  panel.Y1 = Y1;
  TScene scene(panel);
  for (auto _ : state) scene.Redraw();
}

// Part of the picture falls outside: curve segments are dropped and net
// lines clipped, so neither may cost more than drawing them.
void RedrawZoomed(benchmark::State& state) { RedrawInWindow(state, "-100", "100", "-100"); }
BENCHMARK(RedrawZoomed);

void RedrawCloseUp(benchmark::State& state) { RedrawInWindow(state, "-30", "30", "-30"); }
BENCHMARK(RedrawCloseUp);

// Every view of Alfa and Beta from 1 to 89 in steps of 8, redrawn in turn,
// so each redraw meets a view other than the last. "per_view" is the mean
// time of one view; "fastest" and "slowest" are the best times of the
// fastest and the slowest view, so one slow view shows even when the mean
// hides it.
void RedrawSweep(benchmark::State& state) {
  TScene scene;
  std::vector<std::pair<int, int>> views;
  for (int alfa = 1; alfa <= 89; alfa += 8)
    for (int beta = 1; beta <= 89; beta += 8) views.push_back({alfa, beta});
  std::vector<double> best(views.size(), std::numeric_limits<double>::infinity());

  for (auto _ : state) {
    for (std::size_t k = 0; k < views.size(); ++k) {
      const auto start = std::chrono::steady_clock::now();
      scene.Model.Alfa = views[k].first;
      scene.Model.Beta = views[k].second;
      scene.Redraw();
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      best[k] = std::min(best[k], took.count());
    }
  }

  const auto [fastest, slowest] = std::minmax_element(best.begin(), best.end());
  const std::pair<int, int>& slowView = views[slowest - best.begin()];
  state.counters["per_view"] = benchmark::Counter(
      static_cast<double>(views.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["fastest"] = *fastest;
  state.counters["slowest"] = *slowest;
  state.SetLabel("slowest view " + std::to_string(slowView.first) + "/" +
                 std::to_string(slowView.second));
}
BENCHMARK(RedrawSweep);

}  // namespace
