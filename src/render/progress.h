// A one-line progress indicator on stderr for a long run of views: the
// count done and the time left. Only on a terminal, and only once the run
// has taken a while, so scripts, logs and short runs see nothing of it.
#pragma once

#include <chrono>

class TProgress {
public:
  explicit TProgress(long Total);
  ~TProgress() { Clear(); }
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  // One more view done.
  void Step();
  // Takes the line away (before a message, and at the end).
  void Clear();

private:
  using TClock = std::chrono::steady_clock;
  const long Total;
  const bool Terminal;
  const TClock::time_point Begun;
  TClock::time_point Shown;
  long Done = 0;
  bool Showing = false;
};
