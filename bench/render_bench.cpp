// A turntable of 90 views written as PNG files by quiltmere-render: one run
// over an angle range against 90 runs of one view each. The time shown is
// the CPU time of the render processes (user + system), which a busy shared
// machine disturbs less than the wall clock; "wall_per_picture" is the wall
// clock. Both benchmarks draw and write the same 90 pictures, so their ratio
// is the ratio of the cost of one picture.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int Views = 90;
constexpr int FirstAlfa = 1, AlfaStep = 4;  // 1, 5, ..., 357

double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool Render(const std::vector<std::string>& Args) { return RunRenderTool(Args).Status == 0; }

class TFrameDir {
public:
  TFrameDir() : Path(fs::temp_directory_path() / ("quiltmere-bench-" + std::to_string(getpid()))) {
    fs::create_directories(Path);
  }
  ~TFrameDir() { fs::remove_all(Path); }
  std::string File(const std::string& Name) const { return (Path / Name).string(); }

private:
  fs::path Path;
};

template <typename RunViews>
void TimeViews(benchmark::State& state, RunViews runViews) {
  TFrameDir dir;
  double wall = 0;
  for (auto _ : state) {
    const double cpuBefore = ChildCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (!runViews(dir)) {
      state.SkipWithError("quiltmere-render failed");
      return;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    wall += took.count();
    state.SetIterationTime(ChildCpuSeconds() - cpuBefore);
  }
  state.counters["wall_per_picture"] =
      benchmark::Counter(wall / Views, benchmark::Counter::kAvgIterations);
  state.counters["pictures"] = Views;
}

void RenderRange(benchmark::State& state) {
  const std::string range = std::to_string(FirstAlfa) + ":" +
                            std::to_string(FirstAlfa + (Views - 1) * AlfaStep) + ":" +
                            std::to_string(AlfaStep);
  TimeViews(state, [&](const TFrameDir& dir) {
    return Render({"--alfa", range, "--out", dir.File("frame-%03d.png")});
  });
}
BENCHMARK(RenderRange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void RenderSeparate(benchmark::State& state) {
  TimeViews(state, [&](const TFrameDir& dir) {
    for (int k = 0; k < Views; ++k) {
      const std::string alfa = std::to_string(FirstAlfa + k * AlfaStep);
      if (!Render({"--alfa", alfa, "--out", dir.File("view-" + alfa + ".png")})) return false;
    }
    return true;
  });
}
BENCHMARK(RenderSeparate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
