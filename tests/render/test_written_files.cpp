// What quiltmere-render leaves on disk: the same bytes for the same
// command in every format, whenever it runs; and after a write that fails
// part way (the file size limit reached, a full device), no part of a
// picture, and the system's reason on stderr.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <thread>

#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

struct TLaunch {
  std::vector<std::string> Args{};
  std::vector<std::string> Env{};  // NAME=VALUE added to the tool's own
  std::optional<std::uintmax_t> MaxFileBytes{};
  bool StdoutFull = false;  // standard output on /dev/full
};

// Runs the tool in Dir as Launch says, through env(1), prlimit(1) and
// sh(1) where it needs them. A write past the size limit fails with EFBIG
// rather than ending the tool, as it does for any program that ignores
// SIGXFSZ (a shell's `trap '' XFSZ`): the signal, ignored here, stays
// ignored in the child.
TToolRun Launch(const TScratchDir& Dir, const TLaunch& L) {
  signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args = L.Env;
  if (L.MaxFileBytes) {
    args.push_back("prlimit");
    args.push_back("--fsize=" + std::to_string(*L.MaxFileBytes));
  }
  args.push_back(RenderToolPath());
  args.insert(args.end(), L.Args.begin(), L.Args.end());
  if (!L.StdoutFull) return RunProgram("env", args, {.Dir = Dir.Path()});
  args.insert(args.begin(), {"-c", "exec env \"$@\" >/dev/full", "sh"});
  return RunProgram("sh", args, {.Dir = Dir.Path()});
}

const std::vector<std::string> Formats = {"png", "svg", "pdf", "gif"};

// The commands of the byte test: one view, and a run of views (numbered
// files, or one animation).
std::vector<std::vector<std::string>> Commands(const std::string& Format) {
  const std::string range = Format == "gif" ? "" : "-%d";
  return {{"--alfa", "35", "--scale", "2", "--out", "one." + Format},
          {"--alfa", "1:360:90", "--beta", "25", "--out", "run" + range + "." + Format}};
}

std::map<std::string, std::string> WriteAll(const TScratchDir& Dir,
                                            const std::vector<std::string>& Formats,
                                            const std::vector<std::string>& Env) {
  std::map<std::string, std::string> files;
  for (const std::string& format : Formats)
    for (const auto& args : Commands(format))
      EXPECT_EQ(Launch(Dir, {.Args = args, .Env = Env}).Status, 0) << args.back();
  for (const std::string& name : Dir.Files()) {
    files[name] = ReadFile(Dir.Path() / name);
    fs::remove(Dir.Path() / name);
  }
  return files;
}

// The PDF's cross-reference table still points at every object after its
// date was changed: entry k at the text "k 0 obj".
void ExpectObjectsWhereTheTableSays(const std::string& Pdf) {
  const std::size_t at = Pdf.rfind("startxref\n");
  ASSERT_NE(at, std::string::npos);
  const std::size_t table = std::stoul(Pdf.substr(at + 10));
  ASSERT_EQ(Pdf.compare(table, 5, "xref\n"), 0);
  const std::size_t count = std::stoul(Pdf.substr(Pdf.find(' ', table) + 1));
  const std::size_t first = Pdf.find('\n', table + 5) + 1;
  ASSERT_GT(count, 3u);
  for (std::size_t k = 1; k < count; ++k) {
    const std::size_t offset = std::stoul(Pdf.substr(first + 20 * k, 10));
    EXPECT_EQ(Pdf.compare(offset, std::to_string(k).size() + 6, std::to_string(k) + " 0 obj"), 0)
        << "object " << k;
  }
}

// Every format twice, a second apart, and the PDF also with
// SOURCE_DATE_EPOCH: the same bytes. The PDF has the date asked for, or
// none.
TEST(WrittenFiles, TheSameBytesEveryTime) {
  TScratchDir dir;
  const std::vector<std::string> epoch{"SOURCE_DATE_EPOCH=1700000000"};
  const auto plain = WriteAll(dir, Formats, {}), dated = WriteAll(dir, {"pdf"}, epoch);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(WriteAll(dir, Formats, {}), plain);
  EXPECT_EQ(WriteAll(dir, {"pdf"}, epoch), dated);

  ASSERT_EQ(plain.size(), 4u + 3 * 4 + 1);  // a run is four files, or one GIF
  ASSERT_EQ(dated.size(), 5u);
  for (const auto& [name, bytes] : dated) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plain.at(name).find("/CreationDate"), std::string::npos);
    EXPECT_NE(bytes.find("\n/CreationDate (D:20231114221320Z)\n"), std::string::npos);
    ExpectObjectsWhereTheTableSays(plain.at(name));
    ExpectObjectsWhereTheTableSays(bytes);
  }
}

struct TSourceDateCase {
  const char* Value;
  const char* Date;  // as the PDF gives it; nullptr for none, with a warning
};

// SOURCE_DATE_EPOCH up to the last second a PDF date can give, the end of
// the year 9999, is the PDF's creation date, in UTC wherever the machine
// is (here 14 hours ahead of it); anything else gives a PDF without a date,
// and says so.
TEST(WrittenFiles, SourceDatesToTheEndOf9999AndNoOther) {
  const TSourceDateCase cases[] = {
      {"0", "D:19700101000000Z"},
      {"951782400", "D:20000229000000Z"},
      {"253402300799", "D:99991231235959Z"},
      {"253402300800", nullptr},
      {"yesterday", nullptr},
      {"-5", nullptr},
      {"+5", nullptr},
      {"1.5", nullptr},
      {"99999999999999999999", nullptr},
  };
  TScratchDir dir;
  for (const TSourceDateCase& c : cases) {
    SCOPED_TRACE(c.Value);
    const TToolRun r =
        Launch(dir, {.Args = {"--out", "p.pdf"},
                     .Env = {"TZ=QMT-14", "SOURCE_DATE_EPOCH=" + std::string(c.Value)}});
    EXPECT_EQ(r.Status, 0);
    const std::string pdf = ReadFile(dir.Path() / "p.pdf");
    if (c.Date) {
      EXPECT_EQ(r.Err, "");
      EXPECT_NE(pdf.find("\n/CreationDate (" + std::string(c.Date) + ")\n"), std::string::npos);
    } else {
      EXPECT_EQ(r.Err, "quiltmere-render: warning: SOURCE_DATE_EPOCH '" + std::string(c.Value) +
                           "' is not a whole number of seconds from 1970 to the end of 9999; "
                           "the PDF has no creation date\n");
      EXPECT_EQ(pdf.find("/CreationDate"), std::string::npos);
    }
    ExpectObjectsWhereTheTableSays(pdf);
  }
}

// qpdf, a PDF reader of its own, finds nothing wrong in the file: its
// cross-reference table (ten-digit offsets, entries of 20 bytes, each at
// its object) and its streams. Also after the date was put in or taken
// out, which moves the objects after it, and at another size.
TEST(WrittenFiles, QpdfFindsNothingWrong) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Args, Env;
  } cases[] = {
      {"plain", {"--alfa", "35", "--out", "p.pdf"}, {}},
      {"dated", {"--alfa", "35", "--out", "p.pdf"}, {"SOURCE_DATE_EPOCH=1700000000"}},
      {"dated 9999", {"--out", "p.pdf"}, {"SOURCE_DATE_EPOCH=253402300799"}},
      {"scale 3", {"--scale", "3", "--out", "p.pdf"}, {}},
      {"scale 3, dated", {"--scale", "3", "--out", "p.pdf"}, {"SOURCE_DATE_EPOCH=86400"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TScratchDir dir;
    ASSERT_EQ(Launch(dir, {.Args = c.Args, .Env = c.Env}).Status, 0);
    const TToolRun check = RunProgram("qpdf", {"--check", "p.pdf"}, {.Dir = dir.Path()});
    EXPECT_EQ(check.Status, 0) << check.Out << check.Err;
    EXPECT_NE(check.Out.find("No syntax or stream encoding errors found"), std::string::npos)
        << check.Out;
    EXPECT_EQ(check.Out.find("WARNING"), std::string::npos) << check.Out;
    EXPECT_EQ(check.Err, "");
  }
}

// A file size limit reached part way through each format's file: exit 1,
// the system's reason, and no file.
TEST(WrittenFiles, AFileCutShortIsRemovedAndTheReasonGiven) {
  for (const std::string& format : Formats) {
    SCOPED_TRACE(format);
    TScratchDir dir;
    const std::vector<std::string> args{"--scale", "3", "--out", "p." + format};
    ASSERT_EQ(Launch(dir, {.Args = args}).Status, 0);
    const auto whole = fs::file_size(dir.Path() / ("p." + format));
    fs::remove(dir.Path() / ("p." + format));
    const TToolRun r = Launch(dir, {.Args = args, .MaxFileBytes = whole / 2});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "quiltmere-render: cannot write 'p." + format + "': File too large\n");
    EXPECT_TRUE(dir.Files().empty());
  }
}

// Numbered files: those written before the one that failed stay whole,
// the one that failed is gone, and none after it is begun. An animation
// stopped part way leaves nothing.
TEST(WrittenFiles, ARunStopsAtTheFrameThatFailed) {
  for (const std::string format : {"png", "svg", "pdf"}) {
    SCOPED_TRACE(format);
    TScratchDir dir;
    const std::vector<std::string> args{"--alfa", "5:360:15", "--beta",
                                        "25",     "--out",    "f-%02d." + std::string(format)};
    ASSERT_EQ(Launch(dir, {.Args = args}).Status, 0);
    std::vector<std::string> whole;
    for (const std::string& name : dir.Files()) whole.push_back(ReadFile(dir.Path() / name));
    for (const std::string& name : dir.Files()) fs::remove(dir.Path() / name);
    // The limit at the first frame's size: the first larger one fails.
    std::size_t failing = 1;
    while (failing < whole.size() && whole[failing].size() <= whole[0].size()) ++failing;
    ASSERT_LT(failing, whole.size());
    const TToolRun r = Launch(dir, {.Args = args, .MaxFileBytes = whole[0].size()});
    EXPECT_EQ(r.Status, 1);
    char name[32];
    std::snprintf(name, sizeof name, "f-%02zu.%s", failing, format.c_str());
    EXPECT_EQ(r.Err,
              "quiltmere-render: cannot write '" + std::string(name) + "': File too large\n");
    const std::vector<std::string> left = dir.Files();
    ASSERT_EQ(left.size(), failing);
    for (std::size_t k = 0; k < failing; ++k)
      EXPECT_EQ(ReadFile(dir.Path() / left[k]), whole[k]) << left[k];
  }
  TScratchDir dir;
  const std::vector<std::string> args{"--alfa", "1:360:10", "--beta", "25", "--out", "t.gif"};
  ASSERT_EQ(Launch(dir, {.Args = args}).Status, 0);
  const auto whole = fs::file_size(dir.Path() / "t.gif");
  fs::remove(dir.Path() / "t.gif");
  const TToolRun r = Launch(dir, {.Args = args, .MaxFileBytes = whole * 2 / 3});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "quiltmere-render: cannot write 't.gif': File too large\n");
  EXPECT_TRUE(dir.Files().empty());
}

// A full device, as standard output and as the file named (through a
// link): "No space left on device", and the device and link left alone.
TEST(WrittenFiles, AFullDeviceIsNamed) {
  TScratchDir dir;
  for (const std::string& format : Formats) {
    SCOPED_TRACE(format);
    TToolRun r = Launch(dir, {.Args = {"--out", "-", "--format", format}, .StdoutFull = true});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "quiltmere-render: cannot write '-': No space left on device\n");
    fs::create_symlink("/dev/full", dir.Path() / ("full." + format));
    r = Launch(
        dir, {.Args = {"--alfa", format == "gif" ? "10:30:10" : "10", "--out", "full." + format}});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("No space left on device"), std::string::npos) << r.Err;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(dir.Files(),
            (std::vector<std::string>{"full.gif", "full.pdf", "full.png", "full.svg"}));
}

}  // namespace
