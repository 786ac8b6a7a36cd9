// quiltmere-render with a patch file and a join factor: the pictures of
// other data sets held against the plain drawing, every output form, the
// printed data set, and bad files refused without a picture.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "patchfile.h"
#include "picture.h"
#include "picture_difference.h"
#include "reference_grids.h"
#include "test_name.h"
#include "tool_run.h"

namespace {

using Args = std::vector<std::string>;

// Binary mode puts the bytes on disk exactly as given, which the carriage returns, NUL and exact
// sizes below depend on. The temporary stream closes at the end of the statement, so the file is
// complete before the tool is run on it.
void Write(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

// Bytes that are no picture give a null image, which stays null through the conversion. Bringing
// all to RGB32 lets a PNG and a palette GIF frame be held against the same reference.
QImage Decode(const std::string& Bytes) {
  return QImage::fromData(reinterpret_cast<const uchar*>(Bytes.data()),
                          static_cast<int>(Bytes.size()))
      .convertToFormat(QImage::Format_RGB32);
}

// An empty result means the pictures agree, so callers compare it with "" and a failure prints
// what was found. The label sets apart the several pictures that one test compares.
std::string Difference(const QImage& Got, const TBitmap& Want, const std::string& Label) {
  return PictureDifference(Got, PictureImage(Want), CurrentTestName() + "-" + Label);
}

TEST(RenderPatches, PicturesOfOtherDataSetsAreThePlainDrawing) {
  struct Case {
    const char* Name;
    TPatchData Data;
    Args Extra;  // after --patches
    // Kept apart from Extra because the file's own K counts when no --join is given: random-own-K
    // passes nothing and expects the 0.65 its data was made with.
    double Join;  // the K drawn
  };
  const TPatchData random = RandomPatchData(11, 260, 0.65);
  const Case cases[] = {
      {"described-K0.4", DescribedPatches, {"--join", "0.4"}, 0.4},
      {"described-K0", DescribedPatches, {"--join", "0"}, 0},
      {"random-own-K", random, {}, 0.65},
      {"random-K1", random, {"--join", "1"}, 1},
      {"random-K1.7", random, {"--join=1.7"}, 1.7},
  };
  TScratchDir dir;
  for (const Case& c : cases) {
    Write(dir.File("p.txt"), PatchFileText(c.Data));
    Args args = {"--patches", "p.txt", "--out", "v.png"};
    args.insert(args.end(), c.Extra.begin(), c.Extra.end());
    const TToolRun r = dir.Run(args);
    // This has to stop the test: all cases write the same v.png, so after a failed run the picture
    // of the case before would still be there to be compared.
    ASSERT_EQ(r.Status, 0) << c.Name << r.Err;
    EXPECT_EQ(r.Err, "") << c.Name;
    EXPECT_EQ(Difference(Decode(ReadFile(dir.File("v.png"))), ReferenceStartPicture(Joined(c.Data, c.Join), 20, 30),
                         c.Name),
              "");
  }
}

// --join without --patches: the program's own data at that K, drawn and
// printed.
TEST(RenderPatches, JoinAloneTakesTheProgramsOwnData) {
  TScratchDir dir;
  // Each factor stands as the text handed to the tool and as the number handed to the reference,
  // so the tool's own reading of the text is tested too.
  const std::pair<const char*, double> factors[] = {{"0.4", 0.4}, {"0", 0}, {"2.5", 2.5}, {"1", 1}};
  for (const auto& [given, k] : factors) {
    const std::string text = given;
    const TToolRun r = dir.Run({"--join", text, "--out", "j.png"});
    ASSERT_EQ(r.Status, 0) << text << r.Err;
    EXPECT_EQ(r.Err, "") << text;
    EXPECT_EQ(Difference(Decode(ReadFile(dir.File("j.png"))),
                         ReferenceStartPicture(Joined(DescribedPatches, k)), "K" + text),
              "");
    // The factor is joined with an equals sign here and was a separate argument above, so both
    // spellings are covered for each value.
    const TToolRun printed = dir.Run({"--print-patches", "--join=" + text});
    ASSERT_EQ(printed.Status, 0) << printed.Err;
    EXPECT_EQ(printed.Out, PatchFileText(Joined(DescribedPatches, k))) << text;
  }
}

// A file over 1 MB is refused with the limit's message, from a file and from
// standard input alike; exactly 1 MB is read whole.
TEST(RenderPatches, MoreThanAMegabyteIsRefusedOnEveryRoad) {
  TScratchDir dir;
  const TPatchData data = RandomPatchData(17, 230, 0.6);
  // The last points after the padding: only the whole megabyte reads.
  const std::string points = PatchFileText(data);
  // The padding goes in before this heading, between rows of points. If the heading were not in
  // the text, find would give npos and substr would throw.
  const std::size_t split = points.find("# patch 2, row 2");
  const std::string tail = points.substr(split);
  std::string whole = points.substr(0, split);
  while (whole.size() + tail.size() < MaxPatchFileBytes) whole += "# " + std::string(97, 'x') + "\n";
  // Each padding line is 100 bytes (2 + 97 + 1), so the loop can overshoot by up to 99. This cuts
  // the front part so that it and the tail make the limit exactly.
  whole.resize(MaxPatchFileBytes - tail.size());
  // The cut may fall inside a padding comment. Without a line end here the comment would run on
  // into the tail and swallow its first line.
  whole.back() = '\n';
  whole += tail;
  ASSERT_EQ(whole.size(), MaxPatchFileBytes);
  const std::string lines =
      std::to_string(std::count(whole.begin(), whole.end(), '\n') + 1);
  Write(dir.File("whole.txt"), whole);
  Write(dir.File("over.txt"), whole + "\n");
  const std::string limit =
      ":1: the file is longer than 1048576 bytes (1 MB), the most a patch file may hold\n";
  struct Case {
    std::string Command, Message;
  };
  // An empty message marks a command that must succeed. The last command pipes in two copies, yet
  // the position expected is the same, since it depends on where the limit is passed and not on
  // where the input ends.
  const Case cases[] = {
      {"\"$0\" --patches whole.txt --out w.png", ""},
      {"\"$0\" --patches - --out s.png < whole.txt", ""},
      {"\"$0\" --patches over.txt --out o.png",
       "quiltmere-render: over.txt:" + lines + limit},
      {"\"$0\" --patches - --out o.png < over.txt",
       "quiltmere-render: standard input:" + lines + limit},
      {"cat over.txt over.txt | \"$0\" --patches - --print-patches",
       "quiltmere-render: standard input:" + lines + limit},
  };
  for (const Case& c : cases) {
    // The shell is needed for the redirections and the pipe. The argument after the command text
    // becomes $0, so the tool's path needs no quoting of its own inside the command.
    const TToolRun r = RunProgram("sh", {"-c", c.Command, RenderToolPath()}, {.Dir = dir.Path()});
    EXPECT_EQ(r.Status, c.Message.empty() ? 0 : 2) << c.Command;
    EXPECT_EQ(r.Err, c.Message) << c.Command;
    EXPECT_EQ(r.Out, "") << c.Command;
  }
  for (const char* name : {"w.png", "s.png"})
    EXPECT_EQ(Difference(Decode(ReadFile(dir.File(name))), ReferenceStartPicture(data), name), "");
  // Both refused commands that ask for a picture name o.png, so one check after the loop covers
  // them.
  EXPECT_FALSE(std::filesystem::exists(dir.File("o.png")));
}

// Standard input that does not read is named "standard input" with the
// line and column, as a file is by its name.
TEST(RenderPatches, BadStandardInputIsNamedInItsMessage) {
  TScratchDir dir;
  Write(dir.File("short.txt"), "join 0.5\r\n\r\n1 2 3\r\n");
  // The DEL is the ninth character of the line and stands after the #, so control characters are
  // refused even in a comment.
  Write(dir.File("del.txt"), "1 2 3 # \x7F\n");
  struct Case {
    std::string Command, Message;
  };
  const Case cases[] = {
      {"\"$0\" --patches - --out a.png < short.txt",
       "quiltmere-render: standard input:4:1: the file ends after 1 point, before point 2 "
       "(patch 1, row 0, column 1); a patch file holds 24 points x y z\n"},
      {"\"$0\" --patches - --join 2 --print-patches < del.txt",
       "quiltmere-render: standard input:1:9: a control character (U+007F) in the text\n"},
      {"\"$0\" --patches - --alfa 1:30:10 --out a.gif < /dev/null",
       "quiltmere-render: standard input:1:1: the file ends after 0 points, before point 1 "
       "(patch 1, row 0, column 0); a patch file holds 24 points x y z\n"},
  };
  for (const Case& c : cases) {
    const TToolRun r = RunProgram("sh", {"-c", c.Command, RenderToolPath()}, {.Dir = dir.Path()});
    EXPECT_EQ(r.Status, 2) << c.Command;
    EXPECT_EQ(r.Err, c.Message) << c.Command;
    EXPECT_EQ(r.Out, "") << c.Command;
  }
  // The whole listing is compared, not just the names given to --out, so a leftover under some
  // other name would fail as well.
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"del.txt", "short.txt"}));
}

TEST(RenderPatches, ThePrintedDataSetDrawsTheDefaultPictureAndReadsBack) {
  TScratchDir dir;
  const TToolRun printed = dir.Run({"--print-patches"});
  ASSERT_EQ(printed.Status, 0) << printed.Err;
  EXPECT_EQ(printed.Out, PatchFileText(DescribedPatches));
  Write(dir.File("mine.txt"), printed.Out);
  ASSERT_EQ(dir.Run({"--patches", "mine.txt", "--out", "a.png"}).Status, 0);
  ASSERT_EQ(dir.Run({"--out", "b.png"}).Status, 0);
  // Both files come from the same tool, so their bytes can be compared without decoding.
  EXPECT_EQ(ReadFile(dir.File("a.png")), ReadFile(dir.File("b.png")));

  // --join overrides the file's K in what is printed, too.
  const TPatchData random = RandomPatchData(5, 1e6, 3);
  Write(dir.File("r.txt"), PatchFileText(random));
  // The value begins with a minus sign and is a separate argument, so it must be taken as the
  // factor and not as an option. It replaces the K of 3 the data was made with.
  const TToolRun again = dir.Run({"--patches", "r.txt", "--join", "-0.25", "--print-patches"});
  ASSERT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(again.Out, PatchFileText(Joined(random, -0.25)));
}

// A printed data set that cannot be written all is a failure, never a
// success: the text is smaller than the output's buffer, so only the
// flush at the end finds the device full.
TEST(RenderPatches, APrintThatCannotBeWrittenFails) {
  TScratchDir dir;
  const TToolRun r = RunProgram("sh", {"-c", "\"$0\" --join 0.5 --print-patches > /dev/full",
                                       RenderToolPath()},
                                {.Dir = dir.Path()});
  // Failed output gives status 1, whereas bad input or arguments give 2 in the other tests. The
  // '-' in the message stands for standard output.
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "quiltmere-render: cannot write '-': No space left on device\n");
}

TEST(RenderPatches, StandardInputScalesRangesAndEveryFormat) {
  TScratchDir dir;
  const TPatchData data = RandomPatchData(21, 240, 0.3);
  Write(dir.File("p.txt"), PatchFileText(data));

  // Standard input, at scale 2: every pixel twice across and down.
  const TToolRun piped = RunProgram(
      "sh", {"-c", "\"$0\" --patches - --scale 2 --out s.png < p.txt", RenderToolPath()},
      {.Dir = dir.Path()});
  ASSERT_EQ(piped.Status, 0) << piped.Err;
  const QImage scaled = Decode(ReadFile(dir.File("s.png")));
  // Shrinking to 500 x 505 uses Qt's default fast transformation, which picks pixels without
  // blending, so doubled pixels return to their exact colours.
  EXPECT_EQ(Difference(scaled.scaled(500, 505), ReferenceStartPicture(data, 20, 30), "scaled"), "");

  // A range of views as numbered PNGs and as one GIF.
  ASSERT_EQ(dir.Run({"--patches", "p.txt", "--alfa", "10:50:20", "--out", "f-%d.png"}).Status, 0);
  ASSERT_EQ(dir.Run({"--patches", "p.txt", "--alfa", "10:50:20", "--out", "t.gif"}).Status, 0);
  const std::string gifBytes = ReadFile(dir.File("t.gif"));
  QByteArray gifArray(gifBytes.data(), static_cast<qsizetype>(gifBytes.size()));
  // The buffer only points to the array and the reader only to the buffer, so both must live as
  // long as frames are read.
  QBuffer gif(&gifArray);
  QImageReader frames(&gif, "gif");
  for (int k = 0; k < 3; ++k) {
    const TBitmap want = ReferenceStartPicture(data, 10 + 20 * k, 30);
    const std::string name = "f-" + std::to_string(k) + ".png";
    EXPECT_EQ(Difference(Decode(ReadFile(dir.File(name))), want, name), "");
    // Each read moves on to the next frame of the GIF, so there must be exactly one per pass, in
    // order, to stay level with k.
    EXPECT_EQ(Difference(frames.read().convertToFormat(QImage::Format_RGB32), want,
                         "gif-" + std::to_string(k)),
              "");
  }

  // The drawings hold the lines of the file's data, not the program's own.
  for (const char* out : {"v.svg", "v.pdf"}) {
    ASSERT_EQ(dir.Run({"--patches", "p.txt", "--out", out}).Status, 0);
    ASSERT_EQ(dir.Run({"--out", std::string("own-") + out}).Status, 0);
    // An empty file would also differ from the program's own drawing, so the comparison below
    // means something only together with this check.
    EXPECT_FALSE(ReadFile(dir.File(out)).empty());
    EXPECT_NE(ReadFile(dir.File(out)), ReadFile(dir.File(std::string("own-") + out))) << out;
  }
}

TEST(RenderPatches, ABadFileEndsWithStatusTwoAndNoPicture) {
  TScratchDir dir;
  Write(dir.File("short.txt"), "join 0.5\n1 2 3\n");
  // The length is given because a plain C string would end at the NUL. The 13 bytes are 6 for the
  // first line and 7 for the second, where the NUL is the fourth character.
  Write(dir.File("nul.txt"), std::string("1 2 3\n4 5\0 6\n", 13));
  // This stands for an earlier output: the first case names it in --out, and the refused run must
  // leave its contents alone.
  Write(dir.File("old.png"), "left as it was");
  struct Case {
    Args Arguments;
    std::string Message;
  };
  // Faults in a patch file or in opening it end with their own line. Faults in the arguments add
  // the line that points to --help.
  const Case cases[] = {
      {{"--patches", "short.txt", "--out", "old.png"},
       "quiltmere-render: short.txt:3:1: the file ends after 1 point, before point 2 (patch 1, "
       "row 0, column 1); a patch file holds 24 points x y z\n"},
      {{"--patches", "nul.txt", "--alfa", "1:90", "--out", "t.gif"},
       "quiltmere-render: nul.txt:2:4: a NUL byte; a patch file is text\n"},
      {{"--patches", "missing.txt", "--out", "a.svg"},
       "quiltmere-render: cannot open 'missing.txt': No such file or directory\n"},
      {{"--patches", "short.txt", "--print-patches"},
       "quiltmere-render: short.txt:3:1: the file ends after 1 point, before point 2 (patch 1, "
       "row 0, column 1); a patch file holds 24 points x y z\n"},
      {{"--join", "1e999", "--out", "a.png"},
       "quiltmere-render: --join: '1e999' is beyond the range of a double (magnitudes up to "
       "about 1.8e308)\nTry 'quiltmere-render --help'.\n"},
      {{"--join", "nan", "--out", "a.png"},
       "quiltmere-render: --join: 'nan' is not a finite number; every number must be "
       "finite\nTry 'quiltmere-render --help'.\n"},
      {{"--patches=", "--out", "a.png"},
       "quiltmere-render: --patches needs a file name (or - for standard input)\nTry "
       "'quiltmere-render --help'.\n"},
      {{"--print-patches", "--out", "a.png"},
       "quiltmere-render: --print-patches writes the data set to standard output; it takes no "
       "--out\nTry 'quiltmere-render --help'.\n"},
  };
  for (const Case& c : cases) {
    const TToolRun r = dir.Run(c.Arguments);
    // The second argument labels a failure, so each case needs at least two.
    EXPECT_EQ(r.Status, 2) << c.Arguments[1];
    EXPECT_EQ(r.Err, c.Message);
    EXPECT_EQ(r.Out, "");
  }
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"nul.txt", "old.png", "short.txt"}));
  EXPECT_EQ(ReadFile(dir.File("old.png")), "left as it was");
}

}  // namespace
