// The progress line of a long run of views: on a terminal it counts the
// views and the time left and is gone at the end; anywhere else stderr
// gets nothing of it.
#include <gtest/gtest.h>

#include "tool_run.h"

namespace {

// 720 views without a fault: long enough (well over the half second
// before the line shows) on any machine, and as one GIF cheap to write.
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

}  // namespace
