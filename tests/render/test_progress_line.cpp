// The progress line of a long run of views: on a terminal it counts the
// views and the time left and is gone at the end; anywhere else stderr
// gets nothing of it. Its timing is tried in-process on a clock the test
// sets; the tool itself on a terminal once.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "progress.h"
#include "tool_run.h"

namespace {

using std::chrono::milliseconds;

// A clock that stands still until the test moves it, and a record of what
// the line showed.
struct TBench {
  TProgress::TClock::time_point Now{};
  std::string Shown;

  TProgress::TOutside Outside() {
    return {[this] { return Now; }, [this](const std::string& Text) { Shown += Text; }};
  }
  // Sets the clock to At after the start, takes a step, and returns what
  // the step showed.
  std::string StepAt(TProgress& Progress, milliseconds At) {
    Now = TProgress::TClock::time_point{} + At;
    Shown.clear();
    Progress.Step();
    return Shown;
  }
};

// A line as the terminal is given it: back to the start, the text, and the
// rest of the line cleared.
std::string Line(const char* Text) {
  std::string line = "\r";
  line.append(Text).append("\033[K");
  return line;
}

struct TStep {
  int Ms;
  std::string Shown;
};

// Nothing in the first half second; then the count and the time left at
// that pace, redrawn at most every tenth of a second, in minutes and
// seconds; nothing for the last view, and the line taken away at the end.
TEST(ProgressLine, ShowsFromHalfASecondOnAndRedrawsAtMostTenTimesASecond) {
  TBench bench;
  TProgress progress(10, true, bench.Outside());
  const TStep steps[] = {
      {0, ""},
      {499, ""},
      {500, Line("3 of 10 views, 0:01 left")},      // 0.5 s for 3: 7 more take 1.17 s
      {599, ""},
      {600, Line("5 of 10 views, 0:01 left")},      // 0.6 s for 5: 0.6 s more
      {680, ""},
      {40000, Line("7 of 10 views, 0:17 left")},    // 40 s for 7: 17.1 s more
      {150000, Line("8 of 10 views, 0:38 left")},   // 37.5 s more
      {3600000, Line("9 of 10 views, 6:40 left")},  // 400 s more
      {3600001, ""},                                // the last view
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.Ms);
    EXPECT_EQ(bench.StepAt(progress, milliseconds(s.Ms)), s.Shown);
  }
  bench.Shown.clear();
  progress.Clear();
  EXPECT_EQ(bench.Shown, "\r\033[K");
  bench.Shown.clear();
  progress.Clear();
  EXPECT_EQ(bench.Shown, "") << "cleared once";
}

// A run of 100 views at a tenth of a second each: the time left counts down
// from 10 s to nothing, one line for every view from the fifth on.
TEST(ProgressLine, TheTimeLeftCountsDownAtAnEvenPace) {
  TBench bench;
  TProgress progress(100, true, bench.Outside());
  std::string all;
  for (int k = 1; k <= 100; ++k) all += bench.StepAt(progress, milliseconds(100 * k));
  const std::regex line("\r(\\d+) of 100 views, (\\d+):(\\d\\d) left\033\\[K");
  int lines = 0, lastDone = 4, lastLeft = 11;
  for (auto m = std::sregex_iterator(all.begin(), all.end(), line); m != std::sregex_iterator();
       ++m, ++lines) {
    const int done = std::stoi((*m)[1]), left = 60 * std::stoi((*m)[2]) + std::stoi((*m)[3]);
    EXPECT_EQ(done, lastDone + 1);
    EXPECT_LE(left, lastLeft) << "at " << done;
    EXPECT_NEAR(left, (100 - done) / 10.0, 0.5) << "at " << done;
    lastDone = done;
    lastLeft = left;
  }
  EXPECT_EQ(lines, 95);
  EXPECT_EQ(lastLeft, 0);
}

// A run that ends within half a second, a single view, and any run away
// from a terminal show nothing, and have nothing to clear.
TEST(ProgressLine, NothingForShortRunsOneViewOrNoTerminal) {
  struct TCase {
    const char* Name;
    long Total;
    bool Terminal;
    int StepMs;
  } cases[] = {
      {"20 views in 0.5 s", 20, true, 25},
      {"one view of a minute", 1, true, 60000},
      {"no terminal", 50, false, 1000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBench bench;
    {
      TProgress progress(c.Total, c.Terminal, bench.Outside());
      for (int k = 1; k <= c.Total; ++k) {
        bench.Now += milliseconds(c.StepMs);
        progress.Step();
      }
    }
    EXPECT_EQ(bench.Shown, "");
  }
}

// 720 views without a fault, as one GIF: cheap to write, and long enough
// (well over the half second before the line shows) on any machine.
const std::vector<std::string> LongRun{"--alfa", "1:359:2", "--beta", "20:23", "--out", "t.gif"};

TEST(ProgressLine, NothingExtraWhenStderrIsNoTerminal) {
  TScratchDir dir;
  const TToolRun r = dir.Run(LongRun);
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Err, "");
}

TEST(ProgressLine, OnATerminalItCountsAndIsClearedAtTheEnd) {
  if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1)";
  TScratchDir dir;
  const TToolRun r = dir.RunOnTerminal(LongRun);
  EXPECT_EQ(r.Status, 0);
  // What the tool showed, between the lines script(1) adds around it.
  const std::size_t begin = r.Out.find('\n') + 1, end = r.Out.find("Script done");
  const std::string shown = r.Out.substr(begin, end == std::string::npos ? end : end - begin);
  // "\r123 of 720 views, 0:02 left" and the rest of the line cleared,
  // redrawn in place; at the end the line is taken away.
  EXPECT_TRUE(shown.starts_with("\r")) << shown;
  EXPECT_NE(shown.find(" of 720 views, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" left\033[K\r"), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("\r\033[K\n") || shown.ends_with("\r\033[K")) << shown;
  EXPECT_EQ(shown.find('\n'), shown.size() - 1) << shown;
}

// A message about a view that faulted starts on a line of its own: the
// progress line is taken away before it, for numbered files and for a GIF.
// The views at Alfa 270 come last, well after the line first shows.
TEST(ProgressLine, AFaultMessageClearsTheLineFirst) {
  if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1)";
  for (const char* out : {"t.gif", "f%04d.png"}) {
    SCOPED_TRACE(out);
    TScratchDir dir;
    const TToolRun r = dir.RunOnTerminal({"--alfa", "230:270", "--beta", "1:30", "--out", out});
    EXPECT_EQ(r.Status, 3);
    const std::size_t firstLine = r.Out.find(" left\033[K");
    const std::size_t firstFault = r.Out.find(" (alfa 270, beta ");
    ASSERT_NE(firstFault, std::string::npos) << r.Out;
    ASSERT_LT(firstLine, firstFault) << "no progress line before the fault";
    for (std::size_t at = firstLine; at != std::string::npos; at = r.Out.find(" left\033[K", at + 1))
      ASSERT_EQ(r.Out.substr(at + 8, 1), "\r") << r.Out.substr(at, 80);
  }
}

}  // namespace
