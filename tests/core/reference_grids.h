// The two control grids of a data set built plainly, as the join is
// written down: row 0 of the second patch is the first patch's row 3, row 1
// is Edge + K * (Edge - Inner) with one rounding a step, and for K = 1 it
// is 2 * Edge - Inner rounded once.
#pragma once

#include "bitmap.h"
#include "geometry.h"
#include "patchdata.h"

// Fills rows and columns 0 to 3 of both grids. The plain join has no fault
// checks: returns false when a point of the second patch's row 1 is not
// finite, which the program reports as an overflow.
bool PlainGrids(const TPatchData& Data, TControlGrid& Patch1, TControlGrid& Patch2);

// Data with the join factor K.
inline TPatchData Joined(TPatchData Data, double K) {
  Data.Join = K;
  return Data;
}

// A data set of its own: every coordinate drawn evenly from -Size..Size by
// a generator seeded with Seed, and K.
TPatchData RandomPatchData(unsigned Seed, double Size, double K);

// What "Start" on a fresh program with the default panel texts, but Alfa
// and Beta, draws from Data: the plain grids drawn the plain way (white
// with nothing drawn when the join overflows; what was drawn before a
// fault in the drawing).
TBitmap ReferenceStartPicture(const TPatchData& Data, double Alfa = 20, double Beta = 30);
