// Starting Qt only where a display can be opened, and saying so in one line
// where none can.
#pragma once

#include <QApplication>
#include <functional>
#include <memory>
#include <string>

using TEnvironment = std::function<const char*(const char* Name)>;

// The line to print when the window system Qt would pick cannot have a
// display (X11 or Wayland without DISPLAY and WAYLAND_DISPLAY); empty when
// it may. A -platform argument counts like QT_QPA_PLATFORM, a -display
// argument like DISPLAY.
std::string NoDisplayLine(int argc, const char* const* argv, const TEnvironment& Environment);

// The application, or null after printing one line to stderr when no display
// is found or the one named cannot be opened.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);
