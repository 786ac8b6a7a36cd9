// A one-line progress indicator on stderr for a long run of views: the
// count done and the time left. Only on a terminal, and only once the run
// has taken a while, so scripts, logs and short runs see nothing of it.
#pragma once

#include <chrono>
#include <functional>
#include <string>

class TProgress {
public:
  using TClock = std::chrono::steady_clock;
  // What the line needs from outside: the time now, and where its text
  // goes.
  struct TOutside {
    std::function<TClock::time_point()> Now;
    std::function<void(const std::string&)> Put;
  };

  // On stderr, when that is a terminal, timed by the steady clock.
  explicit TProgress(long Total);
  // Shown through Outside, when Terminal says there is one to show it on.
  TProgress(long Total, bool Terminal, TOutside Outside);
  ~TProgress() { Clear(); }
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  // One more view done.
  void Step();
  // Takes the line away (before a message, and at the end).
  void Clear();

private:
  const long Total;
  const bool Terminal;
  const TOutside Outside;
  const TClock::time_point Begun;
  TClock::time_point Shown;
  long Done = 0;
  bool Showing = false;
};
