// How the tests put a fault, or the lack of one, into words: the text they
// compare and print.
#pragma once

#include <optional>
#include <string>

#include "fpfault.h"

// The fault's message, without the full stop the program's report adds; or
// "no fault".
std::string FaultText(std::optional<FloatFaultKind> Fault);

// FaultText of the fault Action raises, if it raises one.
template <typename F>
std::string FaultOf(F Action) {
  try {
    Action();
  } catch (const FloatFault& Fault) {
    return FaultText(Fault.Kind);
  }
  return FaultText(std::nullopt);
}

// A text and what reading it as a number must give: its value, or (none) the
// overflow fault.
struct TReadingCase {
  const char* Name;
  std::string Text;
  std::optional<double> Value;
};

// Empty when Text reads as Value (or, with none, raises the overflow fault);
// else what it gave.
std::string ReadingDifference(const std::string& Text, std::optional<double> Value);
