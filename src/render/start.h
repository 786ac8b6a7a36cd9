// "Start" on a freshly started program, for the render tool.
#pragma once

#include <optional>

#include "fpfault.h"
#include "patchdata.h"
#include "view3d.h"

// Makes View a freshly started program's view (white picture, 2-pixel pen)
// and draws what "Start" draws with these panel texts. Returns the fault
// that ended the drawing, if one did; what was drawn before it stays.
std::optional<FloatFault> DrawStart(const TPanelTexts& Texts, TView3D& View);
