// The patch model: two viewing angles and two control grids, the fixed data
// set, and the join that makes the second patch continue the first with
// continuous first derivatives.
#pragma once

#include <string>
#include <string_view>

#include "geometry.h"
#include "view3d.h"

struct TPatchModel {
  double Alfa = 0;
  double Beta = 0;
  TControlGrid Patch1;
  TControlGrid Patch2;
};

// The panel's texts as "Start" reads them.
struct TPanelTexts {
  std::string X1 = "-300", X2 = "300", Y1 = "-300", Y2 = "306";
  std::string Alfa = "20", Beta = "30";
};

// Angle limits of the spin edits; a text that is no whole number reads as
// the minimum.
constexpr int MinAngle = 1;
constexpr int MaxAngle = 89;
// What one step of an angle's arrows or Up/Down keys adds.
constexpr int AngleIncrement = 5;

// Fills Patch1 from the data set, derives rows 0 and 1 of Patch2 from it and
// fills rows 2 and 3 of Patch2.
void FillPatches(TControlGrid& Patch1, TControlGrid& Patch2);

// Reads the two angles' texts into Model, as an angle change does.
void ReadAngles(std::string_view Alfa, std::string_view Beta, TPatchModel& Model);

// Reads the world window into View (each bound stored as soon as it is read),
// then the angles, then rebuilds both grids. A fault ends it where it strikes.
void LoadPatches(const TPanelTexts& Panel, TView3D& View, TPatchModel& Model);
