/*
 * Decides from the arguments alone whether the program ends at once or goes on to open its
 * windows. The arguments are decoded and parsed against the program's three options plus a list of
 * Qt's own. Then help, version, stray arguments and the patch file are dealt with in that order,
 * and the first that applies settles the exit status. Qt's options are registered only so that the
 * parse accepts them; their values are not used here.
 */
#include "commandline.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <string>

#include "panelkeys.h"
#include "patchfile.h"

namespace {

// These statuses must agree with the "Exit status" table in HelpAfterKeys. Status 1, listed there
// too, is not returned by this code.
constexpr int ExitOk = 0;
constexpr int ExitUsage = 2;

const char* const HelpBeforeKeys =
    "Usage: quiltmere [OPTION]...\n"
    "Show two bicubic Bezier patches joined with continuous first derivatives.\n"
    "\n"
    "Opens a control panel and a 3-D view window. \"Start\" builds both patches\n"
    "from the panel's world window and draws them; changing a viewing angle\n"
    "redraws at once. \"Exit\", Ctrl+Q or closing the view window ends the\n"
    "program. In the view window Ctrl+C copies the picture and Ctrl+Alt+S saves\n"
    "it as PNG, SVG, PDF or GIF; a right click on the picture offers both.\n"
    "\n"
    "Editing points, in the view window: E turns edit mode on and off; drag a\n"
    "marked point to move it (Shift: up and down only), Escape puts it back.\n"
    "N and Shift+N pick the next and previous point, the arrow keys move it\n"
    "(Shift: ten times as far), Page Up and Page Down raise and lower it.\n";
// The keys of undo and redo come between (panelkeys.h).
const char* const HelpAfterKeys =
    " redoes. Ctrl+S saves the points to\n"
    "the patch file they came from (or asks for one), Ctrl+Shift+S asks.\n"
    "\n"
    "Options:\n"
    "  --patches FILE  draw the control points of the patch FILE (the format\n"
    "                 quiltmere-render --print-patches writes) instead of the\n"
    "                 program's own; \"Open Patches...\" (Ctrl+O) in the view\n"
    "                 window's menu opens another. Once \"Start\" has drawn from\n"
    "                 a file, saving the file draws again\n"
    "  -h, --help     display this help and exit\n"
    "  -v, --version  output version information and exit\n"
    "\n"
    "Qt's common options are accepted as well, for example -platform NAME,\n"
    "-display DISPLAY, -geometry WxH+X+Y, -name NAME, -title TITLE, -style NAME\n"
    "or -reverse.\n"
    "\n"
    "Exit status:\n"
    "  0  the program ended normally, or answered --help or --version\n"
    "  1  no display could be opened\n"
    "  2  usage error, or a patch file that does not read\n";

// QUILTMERE_VERSION has to be a string literal, since it is joined to its neighbours at compile
// time.
const char* const Version =
    "quiltmere " QUILTMERE_VERSION "\n"
    "Copyright (c) 2026 The Quiltmere developers\n"
    "This is free software under the MIT licence; see the source for copying\n"
    "conditions. There is NO warranty, to the extent permitted by law.\n";

// Qt's own command-line options, which QApplication and its X11 platform
// read and remove themselves: the ones that take a value, then the plain
// switches. -title, -icon and -geometry are the X11 names of -qwindowtitle,
// -qwindowicon and -qwindowgeometry; -name sets the window class, -visual
// the X visual.
const char* const QtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "style", "stylesheet", "qmljsdebugger",
    "display", "geometry", "title", "icon", "name", "visual"};
// A switch moved to the list above would swallow the argument after it: in "-sync --help", --help
// would become the value of -sync.
const char* const QtSwitches[] = {"reverse", "widgetcount", "testability", "nograb", "dograb",
                                  "sync"};

// Returns the status instead of exiting, so that a caller can report and return in one statement.
int UsageError(const QString& Why) {
  std::fprintf(stderr, "quiltmere: %s\nTry 'quiltmere --help' for more information.\n",
               qPrintable(Why));
  return ExitUsage;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, QString* PatchFile) {
  QCommandLineParser parser;
  // Qt's options are single-dash words (-platform xcb), not bundled letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // The descriptions are left empty because the parser's generated help is not used; the text
  // printed is the one written above.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
  const QCommandLineOption patches(QStringLiteral("patches"), QString(), QStringLiteral("FILE"));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(patches);
  // Each needs a value name, or the parser would take it for a switch: the "xcb" of "-platform
  // xcb" would then be left over and refused as an unexpected argument.
  for (const char* name : QtValueOptions)
    parser.addOption(QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("value")));
  for (const char* name : QtSwitches) parser.addOption(QCommandLineOption(QLatin1String(name)));

  QStringList arguments;
  // argv[0] goes in as well, because parse() takes the first entry for the program's name and
  // skips it.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // Unlike process(), parse() does not end the program itself on an error. An unknown option is
  // refused here even when --help is also given.
  if (!parser.parse(arguments)) return UsageError(parser.errorText());
  if (parser.isSet(help)) {
    // HelpAfterKeys opens with " redoes." to finish the sentence begun here: "<undo keys> undoes,
    // <redo keys> redoes."
    const std::string help = HelpBeforeKeys + CommandKeysText(TPanelCommand::Undo, TKeyWords::Help) +
                             " undoes, " + CommandKeysText(TPanelCommand::Redo, TKeyWords::Help) +
                             HelpAfterKeys;
    std::fputs(help.c_str(), stdout);
    return ExitOk;
  }
  if (parser.isSet(version)) {
    std::fputs(Version, stdout);
    return ExitOk;
  }
  if (!parser.positionalArguments().isEmpty())
    return UsageError(QStringLiteral("unexpected argument '%1'")
                          .arg(parser.positionalArguments().constFirst()));
  if (parser.isSet(patches)) {
    // Read here too, so that a bad file is told before any window opens.
    const QString file = parser.value(patches);
    // If --patches is repeated, value() gives the last one, so only that file is read.
    std::string why;
    if (!LoadPatchFile(QFile::encodeName(file).toStdString(), why)) {
      // The reader's message stands alone, without the hint to try --help that UsageError adds,
      // though the status is the same.
      std::fprintf(stderr, "quiltmere: %s\n", why.c_str());
      return ExitUsage;
    }
    // Only the name is handed on; the data just read is dropped. Without --patches, or after a
    // failed read, the caller's string stays as it was.
    if (PatchFile) *PatchFile = file;
  }
  return std::nullopt;
}
