// "Start" on a freshly started program, as the render tool and the panel
// run it: LoadPatches, then the picture of both patches.
#pragma once

#include <memory>
#include <string>

#include "patchdata.h"
#include "view3d.h"

struct TStartRun {
  std::unique_ptr<TView3D> View;
  TPatchModel Model;
  std::string Fault;  // the fault's message; empty when the picture is complete
};

TStartRun StartFresh(const TPanelTexts& Texts);

// Empty when both pictures have the same size and pixels, else where they
// first differ.
std::string FirstPixelDifference(const TBitmap& Got, const TBitmap& Want);
