/*
 * Makes two actions on a window, one that copies its picture to the clipboard and one that saves
 * it to a file. The bitmap and the line log are held by reference, so a command works on what they
 * hold when it is triggered. Saving goes from the file dialog through the choice of format to the
 * picture writer, and a failure ends in a message box. Two file-wide hooks, when set, stand in for
 * the dialog and the box.
 */
#include "picturecommands.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>

#include "picture.h"
#include "picturefile.h"

namespace {

TSaveDialog SaveDialogHook;
TSaveFailure SaveFailureHook;

struct TFilter {
  TPictureFormat Format;
  const char* Text;
};

// The first entry is the filter the dialog starts with. Text is both what the user sees and the
// key by which the chosen filter is matched back to its format, so the texts must differ from one
// another.
constexpr std::array<TFilter, 4> Filters = {{
    {TPictureFormat::Png, "PNG image, the exact pixels (*.png)"},
    {TPictureFormat::Svg, "SVG drawing (*.svg)"},
    {TPictureFormat::Pdf, "PDF document (*.pdf)"},
    {TPictureFormat::Gif, "GIF image, the exact pixels (*.gif)"},
}};

QString AskFileName(QWidget* Parent, const QString& FilterList, QString& Selected) {
  if (SaveDialogHook) return SaveDialogHook(Parent, FilterList, Selected);
  return QFileDialog::getSaveFileName(Parent, QStringLiteral("Save Picture"),
                                      QStringLiteral("quiltmere.png"), FilterList, &Selected);
}

void ReportFailure(QWidget* Parent, const QString& Message) {
  if (SaveFailureHook) return SaveFailureHook(Parent, Message);
  QMessageBox::warning(Parent, QStringLiteral("Save Picture"), Message);
}

}  // namespace

TPictureCommands::TPictureCommands(QWidget* Window, const TBitmap& Bitmap, const TLineLog& Lines)
    : QObject(Window),
      CopyAction(new QAction(QStringLiteral("&Copy Picture"), Window)),
      SaveAction(new QAction(QStringLiteral("&Save Picture As..."), Window)),
      Window(Window),
      Bitmap(Bitmap),
      Lines(Lines) {
  CopyAction->setObjectName(QStringLiteral("CopyPicture"));
  SaveAction->setObjectName(QStringLiteral("SavePicture"));
  // Fixed keys rather than the platform's standard ones, which may differ.
  CopyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  for (QAction* action : {CopyAction, SaveAction}) {
    action->setShortcutContext(Qt::WindowShortcut);
    // Being among the window's actions makes the shortcut work there and also puts the action in
    // the context menu that ActionsContextMenu builds.
    Window->addAction(action);
  }
  Window->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(CopyAction, &QAction::triggered, this, &TPictureCommands::CopyPicture);
  connect(SaveAction, &QAction::triggered, this, &TPictureCommands::SavePicture);
}

void TPictureCommands::CopyPicture() {
  // A copy: the clipboard keeps it after the next redraw.
  QGuiApplication::clipboard()->setImage(PictureImage(Bitmap).copy());
}

void TPictureCommands::SavePicture() {
  QString filterList;
  for (const TFilter& f : Filters) {
    if (!filterList.isEmpty()) filterList += QStringLiteral(";;");
    filterList += QLatin1String(f.Text);
  }
  QString selected = QLatin1String(Filters[0].Text);
  QString name = AskFileName(Window, filterList, selected);
  if (name.isEmpty()) return;

  // The name's own extension decides; without a known one, the chosen
  // filter's format and extension.
  std::optional<TPictureFormat> format = FormatOfFileName(name);
  if (!format) {
    // PNG stands if the returned filter matches no entry. For example, the name "view" with the
    // PDF filter chosen gives Pdf, and a dot and FormatName(Pdf) are appended.
    format = TPictureFormat::Png;
    for (const TFilter& f : Filters)
      if (selected == QLatin1String(f.Text)) format = f.Format;
    name += QLatin1Char('.') + FormatName(*format);
  }
  // The leading :: is needed because the member of the same name hides the free function. An empty
  // result means the file was written.
  const QString failed = ::SavePicture({Bitmap, Lines}, *format, 1, name);
  if (!failed.isEmpty())
    ReportFailure(Window, QStringLiteral("Cannot save the picture to %1: %2").arg(name, failed));
}

TSaveDialog SetSaveDialog(TSaveDialog Dialog) {
  return std::exchange(SaveDialogHook, std::move(Dialog));
}

TSaveFailure SetSaveFailure(TSaveFailure Report) {
  return std::exchange(SaveFailureHook, std::move(Report));
}
