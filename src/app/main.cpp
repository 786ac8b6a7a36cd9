// Quiltmere: two bicubic Bezier patches joined with continuous first
// derivatives, drawn in a 3-D view window and steered from a control panel.
#include "controlpanel.h"
#include "displaycheck.h"

int main(int argc, char* argv[]) {
  const auto application = StartApplication(argc, argv);
  if (!application) return 1;

  TControl_Panel panel;  // creates and shows the view window first
  panel.show();
  return application->exec();
}
