/*
 * Constructs a FloatFault without throwing it, just to read its message.
 */
#include "faultmessage.h"

std::string FaultReportText(FloatFaultKind Kind) { return FloatFault(Kind).what() + std::string("."); }
