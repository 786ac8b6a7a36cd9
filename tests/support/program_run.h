// The one way the tests and the benchmarks start a program (mostly the
// render tool): spawned directly, no shell, with both output streams kept.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct TToolRun {
  int Status = -1;  // exit status; -1 when it did not exit normally
  int Signal = 0;   // the signal that ended it, if one did
  bool TimedOut = false;  // killed after the time it was given
  std::string Out, Err;

  bool Exited() const { return Status >= 0; }
};

struct TRunSettings {
  std::filesystem::path Dir{};  // where it runs; empty for here
  // Killed when it takes longer; no limit when left out.
  std::optional<std::chrono::milliseconds> Timeout{};
};

// Runs Program (looked up on PATH unless it holds a slash) with these
// arguments, its standard input empty. A program that cannot be started
// ends with Status -1 and the reason in Err.
TToolRun RunProgram(const std::string& Program, const std::vector<std::string>& Args,
                    const TRunSettings& Settings = {});

// The quiltmere-render of this build.
const char* RenderToolPath();
TToolRun RunRenderTool(const std::vector<std::string>& Args, const TRunSettings& Settings = {});
