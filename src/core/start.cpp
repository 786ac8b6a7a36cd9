/*
 * Prepares the view, then loads and draws the patches inside the try, so a FloatFault from either
 * step comes back as its kind.
 */
#include "start.h"

#include "patch.h"

std::optional<FloatFaultKind> FreshStart(const TPanelTexts& Panel, TView3D& View,
                                         TPatchModel& Model, const TPatchData& Data) {
  PrepareFreshView(View);
  try {
    LoadPatches(Panel, View, Model, Data);
    DrawBothPatches(View, Model.Patch1, Model.Patch2, Model.Alfa, Model.Beta);
  } catch (const FloatFault& Fault) {
    return Fault.Kind;
  }
  return std::nullopt;
}
