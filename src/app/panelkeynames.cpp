/*
 * One small table pairs Qt key codes with the panel's key names and is searched both ways: from
 * code to name, and from a named key in CommandKeys() back to a code.
 */
#include "panelkeynames.h"

#include <string_view>

namespace {

struct TKeyName {
  int Key;
  const char* Name;
};

constexpr TKeyName KeyNames[] = {
    {Qt::Key_E, "E"},         {Qt::Key_N, "N"},           {Qt::Key_Y, "Y"},
    {Qt::Key_Z, "Z"},         {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},
    {Qt::Key_Up, "Up"},       {Qt::Key_Down, "Down"},     {Qt::Key_PageUp, "PageUp"},
    {Qt::Key_PageDown, "PageDown"}, {Qt::Key_Escape, "Escape"},
};

}  // namespace

const char* PanelKeyName(int QtKey) {
  for (const TKeyName& k : KeyNames)
    if (k.Key == QtKey) return k.Name;
  return nullptr;
}

// The shortcuts come in the order of CommandKeys(). A key whose name has no row in KeyNames adds
// nothing, so the list can come back empty.
QList<QKeySequence> CommandShortcuts(TPanelCommand Command) {
  QList<QKeySequence> shortcuts;
  for (const TCommandKey& key : CommandKeys()) {
    if (key.Command != Command || !key.Named) continue;
    for (const TKeyName& k : KeyNames)
      if (std::string_view(k.Name) == key.Name)
        shortcuts << QKeySequence(QKeyCombination(
                         (key.Control ? Qt::ControlModifier : Qt::NoModifier) |
                             (key.Shift ? Qt::ShiftModifier : Qt::NoModifier),
                         static_cast<Qt::Key>(k.Key)));
  }
  return shortcuts;
}
