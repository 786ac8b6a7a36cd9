// Where two pictures first differ.
#pragma once

#include <string>

#include "bitmap.h"

// Empty when both pictures have the same size and pixels, else where they
// first differ.
std::string FirstPixelDifference(const TBitmap& Got, const TBitmap& Want);
