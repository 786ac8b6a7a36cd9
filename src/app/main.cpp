// Quiltmere: two bicubic Bezier patches joined with continuous first
// derivatives, drawn in a 3-D view window and steered from a control panel.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>

#include "commandline.h"
#include "controlpanel.h"
#include "displaycheck.h"
#include "patchsource.h"

namespace {

// The program's icon at every size built into it.
QIcon ProgramIcon() {
  QIcon icon;
  for (const QFileInfo& size : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
    icon.addFile(size.filePath());
  return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
  QString patchFile;
  if (const auto answered = AnswerCommandLine(argc, argv, &patchFile)) return *answered;

  // The names the desktop knows the program by: the launcher
  // quiltmere.desktop, and the X11 window class its StartupWMClass gives.
  QApplication::setApplicationName(QStringLiteral("quiltmere"));
  QApplication::setApplicationVersion(QStringLiteral(QUILTMERE_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("quiltmere"));

  const auto application = StartApplication(argc, argv);
  if (!application) return 1;
  QApplication::setWindowIcon(ProgramIcon());

  TControl_Panel panel;  // creates and shows the view window first
  if (!patchFile.isEmpty()) {
    QString why;
    if (!panel.Patches->Open(patchFile, why)) {  // changed since it was read
      std::fprintf(stderr, "quiltmere: %s\n", qPrintable(why));
      return 2;
    }
  }
  panel.show();
  return application->exec();
}
