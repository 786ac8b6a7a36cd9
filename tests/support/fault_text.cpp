#include "fault_text.h"

std::string FaultText(std::optional<FloatFaultKind> Fault) {
  return Fault ? FloatFault(*Fault).what() : "no fault";
}
