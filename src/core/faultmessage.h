// The text a fault report shows: the fault's message with a full stop.
#pragma once

#include <string>

#include "fpfault.h"

std::string FaultReportText(FloatFaultKind Kind);
