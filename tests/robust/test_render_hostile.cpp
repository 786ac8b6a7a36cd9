// Hostile panel texts through quiltmere-render. Whatever the texts, the tool
// ends with status 0 (drawn) or 3 (a fault, its message on stderr), never a
// signal or a hang, and writes exactly the picture "Start" leaves: complete,
// or as far as it got. Texts that spell the same numbers give the same file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fault_text.h"
#include "picture.h"
#include "picture_difference.h"
#include "program_run.h"
#include "start.h"
#include "textconv.h"

namespace {

namespace fs = std::filesystem;

// Linux takes at most 128 KiB in one command-line argument, so the longest
// texts the tool can be given stay below that.
constexpr std::size_t LongText = 120'000;

class HostileRender : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quiltmere-robust-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Runs the tool with these arguments and --out Out, for at most a minute.
  TToolRun Run(std::vector<std::string> args, const fs::path& Out) {
    args.insert(args.end(), {"--out", Out.string()});
    TToolRun end = RunRenderTool(args, {.Timeout = std::chrono::minutes(1)});
    if (end.TimedOut) ADD_FAILURE() << "the tool hung";
    return end;
  }

  fs::path Dir;
};

struct TPanel {
  TPanelTexts Texts;
  std::vector<std::string> Args() const {
    return {"--x1", Texts.X1, "--x2", Texts.X2, "--y1", Texts.Y1,
            "--y2", Texts.Y2, "--alfa", Texts.Alfa, "--beta", Texts.Beta};
  }
};

std::string Shown(const std::string& text) {
  return text.size() > 60 ? text.substr(0, 60) + "... (" + std::to_string(text.size()) + " bytes)" : text;
}

std::string Describe(const TPanelTexts& t) {
  return "x1 '" + Shown(t.X1) + "' x2 '" + Shown(t.X2) + "' y1 '" + Shown(t.Y1) + "' y2 '" +
         Shown(t.Y2) + "' alfa '" + Shown(t.Alfa) + "' beta '" + Shown(t.Beta) + "'";
}

// Panels with one hostile text each, the others at their start-up values.
std::vector<TPanelTexts> HostilePanels() {
  const std::string digits(LongText, '9');
  const std::vector<std::string> bounds = {
      "", " ", "+", "-", ".", "e", "-.e5", "nan", "inf", "-inf", "0x1p8", "1e400", "-1e400",
      "1e-400", "1e99999999999999999999", "1,5", "\t-300", "-300\n", "\xd9\xa3\xd9\xa0\xd9\xa0",
      "\xff\xfe\x80", "300", "-300", "1.7976931348623157e308", "-1.7976931348623157e308",
      "4.9406564584124654e-324", "1e-300", digits, digits + "x", std::string(LongText, ' '),
      "1e" + digits, "0." + std::string(LongText, '0') + "1e" + std::to_string(LongText + 3)};
  const std::vector<std::string> angles = {
      "0", "-0", "90", "180", "270", "360", "-20", "-90", "2147483647", "-2147483648",
      "2147483648", "4294967316", "99999999999999999999", digits, "", "abc", " 20", "20 ",
      "+", "1e2", "20.0", "0x14"};
  // Each text goes into one field, the fields taken in turn, to keep the
  // number of runs down.
  std::string TPanelTexts::*const boundFields[] = {&TPanelTexts::X1, &TPanelTexts::X2,
                                                   &TPanelTexts::Y1, &TPanelTexts::Y2};
  std::string TPanelTexts::*const angleFields[] = {&TPanelTexts::Alfa, &TPanelTexts::Beta};
  std::vector<TPanelTexts> panels;
  for (std::size_t k = 0; k < bounds.size(); ++k) {
    panels.emplace_back();
    panels.back().*boundFields[k % std::size(boundFields)] = bounds[k];
  }
  for (std::size_t k = 0; k < angles.size(); ++k) {
    panels.emplace_back();
    panels.back().*angleFields[k % std::size(angleFields)] = angles[k];
  }
  return panels;
}

// Random panels from a fixed seed: pieces of numbers, signs, letters, spaces.
std::vector<TPanelTexts> RandomPanels(int count) {
  std::mt19937 random(20240517);
  const std::vector<std::string> pieces = {
      "0", "1", "3", "7", "9", "00", "300", "-", "+", ".", "e", "E", "e-", "e+", " ",
      "x", "308", "324", "2147483648", "99999999", "-300", "1e308", "\t", "\xc3\xa9"};
  auto text = [&] {
    std::string t;
    const int n = std::uniform_int_distribution<int>(0, 6)(random);
    for (int i = 0; i < n; ++i) t += pieces[random() % pieces.size()];
    return t;
  };
  std::vector<TPanelTexts> panels(count);
  for (auto& p : panels) {
    for (std::string* field : {&p.X1, &p.X2, &p.Y1, &p.Y2, &p.Alfa, &p.Beta})
      if (random() % 2) *field = text();
  }
  return panels;
}

TEST_F(HostileRender, HostileTextsEndWithStatusAndPictureOfStart) {
  std::vector<TPanelTexts> panels = HostilePanels();
  for (auto& p : RandomPanels(25)) panels.push_back(p);
  int faults = 0;
  for (std::size_t k = 0; k < panels.size(); ++k) {
    const TPanelTexts& texts = panels[k];
    SCOPED_TRACE(Describe(texts));
    const fs::path out = Dir / "picture.png";
    fs::remove(out);
    const TToolRun end = Run(TPanel{texts}.Args(), out);
    ASSERT_TRUE(end.Exited()) << "ended by signal " << end.Signal << "\n" << end.Err;

    // An angle the panel would not take as a whole number draws as 1, with
    // a warning first.
    std::string warnings;
    for (const auto& [name, text] : {std::pair{"alfa", &texts.Alfa}, {"beta", &texts.Beta}})
      if (SpinTextValue(*text, 0) != SpinTextValue(*text, 1)) warnings += name;
    std::string err = end.Err, warned;
    for (std::size_t at; (at = err.find("quiltmere-render: warning: --")) == 0;) {
      warned += err.substr(at + 29, 4);
      err.erase(0, err.find('\n') + 1);
    }
    EXPECT_EQ(warned, warnings) << end.Err;
    TView3D want;
    TPatchModel model;
    const std::optional<FloatFaultKind> fault = FreshStart(texts, want, model);
    if (!fault) {
      EXPECT_EQ(end.Status, 0);
      EXPECT_EQ(err, "");
    } else {
      ++faults;
      EXPECT_EQ(end.Status, 3);
      EXPECT_EQ(err, FaultText(fault) + ".\n");
    }
    const QImage picture(QString::fromStdString(out.string()), "PNG");
    ASSERT_FALSE(picture.isNull()) << "no picture written";
    EXPECT_EQ(PictureDifference(picture, PictureImage(want.Bitmap),
                                "render-hostile-" + std::to_string(k)),
              "");
  }
  // The table must reach the faults, not only complete pictures.
  EXPECT_GT(faults, 8);
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST_F(HostileRender, EquivalentSpellingsGiveIdenticalFiles) {
  const std::string zeros(LongText, '0');
  // Each group lists argument sets that mean the same panel.
  const std::vector<std::vector<std::vector<std::string>>> groups = {
      {{"--x1", "-300"}, {"--x1", "-3e2"}, {"--x1", "-300."}, {"--x1", "-300.000"},
       {"--x1", "  -300"}, {"--x1", "-0.3E3"}, {"--x1", "-3000e-1"}, {"--x1", "-.3e+3"},
       {"--x1", "-00300"}, {"--x1", "-300e0"}, {"--x1=-300"}, {"--x1", "-300." + zeros},
       {"--x1", "-3" + zeros + "e-" + std::to_string(LongText - 2)},
       {"--x1", "-0." + std::string(300, '0') + "3e303"}},
      {{"--x2", "300"}, {"--x2", "+300"}, {"--x2", "3E2"}, {"--x2", "300.0"},
       {"--x2", "0.3e3"}, {"--x2", "30000e-2"}, {"--x2", "299.99999999999999999999999"},
       // Text of no number form reads as its digits.
       {"--x2", "300abc"}, {"--x2", "300 "}, {"--x2", "3.00.1"}},
      {{"--alfa", "20", "--beta", "30"}, {"--alfa", "+20", "--beta", "030"},
       {"--alfa", " 20", "--beta", " +30"}, {"--alfa", "0020", "--beta", "00000000000030"}},
      // The computed bound is read but drawn from the others.
      {{"--y2", "306"}, {"--y2", ""}, {"--y2", "abc"}, {"--y2", "-1e300"}, {"--y2", "1e-400"}},
      {{"--x1", "0"}, {"--x1", "-0"}, {"--x1", ""}, {"--x1", "."}, {"--x1", "1e-400"},
       {"--x1", "-1e-400"}, {"--x1", "abc"}},
      {{"--alfa", "35", "--beta", "20", "--x1", "-250", "--x2", "250", "--y1", "-250"},
       {"--alfa=35", "--beta=+20", "--x1=-2.5e2", "--x2=250.0", "--y1=-25E1"}},
  };
  for (const auto& group : groups) {
    SCOPED_TRACE(Shown(group.front().back()));
    const fs::path first = Dir / "first.png";
    ASSERT_EQ(Run(group.front(), first).Status, 0);
    const std::string want = FileBytes(first);
    ASSERT_FALSE(want.empty());
    for (std::size_t k = 1; k < group.size(); ++k) {
      SCOPED_TRACE(Shown(group[k].back()));
      const fs::path other = Dir / "other.png";
      const TToolRun end = Run(group[k], other);
      ASSERT_TRUE(end.Exited());
      EXPECT_EQ(end.Status, 0) << end.Err;
      EXPECT_TRUE(FileBytes(other) == want) << "pictures differ";
    }
  }
}

}  // namespace
