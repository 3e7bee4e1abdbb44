// The page loop of a print run, as the caller's print loop runs it over
// the library's print exports: before each page the end question, then
// the page; the page on which the report ends is printed in full.
#pragma once

#include <functional>

#include "report.h"

struct ReportPrintFunctions {
  int (*initPrint)(CPrintInfo*) = &InitPrint;
  bool (*atEnd)() = &AtEndOfReport;
  int (*printPage)(ReportCanvas*, CPrintInfo*) = &PrintReport;
  int (*cleanup)(ReportCanvas*, CPrintInfo*) = &CleanupPrint;
};

// Prints pages from info.CurrentPage until the report says it is at its
// end; newPage is called before every page after the first. Answers the
// pages printed, or -1 when an export failed.
inline int PrintAllPages(const ReportPrintFunctions& f, ReportCanvas& canvas, CPrintInfo& info,
                         const std::function<void()>& newPage) {
  int pages = 0;
  for (;;) {
    info.Continue = !f.atEnd();
    if (!info.Continue) break;
    if (pages > 0 && newPage) newPage();
    if (f.printPage(&canvas, &info) != 0) return -1;
    ++pages;
    ++info.CurrentPage;
  }
  return pages;
}
