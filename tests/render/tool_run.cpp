/*
 * Gives tests a folder of their own to run the tool in, and builds panel texts for the engine. The
 * folder is the inner one of a pair: the tool works in "run", while a terminal's record goes in
 * the parent. Both are deleted with the scratch object, so files must be read before then.
 */
#include "tool_run.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "view3d.h"

namespace fs = std::filesystem;

namespace {

// Makes one shell word of the text: a quote inside closes the string, adds an escaped quote and
// reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

TScratchDir::TScratchDir() {
  static std::atomic<int> count{0};
  // The process id keeps test programs running side by side apart, the counter the folders within
  // one.
  Dir = fs::temp_directory_path() /
        ("quiltmere-render-test-" + std::to_string(getpid()) + "-" + std::to_string(count++));
  fs::remove_all(Dir);
  fs::create_directories(Dir / "run");
  Dir /= "run";
}

TScratchDir::~TScratchDir() { fs::remove_all(Dir.parent_path()); }

std::vector<std::string> TScratchDir::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TToolRun TScratchDir::Run(const std::vector<std::string>& Args) const {
  return RunRenderTool(Args, {.Dir = Dir});
}

TToolRun TScratchDir::RunOnTerminal(const std::vector<std::string>& Args) const {
  // The terminal's record lives beside the folder, so it holds only what
  // the tool writes.
  const fs::path shown = Dir.parent_path() / "terminal";
  std::string tool = Quote(RenderToolPath());
  for (const std::string& a : Args) tool += ' ' + Quote(a);
  // With -e, script exits with the tool's own status.
  TToolRun r = RunProgram("script", {"-qec", tool, shown.string()}, {.Dir = Dir});
  r.Out = ReadFile(shown);
  r.Err.clear();
  return r;
}

TPanelTexts Window(const char* X1, const char* X2, const char* Y1, const char* Alfa,
                   const char* Beta) {
  TPanelTexts t;
  t.X1 = X1;
  t.X2 = X2;
  t.Y1 = Y1;
  t.Alfa = Alfa;
  t.Beta = Beta;
  return t;
}

TPanelTexts ZoomedToFault() {
  TView3D view;
  view.SetView(20, 30);
  TPoint2D w;
  view.ProjectPoint({-150, -200, -20}, w);
  const double half = 2.5e-5;  // 500 pixels over 5e-5 world units
  char x1[40], x2[40], y1[40];
  // Seventeen significant digits read back as the same double, so the narrow window survives the
  // trip through text.
  std::snprintf(x1, sizeof x1, "%.17g", w.X - half);
  std::snprintf(x2, sizeof x2, "%.17g", w.X + half);
  std::snprintf(y1, sizeof y1, "%.17g", w.Y - half);
  TPanelTexts texts;
  texts.X1 = x1;
  texts.X2 = x2;
  texts.Y1 = y1;
  return texts;
}
