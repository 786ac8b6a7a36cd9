// How a floating-point fault that ends a handler is shown to the user.
#pragma once

#include <QString>
#include <functional>

#include "fpfault.h"

// The fault's message as the report shows it: with a full stop.
QString FaultMessage(const FloatFault& Fault);

// Shows the message in a modal box with an error icon and an OK button.
// Every handler of the program reports through here.
void ReportFault(const FloatFault& Fault);

using TFaultReporter = std::function<void(const QString& Message)>;

// Replaces what ReportFault does (tests record the messages instead of
// opening a box); an empty function restores the box. Returns the previous
// replacement.
TFaultReporter SetFaultReporter(TFaultReporter Reporter);
