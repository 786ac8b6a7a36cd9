// quiltmere-render: draws what "Start" draws on a freshly started program
// with the given panel texts and writes the picture as a PNG.
#include <QImage>
#include <cstdio>
#include <optional>
#include <string>

#include "fpfault.h"
#include "picture.h"
#include "start.h"

namespace {

constexpr int ExitOk = 0;
constexpr int ExitWriteFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitFault = 3;

const char* const Usage =
    "Usage: quiltmere-render [OPTION]... --out FILE.png\n"
    "\n"
    "Draws the two joined patches exactly as \"Start\" draws them on a freshly\n"
    "started Quiltmere whose panel holds the given texts, and writes the\n"
    "500 x 505 picture to FILE.png.\n"
    "\n"
    "Options:\n"
    "  --alfa TEXT  horizontal angle, read as a whole number (else 1); default 20\n"
    "  --beta TEXT  vertical angle, read as a whole number (else 1); default 30\n"
    "  --x1 TEXT    world window, left x; default -300\n"
    "  --x2 TEXT    world window, right x; default 300\n"
    "  --y1 TEXT    world window, bottom y; default -300\n"
    "  --y2 TEXT    world window, top y as the panel shows it; default 306\n"
    "  --out FILE   where the PNG goes (required)\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Exit status: 0 drawn; 3 a floating-point fault ended the drawing (the\n"
    "picture is written as far as it was drawn and the message goes to\n"
    "stderr); 2 usage error; 1 the file could not be written.\n";

const char* const Version =
    "quiltmere-render " QUILTMERE_VERSION "\n"
    "Copyright (c) 2026 The Quiltmere developers\n"
    "This is free software under the MIT licence; see the source for copying\n"
    "conditions. There is NO warranty, to the extent permitted by law.\n";

int UsageError(const std::string& why) {
  std::fprintf(stderr, "quiltmere-render: %s\n\n%s", why.c_str(), Usage);
  return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  TPanelTexts panel;
  std::string out;
  bool haveOut = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return ExitOk;
    }
    if (arg == "--version") {
      std::fputs(Version, stdout);
      return ExitOk;
    }
    std::string name = arg, value;
    bool inlineValue = false;
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    std::string* target = nullptr;
    if (name == "--alfa") target = &panel.Alfa;
    else if (name == "--beta") target = &panel.Beta;
    else if (name == "--x1") target = &panel.X1;
    else if (name == "--x2") target = &panel.X2;
    else if (name == "--y1") target = &panel.Y1;
    else if (name == "--y2") target = &panel.Y2;
    else if (name == "--out") target = &out;
    else return UsageError("unknown argument '" + arg + "'");
    if (!inlineValue) {
      if (i + 1 >= argc) return UsageError(name + " needs a value");
      value = argv[++i];
    }
    *target = value;
    if (target == &out) haveOut = true;
  }
  if (!haveOut || out.empty()) return UsageError("--out FILE.png is required");

  TView3D View;
  TPatchModel Model;
  const std::optional<FloatFaultKind> fault = FreshStart(panel, View, Model);

  if (!PictureImage(View.Bitmap).save(QString::fromLocal8Bit(out.c_str()), "PNG")) {
    std::fprintf(stderr, "quiltmere-render: cannot write '%s'\n", out.c_str());
    return ExitWriteFailed;
  }
  if (fault) {
    std::fprintf(stderr, "%s.\n", FloatFault(*fault).what());
    return ExitFault;
  }
  return ExitOk;
}
