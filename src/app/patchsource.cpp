#include "patchsource.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>
#include <utility>

#include "patchfile.h"

namespace {

TOpenPatchesDialog OpenDialogHook;
TPatchesFailure FailureHook;

// Long enough for an editor's write, rename and touch to be over.
constexpr int SettleMs = 150;

void ShowFailure(QWidget* Parent, const QString& Message) {
  if (FailureHook) return FailureHook(Parent, Message);
  QMessageBox::warning(Parent, QStringLiteral("Patches"), Message);
}

}  // namespace

TPatchSource::TPatchSource(QWidget* Window)
    : QObject(Window), OpenAction(new QAction(QStringLiteral("&Open Patches..."), Window)),
      Window(Window) {
  OpenAction->setObjectName(QStringLiteral("OpenPatches"));
  OpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  OpenAction->setShortcutContext(Qt::WindowShortcut);
  Window->addAction(OpenAction);
  Window->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(OpenAction, &QAction::triggered, this, &TPatchSource::AskAndOpen);
  Settle.setSingleShot(true);
  Settle.setInterval(SettleMs);
  connect(&Settle, &QTimer::timeout, this, &TPatchSource::Reread);
  connect(&Watcher, &QFileSystemWatcher::fileChanged, this, &TPatchSource::Changed);
  connect(&Watcher, &QFileSystemWatcher::directoryChanged, this, &TPatchSource::Changed);
}

std::optional<QByteArray> TPatchSource::ReadBytes(const QString& FilePath, QString& Why) {
  QFile file(FilePath);
  if (!file.open(QIODevice::ReadOnly)) {
    Why = QStringLiteral("cannot open '%1': %2").arg(FilePath, file.errorString());
    return std::nullopt;
  }
  QByteArray bytes = file.read(static_cast<qint64>(MaxPatchFileBytes) + 1);
  if (file.error() != QFileDevice::NoError) {
    Why = QStringLiteral("cannot read '%1': %2").arg(FilePath, file.errorString());
    return std::nullopt;
  }
  return bytes;
}

bool TPatchSource::Open(const QString& FilePath, QString& Why) {
  const std::optional<QByteArray> bytes = ReadBytes(FilePath, Why);
  if (!bytes || !Take(FilePath, *bytes, Why)) return false;
  emit Opened();
  return true;
}

bool TPatchSource::Take(const QString& FilePath, const QByteArray& FileBytes, QString& Why) {
  std::string why;
  const std::optional<TPatchData> data = ReadPatchText(
      std::string_view(FileBytes.constData(), static_cast<std::size_t>(FileBytes.size())),
      FilePath.toStdString(), why);
  if (!data) {
    Why = QString::fromStdString(why);
    return false;
  }
  Current = *data;
  Bytes = FileBytes;
  if (Path != FilePath) {
    // A new file is watched only once a "Start" has drawn from it.
    if (!Watcher.files().isEmpty()) Watcher.removePaths(Watcher.files());
    if (!Watcher.directories().isEmpty()) Watcher.removePaths(Watcher.directories());
    Watching = false;
    Path = FilePath;
  }
  return true;
}

void TPatchSource::AskAndOpen() {
  const QString name =
      OpenDialogHook ? OpenDialogHook(Window)
                     : QFileDialog::getOpenFileName(Window, QStringLiteral("Open Patches"), Path,
                                                    QStringLiteral("Patch files (*.txt);;All files (*)"));
  if (name.isEmpty()) return;
  QString why;
  if (!Open(name, why)) ShowFailure(Window, why);
}

bool TPatchSource::Start() {
  if (Path.isEmpty()) return true;
  if (!Watching) {
    Watching = true;
    Watch();
  }
  QString why;
  const std::optional<QByteArray> bytes = ReadBytes(Path, why);
  // Bad bytes told here are not told again by the watcher.
  if (bytes) Seen = *bytes;
  if (bytes && (*bytes == Bytes || Take(Path, *bytes, why))) return true;
  ShowFailure(Window, why);
  return false;
}

// The file and its folder: an editor that saves by writing a new file and
// renaming it over the old one ends the file's watch, and the folder's
// tells when the new one is there.
void TPatchSource::Watch() {
  if (!Watcher.files().contains(Path) && QFileInfo::exists(Path)) Watcher.addPath(Path);
  const QString folder = QFileInfo(Path).absolutePath();
  if (!Watcher.directories().contains(folder)) Watcher.addPath(folder);
}

void TPatchSource::Changed() {
  if (!Watching) return;
  Watch();
  Settle.start();
}

void TPatchSource::Reread() {
  Watch();
  QString why;
  const std::optional<QByteArray> bytes = ReadBytes(Path, why);
  // A file that is gone for now may come back; the same bytes again (saved
  // as they were, or another file in the folder changed) draw nothing and
  // are not told twice.
  if (!bytes || *bytes == Seen) return;
  Seen = *bytes;
  // Back to the bytes last read: nothing to draw.
  if (*bytes == Bytes) return;
  if (!Take(Path, *bytes, why)) {
    ShowFailure(Window, why);
    return;
  }
  emit Saved();
}

TOpenPatchesDialog SetOpenPatchesDialog(TOpenPatchesDialog Dialog) {
  return std::exchange(OpenDialogHook, std::move(Dialog));
}

TPatchesFailure SetPatchesFailure(TPatchesFailure Report) {
  return std::exchange(FailureHook, std::move(Report));
}
