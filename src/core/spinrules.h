// The rules of a spin edit for a whole number, on its text: the desktop
// widget and the web page both keep their text by these.
//
// The text is the truth: the value is the text as a whole number, else the
// minimum, and nothing clamps while the user types. A step (arrow button,
// Up or Down key) moves by the increment and stays within the range; leaving
// the control corrects an out-of-range text to the nearer limit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// An arrow held down steps once as it goes down, again after
// SpinRepeatDelayMs, then every SpinRepeatIntervalMs until it is let go.
constexpr int SpinRepeatDelayMs = 300;
constexpr int SpinRepeatIntervalMs = 100;

struct TSpinRange {
  std::int32_t MinValue;
  std::int32_t MaxValue;
  std::int32_t Increment;
};

// The text as a whole number, or MinValue when it is none.
std::int32_t SpinValue(std::string_view Text, const TSpinRange& Range);

// The text that shows NewValue held to the range.
std::string SpinHeldText(std::int64_t NewValue, const TSpinRange& Range);

// The text after one step up (Direction +1) or down (-1) from the value.
// The same text as before means the step changes nothing.
std::string SpinStepText(std::string_view Text, const TSpinRange& Range, int Direction);

// The text after the focus leaves: the nearer limit for an out-of-range
// value, else the text as it is.
std::string SpinLeaveText(std::string_view Text, const TSpinRange& Range);
