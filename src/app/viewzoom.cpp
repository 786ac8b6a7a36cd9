#include "viewzoom.h"

#include <QAction>
#include <QKeySequence>
#include <QList>

#include "draw3d.h"

TViewZoom::TViewZoom(TDraw3D* Window)
    : QObject(Window),
      ZoomInAction(new QAction(QStringLiteral("Zoom &In"), Window)),
      ZoomOutAction(new QAction(QStringLiteral("Zoom &Out"), Window)),
      ActualSizeAction(new QAction(QStringLiteral("&Actual Size"), Window)),
      FullScreenAction(new QAction(QStringLiteral("&Full Screen"), Window)) {
  struct TCommand {
    QAction* Action;
    const char* Name;
    QList<QKeySequence> Keys;
  };
  // Fixed keys rather than the platform's standard ones, which may differ;
  // "=" is "+" without Shift on most keyboards.
  const TCommand commands[] = {
      {ZoomInAction, "ZoomIn", {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}},
      {ZoomOutAction, "ZoomOut", {Qt::CTRL | Qt::Key_Minus}},
      {ActualSizeAction, "ActualSize", {Qt::CTRL | Qt::Key_0}},
      {FullScreenAction, "FullScreen", {Qt::Key_F11}},
  };
  // A group of their own in the window's menu, set apart from the commands
  // before and after.
  auto separator = [Window] {
    auto* line = new QAction(Window);
    line->setSeparator(true);
    Window->addAction(line);
  };
  separator();
  for (const TCommand& c : commands) {
    c.Action->setObjectName(QLatin1String(c.Name));
    c.Action->setShortcuts(c.Keys);
    c.Action->setShortcutContext(Qt::WindowShortcut);
    Window->addAction(c.Action);
  }
  separator();
  FullScreenAction->setCheckable(true);
  connect(ZoomInAction, &QAction::triggered, Window, [Window] { Window->SetScale(Window->Scale() + 1); });
  connect(ZoomOutAction, &QAction::triggered, Window, [Window] { Window->SetScale(Window->Scale() - 1); });
  connect(ActualSizeAction, &QAction::triggered, Window, [Window] { Window->SetScale(1); });
  connect(FullScreenAction, &QAction::toggled, Window, &TDraw3D::SetFullScreen);
}
