// Report: prints the order program's reports. A caller picks a report with
// SelectReport or SelectPaymentReport; when the user confirms its options
// the library posts the print command to the caller's window, and the
// caller's print loop hands each step back: InitPrint, then per page
// AtEndOfReport and PrintReport, and CleanupPrint at the end
// (reportprint.h holds that loop for Qt programs). ReloadReportParameters
// points the library at the active profile's database folder.
//
// These seven functions are the library's only exports. They have plain C
// linkage and none lets an exception out: a caught failure answers -1
// (AtEndOfReport: true; ReloadReportParameters: nothing).
#pragma once

#include <QEvent>

#include "canvas.h"
#include "clock.h"
#include "orders.h"

#if defined(REPORT_BUILD)
#define REPORT_API __attribute__((visibility("default")))
#else
#define REPORT_API
#endif

// The order as the caller hands it over: the stored order with the
// in-memory values that order entry fills before it calls. For the order
// print-out and the quote it must stay alive and unchanged until
// CleanupPrint; the other reports read it only during the selection call.
class CReportOrder : public COrder {
 public:
  bool OrderOpen = false;       // an order is loaded: the order reports are offered
  bool CurrentOrder = false;    // the document's own order (false: a historical one)
  float ReportMerchandise = 0;  // merchandise total
  float ReportTax = 0;          // tax total
  float ReportCost[3] = {0, 0, 0};  // total cost at cost levels 1, 2 and 3
  // The caller's main window (a QObject*, or null): dialog parent and the
  // receiver of the print command.
  void* CallerWindow = nullptr;
  qclock::Time PaymentFrom = qclock::kNoTime;  // the payment listing's date range
  qclock::Time PaymentTo = qclock::kNoTime;
};

// One print run's state, shared by the caller's loop and the report.
struct CPrintInfo {
  int CurrentPage = 1;   // from 1
  bool Continue = true;  // the loop prints another page while set
  bool Preview = false;
  ReportRect DrawRect;   // the printable area; in device units until page 1 converts it
};

// The print command the library posts to the caller's window: a command
// event carrying the print command number in both parameters.
constexpr int kPrintCommand = 57607;
class ReportCommandEvent : public QEvent {
 public:
  // A fixed number, the same in every module of the process.
  static constexpr QEvent::Type EventType() { return static_cast<QEvent::Type>(QEvent::User + 0x111); }
  explicit ReportCommandEvent(int command) : QEvent(EventType()), wParam(command), lParam(command) {}
  int wParam;
  int lParam;
};

extern "C" {

// Shows the report selection over the order's caller window, makes the
// chosen report, asks its options and posts the print command when it is
// to print. 0, or -1 on a caught failure.
REPORT_API int SelectReport(CReportOrder* order);
// The payment listing of the order's payment range. 0 or -1.
REPORT_API int SelectPaymentReport(CReportOrder* order);
// Begins the print run of the current report. 0 or -1; nothing without one.
REPORT_API int InitPrint(CPrintInfo* info);
// Prints the next page of the current report. 0 or -1.
REPORT_API int PrintReport(ReportCanvas* dc, CPrintInfo* info);
// Whether the current report has printed its last page (false without one;
// true after a caught failure).
REPORT_API bool AtEndOfReport();
// Ends and deletes the current report; both arguments may be null. 0 or -1.
REPORT_API int CleanupPrint(ReportCanvas* dc, CPrintInfo* info);
// Takes the active profile's database folder (done again only when the
// profile changed). The process's current directory is never changed.
REPORT_API void ReloadReportParameters();

}  // extern "C"
