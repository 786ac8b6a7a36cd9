// quiltmere-render end to end: the picture it writes, its exit statuses and
// its messages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "patchdata.h"
#include "picture.h"
#include "picture_difference.h"
#include "start.h"
#include "test_name.h"
#include "tool_run.h"
#include "view3d.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
  QImage picture;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RenderCommand : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() /
          ("quiltmere-render-test-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Runs the tool with these arguments; "--out" and the picture path are
  // added unless withOut is false.
  Result Run(const std::vector<std::string>& args, bool withOut = true) {
    const fs::path png = Dir / "picture.png";
    fs::remove(png);
    std::string cmd = Quote(QUILTMERE_RENDER_PATH);
    for (const std::string& a : args) {
      cmd += ' ';
      cmd += Quote(a);
    }
    if (withOut) cmd += " --out " + Quote(png.string());
    cmd += " >" + Quote((Dir / "stdout").string()) + " 2>" + Quote((Dir / "stderr").string());
    const int raw = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadAll(Dir / "stdout");
    r.err = ReadAll(Dir / "stderr");
    if (fs::exists(png)) r.picture.load(QString::fromStdString(png.string()), "PNG");
    return r;
  }

  fs::path Dir;
};

// The picture the engine draws in-process for the same panel texts.
QImage InProcess(const TPanelTexts& texts) {
  TView3D View;
  TPatchModel Model;
  FreshStart(texts, View, Model);  // a fault leaves the picture as far as it got
  return PictureImage(View.Bitmap).copy();
}

bool AllWhite(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

TEST_F(RenderCommand, DefaultPicture) {
  const Result r = Run({});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_FALSE(r.picture.isNull());
  EXPECT_EQ(r.picture.width(), 500);
  EXPECT_EQ(r.picture.height(), 505);
  // Net corners: surface curves end on them, green for the first patch and
  // magenta where the second is drawn over it.
  const QRgb green = qRgb(0, 200, 0), magenta = qRgb(200, 0, 200);
  EXPECT_EQ(r.picture.pixel(136, 182), green);
  EXPECT_EQ(r.picture.pixel(51, 343), green);
  EXPECT_EQ(r.picture.pixel(293, 232), magenta);
  EXPECT_EQ(r.picture.pixel(207, 350), magenta);
  EXPECT_EQ(r.picture.pixel(465, 192), magenta);
  EXPECT_EQ(r.picture.pixel(380, 295), magenta);
  EXPECT_EQ(r.picture.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(PictureDifference(r.picture, InProcess({}), CurrentTestName()), "");
}

TEST_F(RenderCommand, PanelTextsAreReadAsThePanelReadsThem) {
  TPanelTexts texts;
  texts.Alfa = "abc";  // no whole number: the spin edit's minimum, 1
  texts.Beta = "75";
  texts.X1 = "-2.5e2";
  texts.X2 = "  250";
  texts.Y1 = "-250.000";
  texts.Y2 = "whatever";  // recomputed before it is used
  const Result r = Run({"--alfa", "abc", "--beta=75", "--x1", "-2.5e2", "--x2", "  250", "--y1",
                        "-250.000", "--y2", "whatever"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PictureDifference(r.picture, InProcess(texts), CurrentTestName()), "");
  TPanelTexts one = texts;
  one.Alfa = "1";
  EXPECT_EQ(PictureDifference(r.picture, InProcess(one), CurrentTestName() + "-alfa-1"), "");
}

struct FaultCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

TEST_F(RenderCommand, FaultsEndWithTheMessageAndStatusThreeAndStillWriteThePicture) {
  const FaultCase cases[] = {
      {"X1 = X2", {"--x1", "5", "--x2", "5"}, "Floating point division by zero.\n"},
      {"Alfa 0", {"--alfa", "0"}, "Floating point division by zero.\n"},
      {"Beta 0", {"--beta", "0"}, "Floating point division by zero.\n"},
      {"x1 1e400", {"--x1", "1e400"}, "Floating point overflow.\n"},
      {"y2 beyond", {"--y2", "-1.7976931348623159e308"}, "Floating point overflow.\n"},
      {"tiny window", {"--x1", "-1e-9", "--x2", "1e-9"}, "Invalid floating point operation.\n"},
  };
  for (const FaultCase& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, 3) << c.name;
    EXPECT_EQ(r.err, c.message) << c.name;
    ASSERT_FALSE(r.picture.isNull()) << c.name;
    EXPECT_EQ(r.picture.size(), QSize(500, 505)) << c.name;
    EXPECT_TRUE(AllWhite(r.picture)) << c.name;  // each fails before the first line
  }
}

// Zoomed so far in on a corner of the first net that a point further along
// it no longer maps: what was drawn before the fault is in the picture.
TEST_F(RenderCommand, APictureEndedByAFaultKeepsWhatWasDrawn) {
  const TPanelTexts texts = ZoomedToFault();
  const Result r = Run({"--x1", texts.X1, "--x2", texts.X2, "--y1", texts.Y1});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "Invalid floating point operation.\n");
  ASSERT_FALSE(r.picture.isNull());
  EXPECT_FALSE(AllWhite(r.picture));
  EXPECT_EQ(PictureDifference(r.picture, InProcess(texts), CurrentTestName()), "");
}

TEST_F(RenderCommand, UsageErrorsExitTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--alfa", "20"},
      {"--bogus", "1", "--out", "x.png"},
      {"--out"},
      {"--out", ""},
      {"--x1"},
      {"extra"},
  };
  for (const auto& args : cases) {
    const Result r = Run(args, false);
    EXPECT_EQ(r.status, 2) << args.size();
    EXPECT_NE(r.err.find("Try 'quiltmere-render --help'."), std::string::npos) << r.err;
  }
}

TEST_F(RenderCommand, HelpExplainsAndExitsZero) {
  const Result r = Run({"--help"}, false);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--out"), std::string::npos);
  EXPECT_NE(r.out.find("--alfa"), std::string::npos);
}

TEST_F(RenderCommand, AnUnwritableFileExitsOne) {
  const Result r = Run({"--out", (Dir / "no-such-dir" / "x.png").string()}, false);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

}  // namespace
