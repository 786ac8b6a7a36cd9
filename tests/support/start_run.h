// What "Start" does on a freshly started program: the one way the tests get
// the picture to hold a program, a file or a window against.
#pragma once

#include <memory>
#include <optional>

#include "bitmap.h"
#include "fpfault.h"
#include "linelog.h"
#include "patchdata.h"
#include "view3d.h"

// "Start" with these panel texts and the line log attached: the picture,
// every line drawn or skipped, and the fault that ended it, if one did (the
// picture is then what was drawn before it).
struct TStartRun {
  std::unique_ptr<TView3D> View;
  TLineLog Lines;
  std::optional<FloatFaultKind> Fault;
};
TStartRun RunStart(const TPanelTexts& Texts);

// The picture alone.
TBitmap StartPicture(const TPanelTexts& Texts);
