#include "invreports.h"

#include <QApplication>

#include "invparseldlg.h"
#include "tamsel.h"

namespace invreports {

int RunInventoryReports(QWidget* parent, CInventoryDoc& doc, const ReportPrintOptions& options,
                        const InventoryReportHooks& hooks) {
  inventory::CInvParSelModel choice;
  const bool chosen =
      hooks.chooseReport ? hooks.chooseReport(parent, choice) : inventory::RunReportTypeSelection(choice, parent);
  if (!chosen) return 0;

  const inventory::InvReportHeader header = inventory::ReadReportHeader(ProfileLocation());
  inventory::CInvReportJob job;
  ReportPrintFunctions f;
  // Every run (the preview's renderings, the print) starts from the first
  // row, at the time it starts.
  f.initPrint = [&](CPrintInfo*) {
    job.Begin(doc, choice.Type(), header, qclock::Now());
    return 0;
  };
  f.atEnd = [&job] { return job.AtEnd(); };
  f.printPage = [&job](ReportCanvas* dc, CPrintInfo* info) {
    job.PrintPage(*dc, *info);
    return 0;
  };
  f.cleanup = [&job](ReportCanvas*, CPrintInfo*) {
    job.End();
    return 0;
  };
  // The rows are read (and priced, the first time) as the pages are drawn.
  const bool wait = !options.preview && qobject_cast<QApplication*>(QCoreApplication::instance());
  if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
  const int pages = hooks.print ? hooks.print(parent, f, options) : RunReportPrint(parent, f, options);
  if (wait) QApplication::restoreOverrideCursor();
  return pages;
}

}  // namespace invreports
