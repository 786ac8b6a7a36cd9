// Grabbing the data set's control points on the picture and moving them:
// where each point's mark lies, which mark a press grabs, how a pointer's
// travel in picture pixels becomes a move in the world, how short a moved
// coordinate is kept, and the first patch's row-2 point that puts a point of
// the second patch's row 1 (which the join derives) where it is wanted.
//
// Picture coordinates: picture pixel (i, j) spans i..i+1 across and j..j+1
// down, so a point drawn at pixel (i, j) is marked at (i + 0.5, j + 0.5).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geometry.h"
#include "patchdata.h"
#include "view3d.h"

// A pointer over the picture, in picture coordinates, and how many logical
// pixels (CSS pixels on the page, device-independent pixels on the desktop)
// one picture pixel takes on the screen.
struct TPicturePointer {
  double X = 0, Y = 0;
  double Scale = 1;
  bool Touch = false;  // a finger, not a mouse or a pen
};

// How far from a point's mark a press still grabs it, in logical pixels.
constexpr double GrabRadius = 8;
constexpr double TouchGrabRadius = 20;

// The marks: 0 to DataPointCount - 1 are the data set's points in file
// order; DataPointCount + c is the second patch's row-1 point in column c,
// which the join sets from the first patch's rows 2 and 3.
constexpr int DerivedMarkCount = 4;
constexpr int MarkCount = DataPointCount + DerivedMarkCount;
constexpr bool IsDerivedMark(int Mark) { return Mark >= DataPointCount; }

struct TPointMark {
  int Mark = 0;
  // Where it lies, in picture coordinates.
  double X = 0, Y = 0;
  // How near the viewer the point is (larger is nearer): breaks ties.
  double Depth = 0;
  // Its net's colour: the first patch's red, the second's blue.
  TColour Colour;
  bool Derived = false;
  bool Selected = false;
  friend bool operator==(const TPointMark&, const TPointMark&) = default;
};

// The world point a mark stands for, in the grids drawn.
TPoint3D MarkPoint(const TControlGrid& Patch1, const TControlGrid& Patch2, int Mark);

// Every mark of the grids as View last drew them (its mapping and
// projection). A point whose place cannot be worked out (a coordinate too
// large for the picture's arithmetic) has no mark. Selected, when given, is
// the mark shown filled.
std::vector<TPointMark> PointMarks(const TView3D& View, double Alfa, double Beta,
                                   const TControlGrid& Patch1, const TControlGrid& Patch2,
                                   std::optional<int> Selected = std::nullopt);

// The mark a press at At grabs: of the marks within the grab radius (in
// logical pixels), the nearest; on a tie the one nearer the viewer, then
// the first in file order. None when no mark is that near.
std::optional<int> PickMark(const std::vector<TPointMark>& Marks, const TPicturePointer& At);

// The point From moved in the plane through it that faces the viewer, so
// that its picture moves by DX, DY picture pixels (right, down). From when
// the view has no such plane.
TPoint3D PlaneMove(const TView3D& View, const TPoint3D& From, double DX, double DY);

// From moved along the world z axis only, so that its picture follows a
// travel of DX, DY picture pixels along the picture of that axis.
TPoint3D HeightMove(const TView3D& View, const TPoint3D& From, double DX, double DY);

// Where Point lies in picture coordinates under View.
TPoint2D PicturePlace(const TView3D& View, const TPoint3D& Point);

// The world width of one picture pixel, and the coarsest power of ten not
// larger than it: a moved coordinate is kept to a multiple of that step.
double PixelWorldWidth(const TView3D& View);
double ShortStep(double Width);
// Value rounded to a multiple of Step (a power of ten) as the double nearest
// that decimal, so that it prints short; Value itself when it is too large
// for that step to change it.
double RoundToStep(double Value, double Step);

// Data with mark Mark's point put at Target. A derived mark moves the
// first patch's row-2 point it comes from the other way (Edge + (Edge -
// Target) / K from the row-3 point Edge, coordinate by coordinate),
// or with K = 0, when it lies on the row-3 point, that point. Each moved
// coordinate is kept to a multiple of ShortStep of the pixel's world width,
// or of a step ten or a hundred times finer where that would put the
// mark's picture a picture pixel or more from Target's (a row-2 point moved
// for a derived one with |K| above 1 may need that); a coordinate that does
// not move keeps its bits.
TPatchData MoveMark(const TPatchData& Data, const TView3D& View, int Mark,
                    const TPoint3D& Target);

// The text a screen reader hears for data point N (0-based) of Data:
// "point 7 (patch 1, row 1, column 2): x y z", the coordinates as a patch
// file writes them.
std::string PointText(const TPatchData& Data, int N);
