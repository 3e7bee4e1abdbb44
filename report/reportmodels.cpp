#include "reportmodels.h"

#include <algorithm>

#include "chainterms.h"
#include "customer.h"
#include "msgbox.h"
#include "reportapp.h"

namespace {

class CancellingUi : public ReportUi {
 public:
  int RunSelection(CRptSelModel&, void*) override { return kDialogCancel; }
  int RunTitle(CRptTitleModel&, void*) override { return kDialogCancel; }
  int RunCustomer(CSelCustModel&, void*) override { return kDialogCancel; }
  int RunDateRange(CDateRangeModel&) override { return kDialogCancel; }
};

ReportUi* g_ui = nullptr;

// The name of a list entry: up to 25 characters after the first tab, ending
// at the next tab.
CString NameOf(const CString& entry) {
  const size_t first = entry.str().find('\t');
  if (first == std::string::npos) return CString();
  const size_t end = entry.str().find('\t', first + 1);
  const size_t length = (end == std::string::npos ? entry.str().size() : end) - first - 1;
  return CString(entry.str().substr(first + 1, std::min<size_t>(length, 25)));
}

// Up to 15 characters after the last tab.
CString CityOf(const CString& entry) {
  const size_t last = entry.str().rfind('\t');
  if (last == std::string::npos) return CString();
  return CString(entry.str().substr(last + 1, 15));
}

void ShowError(const CString& text) { msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::Information, "ERROR"); }

}  // namespace

ReportUi& CurrentReportUi() {
  static CancellingUi none;
  return g_ui ? *g_ui : none;
}

void SetReportUi(ReportUi* ui) { g_ui = ui; }

CRptSelModel::CRptSelModel(bool orderOpen) {
  if (orderOpen) {
    m_entries.push_back({"Current Order", kReportCurrentOrder});
    m_entries.push_back({"Order Quote", kReportOrderQuote});
  }
  m_entries.push_back({"Reorder Sheets", kReportReorderSheets});
  m_entries.push_back({"A/R Listing", kReportArListing});
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const Entry& a, const Entry& b) { return a.Name < b.Name; });
}

bool CRptSelModel::Ok() {
  if (m_selected < 0 || m_selected >= static_cast<int>(m_entries.size())) {
    msgbox::Show("Please select a report type");
    return false;
  }
  m_code = m_entries[static_cast<size_t>(m_selected)].Code;
  return true;
}

void CRptTitleModel::SetOptions(bool packSizes, bool letterhead, bool margins, bool altDescription) {
  PackSizes = packSizes;
  Letterhead = letterhead;
  if (m_marginsAllowed) Margins = margins;
  AltDescription = altDescription;
}

bool CSelCustModel::Load() {
  m_entries.clear();
  m_selected = -1;
  CCustomerDB db;
  int status = OpenReportTable(db);
  if (status != 0) {
    ShowError(CString::Formatted("Error %d %s Database.", status, "Opening Customer"));
    return false;
  }
  CCustomer c;
  for (status = db.GetFirstRecord(c, 1); status == 0; status = db.GetNextRecord(c, 1))
    m_entries.push_back(c.CustomerNumber + "\t" + c.Name + "\t" + c.City);
  if (status != kStatusEndOfFile) {
    ShowError(CString::Formatted("Error %d %s Database.", status, "Reading Customer"));
    return false;
  }
  return true;
}

void CSelCustModel::Select(int index) {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) {
    m_selected = -1;
    return;
  }
  m_selected = index;
  const CString& e = m_entries[static_cast<size_t>(index)];
  Number = e.Left(6);
  Name = NameOf(e);
  City = CityOf(e);
}

void CSelCustModel::TypeName(const CString& text) {
  const std::string typed = text.Left(30).str();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const std::string name = NameOf(m_entries[i]).str();
    if (name.compare(0, typed.size(), typed) == 0 && name.size() >= typed.size()) {
      m_selected = static_cast<int>(i);
      Number = m_entries[i].Left(6);
      return;
    }
  }
  m_selected = -1;
}

bool CSelCustModel::GetCustomer(CCustomer& out) const {
  CCustomerDB db;
  if (OpenReportTable(db) != 0) return false;
  return db.GetRecord(out, Number, 0) == 0;
}

int CSelCustModel::Ok() {
  if (m_selected < 0) {
    ShowError("Customer Selection is Required.");
    return 0;
  }
  if (!m_reorder) {
    CArDB ar;
    CAr record;
    if (OpenReportTable(ar) == 0 && ar.GetFirstForCustomer(record, Number) == 0) return kDialogOk;
    ShowError(CString::Formatted("Customer %s does not have any open A/R.", Number.c_str()));
    return 0;
  }
  CCustomer customer;
  GetCustomer(customer);
  const GuideChoice choice = m_chooseGuide ? m_chooseGuide(Number, customer.Chain) : GuideChoice{};
  if (choice.How != GuideChoice::Cancelled) {
    if (choice.NoGuideEntry) return 0;
    GuideKey = choice.Key;
    GuideKind = choice.Kind;
    SortOrder = choice.SortOrder;
    return choice.How == GuideChoice::Print ? kDialogOk : kDialogExport;
  }
  if (choice.ListWasEmpty)
    ShowError(CString::Formatted("Customer %s does not have an order guide or history", Number.c_str()));
  return 0;
}
