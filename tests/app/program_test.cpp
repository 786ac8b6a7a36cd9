/*
 * Gives each test function its own TFreshProgram, started before it runs.
 */
#include "program_test.h"

#include <QTest>

void TProgramTest::init() {
  Program = std::make_unique<TFreshProgram>();
  QVERIFY(Program->Start());
}

void TProgramTest::cleanup() { Program.reset(); }
