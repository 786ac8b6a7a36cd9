/*
 * Puts the editing commands on the view window and ties each to one call on the panel. A triggered
 * action runs its call and hands the outcome to Show. Refresh copies the panel's state back into
 * the actions and the note, so it has to run after the panel changes.
 */
#include "editcommands.h"

#include <QAction>
#include <QLabel>
#include <QList>

#include "draw3d.h"
#include "image.h"
#include "panel.h"
#include "paneldesign.h"
#include "panelkeynames.h"

TEditCommands::TEditCommands(TDraw3D* Window, TPanel& EditPanel, TShow ShowOutcome)
    : QObject(Window),
      EditAction(new QAction(QString::fromUtf8(EditDesign.MenuItem), Window)),
      UndoAction(new QAction(QString::fromUtf8(EditDesign.Undo), Window)),
      RedoAction(new QAction(QString::fromUtf8(EditDesign.Redo), Window)),
      OwnPointsAction(new QAction(QString::fromUtf8(EditDesign.OwnPoints), Window)),
      NotYetNote(new QLabel(QString::fromUtf8(EditDesign.NotYet), Window->Image)),
      Panel(EditPanel),
      Show(std::move(ShowOutcome)) {
  struct TCommand {
    QAction* Action;
    const char* Name;
    QList<QKeySequence> Keys;
    std::function<TPanelOutcome()> Run;
  };
  const TCommand commands[] = {
      {EditAction, "EditPoints", CommandShortcuts(TPanelCommand::EditPoints),
       [this] { return Panel.SetEditing(EditAction->isChecked()); }},
      {UndoAction, "Undo", CommandShortcuts(TPanelCommand::Undo), [this] { return Panel.Undo(); }},
      {RedoAction, "Redo", CommandShortcuts(TPanelCommand::Redo), [this] { return Panel.Redo(); }},
      {OwnPointsAction, "UseOwnPoints", {}, [this] { return Panel.UseOwnPoints(); }},
  };
  auto* line = new QAction(Window);
  line->setSeparator(true);
  Window->addAction(line);
  EditAction->setCheckable(true);
  EditAction->setToolTip(QString::fromStdString(EditHelp()));
  EditAction->setStatusTip(QString::fromStdString(EditHelp()));
  for (const TCommand& c : commands) {
    c.Action->setObjectName(QLatin1String(c.Name));
    c.Action->setShortcuts(c.Keys);
    c.Action->setShortcutContext(Qt::WindowShortcut);
    Window->addAction(c.Action);
    // The call is copied into the connection, as the table is gone when the constructor ends. A
    // checkable action changes its check before it emits triggered, so SetEditing gets the new
    // state.
    connect(c.Action, &QAction::triggered, this, [this, run = c.Run] { Show(run()); });
  }

  NotYetNote->setObjectName(QStringLiteral("EditNotYet"));
  NotYetNote->setWordWrap(true);
  NotYetNote->setMargin(6);
  NotYetNote->setAutoFillBackground(true);
  NotYetNote->setFrameStyle(QFrame::Box | QFrame::Plain);
  // Mouse presses on the note go to the picture beneath it.
  NotYetNote->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The height is asked for after wrapping, margin and frame are set, as it depends on them.
  NotYetNote->setGeometry(8, 8, 300, NotYetNote->heightForWidth(300));
  Refresh();
}

void TEditCommands::Refresh() {
  // setChecked does not emit triggered, so this does not call SetEditing again.
  EditAction->setChecked(Panel.Editing());
  UndoAction->setEnabled(Panel.CanUndo());
  RedoAction->setEnabled(Panel.CanRedo());
  NotYetNote->setVisible(Panel.Editing() && !Panel.PointsGrabbable() && !Panel.Ended());
}
