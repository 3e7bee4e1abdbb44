/*
 * Turns a customer's database records into text blocks with a line per field, tab-separated
 * invoice lines and aging totals, all kept in members for the view to read. Construction sets up
 * the aging from the customer's terms code, and Init then loads the rest. Init is meant to run
 * once per object, because reading the invoices adds their amounts to the aging totals, while only
 * the lines are cleared first. After that the events reload just the note and the visit times, and
 * only when the window they opened ends with VITREL_IDOK.
 */
#include "custinfomodel.h"

#include <algorithm>
#include <cmath>

#include "chainterms.h"
#include "custside.h"
#include "customer.h"
#include "vitrel.h"

using vitrel::CArAging;

namespace {

char YesNo(bool b) { return b ? 'Y' : 'N'; }

// The terms code of the customer; empty when it cannot be read.
CString TermsOf(const CString& customerNo) {
  CCustomerDB customers;
  CCustomer c;
  if (customers.Open() != 0 || customers.GetRecord(c, customerNo, 0) != 0) return {};
  return c.TermsCode;
}

// "%10.2f" of the absolute amount, then '-' for a negative one, else a blank.
CString SignedAmount(double amount) {
  // -12.5 gives "12.50-" and 12.5 gives "12.50 ", each padded on the left. The trailing blank
  // keeps the decimal points in line when the column is right aligned.
  return CString::Formatted("%10.2f%c", std::fabs(amount), amount < 0 ? '-' : ' ');
}

}  // namespace

// The initialisers depend on the order of declaration: m_aging looks up the terms with
// m_customerNo, which is declared before it and so is already set. The clock is read once here, so
// one moment serves for the whole aging.
CCustInfoModel::CCustInfoModel(const CString& customerNo, vitrel::CCustomerUi& ui)
    : m_customerNo(customerNo.Left(6)),
      m_ui(ui),
      m_aging(vitrel::AgingLimits(TermsOf(m_customerNo)), kAgingRule, qclock::Now()),
      m_ageFromShipDate(vitrel::AgeFromShipDate()) {}

// The line breaks pair with those of the texts built in Init and LoadNoteAndSchedule. A field
// added to a block needs its line at the same place in both.
const char* CCustInfoModel::Labels(int id) {
  switch (id) {
    case kIdAddress: return "Cust #:\nName:\nAddr:\n:\n:\nAttn:";
    case kIdCity: return "City:\nZip:\nPhone:\nPhone:\nFax:";
    case kIdState: return "State:\nTax Jur:";
    case kIdTerms: return "Terms:";
    case kIdCredit: return "Limit:\nTax:\nRequired PO:\nPrice Code:\nSubs:\nBackorder:";
    case kIdSales: return "Sales Yr:\nSales Mo:\nBudget Yr:\nBudget Mo:";
    case kIdNoteText: return "Notes:";
    case kIdVisits: return "Mon\nTue\nWed\nThu\nFri\nSat\nSun";
    default: return "";
  }
}

CString CCustInfoModel::Text(int id) const {
  switch (id) {
    case kIdAddress: return m_address;
    case kIdCity: return m_city;
    case kIdState: return m_state;
    case kIdTerms: return m_terms;
    case kIdCredit: return m_credit;
    case kIdSales: return m_sales;
    case kIdNoteText: return m_note;
    case kIdVisits: return m_visits;
    default: return {};
  }
}

void CCustInfoModel::Init() {
  CCustomerDB customers;
  CCustomer c;
  if (customers.Open() != 0 || customers.GetRecord(c, m_customerNo, 0) != 0) return;  // only the zero brackets
  customers.Close();
  m_address = c.CustomerNumber + "\n" + c.Name + "\n" + c.Address[0] + "\n" + c.Address[1] + "\n" + c.Address[2] +
              "\n" + c.Attention;
  m_city = c.City + "\n" + c.Zip + "\n" + c.Phone[0] + "\n" + c.Phone[1] + "\n" + c.Fax;
  m_state = c.State + "\n" + c.TaxJurisdiction;
  // A blank stands in for a zero TaxStatus, which would otherwise put a NUL character into the
  // middle of the text.
  m_credit = CString::Formatted("%d\n%c\n%c\n%s\n%c\n%c", c.CreditLimit, c.TaxStatus ? c.TaxStatus : ' ',
                                YesNo(c.PORequired), c.PriceCode.c_str(), YesNo(c.SubstitutionsAllowed),
                                YesNo(c.BackordersAllowed));
  m_sales = CString::Formatted("%10.2f\n%10.2f\n%10.2f\n%10.2f", c.SalesYear, c.SalesMonth, c.BudgetYear,
                               c.BudgetMonth);
  CTermsDB terms;
  CTerms t;
  // Terms that cannot be read leave this one text empty; the invoices and the note are still
  // loaded.
  if (terms.Open() == 0 && terms.GetRecord(t, c.TermsCode) == 0) m_terms = t.Description;
  ReadInvoices();
  LoadNoteAndSchedule();
}

void CCustInfoModel::ReadInvoices() {
  m_lines.clear();
  CArDB ar;
  if (ar.Open() != 0) return;
  auto agingDate = [this](const CAr& r) { return m_ageFromShipDate ? r.ShipDate : r.DueDate; };
  // By invoice number, then by aging date, earlier first; equal ones in the
  // order read.
  std::vector<CAr> records;
  CAr r;
  // Ends on a non-zero status or on the first record of another customer, whichever comes first.
  for (int s = ar.GetFirstForCustomer(r, m_customerNo); s == 0 && r.CustomerNumber == m_customerNo;
       s = ar.GetNextRecord(r)) {
    // Finds the first record that sorts after the new one and inserts before it. With dates 3 and
    // 5 stored for an invoice, another 3 goes between them, so equal records keep their order.
    auto at = std::find_if(records.begin(), records.end(), [&](const CAr& o) {
      const int c = o.InvoiceNumber.Compare(r.InvoiceNumber);
      return c > 0 || (c == 0 && agingDate(o) > agingDate(r));
    });
    records.insert(at, r);
  }
  double running = 0.0;
  qclock::Time invoiceDate = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const CAr& rec = records[i];
    if (i == 0 || records[i - 1].InvoiceNumber != rec.InvoiceNumber) {
      // The invoice ages from its first "DI" record, else from its earliest.
      invoiceDate = agingDate(rec);
      // The records of an invoice are adjacent after the sorting, so the search can stop at the
      // next number. A payment dated before the "DI" record still ages from the date of that
      // record.
      for (size_t j = i; j < records.size() && records[j].InvoiceNumber == rec.InvoiceNumber; ++j) {
        if (records[j].EntryType == "DI") {
          invoiceDate = agingDate(records[j]);
          break;
        }
      }
    }
    const double amount = vitrel::ArAmountOf(rec, kAgingRule.amount);
    // Called once for each record, because it feeds the bracket totals as well as giving the days
    // for the line.
    const int days = m_aging.Add(invoiceDate, amount);
    running += amount;
    const bool last = i + 1 == records.size() || records[i + 1].InvoiceNumber != rec.InvoiceNumber;
    CString line = rec.InvoiceNumber + "\t" + rec.EntryType + "\t" + qclock::FormatLocal(rec.ShipDate, "%m/%d/%Y") +
                   "\t" + SignedAmount(amount) + "\t" + CString::Formatted("%d", days) + "\t";
    // Only the last line of an invoice shows its total: amounts of 100.00 and -40.00 leave the
    // first line's field empty and put 60.00 on the second. The tabs are written either way, so
    // the description stays the seventh field.
    if (last) {
      line += SignedAmount(running);
      running = 0.0;
    }
    line += "\t" + rec.Description;
    m_lines.push_back(line);
  }
}

// Both texts are emptied first, so a failed read shows nothing instead of the values from before.
void CCustInfoModel::LoadNoteAndSchedule() {
  m_note.Empty();
  m_visits.Empty();
  CCustNoteDB notes;
  CCustNote note;
  if (notes.Open() != 0 || notes.GetRecord(note, m_customerNo) != 0) return;
  m_note = note.NoteText;
  // Monday to Saturday, then Sunday.
  for (int k = 0; k < 7; ++k) {
    // The stored days count from Sunday as 0: k = 0 gives 1, Monday, and k = 6 gives 0, Sunday.
    const int day = (k + 1) % 7;
    if (k) m_visits += "\n";
    const CVisitTime& t = note.VisitTimes[day];
    m_visits += note.VisitDays[day] ? CString::Formatted("%2.2d:%2.2d", t.Hour, t.Minute) : CString("--:--");
  }
}

void CCustInfoModel::Calculator(void* window) { m_ui.Calculator(window); }

void CCustInfoModel::Notes(void* window) {
  if (m_ui.CustomerNotes(m_customerNo, window) != VITREL_IDOK) return;
  CCustNoteDB notes;
  CCustNote note;
  m_note.Empty();
  if (notes.Open() == 0 && notes.GetRecord(note, m_customerNo) == 0) m_note = note.NoteText;
}

void CCustInfoModel::Schedule(void* window) {
  if (m_ui.VisitSchedule(m_customerNo, window) != VITREL_IDOK) return;
  // The note and the visit times share one record, so both are read again.
  LoadNoteAndSchedule();
  m_scheduleChanged = true;
}

int CCustInfoModel::OrderHistory(void* window) {
  // Every other result becomes kStay, so the information dialog ends only when an order was
  // opened.
  return m_ui.OrderHistory(m_customerNo, window) == VITREL_ORDER_OPENED ? VITREL_ORDER_OPENED : kStay;
}
