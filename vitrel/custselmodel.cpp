/*
 * Keeps nine sorted customer lists in memory and answers the dialog's events from them; the tables
 * are read again only to rebuild the lists, to check the chosen customer and to delete. The
 * search, the arrow keys and a picked line set the selected index and the customer number
 * together, and the buttons act on that pair. The index counts in the current list, so a rebuild
 * by LoadCustomerLists must be followed by ShowCustomerList. Events that change the state hold a
 * notice from m_notice for their whole run, through which the view follows.
 */
#include "custselmodel.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "clock.h"
#include "credit.h"
#include "custside.h"
#include "customer.h"
#include "mnprice.h"
#include "msgbox.h"
#include "orders.h"
#include "vitrel.h"

using vitrel::DatabaseError;
using vitrel::PlainBox;

namespace {

// Indexed by list number, which for the first seven lists is also tm_wday.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

void ErrorBox(const CString& text, msgbox::Icon icon = msgbox::Icon::None) {
  msgbox::Show(text, msgbox::Buttons::Ok, icon, "ERROR");
}

void SelectionRequired() { ErrorBox("Customer Selection is Required.", msgbox::Icon::Information); }

// Text order without regard to case (the code page's letter pairs), over
// at most n bytes of each.
int CompareNoCase(const char* a, size_t na, const char* b, size_t nb) {
  const size_t n = std::min(na, nb);
  for (size_t i = 0; i < n; ++i) {
    // Taken as unsigned, since plain char may be negative and accented letters would then sort
    // before A.
    const unsigned char x = cp1252::ToUpper(static_cast<unsigned char>(a[i]));
    const unsigned char y = cp1252::ToUpper(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // With the common part equal the shorter text goes first: SMITH before SMITHS.
  return na == nb ? 0 : na < nb ? -1 : 1;
}

// The list box's order: without regard to case, then by bytes.
bool LineBefore(const CCustSelectModel::Line& a, const CCustSelectModel::Line& b) {
  const std::string& x = a.text.str();
  const std::string& y = b.text.str();
  // A weekday line starts with its time, so those lists run by time and then by name. The other
  // two start with an empty time and run by name, which the binary search in NameChanged depends
  // on. The byte comparison settles texts that differ in case only: SMITH goes before Smith.
  const int c = CompareNoCase(x.data(), x.size(), y.data(), y.size());
  return c != 0 ? c < 0 : x < y;
}

CCustSelectModel::Line MakeLine(const char* time, const CCustomer& c) {
  CCustSelectModel::Line line;
  line.text.str().reserve(80);
  line.text += time;
  line.text += '\t';
  // The name's place is recorded while the line is built, so it need not be searched for later.
  // With the time 09:30 the name starts at 6, with an empty time at 1.
  line.nameAt = line.text.GetLength();
  line.nameLength = c.Name.GetLength();
  line.text += c.Name;
  line.text += '\t';
  line.text += c.CustomerNumber;
  line.text += c.QuoteCustomer ? "\tQ \t" : "\t  \t";
  line.text += c.Phone[0];
  line.text += '\t';
  line.text += c.City;
  return line;
}

}  // namespace

CString CCustSelectModel::Line::Number() const {
  // Steps over the name by its stored length, so a tab inside the name does no harm. A name at 6
  // that is 4 long puts the number at 11, after the tab at 10.
  const int at = nameAt + nameLength + 1;
  const int end = text.Find('\t', at);
  return end < 0 ? text.Mid(at) : text.Mid(at, end - at);
}

CCustSelectModel::CCustSelectModel(const vitrel::CustSelectArgs& args, vitrel::CCustomerUi& ui)
    : m_args(args), m_ui(ui) {}

int CCustSelectModel::ListOfButton(int id) {
  switch (id) {
    case kIdSun: return 0;
    case kIdMon: return 1;
    case kIdTue: return 2;
    case kIdWed: return 3;
    case kIdThu: return 4;
    case kIdFri: return 5;
    case kIdSat: return 6;
    case kIdAll: return kAllList;
    case kIdQuote: return kQuoteList;
    default: return -1;
  }
}

void CCustSelectModel::LoadCustomerLists() {
  const auto notify = m_notice.Begin();
  ++m_listVersion;
  // Emptied before the table is opened: after a failed opening all nine lists are empty rather
  // than out of date.
  for (auto& list : m_lists) list.clear();
  CCustomerDB customers;
  int status = customers.Open();
  if (status != 0) {
    DatabaseError(status, "Opening Customer");
    return;
  }
  // The visit schedules, read in one walk: customer number -> its note.
  struct Visits {
    bool days[7];
    CVisitTime times[7];
  };
  std::unordered_map<std::string, Visits> visits;
  CCustNoteDB notes;
  // Without the notes table the weekday lists stay empty, while the lists of all and of quote
  // customers are still filled.
  if (notes.Open() == 0) {
    CCustNote note;
    for (int s = notes.GetFirstRecord(note); s == 0 || s == CCustNoteDB::kStatusBadTime;
         s = notes.GetNextRecord(note)) {
      // A record with a bad time is passed over and the walk goes on; another nonzero status ends
      // it. Notes without a visit day would add no line and are left out of the map.
      if (s != 0 || std::none_of(note.VisitDays, note.VisitDays + 7, [](bool d) { return d; })) continue;
      Visits& v = visits[note.CustomerNumber.str()];
      std::copy(note.VisitDays, note.VisitDays + 7, v.days);
      std::copy(note.VisitTimes, note.VisitTimes + 7, v.times);
    }
  }
  CCustomer c;
  for (status = customers.GetFirstRecord(c, 1); status == 0; status = customers.GetNextRecord(c, 1)) {
    // One customer can stand in several lists: a quote customer visited on Monday and Thursday
    // gets four lines, one each under all, quote and the two days.
    Line line = MakeLine("", c);
    if (c.QuoteCustomer) m_lists[kQuoteList].push_back(line);
    auto v = visits.find(c.CustomerNumber.str());
    if (v != visits.end()) {
      for (int day = 0; day < 7; ++day) {
        if (!v->second.days[day]) continue;
        const CVisitTime& t = v->second.times[day];
        char time[8];
        // Hour 9 and minute 5 give 09:05. The leading zeros matter, because the weekday lists are
        // sorted by this text.
        std::snprintf(time, sizeof time, "%2.2d:%2.2d", t.Hour, t.Minute);
        Line timed = MakeLine(time, c);
        m_lists[static_cast<size_t>(day)].push_back(std::move(timed));
      }
    }
    // The line is moved away here, so this has to stay after its copy into the quote list.
    m_lists[kAllList].push_back(std::move(line));
  }
  // The end of the file is the normal way out. After another status the message is shown and the
  // customers read so far are still sorted and kept.
  if (status != kStatusEndOfFile) DatabaseError(status, "Reading Customer");
  // The customers came in name order: most lists are sorted already.
  for (auto& list : m_lists)
    if (!std::is_sorted(list.begin(), list.end(), LineBefore)) std::stable_sort(list.begin(), list.end(), LineBefore);
}

void CCustSelectModel::ShowCustomerList(int n) {
  const auto notify = m_notice.Begin();
  ++m_listVersion;
  m_current = std::clamp(n, 0, kListCount - 1);
  // Cleared first, so that an empty list leaves no number or name from the list shown before.
  m_customerNo.Empty();
  m_nameText.Empty();
  m_selected = -1;
  if (!Lines().empty()) {
    m_selected = 0;
    TakeSelected();
  }
  m_title = CString(m_current < 7 ? kDayNames[m_current] : m_current == kAllList ? "All" : "Quote") + " Customers";
}

int CCustSelectModel::Open(void*) {
  const auto notify = m_notice.Begin();
  LoadCustomerLists();
  std::tm now{};
  // When the local time cannot be had, Sunday's list is tried.
  const int today = qclock::ToLocal(qclock::Now(), now) ? now.tm_wday : 0;
  ShowCustomerList(today);
  // A weekday list with a single line is not chosen by itself; that happens only when today's list
  // is empty and the list of all customers has one line.
  if (!Lines().empty()) return kStay;
  ShowCustomerList(kAllList);
  if (Lines().empty()) {
    PlainBox("No Customer Records Found");
    return VITREL_IDCANCEL;
  }
  // The only customer is chosen at once, but it passes the credit check
  // first when the caller asked for one; refused, the dialog stays open.
  if (Lines().size() == 1) return Continue();
  return kStay;
}

void CCustSelectModel::TakeSelected() {
  // Needs m_selected to be a valid index of the current list; the callers see to that.
  const Line& line = Lines()[static_cast<size_t>(m_selected)];
  m_nameText = line.Name();
  m_customerNo = line.Number();
}

// Selects the first line whose name begins with the typed text, case included, and keeps the text
// as typed instead of completing it. Empty text matches the first line. Weekday lists run by time,
// so they are searched from the top. In a list by name holding ADAMS, Smith, SMITH CO and TAYLOR,
// the text SMI starts the search at Smith, passes it because of its case and selects SMITH CO.
void CCustSelectModel::NameChanged(const CString& typed) {
  const auto notify = m_notice.Begin();
  m_nameText = typed.Left(30);
  const char* want = m_nameText.c_str();
  const size_t n = static_cast<size_t>(m_nameText.GetLength());
  const auto& lines = Lines();
  size_t from = 0;
  const bool ranged = m_current == kAllList || m_current == kQuoteList;
  if (ranged) {
    // These lines start with the name (after an empty time column) and are
    // in name order without regard to case: the names beginning with the
    // text, whatever their case, stand together from the first line not
    // below it.
    from = static_cast<size_t>(
        std::lower_bound(lines.begin(), lines.end(), m_nameText,
                         [n, want](const Line& line, const CString&) {
                           return CompareNoCase(line.text.c_str() + line.nameAt,
                                                std::min(static_cast<size_t>(line.nameLength), n), want, n) < 0;
                         }) -
        lines.begin());
  }
  for (size_t i = from; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (static_cast<size_t>(line.nameLength) >= n && std::memcmp(line.text.c_str() + line.nameAt, want, n) == 0) {
      m_selected = static_cast<int>(i);
      m_customerNo = line.Number();
      return;
    }
    // The name is cut to the typed length, so SMITH compares equal to SMI and the loop goes on;
    // TAYLOR differs and ends it.
    if (ranged && CompareNoCase(line.text.c_str() + line.nameAt, std::min(static_cast<size_t>(line.nameLength), n),
                                  want, n) != 0)
      break;  // past the names that begin with the text in any case
  }
  // Nothing matches: the number goes with the selection, so that no button can act on the customer
  // chosen before.
  m_selected = -1;
  m_customerNo.Empty();
}

bool CCustSelectModel::MoveSelection(int delta) {
  const auto notify = m_notice.Begin();
  if (m_selected < 0) return false;
  // Stops at both ends without wrapping: Up on the first line gives 0 again and answers false. A
  // selection implies at least one line, so the upper bound is not negative.
  const int to = std::clamp(m_selected + delta, 0, static_cast<int>(Lines().size()) - 1);
  if (to == m_selected) return false;
  m_selected = to;
  TakeSelected();
  return true;
}

void CCustSelectModel::SelectLine(int index) {
  const auto notify = m_notice.Begin();
  if (index < 0 || index >= static_cast<int>(Lines().size())) {
    // The name text is left as it is; only the selection and the number are dropped.
    m_selected = -1;
    m_customerNo.Empty();
    return;
  }
  m_selected = index;
  TakeSelected();
}

void CCustSelectModel::ListButton(int id) {
  const auto notify = m_notice.Begin();
  const int n = ListOfButton(id);
  if (n >= 0) ShowCustomerList(n);
}

bool CCustSelectModel::RequireSelection() {
  if (m_selected >= 0) return true;
  SelectionRequired();
  return false;
}

int CCustSelectModel::Continue() {
  const auto notify = m_notice.Begin();
  if (m_selected < 0) {
    SelectionRequired();
    return kStay;
  }
  CCustomerDB customers;
  CCustomer c;
  // The record is read anew: it may have gone since the lists were built, and the credit fields
  // are not part of a line.
  if (customers.Open() != 0 || customers.GetRecord(c, m_customerNo.Left(6), 0) != 0) {
    ErrorBox("Unable to find customer in database file.");
    return kStay;
  }
  customers.Close();
  if (!m_args.checkCredit) return VITREL_IDOK;
  const vitrel::CreditCustomer who{c.BadDebt, c.CreditHold, c.CreditLimit, c.CreditDays};
  const vitrel::CreditParameters params = vitrel::CreditParameters::Read();
  vitrel::ArExposure ar;
  // For a bad debt customer the receivables are not read, and the decision gets the empty
  // exposure.
  if (!who.badDebt && vitrel::NeedsArExposure(who, params)) ar = vitrel::ReadArExposure(c.CustomerNumber, qclock::Now());
  const vitrel::CreditDecision d = vitrel::DecideCredit(who, ar, params, m_args.operation);
  if (!d.accepted) {
    ErrorBox(d.refusal);
    return kStay;
  }
  // A warning only informs; the customer is still accepted.
  if (!d.warning.IsEmpty()) msgbox::Show(d.warning, msgbox::Buttons::Ok, msgbox::Icon::Information, "WARNING");
  return VITREL_IDOK;
}

int CCustSelectModel::OrderHistory(void* window) {
  const auto notify = m_notice.Begin();
  if (!RequireSelection()) return kStay;
  return m_ui.OrderHistory(m_customerNo.Left(6), window) == VITREL_ORDER_OPENED ? VITREL_ORDER_OPENED : kStay;
}

int CCustSelectModel::Info(void* window) {
  const auto notify = m_notice.Begin();
  if (!RequireSelection()) return kStay;
  bool changed = false;
  // An opened order ends the dialog, so the lists are not rebuilt even if the schedule changed.
  if (m_ui.CustomerInfo(m_customerNo.Left(6), window, &changed) == VITREL_ORDER_OPENED) return VITREL_ORDER_OPENED;
  if (changed) {
    LoadCustomerLists();
    // The same list is shown again but from its first line; the earlier selection is not restored.
    ShowCustomerList(m_current);
  }
  return kStay;
}

void CCustSelectModel::NotesList(void* window) { m_ui.NotesList(window); }

void CCustSelectModel::AddCustomer(void* window) {
  const auto notify = m_notice.Begin();
  // Checked here as well as by hiding the button, so the rule holds for callers other than the
  // view.
  if (!m_args.allowQuoteCustomers) {
    m_ui.Beep();
    return;
  }
  if (m_ui.AddQuoteCustomer(window) != VITREL_IDOK) return;
  LoadCustomerLists();
  ShowCustomerList(m_current);
}

void CCustSelectModel::DeleteCustomer() {
  const auto notify = m_notice.Begin();
  if (!RequireSelection()) return;
  const CString number = m_customerNo.Left(6);
  CCustomerDB customers;
  CCustomer c;
  if (customers.Open() != 0 || customers.GetRecord(c, number, 0) != 0) {
    PlainBox(CString::Formatted("Customer %s not found.\nDelete aborted.", number.c_str()));
    return;
  }
  // The customer's orders; one still to be transmitted keeps the customer.
  std::vector<int32_t> orders;
  COrderDB orderDb;
  const bool haveOrders = orderDb.Open() == 0;
  if (haveOrders) {
    COrder o;
    // Order numbers are only collected during the walk. Deleting at once would change the table
    // under the walk, and an untransmitted order found later would come too late: with 101 sent
    // and 102 still marked Y, both must stay.
    for (int s = orderDb.GetFirstOrder(o, false); s == 0; s = orderDb.GetNextOrder(o, false)) {
      if (o.CustomerNumber.Left(6) != number) continue;
      if (o.Status == 'Y') {
        PlainBox("Customer has untransmitted orders.\nTransmit orders before deleting customer.");
        return;
      }
      orders.push_back(o.Number);
    }
  }
  // Nothing has been deleted up to this point, so any answer but Yes leaves the tables as they
  // were.
  if (msgbox::Show(CString::Formatted("Are you sure that you want to permenently delete customer %s?", number.c_str()),
                   msgbox::Buttons::YesNo, msgbox::Icon::Question, "Delete Request") != msgbox::IdYes)
    return;
  for (int32_t order : orders)
    if (orderDb.DeleteOrder(order) != 0) break;
  if (c.QuoteCustomer) {
    CManualPriceDB prices;
    if (prices.Open() == 0) {
      // Every price of the customer, whatever its chain and franchise parts
      // hold: order entry stores them blank, other writers empty (NULs), and
      // the two sort apart along the key.
      std::vector<CManualPrice> theirs;
      CManualPrice p;
      for (int s = prices.GetFirstRecord(p); s == 0; s = prices.GetNextRecord(p))
        if (p.CustomerNumber.Left(6) == number) theirs.push_back(p);
      // Deleted after the walk has ended, for the same reason as the orders.
      for (const CManualPrice& q : theirs)
        if (prices.StampOrDeletePrice(q.Chain, q.Franchise, q.CustomerNumber, q.ItemNumber, q.UnitCode, true) != 0)
          break;
    }
  }
  // The customer's own record goes after the orders and prices that refer to it.
  const int status = customers.DeleteRecord(number);
  if (status != 0) DatabaseError(status, "deleting customer from ");
  // Rebuilt whether or not the deletion succeeded, so the lines show what the table now holds.
  LoadCustomerLists();
  ShowCustomerList(m_current);
}
