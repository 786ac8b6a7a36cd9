/*
 * Builds the two 4 x 4 control grids from 24 stored points and a join factor, working out the
 * second grid's rows 0 and 1 from the first grid's rows 3 and 2. LoadPatches stores the window
 * bounds and the angles first and rebuilds the grids last, so a text that faults leaves both grids
 * as they were. The join's arithmetic passes through Checked one stored step at a time.
 */
#include "patchdata.h"

#include "fpfault.h"
#include "textconv.h"

const TPatchData DescribedPatches = {
    {
        {{-150, -200, -20}, {-50, -200, 150}, {40, -200, 150}, {150, -200, -80}},
        {{-150, -130, 10}, {-50, -130, 120}, {40, -130, 120}, {150, -130, 30}},
        {{-150, -50, 15}, {-50, -50, 70}, {40, -50, 70}, {150, -50, 35}},
        {{-150, 0, -50}, {-50, 0, 25}, {40, 0, 25}, {150, 0, -50}},
    },
    {
        {{-150, 150, -80}, {-50, 150, -100}, {40, 150, -100}, {150, 150, -110}},
        {{-150, 220, 50}, {-50, 220, -60}, {40, 220, -60}, {150, 220, 70}},
    },
    1,
};

// The point number counts from 1 but row and column from 0: N = 16 gives "point 17 (patch 2, row
// 2, column 0)".
std::string DataPointName(int N) {
  const TDataPointPlace at = DataPointPlace(N);
  return "point " + std::to_string(N + 1) + " (patch " + std::to_string(at.Patch) + ", row " +
         std::to_string(at.Row) + ", column " + std::to_string(at.Column) + ")";
}

double JoinCoordinate(double Edge, double Inner, double K) {
  // K = 1 mirrors row 2 through the shared boundary row, so the derivative
  // across the boundary is the same on both sides.
  if (K == 1) return Checked(2 * Edge - Inner);
  double t = Checked(Edge - Inner);
  t = Checked(K * t);
  return Checked(Edge + t);
}

void FillPatches(TControlGrid& Patch1, TControlGrid& Patch2, const TPatchData& Data) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) Patch1.P[r][c] = Data.Patch1[r][c];

  // Patch1 must be complete by now, as its rows 2 and 3 feed the join. In column 0 of
  // DescribedPatches edge y is 0 and inner y is -50, so row 1 gets y = 2 * 0 + 50 = 50.
  for (int c = 0; c < 4; ++c) {
    const TPoint3D& edge = Patch1.P[3][c];
    const TPoint3D& inner = Patch1.P[2][c];
    Patch2.P[1][c].x = JoinCoordinate(edge.x, inner.x, Data.Join);
    Patch2.P[1][c].y = JoinCoordinate(edge.y, inner.y, Data.Join);
    Patch2.P[1][c].z = JoinCoordinate(edge.z, inner.z, Data.Join);
    Patch2.P[0][c] = edge;
  }

  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) Patch2.P[r + 2][c] = Data.Patch2Rows[r][c];
}

void ReadAngles(std::string_view Alfa, std::string_view Beta, TPatchModel& Model) {
  Model.Alfa = SpinTextValue(Alfa, MinAngle);
  Model.Beta = SpinTextValue(Beta, MinAngle);
}

void LoadPatches(const TPanelTexts& Panel, TView3D& View, TPatchModel& Model,
                 const TPatchData& Data) {
  View.X1 = TextToReal(Panel.X1);
  View.X2 = TextToReal(Panel.X2);
  View.Y1 = TextToReal(Panel.Y1);
  View.Y2 = TextToReal(Panel.Y2);
  ReadAngles(Panel.Alfa, Panel.Beta, Model);
  FillPatches(Model.Patch1, Model.Patch2, Data);
}
