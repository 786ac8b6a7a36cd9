// The panel's keys in Qt's terms: the panel's name for a Qt key, and a
// command's shortcuts from the core's table of keys (panelkeys.h).
#pragma once

#include <QKeySequence>
#include <QList>

#include "panelkeys.h"

// The name the panel knows a key by (TKeyPress), from Qt's key code; null
// for a key the panel has no use for.
const char* PanelKeyName(int QtKey);

// Command's named keys as shortcuts.
QList<QKeySequence> CommandShortcuts(TPanelCommand Command);
