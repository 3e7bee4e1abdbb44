/*
 * Holds the library's single application object, which owns the current report, the database
 * folder and the replaceable services. The first call of ReportApp builds the object with default
 * services and initialises it; services installed later take effect at the next call that uses
 * them. Table paths are built from whatever folder is set at that moment.
 */
#include "reportapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>

#include "listings.h"
#include "orderreports.h"
#include "reorder.h"
#include "report.h"
#include "settings.h"

namespace {

void PostToWindow(void* window) {
  if (!window) return;
  // The event queue takes ownership of the event and deletes it after delivery. Posting returns at
  // once, so the window handles the command later, from its event loop.
  QCoreApplication::postEvent(static_cast<QObject*>(window), new ReportCommandEvent(kPrintCommand));
}

// Neutral answers: no profile, cost level 0 and -1 for no price. Each member is set, because
// calling an empty std::function throws.
ReportServices DefaultServices() {
  ReportServices s;
  s.profileLocation = [] { return CString(); };
  s.profileDatabaseLocation = [] { return CString(); };
  s.costLevel = [] { return 0; };
  s.defaultPrice = [](PriceRequest*) { return -1; };
  s.quotePrice = [](QuotePriceRequest*) { return -1; };
  s.postPrintCommand = PostToWindow;
  return s;
}

}  // namespace

CReportDLL::CReportDLL() : m_services(DefaultServices()) {}

// Members are destroyed in reverse order, which would take the services and folder away before the
// report; the reset lets the report go while they still exist.
CReportDLL::~CReportDLL() { m_report.reset(); }

// The lambda runs once, under the language's guard for static initialisation. InitInstance must
// therefore not reach ReportApp() itself, since re-entering that initialisation is undefined.
CReportDLL& ReportApp() {
  static CReportDLL* app = [] {
    static CReportDLL instance;
    instance.InitInstance();
    return &instance;
  }();
  return *app;
}

bool CReportDLL::InitInstance() {
  // The registry key and profile name are the settings layer's own
  // ("Morvenith", "Quintar 32").
  m_location.Empty();
  LoadReportParameters();
  m_report.reset();
  return true;
}

int CReportDLL::ExitInstance() {
  m_report.reset();
  return 0;
}

// A caller may fill only some services; the empty ones get their defaults. The database folder is
// not read again here.
void CReportDLL::SetServices(const ReportServices& services) {
  const ReportServices defaults = DefaultServices();
  m_services = services;
  if (!m_services.profileLocation) m_services.profileLocation = defaults.profileLocation;
  if (!m_services.profileDatabaseLocation) m_services.profileDatabaseLocation = defaults.profileDatabaseLocation;
  if (!m_services.costLevel) m_services.costLevel = defaults.costLevel;
  if (!m_services.defaultPrice) m_services.defaultPrice = defaults.defaultPrice;
  if (!m_services.quotePrice) m_services.quotePrice = defaults.quotePrice;
  if (!m_services.postPrintCommand) m_services.postPrintCommand = defaults.postPrintCommand;
}

void CReportDLL::ResetForTests() {
  m_report.reset();
  m_folder.Empty();
  InitInstance();
}

void CReportDLL::LoadReportParameters() {
  const CString location = m_services.profileLocation();
  // For an unchanged profile this keeps a folder set through SetDatabaseFolder.
  if (location == m_location) return;
  m_location = location;
  CString folder;
  if (!location.IsEmpty()) {
    folder = m_services.profileDatabaseLocation().Left(259);
  } else {
    const CString documents = settings::DocumentsFolder();
    if (!documents.IsEmpty()) {
      folder = documents + "/Quintar 32";
      QDir().mkpath(folder.ToQString());
    }
  }
  m_folder = folder;
}

void CReportDLL::DeleteReport() { m_report.reset(); }

void CReportDLL::CreateReport(int code, CReportOrder* order) {
  // Deletes the old report before the new one is constructed, so two never exist together, and
  // leaves none for an unknown code.
  m_report.reset();
  switch (code) {
    case kReportCurrentOrder: m_report = std::make_unique<COrderReport>(order); break;
    case kReportReorderSheets: m_report = std::make_unique<CReorderSheet>(order); break;
    case kReportArListing: m_report = std::make_unique<CARListing>(order); break;
    case kReportOrderQuote: m_report = std::make_unique<COrderSummary>(order); break;
    case kReportPaymentListing: m_report = std::make_unique<CPaymentListing>(order); break;
    default: break;
  }
}

CString ReportTablePath(const char* fileName) {
  const CString& folder = ReportApp().DatabaseFolder();
  if (folder.IsEmpty()) return CString(fileName);
  // "/data" and "/data/" both give "/data/x" for a file "x"; without a folder the bare name is
  // relative to the current directory.
  if (folder.Right(1) == "/" || folder.Right(1) == "\\") return folder + fileName;
  return folder + "/" + fileName;
}
