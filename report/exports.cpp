// The library's exports: each catches everything and returns its failure
// value, so that no exception crosses into the caller.
#include "report.h"
#include "reportapp.h"
#include "reportbase.h"
#include "reportmodels.h"

namespace {

// Asks the current report's options; when it is to print, the caller's
// window gets the print command.
void PrepareAndPost(CReportOrder* order) {
  CReportDLL& app = ReportApp();
  if (app.Current() && app.Current()->Prepare()) app.Services().postPrintCommand(order->CallerWindow);
}

}  // namespace

extern "C" {

REPORT_API int SelectReport(CReportOrder* order) {
  try {
    if (!order) return -1;
    CRptSelModel model(order->OrderOpen);
    if (CurrentReportUi().RunSelection(model, order->CallerWindow) != kDialogOk) return 0;
    ReportApp().CreateReport(model.Code(), order);
    PrepareAndPost(order);
    return 0;
  } catch (...) {
    return -1;
  }
}

REPORT_API int SelectPaymentReport(CReportOrder* order) {
  try {
    if (!order) return -1;
    ReportApp().CreateReport(kReportPaymentListing, order);
    PrepareAndPost(order);
    return 0;
  } catch (...) {
    return -1;
  }
}

REPORT_API int InitPrint(CPrintInfo* info) {
  try {
    CReport* report = ReportApp().Current();
    if (!report) return 0;
    if (!info) return -1;
    report->BeginPrinting(info);
    return 0;
  } catch (...) {
    return -1;
  }
}

REPORT_API int PrintReport(ReportCanvas* dc, CPrintInfo* info) {
  try {
    CReport* report = ReportApp().Current();
    if (!report) return 0;
    if (!dc || !info) return -1;
    report->PrintPage(dc, info);
    return 0;
  } catch (...) {
    return -1;
  }
}

REPORT_API bool AtEndOfReport() {
  try {
    CReport* report = ReportApp().Current();
    return report ? report->AtEnd() : false;
  } catch (...) {
    return true;
  }
}

REPORT_API int CleanupPrint(ReportCanvas* /*dc*/, CPrintInfo* /*info*/) {
  try {
    CReportDLL& app = ReportApp();
    if (!app.Current()) return 0;
    app.Current()->EndPrinting();
    app.DeleteReport();
    return 0;
  } catch (...) {
    return -1;
  }
}

REPORT_API void ReloadReportParameters() {
  try {
    ReportApp().LoadReportParameters();
  } catch (...) {
  }
}

}  // extern "C"
