// What the benchmarks draw: the picture "Start" draws on a freshly started
// program, and the lines of that picture recorded as pixel endpoints so the
// two line routes can be timed without the projection.
#pragma once

#include <utility>
#include <vector>

#include "geometry.h"
#include "patch.h"
#include "patchdata.h"
#include "view3d.h"

// A freshly started program after "Start" with Panel's texts.
struct TScene {
  explicit TScene(const TPanelTexts& Panel = {});

  TView3D View;
  TPatchModel Model;

  // One whole picture: white, then both patches.
  void Redraw() { DrawBothPatches(View, Model.Patch1, Model.Patch2, Model.Alfa, Model.Beta); }
};

using TSegment = std::pair<TPixelPoint, TPixelPoint>;

// The parameter values a sampling loop visits (0, SampleStep, ... by
// addition). The tests' reference keeps its own list on purpose.
std::vector<double> SampleValues();

struct TRecordedLines {
  std::vector<TSegment> Curves;  // the PutLine calls of both patches, in order
  std::vector<TSegment> Net;     // the pen segments of both patches, in order
};

// Records the lines of Scene's picture. Leaves the scene's mapping and
// projection set as the redraw sets them.
TRecordedLines RecordLines(TScene& Scene);
