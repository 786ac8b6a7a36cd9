// quiltmere-render: draws what "Start" draws on a freshly started program
// with the given panel texts and writes the picture as PNG, SVG, PDF or GIF
// (a run of views as one animated GIF).
#include <QFile>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "animation.h"
#include "fpfault.h"
#include "fullwrite.h"
#include "options.h"
#include "patchdata.h"
#include "patchfile.h"
#include "picturefile.h"
#include "progress.h"
#include "vectorpicture.h"
#include "views.h"

namespace {

// The help text lists these numbers under "Exit status", so the two must change together. When a
// run meets both a fault and a failed write, the failed write decides the status.
constexpr int ExitOk = 0;
constexpr int ExitWriteFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitFault = 3;

// Ends in the middle of the --alfa entry, after "default ", because UsageText puts the default
// there and goes on with the other panel options.
const char* const UsageHead =
    "Usage: quiltmere-render [OPTION]... --out FILE\n"
    "  or:  quiltmere-render [--patches FILE] [--join K] --print-patches\n"
    "\n"
    "Draws the two joined patches exactly as \"Start\" draws them on a freshly\n"
    "started Quiltmere whose panel holds the given texts, and writes the\n"
    "500 x 505 picture to FILE.\n"
    "\n"
    "Options:\n"
    "  --alfa TEXT    horizontal angle, read as a whole number (else 1, with a\n"
    "                 warning); default ";
// The panel's designed texts complete the options' defaults in between.
const char* const UsageTail =
    "  --out FILE     where the picture goes (required); the extension picks the\n"
    "                 format: .png or .gif the exact bitmap, .svg or .pdf the\n"
    "                 same lines as vector strokes; - writes PNG to\n"
    "                 standard output, which must then be a file or a pipe\n"
    "  --format F     png, svg, pdf or gif, for --out - (PNG without it) or a name\n"
    "                 without one of those extensions\n"
    "  --scale N      1 to 16 (default 1): a PNG or GIF gets N x N pixels for\n"
    "                 every pixel, nothing smoothed; an SVG or PDF document is N\n"
    "                 times 500 x 505 (pixels, or points for PDF)\n"
    "  --frame-ms N   how long each view of an animated GIF shows, in\n"
    "                 milliseconds, 5 to 655354 (default 40); GIF counts in\n"
    "                 tens, so another time is rounded to the nearest ten, with\n"
    "                 a warning\n"
    "  --patches FILE draw the control points of the patch FILE (- reads\n"
    "                 standard input) instead of the program's own\n"
    "  --join K       the join factor (a decimal number; default 1, or the\n"
    "                 file's): the second patch's row 1 is row 3 + K * (row 3 -\n"
    "                 row 2) of the first patch; 1 is the smooth join\n"
    "  --print-patches\n"
    "                 write the data set in use (the program's own, or the one\n"
    "                 --patches and --join give) as a patch file to standard\n"
    "                 output, and draw nothing\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "Many views in one run: --alfa and --beta also take FROM:TO:STEP (whole\n"
    "numbers, TO included when a step lands on it; STEP 1 if left out). Every\n"
    "Beta is drawn for each Alfa, and the views are numbered 0, 1, 2, ... into\n"
    "the one %d field that --out must then hold (%03d pads to three digits;\n"
    "%% is a percent sign). With --out - the PNGs follow one another. A .gif\n"
    "needs no field: it holds all the views as one animation, in that order,\n"
    "looping forever; a view whose drawing faults is left out of it (and named\n"
    "on stderr). On a terminal, a long run shows its progress on stderr. This\n"
    "is a turntable of 360 views (Alfa 0 divides by zero, so it starts at 1)\n"
    "  quiltmere-render --alfa 1:360 --beta 25 --out turntable.gif\n"
    "and the same as 90 numbered files\n"
    "  quiltmere-render --alfa 1:357:4 --beta 25 --out frame-%03d.png\n"
    "\n"
    "A patch file is UTF-8 text: the 24 points \"x y z\", one a line, the first\n"
    "patch's rows 0 to 3 and then the second patch's rows 2 and 3, each row\n"
    "from column 0 to 3; the second patch's rows 0 and 1 come from the join. A\n"
    "line \"join K\" may stand anywhere. Blank lines and # comments are allowed,\n"
    "CRLF line ends and a byte-order mark too. Numbers are decimal (an optional\n"
    "sign, digits with an optional fraction, an optional exponent; '.' is the\n"
    "point), finite and within the range of a double; a file holds at most\n"
    "1 MB and a line 4096 bytes. A bad file is named with the line and column\n"
    "of what is wrong, and nothing is drawn (status 2). To start one:\n"
    "  quiltmere-render --print-patches > mine.txt\n"
    "  quiltmere-render --patches mine.txt --join 0.4 --out mine.png\n"
    "\n"
    "The same command writes the same bytes every time. A PDF's creation date\n"
    "is taken from SOURCE_DATE_EPOCH (seconds since 1970, UTC), as reproducible\n"
    "builds set it; without it the PDF has no date. A file that cannot be\n"
    "written whole is removed, and the system's reason is given.\n"
    "\n"
    "Exit status: 0 drawn; 3 a floating-point fault ended a drawing (the\n"
    "picture is still written, as far as it was drawn, and the message goes to\n"
    "stderr; an animated GIF leaves that view out, and is not written when\n"
    "every view faults); 2 usage error or a bad patch file; 1 a file could\n"
    "not be written.\n";

// The defaults are read from DesignedText each time the help is built, so a change there shows in
// the help without an edit here.
std::string UsageText() {
  namespace D = DesignedText;
  // The first default is made a std::string because two plain character pointers cannot be added;
  // from there on each + appends to a string.
  return UsageHead + std::string(D::Alfa) + "; or a range FROM:TO:STEP\n" +
         "  --beta TEXT    vertical angle, the same way; default " + D::Beta + "\n" +
         "  --x1 TEXT      world window, left x; default " + D::X1 + "\n" +
         "  --x2 TEXT      world window, right x; default " + D::X2 + "\n" +
         "  --y1 TEXT      world window, bottom y; default " + D::Y1 + "\n" +
         "  --y2 TEXT      world window, top y as the panel shows it; default " + D::Y2 + "\n" +
         UsageTail;
}

// QUILTMERE_VERSION has to be a string literal, since it is joined to its neighbours at compile
// time.
const char* const Version =
    "quiltmere-render " QUILTMERE_VERSION "\n"
    "Copyright (c) 2026 The Quiltmere developers\n"
    "This is free software under the MIT licence; see the source for copying\n"
    "conditions. There is NO warranty, to the extent permitted by law.\n";

// Returns the exit status as well as printing, so that main can report and leave in one statement.
int UsageError(const std::string& Why) {
  std::fprintf(stderr, "quiltmere-render: %s\nTry 'quiltmere-render --help'.\n", Why.c_str());
  return ExitUsage;
}

// Writes one picture where the options say; empty, or why it failed.
QString Write(const TPictureSource& Picture, const TRenderOptions& Options,
              const std::string& FileName) {
  // Only the exact name "-" means standard output; "./-" is an ordinary file. Here the name's
  // bytes are turned from the local encoding into the QString that SavePicture takes.
  if (Options.Out != "-")
    return SavePicture(Picture, Options.Format, Options.Scale, QString::fromLocal8Bit(FileName));
  QFile out;
  // QFile does not close a stream it was handed already open, so stdout survives the end of this
  // function and the next view's PNG can follow on it.
  if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)) return out.errorString();
  return PutPicture(Picture, Options.Format, Options.Scale, out);
}

// Name is "-" when standard output was the target. The status comes back to the caller, which
// passes it on as the result of the run.
int CannotWrite(const std::string& Name, const QString& Why) {
  std::fprintf(stderr, "quiltmere-render: cannot write '%s': %s\n", Name.c_str(),
               Why.toLocal8Bit().constData());
  return ExitWriteFailed;
}

// Every Alfa is paired with every Beta: 1:357:4 gives (357 - 1) / 4 + 1 = 90 angles, and with two
// Betas that makes 180 views. A plain angle text counts as one, and ParseCommandLine has already
// held the product to MaxFrames.
long ViewCount(const TRenderOptions& Options) {
  return static_cast<long>(Options.Alfas.size() * Options.Betas.size());
}

// Every view its own picture: numbered files for ranges, or PNGs one after
// another on stdout. A faulting view is written as far as it was drawn.
int WritePictures(const TRenderOptions& Options) {
  TProgress progress(ViewCount(Options));
  bool faulted = false;
  // The callback's result steers the run: nothing means go on to the next view, and a number is
  // the exit status to stop with.
  const std::optional<int> stopped =
      DrawViews(Options, progress, [&](const TDrawn& View) -> std::optional<int> {
        // Frames is set only for ranges that go to numbered files, where view 7 of frame-%03d.png
        // becomes frame-007.png. Otherwise Out is used as it stands, including the "-" for
        // standard output.
        const std::string name = Options.Frames ? Options.Frames->Name(View.Number) : Options.Out;
        const QString failed = Write({View.View.Bitmap, View.Lines}, Options, name);
        // The progress display shares stderr with the messages, so it is cleared before one is
        // printed and left alone when there is nothing to say.
        if (!failed.isEmpty() || View.Fault) progress.Clear();
        // Checked before the fault, so a view that both faulted and could not be written is
        // reported as a write failure. The run ends here, and pictures already written for earlier
        // views stay.
        if (!failed.isEmpty()) return CannotWrite(name, failed);
        if (View.Fault) {
          // A single view keeps the plain message; in a run of views it
          // names the picture it belongs to.
          if (Options.Ranges)
            std::fprintf(stderr, "%s (alfa %s, beta %s): %s.\n", name.c_str(), View.Alfa.c_str(),
                         View.Beta.c_str(), FloatFault(*View.Fault).what());
          else
            std::fprintf(stderr, "%s.\n", FloatFault(*View.Fault).what());
          // A fault does not end the run: the remaining views are still drawn, and the status
          // becomes 3 at the end.
          faulted = true;
        }
        return std::nullopt;
      });
  if (stopped) return *stopped;
  return faulted ? ExitFault : ExitOk;
}

// The views of the ranges as one animated GIF, which leaves out a view
// that faults. The file is begun at the first view drawn whole, and removed
// if a write fails.
int WriteAnimation(const TRenderOptions& Options) {
  const bool toStdout = Options.Out == "-";
  // Only named here, not opened. An existing file of this name keeps its contents until a view has
  // been drawn whole.
  QFile file(QString::fromLocal8Bit(Options.Out));
  // The animation keeps a reference to file, and its opening function uses file and toStdout, so
  // both are declared first and outlive it.
  TViewAnimation animation(
      file,
      [&] {
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
        return toStdout ? file.open(stdout, mode) : file.open(mode | QIODevice::Truncate);
      },
      Options.Scale, Options.FrameDelay);
  TProgress progress(ViewCount(Options));
  bool faulted = false;
  // Shared by a failed frame and a failed ending. It discards only a file that this run has
  // opened: when opening itself failed, whatever stands under that name is left alone, and on
  // standard output there is nothing to remove.
  auto fail = [&](const QString& Why) {
    progress.Clear();
    if (!toStdout && file.isOpen()) DiscardFile(file);
    return CannotWrite(Options.Out, Why);
  };
  const std::optional<int> stopped =
      DrawViews(Options, progress, [&](const TDrawn& View) -> std::optional<int> {
        // A view left out takes no place in the animation, so the next whole view directly follows
        // the last one added. Its message names the angles, as the single output file cannot tell
        // which view it was.
        switch (animation.Take(View.View.Bitmap, View.Fault)) {
          case TViewAnimation::TTaken::Added: break;
          case TViewAnimation::TTaken::LeftOut:
            progress.Clear();
            std::fprintf(stderr, "%s (alfa %s, beta %s): %s. The view is left out.\n",
                         Options.Out.c_str(), View.Alfa.c_str(), View.Beta.c_str(),
                         FloatFault(*View.Fault).what());
            faulted = true;
            break;
          case TViewAnimation::TTaken::Failed: return fail(animation.Error());
        }
        return std::nullopt;
      });
  // The failure has been reported and the file dealt with in fail, so only the status is passed
  // on.
  if (stopped) return *stopped;
  progress.Clear();
  // A failed write has returned above, so an animation not begun means that each view was left
  // out. The file was never opened, and there is nothing to discard.
  if (!animation.Begun()) {
    std::fprintf(stderr, "quiltmere-render: every view faulted, so '%s' is not written\n",
                 Options.Out.c_str());
    return ExitFault;
  }
  // The GIF is complete only after this call, so a failure here discards the file just as a failed
  // frame does.
  if (!animation.Finish()) return fail(animation.Error());
  return faulted ? ExitFault : ExitOk;
}

// The data set from the patch file, if one is given, and K from --join.
// A file that cannot be read whole is a usage error: nothing is drawn.
std::optional<int> ReadPatches(TRenderOptions& Options) {
  // The result is an exit status to stop with, or nothing when main can go on. Without --patches,
  // the set already in Options.Patches stays in use.
  if (Options.PatchFile) {
    std::string why;
    const std::optional<TPatchData> data =
        *Options.PatchFile == "-" ? ReadPatchStream(stdin, "standard input", why)
                                  : LoadPatchFile(*Options.PatchFile, why);
    if (!data) {
      std::fprintf(stderr, "quiltmere-render: %s\n", why.c_str());
      return ExitUsage;
    }
    Options.Patches = *data;
  }
  // Must come after the file's data is stored, since that replaces the whole set with its join
  // factor: a file with "join 0.4" and --join 1 on the command line draws with 1.
  if (Options.Join) Options.Patches.Join = *Options.Join;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  const std::optional<TRenderOptions> parsed =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), why);
  if (!parsed) return UsageError(why);
  // A copy that can be changed, because ReadPatches puts the data set into it.
  TRenderOptions options = *parsed;
  if (options.Command == TRenderOptions::TCommand::Help) {
    // Written with fputs, not as a printf format, so that the %d, %03d and %% in the help come out
    // as they stand.
    std::fputs(UsageText().c_str(), stdout);
    return ExitOk;
  }
  if (options.Command == TRenderOptions::TCommand::Version) {
    std::fputs(Version, stdout);
    return ExitOk;
  }
  // Done before any output, so a bad patch file leaves no picture begun, and before
  // --print-patches, which has to show the set with the file and --join applied.
  if (const std::optional<int> failed = ReadPatches(options)) return *failed;
  if (options.PrintPatches) {
    const std::string text = PatchFileText(options.Patches);
    // The flush is part of the check: stdio may hold the text in its buffer, and a full disk would
    // then show only when it is flushed. errno is read straight afterwards, before another call
    // can change it.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      return CannotWrite("-", QString::fromLocal8Bit(std::strerror(errno)));
    return ExitOk;
  }
  // PNG and PDF bytes would only garble a terminal.
  if (options.Out == "-" && options.Format != TPictureFormat::Svg && isatty(STDOUT_FILENO))
    return UsageError("standard output is a terminal; send the " +
                      FormatName(options.Format).toUpper().toStdString() +
                      " picture to a file or a pipe");
  // Printed only once the command is known to be usable, so a usage error stands alone. Warnings
  // leave the exit status as it is.
  for (const std::string& warning : options.Warnings)
    std::fprintf(stderr, "quiltmere-render: warning: %s\n", warning.c_str());
  // Told once here, ahead of the drawing, however many PDFs a range gives. An empty variable
  // counts as unset and gets no warning.
  if (options.Format == TPictureFormat::Pdf && !qEnvironmentVariableIsEmpty("SOURCE_DATE_EPOCH") &&
      !SourceDate())
    std::fprintf(stderr,
                 "quiltmere-render: warning: SOURCE_DATE_EPOCH '%s' is not a whole number of "
                 "seconds from 1970 to the end of 9999; the PDF has no creation date\n",
                 qgetenv("SOURCE_DATE_EPOCH").constData());

  // A GIF of a single view is a still picture and takes the other path: --alfa 30 goes to
  // WritePictures, --alfa 1:360 to WriteAnimation. What counts is that a range was typed, so 5:5
  // makes an animation of one frame.
  if (options.Ranges && options.Format == TPictureFormat::Gif) return WriteAnimation(options);
  return WritePictures(options);
}
