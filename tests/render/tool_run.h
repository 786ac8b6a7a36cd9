// Running quiltmere-render in a scratch folder, and what the engine itself
// draws and logs for the same panel texts (start_run.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "patchdata.h"
#include "program_run.h"
#include "start_run.h"

// A fresh, empty folder for one test, removed afterwards.
class TScratchDir {
public:
  TScratchDir();
  ~TScratchDir();
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;

  const std::filesystem::path& Path() const { return Dir; }
  std::string File(const std::string& Name) const { return (Dir / Name).string(); }
  // The names of the files in the folder, sorted.
  std::vector<std::string> Files() const;
  // Runs the tool with these arguments inside the folder.
  TToolRun Run(const std::vector<std::string>& Args) const;
  // The same with a terminal for its output (script(1) provides one); Out
  // is what the terminal showed, both streams together.
  TToolRun RunOnTerminal(const std::vector<std::string>& Args) const;

private:
  std::filesystem::path Dir;
};

// Panel texts of a fresh panel with these bounds and angles.
TPanelTexts Window(const char* X1, const char* X2, const char* Y1, const char* Alfa = "20",
                   const char* Beta = "30");

// Panel texts of a window zoomed so far in on a corner of the first net
// that a point further along the net no longer maps to a pixel: the
// drawing stops part way with "Invalid floating point operation".
TPanelTexts ZoomedToFault();
