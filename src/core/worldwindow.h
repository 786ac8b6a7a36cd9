// Leaving a world-window edit: the bounds the panel's texts give, and the
// top y bound fitted to them, stored in the view and shown as text.
#pragma once

#include <string>
#include <string_view>

#include "view3d.h"

// Stores X1, X2 and Y1 read from their texts into View, each as soon as it
// is read, then Y2 fitted to a W x H client area, and returns Y2's text. A
// fault ends it where it strikes: bounds stored before it keep their values.
std::string SetY2Bounds(std::string_view X1, std::string_view X2, std::string_view Y1, int W,
                        int H, TView3D& View);
