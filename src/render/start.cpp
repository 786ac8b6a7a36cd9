/*
 * Draws both patches on a freshly prepared view and turns a thrown FloatFault into the return
 * value, so callers need no handler.
 */
#include "start.h"

#include "patch.h"

std::optional<FloatFault> DrawStart(const TPanelTexts& Texts, TView3D& View) {
  PrepareFreshView(View);
  TPatchModel Model;
  try {
    LoadPatches(Texts, View, Model);
    DrawBothPatches(View, Model.Patch1, Model.Patch2, Model.Alfa, Model.Beta);
  } catch (const FloatFault& Fault) {
    return Fault;
  }
  return std::nullopt;
}
