// The limits of the render tool's command line, read in-process, where a
// value just inside a limit costs nothing to try: the frame time of a GIF
// and the number of views in one run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "options.h"

namespace {

struct TFrameMsCase {
  const char* Text;
  std::optional<int> Delay;  // hundredths of a second; nothing when refused
  const char* Warning;       // "" when there is none
};

// Every time that rounds, half up, to a delay GIF can hold is taken, with a
// warning when it was rounded; the message for the others names exactly
// those times.
TEST(CommandLimits, FrameMsTakesWhatRoundsToAGifDelay) {
  const char* const rounded = " is not a multiple of 10 ms, GIF's unit of time; each frame shows for ";
  const TFrameMsCase cases[] = {
      {"4", std::nullopt, ""},
      {"5", 1, "10 ms"},
      {"10", 1, ""},
      {"14", 1, "10 ms"},
      {"15", 2, "20 ms"},
      {"40", 4, ""},
      {"655349", 65535, "655350 ms"},
      {"655350", 65535, ""},
      {"655354", 65535, "655350 ms"},
      {"655355", std::nullopt, ""},
      {"2147483647", std::nullopt, ""},
      {"-5", std::nullopt, ""},
  };
  for (const TFrameMsCase& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string why;
    const std::optional<TRenderOptions> o =
        ParseCommandLine({"--alfa", "1:3", "--frame-ms", c.Text, "--out", "t.gif"}, why);
    if (!c.Delay) {
      EXPECT_FALSE(o);
      EXPECT_EQ(why, "--frame-ms takes a whole number of milliseconds from 5 to 655354 "
                     "(rounded to GIF's tens), not '" + std::string(c.Text) + "'");
      continue;
    }
    ASSERT_TRUE(o) << why;
    EXPECT_EQ(o->FrameDelay, *c.Delay);
    const std::vector<std::string> warnings =
        *c.Warning ? std::vector<std::string>{"--frame-ms " + std::string(c.Text) + rounded +
                                              c.Warning}
                   : std::vector<std::string>{};
    EXPECT_EQ(o->Warnings, warnings);
  }
}

struct TViewsCase {
  const char* Alfa;
  const char* Beta;
  long Views;  // 0 when refused
  const char* Why;
};

// Exactly the most views one run draws is taken, one more is refused, for
// one range and for two; the views are counted while the options are read,
// before anything is drawn.
TEST(CommandLimits, AtMostOneHundredThousandViews) {
  ASSERT_EQ(MaxFrames, 100000);
  const TViewsCase cases[] = {
      {"1:100000", "30", 100000, ""},
      {"1:100001", "30", 0, "--alfa '1:100001' gives more than 100000 views"},
      {"20", "-99999:0", 100000, ""},
      {"20", "-100000:0", 0, "--beta '-100000:0' gives more than 100000 views"},
      {"0:1999998:20", "30", 100000, ""},
      {"0:2000000:20", "30", 0, "--alfa '0:2000000:20' gives more than 100000 views"},
      {"1:1000", "1:100", 100000, ""},
      {"1:1000", "1:101", 0, "the ranges give more than 100000 views"},
      {"1:101", "1:1000", 0, "the ranges give more than 100000 views"},
      {"-2147483648:2147483647:65536", "1", 65536, ""},
      {"-2147483648:2147483647", "1", 0, "gives more than 100000 views"},
      {"-2147483648:2147483647", "1:2147483647", 0, "gives more than 100000 views"},
  };
  for (const TViewsCase& c : cases) {
    SCOPED_TRACE(std::string(c.Alfa) + " x " + c.Beta);
    std::string why;
    const std::optional<TRenderOptions> o =
        ParseCommandLine({"--alfa", c.Alfa, "--beta", c.Beta, "--out", "t.gif"}, why);
    if (c.Views == 0) {
      EXPECT_FALSE(o);
      EXPECT_TRUE(why.ends_with(c.Why)) << why;
      continue;
    }
    ASSERT_TRUE(o) << why;
    EXPECT_EQ(static_cast<long>(o->Alfas.size() * o->Betas.size()), c.Views);
  }
}

}  // namespace
