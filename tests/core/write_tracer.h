// Watches the order in which a drawing routine writes into a bitmap's rows.
//
// The bitmap's memory is made read-only; the first write to each memory
// page traps, is noted and the page is opened again. With rows longer than a
// page, every row starts on a page of its own, so the notes give the order
// in which rows are first written, and where in each row that happened.
#pragma once

#include <functional>
#include <vector>

#include "bitmap.h"
#include "geometry.h"

// False where memory tools own the fault handling (sanitizer builds) or
// memory cannot be protected (WebAssembly).
bool WriteTracingAvailable();

// The pixels hit by the first write to each page, in the order of those
// writes. Bitmap rows must be wider than a memory page.
std::vector<TPixelPoint> TraceFirstWrites(TBitmap& Bitmap, const std::function<void()>& Draw);
