/*
 * Works out a spin edit's next text from its current one, keeping no state: each step or exit
 * reads the number afresh through SpinValue, and corrections go through SpinHeldText.
 */
#include "spinrules.h"

#include <algorithm>

#include "textconv.h"

std::int32_t SpinValue(std::string_view Text, const TSpinRange& Range) {
  return SpinTextValue(Text, Range.MinValue);
}

std::string SpinHeldText(std::int64_t NewValue, const TSpinRange& Range) {
  return std::to_string(std::clamp<std::int64_t>(NewValue, Range.MinValue, Range.MaxValue));
}

std::string SpinStepText(std::string_view Text, const TSpinRange& Range, int Direction) {
  // Wide enough that a step from the ends of the 32-bit range cannot wrap.
  return SpinHeldText(
      std::int64_t{SpinValue(Text, Range)} + std::int64_t{Range.Increment} * Direction, Range);
}

std::string SpinLeaveText(std::string_view Text, const TSpinRange& Range) {
  const std::int32_t value = SpinValue(Text, Range);
  // With limits 0 and 10, "12" becomes "10", but " 7" keeps its space.
  if (value < Range.MinValue || value > Range.MaxValue) return SpinHeldText(value, Range);
  return std::string(Text);
}
