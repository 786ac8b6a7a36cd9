/*
 * Gives each fault kind its fixed message and throws the faults the inline checks raise.
 */
#include "fpfault.h"

const char* FloatFault::what() const noexcept {
  switch (Kind) {
    case FloatFaultKind::DivisionByZero: return "Floating point division by zero";
    case FloatFaultKind::InvalidOperation: return "Invalid floating point operation";
    case FloatFaultKind::Overflow: return "Floating point overflow";
  }
  // Reached only by a Kind outside the enumeration.
  return "Floating point error";
}

void RaiseFault(FloatFaultKind kind) { throw FloatFault(kind); }
