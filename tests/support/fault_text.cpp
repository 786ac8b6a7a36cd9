/*
 * Puts a fault, or its absence, into words, and checks a number reading by comparing either the
 * value returned or the fault thrown with what was expected.
 */
#include "fault_text.h"

#include <cstdio>

#include "textconv.h"

std::string FaultText(std::optional<FloatFaultKind> Fault) {
  return Fault ? FloatFault(*Fault).what() : "no fault";
}

std::string ReadingDifference(const std::string& Text, std::optional<double> Value) {
  auto number = [](double v) {
    // Seventeen significant digits keep unequal finite doubles distinct in the message.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return std::string(text);
  };
  const std::string want = Value ? number(*Value) : FaultText(FloatFaultKind::Overflow);
  try {
    const double got = TextToReal(Text);
    if (Value && got == *Value) return "";
    return "read " + number(got) + ", expected " + want;
  } catch (const FloatFault& Fault) {
    if (!Value && Fault.Kind == FloatFaultKind::Overflow) return "";
    return "raised " + FaultText(Fault.Kind) + ", expected " + want;
  }
}
