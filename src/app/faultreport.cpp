/*
 * Turns a fault into text and gives it to the replacement reporter if one is set, else to a modal
 * box that holds up the caller until dismissed.
 */
#include "faultreport.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "faultmessage.h"

namespace {

TFaultReporter Replacement;

void ShowBox(const QString& Message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Quiltmere"), Message, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

}  // namespace

QString FaultMessage(const FloatFault& Fault) {
  return QString::fromStdString(FaultReportText(Fault.Kind));
}

void ReportFault(const FloatFault& Fault) {
  const QString message = FaultMessage(Fault);
  if (Replacement)
    Replacement(message);
  else
    ShowBox(message);
}

TFaultReporter SetFaultReporter(TFaultReporter Reporter) {
  // The old reporter is handed out so that a caller can put it back.
  return std::exchange(Replacement, std::move(Reporter));
}
