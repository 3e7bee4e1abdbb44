/*
 * Holds the rules behind the report dialogs: it fills their lists, keeps the selection and decides
 * whether OK may end a dialog. A list model that reads tables is loaded first, then gets Select
 * calls, then Ok or Choose, where false or 0 keeps the dialog open. List entries are tab-separated
 * texts that small helpers cut apart again, so the field order must match on both sides. In
 * reorder mode the customer model's Ok runs the guide selection and takes over its answer. Dialogs
 * are raised through one shared ReportUi pointer.
 */
#include "reportmodels.h"

#include <algorithm>

#include "chainterms.h"
#include "customer.h"
#include "guides.h"
#include "msgbox.h"
#include "reportapp.h"
#include "velocity.h"

namespace {

// Answers the four dialogs that ReportUi leaves abstract. The guide selection, export file and
// busy cursor keep the base class defaults: Cancel, an empty path and no action.
class CancellingUi : public ReportUi {
 public:
  int RunSelection(CRptSelModel&, void*) override { return kDialogCancel; }
  int RunTitle(CRptTitleModel&, void*) override { return kDialogCancel; }
  int RunCustomer(CSelCustModel&, void*) override { return kDialogCancel; }
  int RunDateRange(CDateRangeModel&) override { return kDialogCancel; }
};

// Not owned. While it is null, CurrentReportUi hands out a CancellingUi, so callers need no null
// test.
ReportUi* g_ui = nullptr;

// The name of a list entry: up to 25 characters after the first tab, ending
// at the next tab.
CString NameOf(const CString& entry) {
  const size_t first = entry.str().find('\t');
  if (first == std::string::npos) return CString();
  const size_t end = entry.str().find('\t', first + 1);
  // For "000123", tab, "ACME", tab, "BOSTON" the tabs are at 6 and 11, so the length is 11 - 6 - 1
  // = 4. Without a second tab the name runs to the end of the entry.
  const size_t length = (end == std::string::npos ? entry.str().size() : end) - first - 1;
  return CString(entry.str().substr(first + 1, std::min<size_t>(length, 25)));
}

// Up to 15 characters after the last tab.
CString CityOf(const CString& entry) {
  const size_t last = entry.str().rfind('\t');
  if (last == std::string::npos) return CString();
  // If the tab is the last character, last + 1 equals the size, which substr accepts and answers
  // with an empty string.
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
  // The code moves with its name, so m_selected is an index into the sorted list. With an order
  // open the list reads A/R Listing, Current Order, Order Quote, Reorder Sheets.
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
  // When margins are not allowed, the argument is ignored and Margins keeps its earlier value; it
  // is not cleared.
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
  // The loop stops on any status but 0, and only end of file means the whole table was read. On
  // another status the entries read so far stay in the list, but the caller gets false.
  if (status != kStatusEndOfFile) {
    ShowError(CString::Formatted("Error %d %s Database.", status, "Reading Customer"));
    return false;
  }
  return true;
}

void CSelCustModel::Select(int index) {
  // Lives until the method returns, so it spans the changes below on the early return too.
  const auto notify = m_notice.Begin();
  if (index < 0 || index >= static_cast<int>(m_entries.size())) {
    // Only the selection is dropped; Number, Name and City keep their texts. Ok tests m_selected,
    // so the old number cannot be accepted.
    m_selected = -1;
    return;
  }
  m_selected = index;
  const CString& e = m_entries[static_cast<size_t>(index)];
  // Cut by width, not at the tab, so it relies on customer numbers that are six characters wide.
  Number = e.Left(6);
  Name = NameOf(e);
  City = CityOf(e);
}

void CSelCustModel::TypeName(const CString& text) {
  const auto notify = m_notice.Begin();
  Name = text;
  // The search takes the first entry whose name begins with the typed text, case included: with
  // ACME and BAKER, "B" finds the second and "b" finds none. Empty text matches the first entry.
  // NameOf cuts names to 25 characters, so a longer text finds nothing.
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
  Number.Empty();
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
    // One A/R record is enough to pass; its contents are not used.
    if (OpenReportTable(ar) == 0 && ar.GetFirstForCustomer(record, Number) == 0) return kDialogOk;
    ShowError(CString::Formatted("Customer %s does not have any open A/R.", Number.c_str()));
    return 0;
  }
  CCustomer customer;
  // The record is read for its chain code, which adds the chain's guides to the customer's.
  GetCustomer(customer);
  GuideChoice choice;
  if (m_chooseGuide) {
    choice = m_chooseGuide(Number, customer.Chain);
  } else {
    CGuideSelModel guides(Number, customer.Chain);
    guides.Load();
    // With nothing to list, no dialog is raised. The choice stays Cancelled with ListWasEmpty set,
    // which leads to the message at the end.
    if (guides.Entries().empty())
      choice.ListWasEmpty = true;
    else
      choice = guides.Answer(CurrentReportUi().RunGuideSelection(guides, ViewWindow));
  }
  if (choice.How != GuideChoice::Cancelled) {
    // "No Order Guide" returns to the open customer dialog without a message and without touching
    // the guide fields.
    if (choice.NoGuideEntry) return 0;
    GuideKey = choice.Key;
    GuideKind = choice.Kind;
    SortOrder = choice.SortOrder;
    return choice.How == GuideChoice::Print ? kDialogOk : kDialogExport;
  }
  // Distinguishes an empty list from a user who cancelled the guide selection; the latter needs no
  // explanation.
  if (choice.ListWasEmpty)
    ShowError(CString::Formatted("Customer %s does not have an order guide or history", Number.c_str()));
  return 0;
}

BusyCursor::BusyCursor() { CurrentReportUi().SetBusy(true); }
// Runs on every way out of the scope, early returns and exceptions included, so the wait cursor is
// not left on.
BusyCursor::~BusyCursor() { CurrentReportUi().SetBusy(false); }

// --- Guide selection -------------------------------------------------------

namespace {

// A chain code that names a chain: neither empty nor four blanks.
bool NamesAChain(const CString& chain) { return !chain.IsEmpty() && chain != "    "; }

// Codes as stored (blank-padded) and as given compare without the blanks.
bool SameCode(CString stored, CString given) { return stored.TrimRight() == given.TrimRight(); }

// The third tab-separated field of an entry.
CString ThirdField(const CString& text) {
  const size_t first = text.str().find('\t');
  if (first == std::string::npos) return CString();
  const size_t second = text.str().find('\t', first + 1);
  if (second == std::string::npos) return CString();
  return CString(text.str().substr(second + 1));
}

}  // namespace

void CGuideSelModel::AddGuides(const char* fileName, const char* scope, int kind) {
  CGuideHdrDB db;
  // A table that does not open adds no entries, and Load goes on with its other sources.
  if (db.Open(ReportTablePath(fileName)) != 0) return;
  CGuideHdr header;
  {
    CString customer = m_customer, franchise, chain;
    // Reads on from the first match until the customer number changes, so it relies on a
    // customer's headers following one another in this key order.
    for (int status = db.FindGuide(header, customer, franchise, chain);
         status == 0 && SameCode(header.CustomerNumber, customer); status = db.GetNextRecord(header, 1))
      m_entries.push_back({CString("CUST:") + scope + "\t" + header.Description + "\t" + header.GuideNumber, kind});
  }
  // SameCode strips blanks, so a blank chain would equal that of any header without one, and the
  // second pass could list guides that belong to no chain.
  if (!NamesAChain(m_chain)) return;
  CString customer, franchise, chain = m_chain;
  for (int status = db.FindGuide(header, customer, franchise, chain); status == 0 && SameCode(header.Chain, chain);
       status = db.GetNextRecord(header, 1))
    m_entries.push_back({CString("CHAIN:") + scope + "\t" + header.Description + "\t" + header.GuideNumber, kind});
}

void CGuideSelModel::Load() {
  m_entries.clear();
  m_selected = -1;
  AddGuides(CGuideHdrDB::kLocalFileName, "LCL", 3);
  AddGuides(CGuideHdrDB().GetFileName(), "SYS", 2);

  bool history = false;
  {
    CVelocityDB db;
    CVelocity line;
    if (OpenReportTable(db) == 0) {
      for (int status = db.FindFirst(line, m_customer, 0); status == 0 && line.CustomerNumber == m_customer;
           status = db.GetNextRecord(line)) {
        // One active line is enough to offer the history, so the search stops there; inactive
        // lines are passed over.
        if (line.Active) {
          history = true;
          break;
        }
      }
    }
  }
  if (history) {
    m_entries.push_back({"HISTORY\tItem Number Sequence\t1", 1});
    m_entries.push_back({"HISTORY\tCategory/Item Sequence\t2", 1});
    m_entries.push_back({"HISTORY\tCategory/Description Sequence\t3", 1});
    m_entries.push_back({"HISTORY\tItem Description\t4", 1});
  }
  // The blank entry is added only behind others. A list without guides or history stays empty,
  // which is how CSelCustModel::Ok recognises that there is nothing to choose.
  if (!m_entries.empty()) {
    m_entries.push_back({"BLANK\tNo Order Guide\t1", 0});
    m_count = static_cast<int>(m_entries.size());
  }
}

int CGuideSelModel::Choose(bool exportGuide) {
  if (m_selected < 0 || m_selected >= static_cast<int>(m_entries.size())) {
    msgbox::Show("Please select a guide type");
    return 0;
  }
  const Entry& entry = m_entries[static_cast<size_t>(m_selected)];
  Kind = entry.Kind;
  // Emptied first, so that a history or blank entry carries no key from an earlier choice.
  Key.Empty();
  const CString third = ThirdField(entry.Text);
  if (Kind == 2 || Kind == 3) {
    Key = third;
  } else if (Kind == 1) {
    // The list numbers the history sorts 1 to 4, while SortOrder uses other codes: "1" gives 2,
    // "2" gives 0, "3" gives 1 and "4" gives 3. Guide and blank entries leave SortOrder as it was,
    // 6 at the start.
    SortOrder = third == "1" ? 2 : third == "2" ? 0 : third == "3" ? 1 : 3;
  }
  return exportGuide ? kDialogExport : kDialogOk;
}

GuideChoice CGuideSelModel::Answer(int result) const {
  GuideChoice choice;
  choice.ListWasEmpty = m_entries.empty();
  // Any other result counts as cancelled, including the 0 that QDialog::reject ends with; the key,
  // kind and sort order then keep their defaults.
  if (result != kDialogOk && result != kDialogExport) return choice;
  choice.How = result == kDialogOk ? GuideChoice::Print : GuideChoice::Export;
  // Relies on Choose having run: Kind also starts at 0, so an OK without a choice would read as
  // "No Order Guide".
  choice.NoGuideEntry = Kind == 0;
  choice.Key = Key;
  choice.Kind = Kind;
  choice.SortOrder = SortOrder;
  return choice;
}
