// The view window's commands for editing points: "Edit Points" (E), Undo
// (Ctrl+Z), Redo (Ctrl+Shift+Z, Ctrl+Y) and "Use the program's own points",
// in the window's right-click menu. The panel decides what each does; the
// keys themselves reach it through the picture's key handling
// (pictureturn.h), the shortcuts here only name them in the menu. Until the
// first "Start" has drawn the patches, edit mode shows a note over the
// picture that nothing can be grabbed yet.
#pragma once

#include <QObject>
#include <functional>

class QAction;
class QLabel;
class TDraw3D;
class TPanel;
struct TPanelOutcome;

class TEditCommands : public QObject {
  Q_OBJECT
public:
  using TShow = std::function<void(const TPanelOutcome&)>;

  // Adds the commands to Window's menu; Window owns them. Show shows what
  // each did.
  TEditCommands(TDraw3D* Window, TPanel& Panel, TShow Show);

  QAction* const EditAction;
  QAction* const UndoAction;
  QAction* const RedoAction;
  QAction* const OwnPointsAction;
  // "Press Start first...", over the picture while edit mode waits for it.
  QLabel* const NotYetNote;

  // The commands' check and enabled states, and the note, as the panel now
  // is.
  void Refresh();

private:
  TPanel& Panel;
  const TShow Show;
};
