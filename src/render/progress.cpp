#include "progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace {

// A run shorter than this shows no progress; the line is redrawn at most
// this often.
constexpr auto Quiet = std::chrono::milliseconds(500);
constexpr auto Redraw = std::chrono::milliseconds(100);

}  // namespace

TProgress::TProgress(long Total)
    : Total(Total), Terminal(Total > 1 && isatty(STDERR_FILENO)), Begun(TClock::now()) {}

void TProgress::Step() {
  ++Done;
  if (!Terminal || Done >= Total) return;
  const TClock::time_point now = TClock::now();
  if (now - Begun < Quiet || (Showing && now - Shown < Redraw)) return;
  const double spent = std::chrono::duration<double>(now - Begun).count();
  const long left =
      std::lround(spent * static_cast<double>(Total - Done) / static_cast<double>(Done));
  std::fprintf(stderr, "\r%ld of %ld views, %ld:%02ld left\033[K", Done, Total, left / 60,
               left % 60);
  std::fflush(stderr);
  Showing = true;
  Shown = now;
}

void TProgress::Clear() {
  if (!Showing) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  Showing = false;
}
