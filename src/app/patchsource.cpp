#include "patchsource.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QWidget>
#include <utility>

#include "fullwrite.h"
#include "patchfile.h"

namespace {

TOpenPatchesDialog OpenDialogHook;
TPatchesFailure FailureHook;
TSavePatchesDialog SaveDialogHook;

// Long enough for an editor's write, rename and touch to be over.
constexpr int SettleMs = 150;

void ShowFailure(QWidget* Parent, const QString& Message) {
  if (FailureHook) return FailureHook(Parent, Message);
  QMessageBox::warning(Parent, QStringLiteral("Patches"), Message);
}

}  // namespace

TPatchSource::TPatchSource(QWidget* Window, std::function<TPatchData()> DataInUse)
    : QObject(Window),
      OpenAction(new QAction(QStringLiteral("&Open Patches..."), Window)),
      SaveAction(new QAction(QStringLiteral("Save &Patches"), Window)),
      SaveAsAction(new QAction(QStringLiteral("Save Patches &As..."), Window)),
      InUse(std::move(DataInUse)),
      Window(Window) {
  struct TCommand {
    QAction* Action;
    const char* Name;
    QKeySequence Key;
    void (TPatchSource::*Run)();
  };
  const TCommand commands[] = {
      {OpenAction, "OpenPatches", Qt::CTRL | Qt::Key_O, &TPatchSource::AskAndOpen},
      {SaveAction, "SavePatches", Qt::CTRL | Qt::Key_S, &TPatchSource::Save},
      {SaveAsAction, "SavePatchesAs", Qt::CTRL | Qt::SHIFT | Qt::Key_S, &TPatchSource::SaveAs},
  };
  for (const TCommand& c : commands) {
    c.Action->setObjectName(QLatin1String(c.Name));
    c.Action->setShortcut(c.Key);
    c.Action->setShortcutContext(Qt::WindowShortcut);
    Window->addAction(c.Action);
    connect(c.Action, &QAction::triggered, this, c.Run);
  }
  Window->setContextMenuPolicy(Qt::ActionsContextMenu);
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
  Read = *data;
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

std::optional<TPatchData> TPatchSource::TakeRead() { return std::exchange(Read, std::nullopt); }

bool TPatchSource::Start() {
  Read.reset();
  if (Path.isEmpty()) return true;
  if (!Watching) {
    Watching = true;
    Watch();
  }
  QString why;
  const std::optional<QByteArray> bytes = ReadBytes(Path, why);
  // Bad bytes told here are not told again by the watcher.
  if (bytes) Seen = *bytes;
  if (bytes && *bytes == Bytes) return true;
  if (bytes && Take(Path, *bytes, why)) return true;
  ShowFailure(Window, why);
  return false;
}

bool TPatchSource::Write(const TPatchData& Data, const QString& FilePath, QString& Why) {
  const std::string text = PatchFileText(Data);
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  // A new file beside the old one, renamed over it once written whole.
  // Unbuffered, so a short write (a size limit, a full disk) is seen with
  // the system's reason.
  QSaveFile file(FilePath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
      !WriteFully(file, bytes.constData(), bytes.size()) || !file.commit()) {
    Why = QStringLiteral("Cannot save the patches to %1: %2").arg(FilePath, file.errorString());
    file.cancelWriting();
    return false;
  }
  Bytes = bytes;
  // The watcher will find these bytes: they are not drawn again.
  Seen = bytes;
  if (Path != FilePath) {
    if (!Watcher.files().isEmpty()) Watcher.removePaths(Watcher.files());
    if (!Watcher.directories().isEmpty()) Watcher.removePaths(Watcher.directories());
    Path = FilePath;
  }
  // The file saved is the one watched from now on, whether or not one was
  // watched before: another program's later save of it draws.
  Watching = true;
  Watch();
  return true;
}

void TPatchSource::Save() {
  if (Path.isEmpty()) return SaveAs();
  QString why;
  if (!Write(InUse(), Path, why)) ShowFailure(Window, why);
}

void TPatchSource::SaveAs() {
  const QString suggested = Path.isEmpty() ? QStringLiteral("patches.txt") : Path;
  const QString name =
      SaveDialogHook ? SaveDialogHook(Window, suggested)
                     : QFileDialog::getSaveFileName(Window, QStringLiteral("Save Patches"), suggested,
                                                    QStringLiteral("Patch files (*.txt);;All files (*)"));
  if (name.isEmpty()) return;
  QString why;
  if (!Write(InUse(), name, why)) ShowFailure(Window, why);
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

TSavePatchesDialog SetSavePatchesDialog(TSavePatchesDialog Dialog) {
  return std::exchange(SaveDialogHook, std::move(Dialog));
}
