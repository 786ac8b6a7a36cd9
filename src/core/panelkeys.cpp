/*
 * Matches key presses to commands and spells out a command's keys from the same table, so the two
 * agree.
 */
#include "panelkeys.h"

namespace {

constexpr TCommandKey Keys[] = {
    {TPanelCommand::EditPoints, "E", false, false, true},
    {TPanelCommand::Undo, "Z", false, true, true},
    {TPanelCommand::Redo, "Z", true, true, true},
    {TPanelCommand::Redo, "Y", false, true, true},
    {TPanelCommand::Redo, "Y", true, true, false},
};

}  // namespace

std::span<const TCommandKey> CommandKeys() { return Keys; }

std::optional<TPanelCommand> CommandOf(const TKeyPress& Pressed) {
  for (const TCommandKey& key : Keys)
    if (Pressed.Name == key.Name && Pressed.Shift == key.Shift && Pressed.Control == key.Control)
      return key.Command;
  return std::nullopt;
}

std::string CommandKeysText(TPanelCommand Command, TKeyWords Words) {
  const bool help = Words == TKeyWords::Help;
  std::string text;
  for (const TCommandKey& key : Keys) {
    // Leaves out Ctrl+Shift+Y, which CommandOf still accepts; a command without named keys gives
    // an empty text.
    if (key.Command != Command || !key.Named) continue;
    if (!text.empty()) text += help ? " or " : " ";
    if (key.Control) text += help ? "Ctrl+" : "Control+";
    if (key.Shift) text += "Shift+";
    text += key.Name;
  }
  return text;
}
