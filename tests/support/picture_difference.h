// The one way the tests compare two pictures, and explain a mismatch.
#pragma once

#include <string>
#include <string_view>

#include "bitmap.h"

// Without Qt (the core-only build) pictures are compared as bytes and a
// mismatch is only described, not written.
#ifdef QUILTMERE_TEST_PICTURE_FILES
#include <QImage>
#endif

// Empty when Got and Want have the same size and the same colour at every
// pixel. Otherwise it says how many pixels differ and gives the first of them,
// row by row, with both colours; it writes <Case>.actual.png (Got),
// <Case>.expected.png (Want) and <Case>.diff.png (the differing pixels black
// over a faded Want) under test-pictures/ in the build tree and says where.
// IfMeant, when given, says how to make Got the new expected picture.
#ifdef QUILTMERE_TEST_PICTURE_FILES
std::string PictureDifference(const QImage& Got, const QImage& Want, std::string_view Case,
                              std::string_view IfMeant = {});
#endif
std::string PictureDifference(const TBitmap& Got, const TBitmap& Want, std::string_view Case,
                              std::string_view IfMeant = {});
