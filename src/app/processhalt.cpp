#include "processhalt.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
THalt Replacement;
}

void Halt(int Status) {
  if (Replacement) {
    Replacement(Status);
    return;
  }
  // At once: no widget teardown and no event processing after this point.
  // The window system drops our windows when the connection closes.
  std::fflush(nullptr);
  std::_Exit(Status);
}

THalt SetHalt(THalt NewHalt) { return std::exchange(Replacement, std::move(NewHalt)); }
