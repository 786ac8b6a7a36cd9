// "Start" on a freshly started program, in one call: what the render tool
// draws, and what the tests, benchmarks and fuzzers hold the program against.
// The control panel's own "Start" runs the same pieces on the view window.
#pragma once

#include <optional>

#include "fpfault.h"
#include "patchdata.h"
#include "view3d.h"

// Makes View a freshly started program's view (PrepareFreshView), reads the
// panel texts into it and into Model, with the grids built from Data
// (LoadPatches), and draws both patches
// (DrawBothPatches). Returns the kind of the fault that ended it, or nothing
// when the picture is complete; what was drawn before a fault stays in View.
// View should be newly made, as a freshly started program's is: fields the
// panel texts never reach keep their values.
std::optional<FloatFaultKind> FreshStart(const TPanelTexts& Panel, TView3D& View,
                                         TPatchModel& Model,
                                         const TPatchData& Data = DescribedPatches);
