// quiltmere-bench: the redraw and its parts. After the usual table it prints
// how Redraw compares with the floors measured in the same run, from the
// medians when --benchmark_repetitions is given.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Passes every report on to the reporter that prints it and keeps the times
// of the benchmarks the ratios need.
class TRatioReporter : public benchmark::BenchmarkReporter {
public:
  TRatioReporter(std::unique_ptr<benchmark::BenchmarkReporter> inner, std::FILE* out)
      : Inner(std::move(inner)), Out(out) {}

  bool ReportContext(const Context& context) override { return Inner->ReportContext(context); }

  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& r : reports) {
      if (r.error_occurred) continue;
      const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      TTimes& t = Times[r.run_name.function_name];
      if (r.run_type == Run::RT_Iteration) t.Runs.push_back(seconds);
      else if (r.aggregate_name == "median") t.Median = seconds;
    }
    Inner->ReportRuns(reports);
  }

  void Finalize() override {
    Inner->Finalize();
    std::fflush(stdout);
    PrintRatio("Redraw", "Floor", 7.0);
    PrintRatio("Redraw", "FloorFull", 2.0);
    PrintRatio("RenderRange", "RenderSeparate", 0.25);
  }

private:
  struct TTimes {
    std::vector<double> Runs;
    double Median = -1;  // as reported, when there were repetitions
  };

  double Median(const std::string& name) const {
    const auto found = Times.find(name);
    if (found == Times.end()) return -1;
    if (found->second.Median >= 0) return found->second.Median;
    std::vector<double> runs = found->second.Runs;
    if (runs.empty()) return -1;
    std::sort(runs.begin(), runs.end());
    const std::size_t n = runs.size();
    return n % 2 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2;
  }

  void PrintRatio(const std::string& top, const std::string& bottom, double target) const {
    const double a = Median(top), b = Median(bottom);
    if (a <= 0 || b <= 0) return;
    std::fprintf(Out, "%s / %s = %.2f (median %.1f us / %.1f us; target <= %.2f)\n", top.c_str(),
                 bottom.c_str(), a / b, a * 1e6, b * 1e6, target);
  }

  std::unique_ptr<benchmark::BenchmarkReporter> Inner;
  std::FILE* Out;
  std::map<std::string, TTimes> Times;
};

}  // namespace

int main(int argc, char** argv) {
  std::string format = "console";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--benchmark_format=", 0) == 0) format = arg.substr(19);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  if (format == "console") {
    const auto options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                               : benchmark::ConsoleReporter::OO_None;
    TRatioReporter reporter(std::make_unique<benchmark::ConsoleReporter>(options), stdout);
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else if (format == "json") {
    // The ratios go to stderr so that stdout stays valid JSON.
    TRatioReporter reporter(std::make_unique<benchmark::JSONReporter>(), stderr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
