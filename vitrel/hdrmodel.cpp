/*
 * Holds the order header's values and rules apart from any window. The constructor sets defaults
 * for a customer, InitFromOrder replaces them with an existing order's values, and Open then loads
 * the texts and lists to display. Event methods change the fields inside a notice that lets the
 * view refresh. After OnOK accepts, one of the two Apply methods writes the values to the order.
 */
#include "hdrmodel.h"

#include <algorithm>
#include <stdexcept>

#include "aging.h"
#include "customer.h"
#include "custside.h"
#include "headertables.h"
#include "msgbox.h"
#include "orders.h"
#include "phonenumber.h"
#include "reason.h"

namespace {

constexpr qclock::Time kDay = 86400;

// A chain code of blanks counts as none. Trim changes its string, so it works on a copy.
bool HasChain(const CString& chain) {
  CString c = chain;
  return !c.Trim().IsEmpty();
}

CString TrimmedRight(CString s) { return s.TrimRight(' '); }

COrderHeaderUi* g_ui = nullptr;

}  // namespace

CShipToEditOptions vitrel::OrderShipToOptions() { return {"Edit Ship To", NormalizePhoneNumber}; }

void InstallOrderHeaderUi(COrderHeaderUi* ui) { g_ui = ui; }

// Throws until a window has been installed, so the returned reference is never null. The pointer
// isn't owned here.
COrderHeaderUi& OrderHeaderUi() {
  if (!g_ui) throw std::runtime_error("no order header window");
  return *g_ui;
}

// ---- defaults ----------------------------------------------------------------

CHdrModel::CHdrModel(const CString& customer, bool allowOk) : m_customer(customer), m_allowOk(allowOk) {
  CCustomer cust;
  const bool found = vitrel::ReadCustomer(m_customer, cust);

  m_shipTo = vitrel::DefaultShipTo(m_customer, found);
  // The default date depends on the ship-to code, so the ship-to must be chosen first.
  ShipDate = vitrel::DefaultHeaderDate(m_customer, m_shipTo.Code);

  if (found) {
    m_poRequired = cust.PORequired;
    PONumber = TrimmedRight(cust.DefaultPO);
    m_customerName = cust.Name;
    m_customerHold = cust.QuoteCustomer;
    m_salesRep = cust.SalesRep;
    // The chain is read only if the customer record leaves something open, and it fills only the
    // gaps. A customer that requires a PO but has no default keeps the requirement and takes the
    // chain's default number.
    if (!(m_poRequired && !PONumber.IsEmpty()) && HasChain(cust.Chain)) {
      CChainDB chains;
      CChain chain;
      if (chains.Open() == 0 && chains.GetRecord(chain, cust.Chain) == 0) {
        if (!m_poRequired) m_poRequired = chain.PORequired;
        if (PONumber.IsEmpty()) PONumber = TrimmedRight(chain.DefaultPO);
      }
    }
  }
  m_boundaries = vitrel::AgingLimits(found ? cust.TermsCode : CString());
  m_ageByFirstDate = vitrel::ControlFlag("AR_CONTROL.AGE_INV_DUE", true);
  // One bucket more than there are limits, the last being for everything older.
  m_buckets.assign(m_boundaries.size() + 1, 0.0);
  if (m_customerHold) Hold = true;
}

void CHdrModel::InitFromOrder(const COrder& order, unsigned char hold) {
  CCustomer cust;
  if (vitrel::ReadCustomer(m_customer, cust)) {
    m_poRequired = cust.PORequired;
    m_customerHold = cust.QuoteCustomer;
    // Only the PO requirement is asked of the chain; the number itself comes from the order below.
    if (!m_poRequired && HasChain(cust.Chain)) {
      CChainDB chains;
      CChain chain;
      if (chains.Open() == 0 && chains.GetRecord(chain, cust.Chain) == 0) m_poRequired = chain.PORequired;
    }
  } else {
    // An unreadable customer counts as on hold, and Open then sets Hold even if the hold argument
    // was 0.
    m_customerHold = true;
  }
  m_shipTo = {order.ShipToCode, order.GetShipTo()};
  FaxTo = order.FaxBackNumber;
  Hold = hold != 0;
  m_customer = order.CustomerNumber;
  PONumber = order.PONumber;
  ShipInstructions = order.ShipInstructions;
  ARInstructions = order.ARInstructions;
  ShipDate = order.ShipDate;
  m_shipViaCode = order.ShipViaCode;
  Cash = order.CashFlag == 'Y';
}

// ---- opening -----------------------------------------------------------------

void CHdrModel::Open() {
  CCustomer cust;
  if (vitrel::ReadCustomer(m_customer, cust)) {
    m_billName = vitrel::NamePhoneFax(cust.Name, cust.Phone[0], cust.Fax);
    m_customerFax = cust.Fax;
    m_billAddress = vitrel::AddressBlock(cust.Address, cust.Attention, cust.City, cust.State, cust.Zip);
  }
  BuildShipToTexts();
  // No separate flag is stored: a fax number means the box is ticked. OnOK keeps this true by
  // clearing the number when the box is off.
  FaxBack = !FaxTo.IsEmpty();
  m_route.Load(m_customer, m_shipTo.Code);
  LoadAging();
  LoadShipVia();
  if (m_customerHold) Hold = true;
}

void CHdrModel::BuildShipToTexts() {
  const CAddress& a = m_shipTo.Address;
  m_shipName = vitrel::NamePhoneFax(a.Name, a.Phone, a.Fax);
  m_shipAddress = vitrel::AddressBlock(a.Lines, a.Attention, a.City, a.State, a.Zip);
}

void CHdrModel::LoadAging() {
  m_ar.clear();
  CArDB db;
  CAr rec;
  if (db.Open() == 0) {
    // The read runs on into the next customer's records, so the loop ends when the number changes.
    for (int status = db.GetFirstForCustomer(rec, m_customer); status == 0 && rec.CustomerNumber == m_customer;
         status = db.GetNextRecord(rec)) {
      // Entries for one invoice are merged into the first one found, so each invoice is aged once
      // as a whole.
      auto kept =
          std::find_if(m_ar.begin(), m_ar.end(), [&](const CAr& a) { return a.InvoiceNumber == rec.InvoiceNumber; });
      if (kept == m_ar.end()) {
        m_ar.push_back(rec);
        continue;
      }
      kept->Amount += rec.Amount;
      kept->Amount2 += rec.Amount2;
      // A "DI" entry's dates replace those of the entry kept so far, whichever order they are read
      // in.
      if (rec.EntryType == "DI") {
        kept->ShipDate = rec.ShipDate;
        kept->DueDate = rec.DueDate;
      }
    }
  }

  const int n = static_cast<int>(m_boundaries.size());
  m_buckets.assign(static_cast<size_t>(n) + 1, 0.0);
  const qclock::Time now = qclock::Now();
  for (const CAr& a : m_ar) {
    const qclock::Time date = m_ageByFirstDate ? a.ShipDate : a.DueDate;
    // Starts at the oldest bucket and takes the first limit that reaches back far enough, which
    // relies on ascending limits. With 30, 60 and 90, an invoice 45 days old lands in bucket 1 and
    // one of 120 days stays in bucket 3. A future date falls in bucket 0.
    int bucket = n;
    for (int i = 0; i < n; ++i)
      if (date >= now - m_boundaries[static_cast<size_t>(i)] * kDay) {
        bucket = i;
        break;
      }
    m_buckets[static_cast<size_t>(bucket)] += static_cast<double>(a.Amount) - static_cast<double>(a.Amount2);
  }

  m_aging.clear();
  double sum = 0;
  for (int i = 0; i <= n; ++i) {
    // Limits 30, 60 and 90 give "<30:", "31-60:", "61-90:" and ">90:". The last bucket is tested
    // first, so an empty limit list gives ">0:" and never reads m_boundaries[0].
    CString label;
    if (i == n)
      label.Format(">%d:", n > 0 ? m_boundaries[static_cast<size_t>(n - 1)] : 0);
    else if (i == 0)
      label.Format("<%d:", m_boundaries[0]);
    else
      label.Format("%1d-%1d:", m_boundaries[static_cast<size_t>(i - 1)] + 1, m_boundaries[static_cast<size_t>(i)]);
    const double v = m_buckets[static_cast<size_t>(i)];
    sum += v;
    m_aging.push_back({label, CString::Formatted("%.2f", v), i / 4, i % 4});
  }
  // The total sits in the fourth column, one row lower if the last bucket already fills that cell.
  // Three limits make four buckets in row 0, so the total goes to row 1; with four limits it
  // shares row 1 with the fifth bucket.
  m_aging.push_back({"Ttl:", CString::Formatted("%.2f", sum), n / 4 + ((n + 1) % 4 == 0 ? 1 : 0), 3});
}

void CHdrModel::LoadShipVia() {
  m_shipVia.clear();
  CShipViaDB db;
  CShipVia v;
  if (db.Open() == 0)
    for (int status = db.GetFirstRecord(v); status == 0; status = db.GetNextRecord(v))
      m_shipVia.push_back({v.ShipViaCode, CString(v.ShipViaCode) + " - " + v.Description});
  // Sorted before the search below, because the selection is kept as an index into this list.
  std::stable_sort(m_shipVia.begin(), m_shipVia.end(),
                   [](const ShipViaEntry& a, const ShipViaEntry& b) { return a.Text.CompareNoCase(b.Text) < 0; });
  auto find = [&](char code) {
    for (size_t i = 0; i < m_shipVia.size(); ++i)
      if (m_shipVia[i].Code == code) return static_cast<int>(i);
    return -1;
  };
  m_shipViaSelected = find(m_shipViaCode);
  // The fallback moves only the selection, to -1 if 'T' is missing too; m_shipViaCode stays as it
  // was.
  if (m_shipViaSelected < 0) m_shipViaSelected = find('T');
}

// ---- events ------------------------------------------------------------------

void CHdrModel::OnShipViaChange(int entry) {
  const auto notify = m_notice.Begin();
  // An index outside the list, such as a combo's -1, means no selection, and the code becomes 'T'.
  m_shipViaSelected = entry >= 0 && entry < static_cast<int>(m_shipVia.size()) ? entry : -1;
  m_shipViaCode = m_shipViaSelected >= 0 ? m_shipVia[static_cast<size_t>(m_shipViaSelected)].Code : 'T';
}

void CHdrModel::OnFaxBack(bool checked) {
  const auto notify = m_notice.Begin();
  FaxBack = checked;
  // Unticking keeps the number, so ticking again brings it back; a number already there is never
  // replaced.
  if (!checked || !FaxTo.IsEmpty()) return;
  // The ship-to's fax is used only if it has a digit, so blanks or bare punctuation fall through
  // to the customer's fax.
  FaxTo = m_shipTo.Address.Fax.FindOneOf("0123456789") >= 0 ? m_shipTo.Address.Fax : m_customerFax;
}

void CHdrModel::DialBackNumber(const CString& number) {
  const auto notify = m_notice.Begin();
  FaxTo = number;
}

void CHdrModel::OnCalendarSelChange(int year, int month, int day) {
  const auto notify = m_notice.Begin();
  ShipDate = vitrel::DayStart(year, month, day);
}

void CHdrModel::SetShipDay(int year, int month, int day) {
  const auto notify = m_notice.Begin();
  ShipDate = vitrel::WithDay(ShipDate, year, month, day);
}

CShipToEditModel CHdrModel::StartShipToEdit() const {
  return CShipToEditModel::ForShipTo(m_customer, m_shipTo, vitrel::OrderShipToOptions());
}

void CHdrModel::TakeShipTo(const CShipToEditModel& editor) {
  const auto notify = m_notice.Begin();
  m_shipTo = {editor.ShipToCode(), editor.GetAddress()};
  // The ship-to texts are built in advance, so they must be renewed before the view reads them.
  BuildShipToTexts();
}

// Checks run in order and the first failure returns false. Changes made before it, such as setting
// Hold or clearing FaxTo, remain in the model.
bool CHdrModel::OnOK() {
  const auto notify = m_notice.Begin();
  if (!m_allowOk) return false;
  if (m_customerHold) Hold = true;
  // Needed besides the typing limits, since text can also come from an order or a customer record.
  for (auto [text, max] : {std::pair{&PONumber, kPoMax}, {&ARInstructions, kArMax}, {&ShipInstructions, kShipMax}})
    if (text->GetLength() > max) {
      msgbox::Show(CString::Formatted("Please enter no more than %d characters.", max), msgbox::Buttons::Ok,
                   msgbox::Icon::Warning, vitrel::kBoxTitle);
      return false;
    }
  if (!FaxBack) FaxTo.Empty();
  if (!vitrel::DateNotTooEarly(ShipDate, "Ship Date must be at least %s.", "Error")) return false;
  if (!vitrel::FarDateConfirmed(
          ShipDate, "WARNING: Ship Date of %s\n is more than %s days in the future.\n\nAre you sure?", "Warning"))
    return false;
  // Tested last, so the user may already have confirmed a far date when this message appears.
  if (m_poRequired && PONumber.IsEmpty()) {
    msgbox::Show("PO Number is Required", msgbox::Buttons::Ok, msgbox::Icon::Information, "Warning");
    return false;
  }
  return true;
}

// ---- the write-back ----------------------------------------------------------

void CHdrModel::ApplyToNewOrder(COrder& order, unsigned char& hold) const {
  order.CustomerNumber = m_customer;
  order.CustomerName = m_customerName;
  order.PONumber = PONumber;
  order.ShipDate = ShipDate;
  order.ShipInstructions = ShipInstructions;
  order.ARInstructions = ARInstructions;
  order.ShipViaCode = m_shipViaCode;
  // Written as 'Y' or a blank; InitFromOrder reads anything but 'Y' as not cash.
  order.CashFlag = Cash ? 'Y' : ' ';
  order.ShipToCode = m_shipTo.Code;
  order.SetShipTo(m_shipTo.Address);
  order.FaxBackNumber = FaxTo;
  hold = Hold ? 1 : 0;
}

void CHdrModel::ApplyToExistingOrder(COrder& order, unsigned char& hold) const {
  // Hold is kept outside the order, so a change to it has to mark the order here, before the old
  // value is overwritten. Any nonzero value counts as held: 2 with Hold set is no change, though
  // it is written back as 1.
  if (Hold != (hold != 0)) order.Changed = true;
  hold = Hold ? 1 : 0;
  order.SetHeaderFields(m_shipViaCode, Cash ? 'Y' : ' ', PONumber, ShipDate, ShipInstructions, ARInstructions, FaxTo);
  order.SetShipToFields(m_shipTo.Code, m_shipTo.Address);
}
