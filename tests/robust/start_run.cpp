#include "start_run.h"

#include <cstring>

#include "fpfault.h"
#include "patch.h"

TStartRun StartFresh(const TPanelTexts& Texts) {
  TStartRun run;
  run.View = std::make_unique<TView3D>();
  PrepareFreshView(*run.View);
  try {
    LoadPatches(Texts, *run.View, run.Model);
    DrawBothPatches(*run.View, run.Model.Patch1, run.Model.Patch2, run.Model.Alfa,
                    run.Model.Beta);
  } catch (const FloatFault& fault) {
    run.Fault = fault.what();
  }
  return run;
}

std::string FirstPixelDifference(const TBitmap& Got, const TBitmap& Want) {
  if (Got.Width() != Want.Width() || Got.Height() != Want.Height())
    return "size " + std::to_string(Got.Width()) + "x" + std::to_string(Got.Height()) +
           " instead of " + std::to_string(Want.Width()) + "x" + std::to_string(Want.Height());
  for (int r = 0; r < Got.Height(); ++r)
    for (int c = 0; c < Got.Width(); ++c)
      if (std::memcmp(Got.ScanLine(r) + 3 * c, Want.ScanLine(r) + 3 * c, 3) != 0)
        return "first at column " + std::to_string(c) + ", row " + std::to_string(r);
  return "";
}
