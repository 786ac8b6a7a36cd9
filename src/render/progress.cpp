/*
 * Redraws one line on the terminal as the views of a run finish. Step counts each view and decides
 * whether enough time has passed to print; Clear wipes the line if one is showing. The clock and
 * the output are passed in as functions, so both can be replaced.
 */
#include "progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// A run shorter than this shows no progress; the line is redrawn at most
// this often.
constexpr auto Quiet = std::chrono::milliseconds(500);
constexpr auto Redraw = std::chrono::milliseconds(100);

void PutOnStderr(const std::string& Text) {
  std::fputs(Text.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

TProgress::TProgress(long Total)
    : TProgress(Total, isatty(STDERR_FILENO) != 0, {TClock::now, PutOnStderr}) {}

// Begun reads this->Outside because the parameter of that name has been moved from by then.
TProgress::TProgress(long Total, bool Terminal, TOutside Outside)
    : Total(Total), Terminal(Total > 1 && Terminal), Outside(std::move(Outside)),
      Begun(this->Outside.Now()) {}

void TProgress::Step() {
  ++Done;
  // The last view prints nothing, since Clear comes next.
  if (!Terminal || Done >= Total) return;
  const TClock::time_point now = Outside.Now();
  if (now - Begun < Quiet || (Showing && now - Shown < Redraw)) return;
  const double spent = std::chrono::duration<double>(now - Begun).count();
  // The average time per view so far, times the views left: 10 of 40 done in 5 s gives 5 * 30 / 10
  // = 15, shown as 0:15.
  const long left =
      std::lround(spent * static_cast<double>(Total - Done) / static_cast<double>(Done));
  char line[96];
  std::snprintf(line, sizeof line, "\r%ld of %ld views, %ld:%02ld left\033[K", Done, Total,
                left / 60, left % 60);
  Outside.Put(line);
  Showing = true;
  Shown = now;
}

void TProgress::Clear() {
  if (!Showing) return;
  Outside.Put("\r\033[K");
  Showing = false;
}
