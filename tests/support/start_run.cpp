/*
 * Runs one start on a fresh view, logging its lines.
 */
#include "start_run.h"

#include "start.h"

TStartRun RunStart(const TPanelTexts& Texts) {
  TStartRun run;
  run.View = std::make_unique<TView3D>();
  run.View->LineLog = &run.Lines;
  TPatchModel model;
  run.Fault = FreshStart(Texts, *run.View, model);
  run.View->LineLog = nullptr;  // the log moves with the run
  return run;
}

// Copies the bitmap out before the temporary run frees its view.
TBitmap StartPicture(const TPanelTexts& Texts) { return RunStart(Texts).View->Bitmap; }
