/*
 * Turns a customer's receivable entries into a list of invoices with balances and age brackets,
 * and posts a payment against the ticked ones. The amounts live twice, as typed text and as
 * numbers: the texts are parsed before each computation and rewritten after a change. Ticks set
 * the check amount to what the cash leaves uncovered, while an edited amount changes only the
 * total. Save makes its checks, merges with a payment already stored for the day, and writes last.
 */
#include "paymentmodel.h"

#include <algorithm>
#include <cmath>

#include "aging.h"
#include "btrievedb.h"
#include "chainterms.h"
#include "customer.h"
#include "custside.h"
#include "headertables.h"
#include "msgbox.h"
#include "numparse.h"

namespace {

void Tell(const CString& text) { msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::None, vitrel::kBoxTitle); }
bool Ask(const CString& text) {
  return msgbox::Show(text, msgbox::Buttons::YesNo, msgbox::Icon::None, vitrel::kBoxTitle) == msgbox::IdYes;
}

// Zero gives an empty cell, not "$0.00". RowTexts formats the balance itself, so a zero balance is
// shown.
CString Money(float v) { return v == 0 ? CString() : CString::Formatted("$%.2f", static_cast<double>(v)); }
CString Day(qclock::Time t) { return qclock::FormatLocal(t, "%m/%d/%y"); }

// The amounts compare in whole cents, as they are shown and stored.
long long Cents(double v) { return std::llround(v * 100.0); }

}  // namespace

// ---- the invoice list ---------------------------------------------------------

const CArInvoiceList::ColumnDef CArInvoiceList::kColumns[kColumnCount] = {
    {"Invoice", 0, 75},  {"Ship Date", 1, 75}, {"Due Date", 1, 75}, {"Invoice Amt", 2, 75},
    {"Payments", 2, 75}, {"Balance", 2, 75},   {"Pay?", 1, 30},
};

void CArInvoiceList::LoadInvoices(const CString& customerNo) {
  m_invoices.clear();
  CCustomer customer;
  if (!vitrel::ReadCustomer(customerNo, customer)) return;
  m_limits = vitrel::AgingLimits(customer.TermsCode);
  m_ageByShipDate = vitrel::ControlFlag("AR_CONTROL.AGE_INV_DUE", true);

  CArDB ar;
  if (ar.Open() != 0) return;
  CAr rec;
  for (int status = ar.GetFirstForCustomer(rec, customer.CustomerNumber); status == 0; status = ar.GetNextRecord(rec)) {
    if (rec.CustomerNumber != customer.CustomerNumber) break;
    auto it = std::find_if(m_invoices.begin(), m_invoices.end(),
                           [&](const CARInfo& i) { return i.InvoiceNumber == rec.InvoiceNumber; });
    if (it == m_invoices.end()) {
      CARInfo fresh;
      fresh.InvoiceNumber = rec.InvoiceNumber;
      fresh.ShipDate = rec.ShipDate;
      fresh.DueDate = rec.DueDate;
      // Inserting before the first larger number keeps the invoices in ascending order, whatever
      // order the entries arrive in.
      auto at = std::find_if(m_invoices.begin(), m_invoices.end(),
                             [&](const CARInfo& i) { return rec.InvoiceNumber < i.InvoiceNumber; });
      it = m_invoices.insert(at, fresh);
    }
    // Every entry moves the balance. With DI 100, SC 5 and another entry of -40, the balance is
    // 65, the invoice amount 105 and the payments -40, which RowTexts negates to show $40.00.
    it->Balance += rec.Amount;
    if (rec.EntryType == "DI") {
      it->InvoiceAmount += rec.Amount;
      it->ShipDate = rec.ShipDate;
      it->DueDate = rec.DueDate;
    } else if (rec.EntryType == "SC") {
      it->InvoiceAmount += rec.Amount;
    } else {
      it->Payments += rec.Amount;
    }
  }

  const qclock::Time now = qclock::Now();
  const int n = static_cast<int>(m_limits.size());
  for (CARInfo& inv : m_invoices) {
    const qclock::Time aging = m_ageByShipDate ? inv.ShipDate : inv.DueDate;
    const long long days = (now - aging) / 86400;
    // The bracket is the index of the first limit the age is below, or n when it is below none.
    // With limits 30, 60 and 90, an age of 29 days gives 0, 30 gives 1 and 90 gives 3.
    inv.Bracket = n;
    for (int i = 0; i < n; ++i)
      if (days < m_limits[static_cast<size_t>(i)]) {
        inv.Bracket = i;
        break;
      }
  }
}

std::vector<CString> CArInvoiceList::RowTexts(int row) const {
  const CARInfo& i = Invoice(row);
  return {i.InvoiceNumber,        Day(i.ShipDate),    Day(i.DueDate),
          Money(i.InvoiceAmount), Money(-i.Payments), CString::Formatted("$%.2f", static_cast<double>(i.Balance)),
          PayText(i.Pay)};
}

bool CArInvoiceList::Toggle(int row) {
  if (row < 0 || row >= Count()) return false;
  m_invoices[static_cast<size_t>(row)].Pay = !m_invoices[static_cast<size_t>(row)].Pay;
  return true;
}

// Bracket 0 is the lowest, so k = 0 ticks every invoice. Invoices below k lose their tick.
void CArInvoiceList::PayFromBracket(int k) {
  for (CARInfo& i : m_invoices) i.Pay = i.Bracket >= k;
}

double CArInvoiceList::SelectedTotal() const {
  double sum = 0;
  for (const CARInfo& i : m_invoices)
    if (i.Pay) sum += i.Balance;
  // Adding 0.5 before the cast rounds a positive sum to whole cents: 30.304 becomes 3030.9, then
  // 3030, then 30.30.
  return static_cast<double>(static_cast<long long>(sum * 100 + 0.5)) / 100;
}

// Each invoice gives four fields: number, ship date, due date and balance. The same "|" stands
// between fields and between invoices, so a reader must count in fours.
CString CArInvoiceList::PaidInvoicesText() const {
  CString text;
  for (const CARInfo& i : m_invoices) {
    if (!i.Pay) continue;
    if (!text.IsEmpty()) text += "|";
    text += i.InvoiceNumber + "|" + Day(i.ShipDate) + "|" + Day(i.DueDate) + "|" +
            CString::Formatted("$%1.2f", static_cast<double>(i.Balance));
  }
  return text;
}

// ---- the dialog -------------------------------------------------------------------

CCustCollectEditModel::CCustCollectEditModel(const CString& customer)
    : m_customer(customer), m_paymentDate(qclock::Now()) {
  if (m_customer.IsEmpty()) return;
  CCustomer c;
  if (vitrel::ReadCustomer(m_customer, c)) {
    m_nameBlock = vitrel::NamePhoneFax(c.Name, c.Phone[0], c.Fax);
    m_addressBlock = vitrel::AddressBlock(c.Address, c.Attention, c.City, c.State, c.Zip);
  }
  m_list.LoadInvoices(m_customer);
}

// Returns four captions however many limits there are, since the dialog indexes all four. Limits
// 30, 60 and 90 give three captions and an empty one, whose button is hidden.
std::vector<CString> CCustCollectEditModel::AgeButtonCaptions() const {
  std::vector<CString> captions;
  const std::vector<int>& limits = m_list.Limits();
  for (size_t k = 1; k <= 4; ++k) {
    const int limit = k <= limits.size() ? limits[k - 1] : 0;
    captions.push_back(limit > 0 ? CString::Formatted("Pay > %d", limit) : CString());
  }
  return captions;
}

// Drops trailing zeros and the binary noise past 15 digits: 30.30 shows as 30.3.
CString CCustCollectEditModel::NumberText(double v) { return CString::Formatted("%.15g", v); }

void CCustCollectEditModel::TakeFields() {
  m_check = numparse::ToDouble(m_checkText);
  m_cash = numparse::ToDouble(m_cashText);
}

void CCustCollectEditModel::ShowFields() {
  m_checkText = m_check == 0 ? CString("0") : CString::Formatted("%0.2f", m_check);
  m_cashText = m_cash == 0 ? CString("0") : CString::Formatted("%0.2f", m_cash);
}

void CCustCollectEditModel::OnTicksChanged() {
  TakeFields();
  const double selected = m_list.SelectedTotal();
  // m_allocation holds an earlier SelectedTotal result, so equal selections compare equal exactly.
  // When the total has not moved, a check amount typed by hand is kept.
  if (selected == m_allocation) return;
  m_allocation = selected;
  // The check covers what the cash does not: 100 allocated with 30 cash gives 70, and with 150
  // cash gives 0, never a negative amount.
  m_check = m_allocation - m_cash > 0 ? m_allocation - m_cash : 0;
  m_totalPayment = m_check + m_cash;
  ShowFields();
}

void CCustCollectEditModel::OnAmountEdited() {
  TakeFields();
  m_totalPayment = m_check + m_cash;
  ShowFields();
}

bool CCustCollectEditModel::Save() {
  TakeFields();
  const double paid = m_check + m_cash;
  // Written as a negation so that a NaN is refused as well as zero and less.
  if (!(paid > 0)) {
    Tell("Payment amount must be greater than zero.");
    return false;
  }
  if (m_check != 0 && m_checkNumber.IsEmpty()) {
    Tell("Check Number is Required when posting check amounts.");
    return false;
  }
  if (!m_checkNumber.IsEmpty() && m_check == 0) {
    Tell("Check Amount is Required if receiving check payment.");
    return false;
  }
  const double selected = m_list.SelectedTotal();
  // When the ticked total is zero or less, as with no ticks, no question is asked.
  if (Cents(selected) != Cents(paid) && selected > 0 &&
      !Ask("Payment amount does not match total of selected invoices. \nPost payment anyway (remainder goes to "
           "ON-ACCT)?"))
    return false;

  CCustCollectionDB db;
  if (db.Open() != 0) {
    Tell("ERROR Opening Collections Database. Unable to save payment");
    return false;
  }
  CCustCollection pay;
  pay.CustomerNumber = m_customer;
  pay.PaymentDate = qclock::FormatLocal(m_paymentDate, "%Y%m%d");
  pay.CheckNumber = m_checkNumber;
  pay.CheckAmount = m_check;
  pay.CashAmount = m_cash;
  pay.PaidInvoices = m_list.PaidInvoicesText();

  // The table keeps one payment per customer and day. A second posting on
  // the same day is added to the first, never written over it; what does
  // not fit the record whole is refused, never cut.
  CCustCollection stored;
  const bool exists = db.GetRecord(stored, m_customer, pay.PaymentDate) == 0;
  if (exists) {
    if (!Ask(CString::Formatted("Payment for %s on %s of %.2f cash, %.2f check #%s already exists.\n Add this "
                                "payment to it?",
                                m_customer.c_str(), qclock::FormatLocal(m_paymentDate, "%m/%d/%Y").c_str(),
                                stored.CashAmount, stored.CheckAmount, stored.CheckNumber.c_str())))
      return false;
    CString checks = stored.CheckNumber;
    if (!pay.CheckNumber.IsEmpty() && pay.CheckNumber != checks)
      checks = checks.IsEmpty() ? pay.CheckNumber : checks + "," + pay.CheckNumber;
    CString paidText = stored.PaidInvoices;
    if (!pay.PaidInvoices.IsEmpty())
      paidText = paidText.IsEmpty() ? pay.PaidInvoices : paidText + "|" + pay.PaidInvoices;
    // Only pay takes the merged values. The model's own amounts stay as entered, so a refused save
    // can be tried again without counting the earlier payment twice.
    pay.CheckNumber = checks;
    pay.PaidInvoices = paidText;
    pay.CheckAmount += stored.CheckAmount;
    pay.CashAmount += stored.CashAmount;
  }
  // Tested after the merge, since two payments that fit alone may not fit together, and before
  // anything is written.
  if (pay.CheckNumber.GetLength() > kMaxCheckNumber || pay.PaidInvoices.GetLength() > kMaxPaidText) {
    const CString limits = CString::Formatted("(at most %d characters of check numbers and %d of paid invoices)",
                                              kMaxCheckNumber, kMaxPaidText);
    if (exists)
      Tell(CString::Formatted(
          "The payments of %s on %s do not fit in one payment record %s.\nThis payment was not "
          "saved; the earlier payment of the day is kept as it was.",
          m_customer.c_str(), qclock::FormatLocal(m_paymentDate, "%m/%d/%Y").c_str(), limits.c_str()));
    else
      Tell(CString::Formatted("This payment does not fit in one payment record %s.\nThis payment was not saved.",
                              limits.c_str()));
    return false;
  }

  // Only a missing key leads to an insert. Any other failure is reported, and the false keeps the
  // dialog open.
  int status = db.UpdateRecord(pay);
  if (status == kStatusKeyNotFound) status = db.InsertRecord(pay);
  if (status != 0) {
    Tell(CString::Formatted("Error %d updating collections data", status));
    return false;
  }
  return true;
}
