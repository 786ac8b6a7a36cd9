// The program's answer to its command line, given before any window or
// display is needed: --help, --version, or a usage error.
#pragma once

#include <optional>

// Returns the status to end with when the command line has been answered
// (0 after the help or the version on stdout; 2 after a usage error on
// stderr), or nothing when the windows should open. Qt's own options
// (-platform, -display, -style, ...) are accepted and left to Qt.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);
