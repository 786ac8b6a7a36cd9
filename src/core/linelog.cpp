/*
 * Appends each line at the end, which keeps the drawing order.
 */
#include "linelog.h"

void TLineLog::Add(const TLoggedLine& Line) { Lines.push_back(Line); }
