// quiltmere-render as a scripting user meets it: formats picked by the file
// name, standard output, sizes, palettes, ranges of views, warnings and
// usage errors.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <chrono>
#include <string>
#include <vector>

#include "fault_text.h"
#include "patch.h"
#include "picture.h"
#include "picture_difference.h"
#include "test_name.h"
#include "tool_run.h"

namespace {

using Args = std::vector<std::string>;

const std::string Png = "\x89PNG\r\n\x1a\n", Svg = "<?xml", Pdf = "%PDF-";

bool StartsWith(const std::string& Text, const std::string& Start) {
  return Text.compare(0, Start.size(), Start) == 0;
}

QImage Decode(const std::string& Bytes) {
  return QImage::fromData(reinterpret_cast<const uchar*>(Bytes.data()),
                          static_cast<int>(Bytes.size()), "PNG")
      .convertToFormat(QImage::Format_RGB32);
}

// Empty when the pictures are the same; the pictures of a mismatch are
// named after the test and Label.
std::string Difference(const QImage& Got, const TBitmap& Want, const std::string& Label) {
  return PictureDifference(Got, PictureImage(Want), CurrentTestName() + "-" + Label);
}

QRgb Rgb(TColour Colour) { return qRgb(Colour.R, Colour.G, Colour.B); }

bool AllWhite(const QImage& Picture) {
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x)
      if (Picture.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

TPanelTexts Angles(const std::string& Alfa, const std::string& Beta) {
  TPanelTexts t;
  t.Alfa = Alfa;
  t.Beta = Beta;
  return t;
}

struct TOutputCase {
  const char* Name;
  Args Arguments;
  const char* File;  // where the picture goes; "" for standard output
  const std::string& Magic;
};

// Every way of naming a format writes that format, where it was asked, and
// nothing anywhere else; a PNG is always the engine's bitmap.
TEST(RenderOutputs, FormatsFollowTheFileNameOrTheFormatOption) {
  const TOutputCase cases[] = {
      {"png", {"--out", "v.png"}, "v.png", Png},
      {"png in capitals", {"--out", "v.PNG"}, "v.PNG", Png},
      {"svg", {"--out", "v.svg"}, "v.svg", Svg},
      {"pdf", {"--out", "v.pdf"}, "v.pdf", Pdf},
      {"dotted folder", {"--out", "v.1.png"}, "v.1.png", Png},
      {"format for a name without one", {"--format", "pdf", "--out", "v.picture"}, "v.picture",
       Pdf},
      {"format agreeing with the name", {"--format", "SVG", "--out", "v.svg"}, "v.svg", Svg},
      {"stdout", {"--out", "-"}, "", Png},
      {"stdout png", {"--out", "-", "--format", "png"}, "", Png},
      {"stdout svg", {"--format", "svg", "--out", "-"}, "", Svg},
      {"stdout pdf", {"--format=pdf", "--out=-"}, "", Pdf},
  };
  const TBitmap want = StartPicture({});
  for (const TOutputCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScratchDir dir;
    const TToolRun r = dir.Run(c.Arguments);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    const std::string bytes = *c.File ? ReadFile(dir.File(c.File)) : r.Out;
    EXPECT_EQ(dir.Files(), *c.File ? std::vector<std::string>{c.File} : std::vector<std::string>{});
    if (*c.File) {
      EXPECT_EQ(r.Out, "");
    }
    EXPECT_TRUE(StartsWith(bytes, c.Magic)) << bytes.substr(0, 20);
    if (&c.Magic == &Png) {
      EXPECT_EQ(Difference(Decode(bytes), want, c.Name), "");
    }
    if (&c.Magic == &Svg) {
      EXPECT_NE(bytes.find("<svg width=\"500\" height=\"505\"\n viewBox=\"0 0 500 505\""),
                std::string::npos);
      EXPECT_TRUE(bytes.ends_with("</svg>\n"));
    }
    if (&c.Magic == &Pdf) {
      EXPECT_NE(bytes.find("/MediaBox [0 0 500.000000 505.000000]"), std::string::npos);
      EXPECT_TRUE(bytes.ends_with("%%EOF\n"));
    }
  }
}

// The default picture: the net corners where the surface curves end on
// them, green for the first patch and magenta where the second is drawn over
// it, on white.
TEST(RenderOutputs, TheDefaultPictureHasItsNetCornersInPlace) {
  TScratchDir dir;
  const TToolRun r = dir.Run({"--out", "v.png"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const QImage got = Decode(ReadFile(dir.File("v.png")));
  ASSERT_EQ(got.size(), QSize(500, 505));
  const QRgb green = Rgb(Patch1CurveColour), magenta = Rgb(Patch2CurveColour);
  EXPECT_EQ(got.pixel(136, 182), green);
  EXPECT_EQ(got.pixel(51, 343), green);
  EXPECT_EQ(got.pixel(293, 232), magenta);
  EXPECT_EQ(got.pixel(207, 350), magenta);
  EXPECT_EQ(got.pixel(465, 192), magenta);
  EXPECT_EQ(got.pixel(380, 295), magenta);
  EXPECT_EQ(got.pixel(0, 0), qRgb(255, 255, 255));
}

// Every panel text goes to the engine as typed, and is read as the panel
// reads it.
TEST(RenderOutputs, PanelTextsAreReadAsThePanelReadsThem) {
  TPanelTexts texts;
  texts.Alfa = "abc";  // no whole number: the spin edit's minimum, 1
  texts.Beta = "75";
  texts.X1 = "-2.5e2";
  texts.X2 = "  250";
  texts.Y1 = "-250.000";
  texts.Y2 = "whatever";  // recomputed before it is used
  TScratchDir dir;
  const TToolRun r = dir.Run({"--alfa", "abc", "--beta=75", "--x1", "-2.5e2", "--x2", "  250",
                              "--y1", "-250.000", "--y2", "whatever", "--out", "v.png"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const QImage got = Decode(ReadFile(dir.File("v.png")));
  EXPECT_EQ(Difference(got, StartPicture(texts), "texts"), "");
  TPanelTexts one = texts;
  one.Alfa = "1";
  EXPECT_EQ(Difference(got, StartPicture(one), "alfa-1"), "");
}

struct TFaultCase {
  const char* Name;
  Args Arguments;
  const char* Message;
};

// A fault before the first line: status 3, the message, and the white
// picture of the full size still written.
TEST(RenderOutputs, AFaultBeforeTheFirstLineWritesTheWhitePicture) {
  const TFaultCase cases[] = {
      {"X1 = X2", {"--x1", "5", "--x2", "5"}, "Floating point division by zero.\n"},
      {"Alfa 0", {"--alfa", "0"}, "Floating point division by zero.\n"},
      {"Beta 0", {"--beta", "0"}, "Floating point division by zero.\n"},
      {"x1 1e400", {"--x1", "1e400"}, "Floating point overflow.\n"},
      {"y2 beyond", {"--y2", "-1.7976931348623159e308"}, "Floating point overflow.\n"},
      {"tiny window", {"--x1", "-1e-9", "--x2", "1e-9"}, "Invalid floating point operation.\n"},
  };
  for (const TFaultCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScratchDir dir;
    Args args = c.Arguments;
    args.insert(args.end(), {"--out", "v.png"});
    const TToolRun r = dir.Run(args);
    EXPECT_EQ(r.Status, 3);
    EXPECT_EQ(r.Err, c.Message);
    const QImage got = Decode(ReadFile(dir.File("v.png")));
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.size(), QSize(500, 505));
    EXPECT_TRUE(AllWhite(got));
  }
}

// Standard output gets the very bytes the file gets.
TEST(RenderOutputs, StandardOutputHoldsTheFilesBytes) {
  for (const char* format : {"png", "svg"}) {
    SCOPED_TRACE(format);
    TScratchDir dir;
    const std::string file = std::string("v.") + format;
    ASSERT_EQ(dir.Run({"--alfa", "35", "--out", file}).Status, 0);
    const TToolRun r = dir.Run({"--alfa", "35", "--format", format, "--out", "-"});
    ASSERT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, ReadFile(dir.File(file)));
  }
}

// Binary pictures are not sent to a terminal; an SVG, being text, is.
TEST(RenderOutputs, NoBinaryPictureOnATerminal) {
  if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1)";
  TScratchDir dir;
  for (const char* format : {"png", "pdf", "svg"}) {
    SCOPED_TRACE(format);
    const TToolRun r = dir.RunOnTerminal({"--format", format, "--out", "-"});
    if (std::string(format) == "svg") {
      EXPECT_EQ(r.Status, 0);
      EXPECT_NE(r.Out.find("<svg"), std::string::npos);
    } else {
      EXPECT_EQ(r.Status, 2);
      EXPECT_NE(r.Out.find("quiltmere-render: standard output is a terminal; send the " +
                           std::string(format == std::string("png") ? "PNG" : "PDF") +
                           " picture to a file or a pipe"),
                std::string::npos)
          << r.Out;
    }
  }
}

// A PNG of the program's picture has a palette of its five colours and
// still the exact pixels; --scale repeats each pixel N x N times.
TEST(RenderOutputs, PngHasAPaletteAndScaleEnlargesEveryPixel) {
  const TBitmap wantBitmap = StartPicture(Angles("50", "40"));
  const QImage want = PictureImage(wantBitmap);
  for (int scale : {1, 3, 16}) {
    SCOPED_TRACE(scale);
    TScratchDir dir;
    ASSERT_EQ(dir.Run({"--alfa", "50", "--beta", "40", "--scale", std::to_string(scale),
                       "--out", "v.png"})
                  .Status,
              0);
    const std::string bytes = ReadFile(dir.File("v.png"));
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[25], 3) << "colour type: palette";
    const std::size_t plte = bytes.find("PLTE");
    ASSERT_NE(plte, std::string::npos);
    const auto length = static_cast<unsigned char>(bytes[plte - 1]);
    EXPECT_EQ(length, 5 * 3) << "white, red, green, blue, magenta";

    // Kept with its palette: at scale 16 a 32-bit copy would pass Qt's
    // default limit for decoding.
    QImageReader::setAllocationLimit(1024);
    const QImage got = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                        static_cast<int>(bytes.size()), "PNG");
    ASSERT_EQ(got.format(), QImage::Format_Indexed8);
    ASSERT_EQ(got.size(), want.size() * scale);
    // Every pixel of the big one at scale 16 is too slow to look at; its
    // rows 0, 7 and 15 of each picture row are enough to see the blocks.
    for (int y = 0; y < got.height(); ++y) {
      if (scale == 16 && y % 16 != 0 && y % 16 != 7 && y % 16 != 15) continue;
      const uchar* row = got.constScanLine(y);
      for (int x = 0; x < got.width(); ++x)
        if (got.color(row[x]) != want.pixel(x / scale, y / scale)) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
          return;
        }
    }
  }
}

TEST(RenderOutputs, ScaleSetsTheSizeOfVectorDocuments) {
  TScratchDir dir;
  ASSERT_EQ(dir.Run({"--scale", "2", "--out", "v.svg"}).Status, 0);
  ASSERT_EQ(dir.Run({"--scale", "16", "--out", "v.pdf"}).Status, 0);
  EXPECT_NE(ReadFile(dir.File("v.svg")).find("<svg width=\"1000\" height=\"1010\"\n viewBox=\"0 0 500 505\""),
            std::string::npos);
  EXPECT_NE(ReadFile(dir.File("v.pdf")).find("/MediaBox [0 0 8000.000000 8080.000000]"),
            std::string::npos);
}

struct TWarningCase {
  const char* Option;
  const char* Text;
  bool Warns;
};

// The panel reads an angle that is not a whole number as 1, and so does the
// tool, but it says so.
TEST(RenderOutputs, AnAngleThatIsNoWholeNumberDrawsAsOneWithAWarning) {
  const TWarningCase cases[] = {
      {"--alfa", "20.5", true},   {"--alfa", "abc", true},   {"--alfa", "", true},
      {"--beta", "20 ", true},    {"--beta", "1e2", true},   {"--alfa", "2147483648", true},
      {"--alfa", " 20", false},   {"--alfa", "+20", false},  {"--beta", "-20", false},
      {"--alfa", "1", false},
  };
  for (const TWarningCase& c : cases) {
    SCOPED_TRACE(std::string(c.Option) + " '" + c.Text + "'");
    TScratchDir dir;
    const TToolRun r = dir.Run({c.Option, c.Text, "--out", "v.png"});
    EXPECT_EQ(r.Status, 0);
    const std::string warning = std::string("quiltmere-render: warning: ") + c.Option + " '" +
                                c.Text + "' is not a whole number; it is read as 1, as the panel reads it\n";
    EXPECT_EQ(r.Err, c.Warns ? warning : "");
    TPanelTexts texts;
    (std::string(c.Option) == "--alfa" ? texts.Alfa : texts.Beta) = c.Text;
    EXPECT_EQ(Difference(Decode(ReadFile(dir.File("v.png"))), StartPicture(texts),
                         std::string(c.Option + 2) + "-" + c.Text),
              "");
  }
}

TEST(RenderOutputs, VersionAndHelp) {
  TScratchDir dir;
  const TToolRun version = dir.Run({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_TRUE(StartsWith(version.Out, "quiltmere-render " QUILTMERE_VERSION "\n")) << version.Out;
  const TToolRun help = dir.Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  for (const char* topic : {"--out FILE", ".png", ".svg", ".pdf", ".gif", "--frame-ms",
                            "SOURCE_DATE_EPOCH", "--format", "--scale",
                            "standard output", "FROM:TO:STEP", "%03d", "--version",
                            "Exit status", "2 usage error", "--alfa"})
    EXPECT_NE(help.Out.find(topic), std::string::npos) << topic;
  EXPECT_TRUE(dir.Files().empty());
}

struct TUsageCase {
  Args Arguments;
  const char* Problem;  // part of the one line naming it
};

// A usage error is one line naming the problem and one pointing to --help,
// status 2, and nothing written. It is found before anything is drawn, so
// each run is given seconds: a rule that let one through to drawing fails
// here at once instead of drawing for minutes.
TEST(RenderOutputs, UsageErrorsNameTheProblemInOneLine) {
  constexpr std::chrono::seconds Limit(10);
  const Args range = {"--alfa", "1:3"};
  auto with = [](Args a, const Args& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  const TUsageCase cases[] = {
      {{}, "--out FILE is required"},
      {{"--alfa", "20"}, "--out FILE is required"},
      {{"--out", ""}, "--out FILE is required"},
      {{"--out", "v.jpg"}, "cannot tell the format of 'v.jpg': the name must end in .png, .svg, .pdf or .gif"},
      {{"--out", "v"}, "cannot tell the format of 'v'"},
      {{"--out", "v.svg.gz"}, "cannot tell the format of 'v.svg.gz'"},
      {{"--out", ".png"}, "cannot tell the format of '.png'"},
      {{"--format", "bmp", "--out", "v.png"}, "unknown format 'bmp'; use png, svg, pdf or gif"},
      {{"--format", "svg", "--out", "v.png"}, "--format svg does not match the file name 'v.png'"},
      {{"--scale", "0", "--out", "v.png"}, "--scale takes a whole number from 1 to 16, not '0'"},
      {{"--scale", "17", "--out", "v.png"}, "not '17'"},
      {{"--scale", "2.5", "--out", "v.png"}, "not '2.5'"},
      {{"--scale", "", "--out", "v.png"}, "not ''"},
      {{"--alfa", "1:10:0", "--out", "v%d.png"}, "--alfa '1:10:0': a step of 0 never goes from 1 to 10"},
      {{"--alfa", "10:1", "--out", "v%d.png"}, "a step of 1 never goes from 10 to 1"},
      {{"--beta", "1:10:-1", "--out", "v%d.png"}, "--beta '1:10:-1': a step of -1"},
      {{"--alfa", "a:b", "--out", "v%d.png"}, "--alfa 'a:b' is not a range FROM:TO:STEP of whole numbers"},
      {{"--alfa", "1:2:3:4", "--out", "v%d.png"}, "is not a range"},
      {{"--alfa", "1.5:3", "--out", "v%d.png"}, "is not a range"},
      {{"--alfa", "1:", "--out", "v%d.png"}, "is not a range"},
      {{"--alfa", ":", "--out", "v%d.png"}, "is not a range"},
      {{"--alfa", "1: 3", "--out", "v%d.png"}, "is not a range"},
      {{"--alfa", "+-1:3", "--out", "v%d.png"}, "is not a range"},
      {{"--alfa", "0:2147483648", "--out", "v%d.png"}, "is not a range"},
      {{"--alfa", "0:100000", "--out", "v%d.png"}, "gives more than 100000 views"},
      {{"--alfa", "0:999", "--beta", "0:999", "--out", "v%d.png"}, "the ranges give more than 100000 views"},
      {with(range, {"--out", "v.png"}), "a range of angles needs one frame number field in --out"},
      {with(range, {"--out", "v%%.png"}), "needs one frame number field"},
      {with(range, {"--out", "v%d-%d.png"}), "more than one frame number field"},
      {with(range, {"--out", "v%s.png"}), "'%s' in the file name is not a frame number field"},
      {with(range, {"--out", "v%x.png"}), "'%x' in"},
      {with(range, {"--out", "v%ld.png"}), "'%l' in"},
      {with(range, {"--out", "v%*d.png"}), "'%*' in"},
      {with(range, {"--out", "v%n.png"}), "'%n' in"},
      {with(range, {"--out", "v%-d.png"}), "'%-d' in"},
      {with(range, {"--out", "v%0d.png"}), "'%0d' in"},
      {with(range, {"--out", "v%100d.png"}), "'%100d' in"},
      {with(range, {"--out", "v%.3d.png"}), "'%.' in"},
      {with(range, {"--format", "png", "--out", "v%d%"}), "'%' in"},
      {with(range, {"--out", "v-%03d.jpg"}), "cannot tell the format"},
      {with(range, {"--format", "svg", "--out", "-"}), "only as PNG"},
      {{"--frame-ms", "40", "--out", "v.png"}, "--frame-ms is the time of a frame of a GIF; it does not apply to PNG"},
      {with(range, {"--frame-ms", "80", "--out", "v%d.svg"}), "it does not apply to SVG"},
      {{"--frame-ms", "4", "--out", "v.gif"}, "--frame-ms takes a whole number of milliseconds from 5 to 655354 (rounded to GIF's tens), not '4'"},
      {{"--frame-ms", "655355", "--out", "v.gif"}, "from 5 to 655354 (rounded to GIF's tens), not '655355'"},
      {{"--frame-ms", "0", "--out", "v.gif"}, "not '0'"},
      {{"--frame-ms", "-40", "--out", "v.gif"}, "not '-40'"},
      {{"--frame-ms", "1e2", "--out", "v.gif"}, "not '1e2'"},
      {{"--frame-ms", "", "--out", "v.gif"}, "not ''"},
      {{"--bogus", "1", "--out", "v.png"}, "unknown option '--bogus'"},
      {{"--out", "v.png", "extra"}, "unexpected argument 'extra'"},
      {{"extra"}, "unexpected argument 'extra'"},
      {{"-", "--out", "v.png"}, "unexpected argument '-'"},
      {{"-x", "--out", "v.png"}, "unknown option '-x'"},
      // A text is quoted whole up to 40 characters, and cut short beyond.
      {{"--format", std::string(40, 'q'), "--out", "v"},
       "unknown format 'qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq'; use png"},
      {{"--format", std::string(41, 'q'), "--out", "v"},
       "unknown format 'qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq...'; use png"},
      {{"--out"}, "--out needs a value"},
      {{"--x1"}, "--x1 needs a value"},
      {{"--alfa", std::string(200, '7') + ":1", "--out", "v%d.png"},
       "--alfa '7777777777777777777777777777777777777...' is not a range"},
  };
  for (const TUsageCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.Arguments) shown += " '" + a + "'";
    SCOPED_TRACE(shown);
    TScratchDir dir;
    const TToolRun r = RunRenderTool(c.Arguments, {.Dir = dir.Path(), .Timeout = Limit});
    if (r.TimedOut) {
      ADD_FAILURE() << "still running after " << Limit.count() << " s";
      continue;
    }
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    const std::string tail = "\nTry 'quiltmere-render --help'.\n";
    ASSERT_TRUE(r.Err.ends_with(tail)) << r.Err;
    const std::string line = r.Err.substr(0, r.Err.size() - tail.size());
    EXPECT_TRUE(StartsWith(line, "quiltmere-render: ")) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find(c.Problem), std::string::npos) << line;
    EXPECT_TRUE(dir.Files().empty());
  }
}

// One run draws every view of the ranges, Beta fastest, into files named by
// the frame number from 0; each is the picture "Start" draws for its angles.
TEST(RenderOutputs, RangesWriteOneNumberedFilePerView) {
  TScratchDir dir;
  const TToolRun r = dir.Run({"--alfa", "10:30:10", "--beta", "20:40:20", "--out", "f-%02d.png"});
  ASSERT_EQ(r.Status, 0);
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"f-00.png", "f-01.png", "f-02.png",
                                                     "f-03.png", "f-04.png", "f-05.png"}));
  const char* views[][2] = {{"10", "20"}, {"10", "40"}, {"20", "20"},
                            {"20", "40"}, {"30", "20"}, {"30", "40"}};
  for (int k = 0; k < 6; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "f-%02d.png", k);
    EXPECT_EQ(Difference(Decode(ReadFile(dir.File(name))),
                         StartPicture(Angles(views[k][0], views[k][1])), name),
              "");
  }
}

struct TRangeNameCase {
  Args Arguments;
  std::vector<std::string> Files;
};

TEST(RenderOutputs, RangeStepsAndFrameFields) {
  const TRangeNameCase cases[] = {
      {{"--alfa", "30:10:-10", "--out", "d%d.png"}, {"d0.png", "d1.png", "d2.png"}},
      {{"--alfa", "5:6", "--out", "p%%%-3d.png"}, {"p%0  .png", "p%1  .png"}},
      {{"--beta", "7:7:5", "--out", "%5d.svg"}, {"    0.svg"}},
      {{"--alfa", "1:10:4", "--out", "%03d-x.pdf"}, {"000-x.pdf", "001-x.pdf", "002-x.pdf"}},
      {{"--alfa", "-2147483648:-2147483647", "--out", "m%d.png"}, {"m0.png", "m1.png"}},
  };
  for (const TRangeNameCase& c : cases) {
    SCOPED_TRACE(c.Arguments[1] + " " + c.Arguments[3]);
    TScratchDir dir;
    const TToolRun r = dir.Run(c.Arguments);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(dir.Files(), c.Files);
  }
  // The descending range's first frame is the view at 30.
  TScratchDir dir;
  ASSERT_EQ(dir.Run({"--alfa", "30:10:-10", "--out", "d%d.png"}).Status, 0);
  EXPECT_EQ(Difference(Decode(ReadFile(dir.File("d0.png"))), StartPicture(Angles("30", "30")),
                       "d0"),
            "");
}

// With --out - the views' PNGs follow one another on standard output.
TEST(RenderOutputs, ARangeOnStandardOutputIsOnePngAfterAnother) {
  TScratchDir dir;
  const TToolRun r = dir.Run({"--alfa", "1:3", "--out", "-"});
  ASSERT_EQ(r.Status, 0);
  std::vector<std::string> pngs;
  for (std::size_t at = r.Out.find(Png); at != std::string::npos;) {
    const std::size_t next = r.Out.find(Png, at + 1);
    pngs.push_back(r.Out.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  ASSERT_EQ(pngs.size(), 3u);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(Difference(Decode(pngs[k]), StartPicture(Angles(std::to_string(k + 1), "30")),
                         std::to_string(k)),
              "");
  EXPECT_TRUE(dir.Files().empty());
}

// A view that faults is written as far as it was drawn, its message names
// it, the other views are drawn, and the run ends with status 3.
TEST(RenderOutputs, AFaultInARangeNamesItsViewAndTheOthersAreDrawn) {
  TScratchDir dir;
  const TToolRun r = dir.Run({"--alfa", "0:8:4", "--out", "f-%d.png"});
  EXPECT_EQ(r.Status, 3);
  EXPECT_EQ(r.Err, "f-0.png (alfa 0, beta 30): Floating point division by zero.\n");
  ASSERT_EQ(dir.Files(), (std::vector<std::string>{"f-0.png", "f-1.png", "f-2.png"}));
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(Difference(Decode(ReadFile(dir.File("f-" + std::to_string(k) + ".png"))),
                         StartPicture(Angles(std::to_string(4 * k), "30")), std::to_string(k)),
              "");
}

// A fault part way through a drawing still gives a whole, well-formed file
// of what was drawn, in every format.
TEST(RenderOutputs, AFaultPartWayStillWritesAWholeFile) {
  const TPanelTexts texts = ZoomedToFault();
  const TStartRun engine = RunStart(texts);
  ASSERT_EQ(FaultText(engine.Fault), "Invalid floating point operation");
  const Args window = {"--x1", texts.X1, "--x2", texts.X2, "--y1", texts.Y1};
  for (const char* file : {"v.png", "v.svg", "v.pdf"}) {
    SCOPED_TRACE(file);
    TScratchDir dir;
    Args args = window;
    args.insert(args.end(), {"--out", file});
    const TToolRun r = dir.Run(args);
    EXPECT_EQ(r.Status, 3);
    EXPECT_EQ(r.Err, "Invalid floating point operation.\n");
    const std::string bytes = ReadFile(dir.File(file));
    if (std::string(file).ends_with("png")) {
      EXPECT_FALSE(AllWhite(Decode(bytes)));
      EXPECT_EQ(Difference(Decode(bytes), engine.View->Bitmap, "png"), "");
    } else {
      EXPECT_TRUE(bytes.ends_with(file[2] == 's' ? "</svg>\n" : "%%EOF\n"));
    }
  }
}

TEST(RenderOutputs, AFileThatCannotBeWrittenEndsWithStatusOne) {
  TScratchDir dir;
  for (const char* out : {"no-such-folder/v.png", "no-such-folder/v.svg", "no-such-folder/%d.pdf"}) {
    SCOPED_TRACE(out);
    Args args = {"--out", out};
    if (std::string(out).find('%') != std::string::npos) args.insert(args.end(), {"--beta", "1:5"});
    const TToolRun r = dir.Run(args);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(StartsWith(r.Err, std::string("quiltmere-render: cannot write '")))
        << r.Err;
    EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << "one line, then it stops";
  }
}

}  // namespace
