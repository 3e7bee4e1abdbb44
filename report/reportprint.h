// The caller's side of printing a report: what a Qt program runs when the
// library has posted it the print command. It begins the run, lets the
// user pick a printer (or a PDF file), shows a print preview from which
// the pages are printed, and cleans up, handing each step to the
// library's print exports.
#pragma once

#include <QString>

#include "printdriver.h"

class QPagedPaintDevice;
class QWidget;

struct ReportPrintOptions {
  // Prints straight to this PDF file, without the printer dialog.
  QString pdfFile;
  // Shows the preview first; printing is then done from it.
  bool preview = true;
};

// The whole print command. Answers the pages printed (0 when the user
// cancelled or nothing was printed), or -1 when the library failed.
int RunReportPrint(QWidget* parent, const ReportPrintFunctions& f = {}, const ReportPrintOptions& options = {});

// Prints every page of the current report onto the device, from page 1,
// without dialogs. The pages printed, or -1.
int PrintReportTo(QPagedPaintDevice& device, const ReportPrintFunctions& f, CPrintInfo& info);
