// A freshly started program inside a test: the panel and the view window as
// main() creates them, with fault reports and the final halt recorded
// instead of shown or carried out.
#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "button.h"
#include "controlpanel.h"
#include "draw3d.h"
#include "edit.h"
#include "image.h"
#include "spinedit.h"
#include "faultreport.h"
#include "processhalt.h"
#include "readoutedit.h"

class TFreshProgram {
public:
  TFreshProgram();
  ~TFreshProgram();
  TFreshProgram(const TFreshProgram&) = delete;
  TFreshProgram& operator=(const TFreshProgram&) = delete;

  // Shows the panel after the view window, as main() does, and waits until
  // the panel is the active window. False if it never got there.
  bool Start();

  TControl_Panel& Panel() const { return *ControlPanel; }

  QStringList Reports;  // each fault report's message, in order
  QList<int> Halts;     // each status the program tried to end with

private:
  std::unique_ptr<TControl_Panel> ControlPanel;
  TFaultReporter PreviousReporter;
  THalt PreviousHalt;
};

// The six texts the panel's edits show.
TPanelTexts ShownTexts(const TControl_Panel& Panel);

// Puts the keyboard focus on a control as the Tab key would (an edit then
// has its whole text selected) and waits until it has it.
bool FocusByTab(QWidget* Control);

// Replaces the whole text of an edit by typing, as a user who selected it
// all would; an empty Text just deletes it.
void TypeOver(QWidget* Edit, const QString& Text);
