// Fitting a text to the room a control has for it: the font is narrowed in
// steps of one percent of its width, down to half (narrower stops being
// readable); a text that is still too wide at half is shown ending in "…".
// The fitted bound's readout, on the desktop and on the web page, and the
// desktop's labels narrow by this rule.
#pragma once

#include <functional>

// The narrowest stretch, in percent of the designed width.
constexpr int NarrowestStretch = 50;

// The stretch (percent) to show a text at in Room: the widest, from 100 down
// in steps of 1, at which Width(stretch) is no more than Room; else
// NarrowestStretch. 100 means the designed font as it is.
int FittingStretch(double Room, const std::function<double(int Stretch)>& Width);
