// The viewing matrix worked out step by step from the drawing rules, apart
// from the engine, for holding SetView to the last bit.
#pragma once

// Writes the matrix that SetView(Alfa, Beta) stores into M (rows x, y, z;
// column 0 gives X, column 1 gives Y). Every stored value is a double and
// only the arithmetic inside one value is carried wider, with a 64-bit
// significand (reference_wide.h).
// A fault is thrown as FloatFault where it strikes; the entries stored
// before it stay in M, the others keep what M held.
void ReferenceSetView(double Alfa, double Beta, double (&M)[3][2]);
