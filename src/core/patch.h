// Evaluation and drawing of one bicubic Bezier patch.
#pragma once

#include "geometry.h"
#include "view3d.h"

// The colours of the picture: each patch's control net and parameter
// curves, on white.
inline constexpr TColour Patch1NetColour{200, 0, 0};      // red
inline constexpr TColour Patch1CurveColour{0, 200, 0};    // green
inline constexpr TColour Patch2NetColour{0, 0, 200};      // blue
inline constexpr TColour Patch2CurveColour{200, 0, 200};  // magenta

// The step of U and of V between sampled points: from 0, each value the
// previous one plus the step, while it is at most 1 + step (21 values).
inline constexpr double SampleStep = 0.05;

// The top y bound that gives x and y the same scale on a W x H picture:
// ((X2 - X1) * H) / W + Y1, carried at extended precision, stored as a double.
double FitY2(double X1, double X2, double Y1, int W, int H);

// Cubic Bernstein basis polynomial number i (0..3) at t.
double Bernstein(int i, double t);

// The point of the patch with control points Grid at (U, V); the row index
// goes with U, the column index with V.
TPoint3D PatchPoint(const TControlGrid& Grid, double U, double V);

// Fits the world window to the image, sets mapping and projection, draws the
// control net with the pen and then both families of 21 parameter curves.
void DrawPatch(TView3D& View, TControlGrid Grid, double Alfa, double Beta, TColour Net,
               TColour Surface);

// One whole picture as "Start" and an angle change draw it: white, then the
// first patch (red net, green curves), then the second (blue, magenta).
void DrawBothPatches(TView3D& View, const TControlGrid& Patch1, const TControlGrid& Patch2,
                     double Alfa, double Beta);
