// What assistive technology is told about a spin edit: a spin box with a
// name, a value and its limits, and a text that can be read and edited.
#pragma once

#include <QAccessibleInterface>
#include <QString>

class QObject;

// Answers for TSpinEdit objects; null for anything else.
QAccessibleInterface* SpinEditAccessibleFactory(const QString& ClassName, QObject* Object);
