// The keys of the panel's commands, in one table: the panel's key rule
// (TPanel::Key), the desktop's shortcuts, the page's aria-keyshortcuts and
// the help that names the keys all read it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// A key pressed, by name: "E", "N", "Y", "Z", "Left", "Right", "Up",
// "Down", "PageUp", "PageDown", "Escape"; any other name does nothing.
// Control is Ctrl (Cmd on the page where the keyboard has it).
struct TKeyPress {
  std::string_view Name;
  bool Shift = false;
  bool Control = false;
};

enum class TPanelCommand { EditPoints, Undo, Redo };

// A key of a command, exactly: with Shift and Control as given and no
// other modifier. Named: said in the help and the hints and set as a
// shortcut; a key not named is taken all the same.
struct TCommandKey {
  TPanelCommand Command;
  const char* Name;
  bool Shift, Control, Named;
};
std::span<const TCommandKey> CommandKeys();

// The command Pressed gives, if any.
std::optional<TPanelCommand> CommandOf(const TKeyPress& Pressed);

// How a key is written: as the help says it ("Ctrl+Shift+Z") or as
// aria-keyshortcuts says it ("Control+Shift+Z").
enum class TKeyWords { Help, Aria };

// Command's named keys in Words: the help's joined with " or "
// ("Ctrl+Shift+Z or Ctrl+Y"), aria-keyshortcuts' with spaces.
std::string CommandKeysText(TPanelCommand Command, TKeyWords Words);
