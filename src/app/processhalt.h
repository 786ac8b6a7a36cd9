// Ending the process at once, as "Exit" does.
#pragma once

#include <functional>

// Ends the process with the given status without returning.
void Halt(int Status);

using THalt = std::function<void(int Status)>;

// Replaces what Halt does (tests record the status and go on); an empty
// function restores the real halt. Returns the previous replacement.
THalt SetHalt(THalt NewHalt);
