// The base of the program's Qt test classes: a freshly started program for
// each test function, gone after it.
#pragma once

#include <QObject>
#include <memory>

#include "program.h"

class TProgramTest : public QObject {
  Q_OBJECT

protected:
  std::unique_ptr<TFreshProgram> Program;

  TControl_Panel& Panel() const { return Program->Panel(); }

  // A class that sets more up around the program declares its own init and
  // cleanup and calls these from them.
protected slots:
  void init();
  void cleanup();
};
