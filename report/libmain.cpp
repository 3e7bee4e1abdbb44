// What the shared library adds to its rules when it is loaded: the Qt
// dialogs, and the profile and cost level of the suite's other libraries.
#include "price.h"
#include "reportapp.h"
#include "reportdlgs.h"
#include "tamsel.h"

namespace {

const bool kInstalled = [] {
  InstallQtReportUi();
  ReportServices services;
  services.profileLocation = [] { return ::ProfileLocation(); };
  services.profileDatabaseLocation = [] { return ::ProfileDatabaseLocation(); };
  services.costLevel = [] { return ::CostLevel(); };
  services.defaultPrice = [](PriceRequest* r) { return ::DefaultPrice(r); };
  services.quotePrice = [](QuotePriceRequest* r) { return ::QuotePrice(r); };
  ReportApp().SetServices(services);
  // With the services in place the start reads the active profile.
  ReportApp().InitInstance();
  return true;
}();

}  // namespace
