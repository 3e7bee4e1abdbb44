// The inventory's Print and Print Preview: the report type asked for, then
// the chosen report printed through the Report library's print loop
// (printer, PDF file or preview) with the inventory's own pages.
#pragma once

#include <functional>

#include "invreport.h"
#include "printdriver.h"
#include "reportprint.h"

class CInventoryDoc;
class QWidget;

namespace invreports {

// What the run asks of the user and where it prints, for tests and
// benchmarks; an empty function is the program's own ("Report Type
// Selection" modally; RunReportPrint).
struct InventoryReportHooks {
  std::function<bool(QWidget* parent, inventory::CInvParSelModel& model)> chooseReport;
  std::function<int(QWidget* parent, const ReportPrintFunctions& f, const ReportPrintOptions& options)> print;
};

// Prints the open inventory of the document as the report the user picks,
// with the header of the active profile. Answers the pages printed: 0 when
// the user cancelled or nothing was printed, -1 on a failure.
int RunInventoryReports(QWidget* parent, CInventoryDoc& doc, const ReportPrintOptions& options = {},
                        const InventoryReportHooks& hooks = {});

}  // namespace invreports
