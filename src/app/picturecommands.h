// Copy and save of the view window's picture: Ctrl+C puts the exact bitmap
// on the clipboard, Ctrl+Alt+S asks for a file and writes PNG, SVG, PDF or GIF
// with the render tool's writers; the window's context menu offers both.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "bitmap.h"
#include "linelog.h"

class QAction;
class QWidget;

class TPictureCommands : public QObject {
  Q_OBJECT
public:
  // Adds the commands to Window, for the picture in Bitmap drawn with the
  // lines in Lines. All three must outlive the commands, which Window owns.
  TPictureCommands(QWidget* Window, const TBitmap& Bitmap, const TLineLog& Lines);

  QAction* const CopyAction;
  QAction* const SaveAction;

  void CopyPicture();
  void SavePicture();

private:
  QWidget* const Window;
  const TBitmap& Bitmap;
  const TLineLog& Lines;
};

// Asks for the name of the file to save to, offering the Filters; returns
// an empty name when the user cancels. Selected holds the filter offered
// first and comes back with the one chosen.
using TSaveDialog =
    std::function<QString(QWidget* Parent, const QString& Filters, QString& Selected)>;

// Replaces the save dialog (tests answer it themselves); an empty function
// restores the dialog. Returns the previous replacement.
TSaveDialog SetSaveDialog(TSaveDialog Dialog);

using TSaveFailure = std::function<void(QWidget* Parent, const QString& Message)>;

// Replaces the box that says a save failed; an empty function restores it.
TSaveFailure SetSaveFailure(TSaveFailure Report);
