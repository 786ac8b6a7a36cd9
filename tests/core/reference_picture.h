// The whole picture drawn the plain way: every step as the drawing rules
// state it, one point and one segment at a time, without the engine's
// shortcuts (shared basis weights, reused pixels, incremental lines).
#pragma once

#include "geometry.h"
#include "linelog.h"
#include "view3d.h"

// The 21 parameter values each sampling loop visits, as written down. Kept
// apart from the engine's step and from the benchmarks' values on purpose:
// the reference must not share what it checks.
extern const double SampleValues[21];

// Draws what "Start" draws into View, using the bounds View.X1, X2, Y1.
// Only the pen is taken from the engine. Faults are raised as
// FloatFault at the step where the rules raise them; pixels drawn before stay.
// When Lines is given, every segment drawn or skipped is added to it, with
// its pixel ends and colour, in drawing order.
void ReferencePicture(TView3D& View, const TControlGrid& Patch1, const TControlGrid& Patch2,
                      double Alfa, double Beta, TLineLog* Lines = nullptr);
