// The views of a run, every Beta for each Alfa, each drawn as a freshly
// started program draws it: what the render tool and the Python package's
// turntable draw.
#pragma once

#include <optional>
#include <string>

#include "fpfault.h"
#include "linelog.h"
#include "options.h"
#include "progress.h"
#include "start.h"
#include "view3d.h"

// One drawn view of the run.
struct TDrawn {
  const TView3D& View;
  const TLineLog& Lines;
  const std::string &Alfa, &Beta;
  std::optional<FloatFaultKind> Fault;
  int Number;
};

// Draws the views in order, each as a freshly started program would, and
// hands each to Take, which returns an exit status to stop with, or
// nothing to go on. What Take writes to stderr must clear the progress
// line first.
template <typename TTake>
std::optional<int> DrawViews(const TRenderOptions& Options, TProgress& Progress, TTake Take) {
  // The vector formats are drawn from the lines the engine logs.
  TLineLog lines;
  const bool vector =
      Options.Format == TPictureFormat::Svg || Options.Format == TPictureFormat::Pdf;
  int number = 0;
  for (const std::string& alfa : Options.Alfas) {
    for (const std::string& beta : Options.Betas) {
      TPanelTexts texts = Options.Panel;
      texts.Alfa = alfa;
      texts.Beta = beta;
      // A view of its own for each, as a freshly started program has.
      TView3D view;
      if (vector) view.LineLog = &lines;
      TPatchModel model;
      const std::optional<FloatFaultKind> fault = FreshStart(texts, view, model, Options.Patches);
      if (const std::optional<int> stop = Take(TDrawn{view, lines, alfa, beta, fault, number++}))
        return stop;
      Progress.Step();
    }
  }
  return std::nullopt;
}
