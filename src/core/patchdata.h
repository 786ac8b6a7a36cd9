// The patch model: two viewing angles and two control grids, the data set
// (the program's own, or one read from a patch file), and the join that makes
// the second patch continue the first (with continuous first derivatives
// when its factor is 1).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "geometry.h"
#include "view3d.h"

struct TPatchModel {
  double Alfa = 0;
  double Beta = 0;
  TControlGrid Patch1;
  TControlGrid Patch2;
};

// The panel's texts as designed, before the user changes any.
namespace DesignedText {
inline constexpr const char X1[] = "-300", X2[] = "300", Y1[] = "-300", Y2[] = "306";
inline constexpr const char Alfa[] = "20", Beta[] = "30";
}  // namespace DesignedText

// The panel's texts as "Start" reads them.
struct TPanelTexts {
  std::string X1 = DesignedText::X1, X2 = DesignedText::X2, Y1 = DesignedText::Y1,
              Y2 = DesignedText::Y2;
  std::string Alfa = DesignedText::Alfa, Beta = DesignedText::Beta;
};

// Angle limits of the spin edits; a text that is no whole number reads as
// the minimum.
constexpr int MinAngle = 1;
constexpr int MaxAngle = 89;
// What one step of an angle's arrows or Up/Down keys adds.
constexpr int AngleIncrement = 5;

// What the two grids are built from: the first patch's 16 points, the
// second patch's rows 2 and 3, and the join factor K that derives the
// second patch's rows 0 and 1 from the first patch.
struct TPatchData {
  TPoint3D Patch1[4][4];
  TPoint3D Patch2Rows[2][4];  // rows 2 and 3 of the second patch
  double Join = 1;
};

// A data set's points in file order: the first patch's rows 0 to 3, then
// the second patch's rows 2 and 3, each row from column 0 to 3.
constexpr int DataPointCount = 24;

// Where point N (0 to DataPointCount - 1) of a data set lies: its patch
// (1 or 2) and its row and column in that patch's grid.
struct TDataPointPlace {
  int Patch, Row, Column;
};
constexpr TDataPointPlace DataPointPlace(int N) {
  return N < 16 ? TDataPointPlace{1, N / 4, N % 4} : TDataPointPlace{2, N / 4 - 2, N % 4};
}

// Point N as every message names it, counting from 1 as a patch file's
// reader does: "point 8 (patch 1, row 1, column 3)" for N = 7.
std::string DataPointName(int N);

// Point N of Data in file order, to read or to fill in.
inline const TPoint3D& DataPoint(const TPatchData& Data, int N) {
  const TDataPointPlace at = DataPointPlace(N);
  return at.Patch == 1 ? Data.Patch1[at.Row][at.Column] : Data.Patch2Rows[at.Row - 2][at.Column];
}
inline TPoint3D& DataPoint(TPatchData& Data, int N) {
  return const_cast<TPoint3D&>(DataPoint(std::as_const(Data), N));
}

// The program's own data set, joined with K = 1.
extern const TPatchData DescribedPatches;

// Row 1 of the second patch at one coordinate, from the first patch's rows
// 3 (Edge) and 2 (Inner): Edge + K * (Edge - Inner). K = 1 is worked out as
// 2 * Edge - Inner, rounded once; any other K as t := Edge - Inner,
// t := K * t, Edge + t, each rounded to double. Every stored step is
// checked for overflow.
double JoinCoordinate(double Edge, double Inner, double K);

// Fills Patch1 from Data, derives rows 0 and 1 of Patch2 from it (row 0 the
// first patch's row 3, row 1 by JoinCoordinate in the order x, y, z, column
// by column) and fills rows 2 and 3 of Patch2. A fault ends it where it
// strikes.
void FillPatches(TControlGrid& Patch1, TControlGrid& Patch2,
                 const TPatchData& Data = DescribedPatches);

// Reads the two angles' texts into Model, as an angle change does.
void ReadAngles(std::string_view Alfa, std::string_view Beta, TPatchModel& Model);

// Reads the world window into View (each bound stored as soon as it is read),
// then the angles, then rebuilds both grids from Data. A fault ends it where
// it strikes.
void LoadPatches(const TPanelTexts& Panel, TView3D& View, TPatchModel& Model,
                 const TPatchData& Data = DescribedPatches);
