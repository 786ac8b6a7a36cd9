// The render tool's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framename.h"
#include "patchdata.h"
#include "pictureformat.h"

// Views drawn in one run, at most.
constexpr long MaxFrames = 100000;

struct TRenderOptions {
  enum class TCommand { Draw, Help, Version };
  TCommand Command = TCommand::Draw;

  TPanelTexts Panel;  // the texts every view shares; the angles come below
  // The angle texts to draw: one each, or every value of a range. Views run
  // through every Beta for each Alfa.
  std::vector<std::string> Alfas{DesignedText::Alfa}, Betas{DesignedText::Beta};
  bool Ranges = false;  // either angle was given as FROM:TO:STEP

  // Where the data set comes from: a patch file ("-" standard input), else
  // the program's own; and K given on the command line, which wins over the
  // file's.
  std::optional<std::string> PatchFile;
  std::optional<double> Join;
  bool PrintPatches = false;  // write the data set in use, draw nothing
  // The data set the views are drawn from, once read.
  TPatchData Patches = DescribedPatches;

  std::string Out;                     // a file name, or "-" for stdout
  std::optional<TFramePattern> Frames;  // with ranges and a file name, but GIF
  TPictureFormat Format = TPictureFormat::Png;
  int Scale = 1;
  int FrameDelay = 4;  // of an animated GIF, in hundredths of a second

  std::vector<std::string> Warnings;  // for stderr; the run goes on
};

// An angle's text that is a range of views: one with a colon.
bool IsRangeText(const std::string& Text);
// The range of angles From to To in steps of Step, as --alfa and --beta
// take it: "FROM:TO:STEP".
std::string RangeText(long From, long To, long Step);

// Reads the arguments (without the program name). Returns nothing and
// names the problem in Why for a usage error.
std::optional<TRenderOptions> ParseCommandLine(const std::vector<std::string>& Args,
                                               std::string& Why);
