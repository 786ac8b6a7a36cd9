/*
 * Compares two bitmaps byte for byte, sizes first, because the pixel loops index both by Got's
 * bounds.
 */
#include "start_run.h"

#include <cstring>


std::string FirstPixelDifference(const TBitmap& Got, const TBitmap& Want) {
  if (Got.Width() != Want.Width() || Got.Height() != Want.Height())
    return "size " + std::to_string(Got.Width()) + "x" + std::to_string(Got.Height()) +
           " instead of " + std::to_string(Want.Width()) + "x" + std::to_string(Want.Height());
  // A pixel takes three bytes, so column 2 is compared at bytes 6 to 8.
  for (int r = 0; r < Got.Height(); ++r)
    for (int c = 0; c < Got.Width(); ++c)
      if (std::memcmp(Got.ScanLine(r) + 3 * c, Want.ScanLine(r) + 3 * c, 3) != 0)
        return "first at column " + std::to_string(c) + ", row " + std::to_string(r);
  return "";
}
