#include "commissionapp.h"

#include <QDir>

#include "control.h"
#include "settings.h"
#include "tamsel.h"

namespace {

CSendrix* g_installed = nullptr;

// The process's own instance; it exists and has run InitInstance from the
// first call into the library until the library is unloaded.
struct OwnApp {
  CSendrix app;
  OwnApp() { app.InitInstance(); }
  ~OwnApp() { app.ExitInstance(); }
};

// The longest folder path the database location may have.
constexpr int kMaxFolder = 259;

}  // namespace

CSendrix& CommissionApp() {
  if (g_installed) return *g_installed;
  static OwnApp own;
  return own.app;
}

CSendrix* InstallCommissionApp(CSendrix* app) {
  CSendrix* before = g_installed;
  g_installed = app;
  return before;
}

bool CSendrix::InitInstance() {
  // The registry key and profile name are the settings layer's own; this
  // library reads nothing from the registry.
  m_profileSection.Empty();
  m_folderSet = false;
  LoadCommissionParameters();
  return true;
}

void CSendrix::LoadCommissionParameters() {
  const CString section = ProfileLocation();
  // The first load always sets the folder: with no profile active the empty
  // section would otherwise equal the cleared cache and leave the process in
  // whatever directory it started in.
  if (!m_folderSet || section != m_profileSection) {
    m_folderSet = true;
    m_profileSection = section;
    CString folder;
    if (!section.IsEmpty()) {
      folder = ProfileDatabaseLocation().Left(kMaxFolder);
    } else {
      // No profile is active: the suite's default folder, made when missing.
      folder = settings::DefaultDataFolder();
      QDir().mkpath(folder.ToQString());
    }
    // The tables are opened by bare name in this folder; a folder that cannot
    // be entered leaves the current directory where it was.
    QDir::setCurrent(folder.ToQString());
  }

  m_params.LineInvoice = false;
  m_params.SalesMargin = true;
  m_params.CostType = "S";
  m_params.TableType.Empty();

  CControlDB control;
  if (control.Open() != 0) return;
  CControl value;
  if (control.GetControl(value, "SLS_CONTROL.LINE_INV") == 0) m_params.LineInvoice = value.Flag;
  if (control.GetControl(value, "SLS_CONTROL.COMM_TABLE") == 0) m_params.TableType = value.Value;
  if (control.GetControl(value, "SLS_CONTROL.SALES_MARGIN") == 0) m_params.SalesMargin = value.Flag;
  if (control.GetControl(value, "SLS_CONTROL.COMM_COST_TYPE") == 0) m_params.CostType = value.Value;
}

bool CSendrix::LineInvoice() { return m_params.LineInvoice; }

bool CSendrix::OrderSizeTable() {
  CString type = m_params.TableType;
  return type.MakeUpper() == "ORDSIZE";
}
