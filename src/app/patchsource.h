// Where "Start" takes its control points from: the program's own data set,
// or a patch file the user opened ("Open Patches...", Ctrl+O, in the view
// window's menu, or --patches on the command line). Each "Start" reads the
// file as it is then. Once a "Start" has drawn from a file, saving that file
// draws again as "Start" does; a save that does not read shows its message
// and keeps the data last read. "Save Patches" (Ctrl+S) writes the data in
// use back to that file, or asks for a name when they came from no file;
// "Save Patches As..." (Ctrl+Shift+S) always asks. A file written here is
// the source's file from then on and watched, and the watcher knows its
// bytes: it does not draw them again.
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "patchdata.h"

class QAction;
class QWidget;

class TPatchSource : public QObject {
  Q_OBJECT
public:
  // Adds "Open Patches...", "Save Patches" and "Save Patches As..." to
  // Window's actions; Window owns the source. The save commands write what
  // InUse gives: the data set being drawn.
  TPatchSource(QWidget* Window, std::function<TPatchData()> InUse);

  QAction* const OpenAction;
  QAction* const SaveAction;
  QAction* const SaveAsAction;

  // The data set the file gave when Open(), Start() or the watcher last
  // read new bytes from it, handed over once: the panel's controller keeps
  // the data set in use.
  std::optional<TPatchData> TakeRead();
  // The file the data set came from; empty for none.
  const QString& File() const { return Path; }

  // Reads the file at FilePath whole; when it reads, its data set is
  // TakeRead()'s and the file is watched from the next "Start" on. Otherwise Why
  // names the file, the line and the column, and nothing changes.
  bool Open(const QString& FilePath, QString& Why);
  // "Open Patches...": asks for a file and opens it; a bad one is shown in
  // a box.
  void AskAndOpen();
  // Called by "Start" before it reads the panel: reads the file again when
  // it has changed since it was last read. False, after showing why, when it
  // does not read: "Start" then draws nothing and the data stays. From the
  // first "Start" on, a save of the file draws again.
  // When it took new bytes from the file, their data set is TakeRead()'s.
  bool Start();

  // Writes Data as a patch file to FilePath whole or not at all (a new file
  // renamed over the old one): on failure Why says why and the old file is
  // as it was. Once written, the file is the source's file, watched from
  // then on.
  bool Write(const TPatchData& Data, const QString& FilePath, QString& Why);
  // "Save Patches": to the source's file, or as "Save Patches As..." when
  // there is none. A failure is shown in a box.
  void Save();
  // "Save Patches As...": asks for a name and writes there.
  void SaveAs();

signals:
  // A file was opened and read; TakeRead() gives what it holds.
  void Opened();
  // The watched file was saved and read; TakeRead() gives what it holds.
  void Saved();

private:
  // The file's bytes, at most one past the limit, or nothing with Why.
  static std::optional<QByteArray> ReadBytes(const QString& FilePath, QString& Why);
  // Reads FileBytes as the file at FilePath; as Open from there on.
  bool Take(const QString& FilePath, const QByteArray& FileBytes, QString& Why);
  void Watch();
  void Changed();
  void Reread();

  std::optional<TPatchData> Read;  // read and not yet handed over
  QString Path;
  QByteArray Bytes;  // as last read
  // The file's bytes as "Start" or the watcher last found them, whether
  // they read or not: the watcher tells of bad bytes only when they differ,
  // so bad bytes that follow bytes that read are told each time. An empty
  // file is bytes too.
  std::optional<QByteArray> Seen;
  bool Watching = false;
  const std::function<TPatchData()> InUse;
  QFileSystemWatcher Watcher;
  // Editors write a file in steps: it is read once they have settled.
  QTimer Settle;
  QWidget* const Window;
};

// Replaces the dialog that asks for the file to open (tests answer it
// themselves; an empty name is a cancel); an empty function restores it.
using TOpenPatchesDialog = std::function<QString(QWidget* Parent)>;
TOpenPatchesDialog SetOpenPatchesDialog(TOpenPatchesDialog Dialog);

// Replaces the box that shows why a patch file did not read.
using TPatchesFailure = std::function<void(QWidget* Parent, const QString& Message)>;
TPatchesFailure SetPatchesFailure(TPatchesFailure Report);

// Replaces the dialog that asks for the name to save the patches to (an
// empty name is a cancel); an empty function restores it.
using TSavePatchesDialog = std::function<QString(QWidget* Parent, const QString& Suggested)>;
TSavePatchesDialog SetSavePatchesDialog(TSavePatchesDialog Dialog);
