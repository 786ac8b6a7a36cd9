// The program's answer to its command line, given before any window or
// display is needed: --help, --version, a usage error or a patch file
// that does not read.
#pragma once

#include <QString>
#include <optional>

// Returns the status to end with when the command line has been answered
// (0 after the help or the version on stdout; 2 after a usage error on
// stderr), or nothing when the windows should open. Qt's own options
// (-platform, -display, -style, ...) are accepted and left to Qt.
// With --patches FILE, PatchFile gets the file's name once it has read.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv,
                                     QString* PatchFile = nullptr);
