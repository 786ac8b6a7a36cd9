/*
 * Decides from the command line and the environment whether Qt could open a display, before Qt is
 * started. NoDisplayLine gives a message only if every platform in the choice needs a display and
 * none is named. StartApplication prints that message and returns null, or else constructs the
 * QApplication between Begin and End, which hold back Qt's messages meanwhile: a fatal one ends
 * the process with one line, the others are passed on afterwards.
 */
#include "displaycheck.h"

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

const char* const Advice =
    "start it from a desktop session, or without one under Xvfb: xvfb-run -a quiltmere";

bool Set(const TEnvironment& Environment, const char* Name) {
  const char* value = Environment(Name);
  return value && *value;
}

// The platforms Qt would try, in order: "-platform NAME" on the command
// line, else QT_QPA_PLATFORM (a list separated by ';', each name possibly
// followed by ':' and options), else the X11 default.
std::string PlatformChoice(int argc, const char* const* argv, const TEnvironment& Environment) {
  // Stops one short of the end, so a flag with no value after it is passed over.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
      return argv[i + 1];
  if (Set(Environment, "QT_QPA_PLATFORM")) return Environment("QT_QPA_PLATFORM");
  return "xcb";
}

// The display named by "-display NAME", which X11 takes before DISPLAY.
bool DisplayArgument(int argc, const char* const* argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if ((std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0) &&
        *argv[i + 1])
      return true;
  return false;
}

// Options are cut off first, so "xcb:opts" compares as "xcb"; the prefix test also takes names
// such as "wayland-egl".
bool NeedsDisplay(std::string_view Name) {
  Name = Name.substr(0, Name.find(':'));
  return Name == "xcb" || Name.substr(0, 7) == "wayland";
}

// Collects Qt's messages while the application starts, so that a failure
// to open the display ends in our one line instead of Qt's low-level ones.
struct TStartMessages {
  struct TMessage {
    QtMsgType Type;
    QByteArray File, Function, Category;
    int Line;
    QString Text;
  };
  static inline QList<TMessage> Held;
  static inline QtMessageHandler Previous = nullptr;

  static void Hold(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    // Qt aborts once the handler returns from a fatal message, so the process ends here instead,
    // dropping the messages held so far. _Exit need not flush streams, hence the fflush.
    if (Type == QtFatalMsg) {
      const char* display = std::getenv("DISPLAY");
      std::fprintf(stderr, "quiltmere: cannot open the display%s%s%s; %s\n",
                   display && *display ? " \"" : "", display && *display ? display : "",
                   display && *display ? "\"" : "", Advice);
      std::fflush(stderr);
      std::_Exit(1);
    }
    // The context's strings are copied, since they may not outlive this call.
    Held.append({Type, Context.file, Context.function, Context.category, Context.line, Text});
  }

  static void Begin() { Previous = qInstallMessageHandler(Hold); }

  // The former handler is back in place before the replay, and the list is emptied by it.
  static void End() {
    qInstallMessageHandler(Previous);
    for (const TMessage& m : std::exchange(Held, {})) {
      const QMessageLogContext context(m.File.constData(), m.Line, m.Function.constData(),
                                       m.Category.constData());
      if (Previous) Previous(m.Type, context, m.Text);
    }
  }
};

}  // namespace

std::string NoDisplayLine(int argc, const char* const* argv, const TEnvironment& Environment) {
  const std::string choice = PlatformChoice(argc, argv, Environment);
  std::string_view rest = choice;
  // One platform that needs no display is enough to let Qt try: "xcb;offscreen" gets past the
  // first name and returns empty at the second.
  while (true) {
    const std::size_t end = rest.find(';');
    if (!NeedsDisplay(rest.substr(0, end))) return {};
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (Set(Environment, "DISPLAY") || Set(Environment, "WAYLAND_DISPLAY") ||
      DisplayArgument(argc, argv))
    return {};
  return std::string("quiltmere: no display found (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set); ") +
         Advice;
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  // Checked before QApplication takes its own options, such as -platform, out of argv.
  const std::string line = NoDisplayLine(argc, argv, [](const char* Name) { return std::getenv(Name); });
  if (!line.empty()) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return nullptr;
  }
  TStartMessages::Begin();
  auto application = std::make_unique<QApplication>(argc, argv);
  TStartMessages::End();
  return application;
}
