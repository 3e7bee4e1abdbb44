// The library's application object: the current report, the profile and
// database folder it works in, and the services it takes from the rest of
// the suite (installed by the shared library, faked by the tests).
#pragma once

#include <functional>
#include <memory>

#include "cstring.h"

class CReport;
class CReportOrder;
class ReportUi;
struct PriceRequest;
struct QuotePriceRequest;

// What the library asks of other libraries and of the caller's windows.
struct ReportServices {
  // Tamsel: the active profile's section and database folder.
  std::function<CString()> profileLocation;
  std::function<CString()> profileDatabaseLocation;
  // Price: the most confidential cost the user may see (0 to 3).
  std::function<int()> costLevel;
  // Price: the customer's price of an item unit (-1: none), and the quote
  // or manual price that applies (-1: none).
  std::function<int(PriceRequest*)> defaultPrice;
  std::function<int(QuotePriceRequest*)> quotePrice;
  // Hands the print command to the caller's window (a QObject*, or null).
  std::function<void(void* window)> postPrintCommand;
};

// The report type codes of the selection list and of the factory.
enum ReportCode : int {
  kReportCurrentOrder = 1,
  kReportReorderSheets = 2,
  kReportArListing = 3,
  kReportOrderQuote = 4,
  kReportPaymentListing = 5,
};

class CReportDLL {
 public:
  CReportDLL();
  ~CReportDLL();
  CReportDLL(const CReportDLL&) = delete;
  CReportDLL& operator=(const CReportDLL&) = delete;

  bool InitInstance();
  int ExitInstance();

  // Takes the active profile's database folder when the profile changed
  // since the last call. The process's current directory stays as it is:
  // the library opens its tables by path in DatabaseFolder().
  void LoadReportParameters();
  // Deletes the current report, then makes the one of the code current;
  // a code without a report leaves none.
  void CreateReport(int code, CReportOrder* order);
  CReport* Current() const { return m_report.get(); }
  void DeleteReport();

  const CString& StoredLocation() const { return m_location; }
  void StoreLocation(const CString& location) { m_location = location; }
  // The folder the tables are opened in ("" is the current directory).
  const CString& DatabaseFolder() const { return m_folder; }
  void SetDatabaseFolder(const CString& folder) { m_folder = folder; }

  ReportServices& Services() { return m_services; }
  void SetServices(const ReportServices& services);

  // Back to the state right after the library was loaded (tests).
  void ResetForTests();

 private:
  std::unique_ptr<CReport> m_report;
  CString m_location;
  CString m_folder;
  ReportServices m_services;
};

CReportDLL& ReportApp();

// The path of a table file in the library's database folder.
CString ReportTablePath(const char* fileName);

// Opens a table in the library's database folder; the table's status.
template <class Table>
int OpenReportTable(Table& table) {
  return table.Open(ReportTablePath(table.GetFileName()));
}
