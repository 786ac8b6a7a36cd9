// The views whose pictures are stored under data/: what "Start" draws on a
// freshly started program with these panel texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fpfault.h"
#include "patchdata.h"

struct TGoldenCase {
  std::string Name;  // the picture is data/<Name>.png
  TPanelTexts Panel;
  // The fault that ends the drawing, if any; the picture is then what was
  // drawn before it.
  std::optional<FloatFaultKind> Fault;
};

// Each is drawn by FreshStart with its panel texts.
const std::vector<TGoldenCase>& GoldenCases();
