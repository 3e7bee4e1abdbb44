/*
 * Keeps a customer's price overrides in memory while they are edited and writes the changes back
 * together. Load gathers the rows of the chain, franchise and customer levels; edits and deletions
 * alter only these rows, mark them changed and price them again. Save writes the marked rows in
 * one transaction and clears the marks only when that succeeds. Copying from another customer
 * works on the table directly and ends with a new Load, which drops unsaved changes.
 */
#include "overridelist.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

#include "customer.h"
#include "item.h"
#include "msgbox.h"
#include "numparse.h"
#include "price.h"
#include "pricetables.h"
#include "transaction.h"

namespace vitrel {
namespace {

constexpr const char* kTitleEdit = "EDIT QUOTE";
constexpr const char* kTitleError = "QUOTE EDIT ERROR";
constexpr const char* kTitleQuote = "PRICE QUOTE";

// These match the padded key parts: 4 characters for the chain, 8 for the franchise and 6 for the
// customer. A level is looked up with the parts it does not use left blank.
constexpr const char* kBlankChain = "    ";
constexpr const char* kBlankFranchise = "        ";
constexpr const char* kBlankCustomer = "      ";

// A longer text is cut to size - 1 characters and ended with a NUL; size has to be that of the
// array itself, not of a pointer to it.
void Copy(char* to, size_t size, const CString& from) {
  std::snprintf(to, size, "%s", from.c_str());
}

// An empty text is blank too, and NULs count like spaces, as they do in PaddedField.
bool IsBlank(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] != ' ' && s[i] != '\0') return false;
  return true;
}

CString Money(float v) { return CString::Formatted("%.2f", static_cast<double>(v)); }

// The user's own word for a failure, whatever the status.
void Failed(const char* what, int status) {
  msgbox::Show(CString::Formatted("Error %d %s. Nothing was saved.", status, what), msgbox::Buttons::Ok,
               msgbox::Icon::Error, kTitleQuote);
}

}  // namespace

// Brings a key part to its exact width, so that texts from different sources compare equal. With
// width 4, AB gains two spaces and ABCDE becomes ABCD; NULs inside the text turn into spaces.
CString PaddedField(const CString& text, int width) {
  CString s = text.Left(width);
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] == '\0') s.SetAt(i, ' ');
  while (s.GetLength() < width) s += ' ';
  return s;
}

OverridePricing OverridePricing::Default() {
  OverridePricing p;
  // The request points at the row in memory, so edits not yet saved take part in the price. A
  // failed quote becomes -1, which Reprice treats as no price.
  p.price = [](const CManualPrice& row, const CString&) {
    QuotePriceRequest r{};
    Copy(r.ItemNumber, sizeof r.ItemNumber, row.ItemNumber);
    Copy(r.UnitCode, sizeof r.UnitCode, row.UnitCode);
    Copy(r.CustomerNumber, sizeof r.CustomerNumber, row.CustomerNumber);
    Copy(r.Chain, sizeof r.Chain, row.Chain);
    Copy(r.Franchise, sizeof r.Franchise, row.Franchise);
    r.ManualPrice = &row;
    return QuotePrice(&r) == -1 ? -1.0f : r.Price;
  };
  p.editQuote = [] { return EditQuote(); };
  p.enableQuote = [] { return EnableQuote(); };
  return p;
}

const int COverrideListModel::kColumnWidth[kColumns] = {15, 5, 40, 3, 8, 8, 10};
const int COverrideListModel::kColumnAlign[kColumns] = {0, 1, 0, 1, 2, 1, 2};

COverrideListModel::COverrideListModel(const CString& chain, const CString& franchise, const CString& customer,
                                       OverridePricing pricing)
    : m_chain(chain), m_franchise(franchise), m_customer(customer), m_pricing(std::move(pricing)) {}

// A missing pricing function and any negative price end in the same text: -0.25 is shown as -1.00.
// The text is derived from the row, so a change of type, amount or deletion mark has to be
// followed by this call.
void COverrideListModel::Reprice(Row& row) {
  float p = m_pricing.price ? m_pricing.price(row.price, m_customer) : -1.0f;
  row.priceText = Money(p < 0 ? -1.0f : p);
}

// The row is added even when its item cannot be read; its description then stays empty.
void COverrideListModel::Append(const CManualPrice& price) {
  Row r;
  r.price = price;
  CItemDB items;
  CItem item;
  if (items.Open() == 0) {
    if (items.GetRecord(item, price.ItemNumber) == 0) r.description = item.Description;
    items.Close();
  }
  Reprice(r);
  m_rows.push_back(std::move(r));
}

// Adds rows from the first one found for the key for as long as belongs accepts them, so it relies
// on the table giving the rows of a level one after another. The first row is tested as well, so a
// level without rows adds nothing.
bool COverrideListModel::TakeLevel(const char* chain, const char* franchise, const char* customer,
                                   const std::function<bool(const CManualPrice&)>& belongs) {
  CManualPriceDB db;
  if (db.Open() != 0) return false;  // that level shows no rows
  CManualPrice p;
  for (int st = db.GetFirstForKey(p, chain, franchise, customer); st == 0 && belongs(p); st = db.GetNextRecord(p))
    Append(p);
  db.Close();
  return true;
}

void COverrideListModel::Load() {
  m_rows.clear();
  const CString chain = PaddedField(m_chain, 4);
  const CString franchise = PaddedField(m_franchise, 8);
  const CString customer = PaddedField(m_customer, 6);
  // A franchise counts only under a chain, so a blank chain skips both levels. The customer's own
  // rows are read in either case and come last.
  const bool chainLevel = !IsBlank(m_chain);
  if (chainLevel) {
    TakeLevel(chain, kBlankFranchise, kBlankCustomer, [&](const CManualPrice& p) {
      // The walk ends at the first row that carries a franchise; such rows are read separately
      // below, and only for this customer's franchise.
      return PaddedField(p.Chain, 4) == chain && IsBlank(p.Franchise);
    });
    if (!IsBlank(m_franchise))
      TakeLevel(chain, franchise, kBlankCustomer, [&](const CManualPrice& p) {
        return PaddedField(p.Chain, 4) == chain && PaddedField(p.Franchise, 8) == franchise;
      });
  }
  TakeLevel(kBlankChain, kBlankFranchise, customer,
            [&](const CManualPrice& p) { return PaddedField(p.CustomerNumber, 6) == customer; });
}

// A customer that cannot be read leaves the name empty, and the heading still shows the number.
CString COverrideListModel::Heading() const {
  CString name;
  CCustomerDB db;
  CCustomer c;
  if (db.Open() == 0) {
    if (db.GetRecord(c, m_customer, 0) == 0) name = c.Name;
    db.Close();
  }
  name.TrimLeft();
  return CString::Formatted("Price Overrides for customer %s - %s.", m_customer.c_str(), name.c_str());
}

// The mark says that a row was altered, not that it differs now: an amount taken from 5 to 6 and
// back to 5 still counts.
bool COverrideListModel::AnyChanged() const {
  return std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.changed; });
}

// A row outside the list makes at() throw, whereas the editing methods check the range themselves.
// Type L shows its price code in place of an amount.
CString COverrideListModel::ColumnText(int row, int column) const {
  const Row& r = m_rows.at(row);
  const char type = r.price.MarkupType;
  switch (column) {
    case 0: return r.price.ItemNumber;
    case 1: return r.price.UnitCode;
    case 2: return r.description;
    case 3: return CString(type);
    case 4: return type == 'L' ? r.price.PriceCode : Money(r.price.Amount);
    case 5:
      switch (type) {
        case 'L': return "Matrix";
        case 'M': return "Margin";
        case 'P': return "Percent";
        case 'C': return "Cost+";
        default: return "Fixed";
      }
    case 6: return r.priceText;
    default: return CString();
  }
}

// Permission is asked at every edit, and a missing editQuote counts as a refusal.
COverrideListModel::BeginResult COverrideListModel::BeginEdit(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_pricing.editQuote || !m_pricing.editQuote())
    return BeginResult::NotAllowed;
  Row& r = m_rows[row];
  if (r.price.Deleted) {
    if (msgbox::Show("Current override price is marked as deleted.  Do you want to undelete it?",
                     msgbox::Buttons::YesNo, msgbox::Icon::Question, kTitleEdit) != msgbox::IdYes)
      return BeginResult::StillDeleted;
    // The undelete stands on its own: the row is marked changed at once, so Save writes it even if
    // the edit that follows is dropped.
    r.price.Deleted = false;
    r.changed = true;
    Reprice(r);
  }
  return BeginResult::Opened;
}

CString COverrideListModel::EditTypeText(int row) const { return CString(m_rows.at(row).price.MarkupType); }

// Makes the same choice as column 4 of ColumnText, so the editor opens with the text of its cell.
CString COverrideListModel::EditAmountText(int row) const {
  const CManualPrice& p = m_rows.at(row).price;
  return p.MarkupType == 'L' ? p.PriceCode : Money(p.Amount);
}

bool COverrideListModel::ValidateType(const CString& text) const {
  CString t = text;
  t.MakeUpper();
  // The length is tested first because strchr also finds the terminating NUL, which would let an
  // empty text pass.
  if (t.GetLength() == 1 && std::strchr("LCPFM", t[0])) return true;
  msgbox::Show("Invalid Markup Type: Valid entries are: M,P,C,F,L.", msgbox::Buttons::Ok, msgbox::Icon::None,
               kTitleError);
  return false;
}

// Checks the amount by its type and, only on success, hands it back in the form to be stored. Type
// L needs a code found in the price code table; other types are checked as numbers.
bool COverrideListModel::ValidateAmount(const CString& typeText, CString& amountText) const {
  CString text = amountText;
  text.MakeUpper();
  CString typeUpper = typeText;
  typeUpper.MakeUpper();
  const char type = typeUpper.IsEmpty() ? ' ' : typeUpper[0];
  auto refuse = [](const char* message) {
    msgbox::Show(message, msgbox::Buttons::Ok, msgbox::Icon::None, kTitleQuote);
    return false;
  };
  if (type != 'L') {
    for (int i = 0; i < text.GetLength(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(text[i])) && text[i] != '.' && text[i] != '-')
        return refuse("Markup Amount must be a number.");
    if (type == 'M' && numparse::ToDouble(text) > 99) return refuse("Markup amounts must be less than 100%.");
    amountText = text;
    return true;
  }
  CString code = text;
  code.Trim();
  // A space followed by ab has become AB by now and gets two spaces at its end, the four-character
  // key used for the lookup.
  code = PaddedField(code, 4);
  CPriceCodeDB db;
  if (db.Open() != 0) return refuse("Invalid price code.");
  CPriceCode pc;
  const int st = db.GetRecord(pc, code);
  // Closed before the status is looked at, so that both outcomes leave the table closed.
  db.Close();
  if (st != 0) return refuse("Invalid price code.");
  amountText = code;
  return true;
}

// Both checks come before the first change, so false leaves the row untouched. A row outside the
// list gives true, as there is nothing to refuse. amountText is a copy that ValidateAmount may
// rewrite before it is compared and stored.
bool COverrideListModel::CommitEdit(int row, const CString& typeText, CString amountText) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return true;
  if (!ValidateType(typeText) || !ValidateAmount(typeText, amountText)) return false;
  Row& r = m_rows[row];
  CString t = typeText;
  t.MakeUpper();
  const char type = t[0];
  if (type != r.price.MarkupType) {
    r.changed = true;
    r.price.MarkupType = type;
  }
  if (type != 'L') {
    // Converted to float before the comparison: 12.50 typed over a stored 12.5 is the same value,
    // so the row is not marked and Save passes over it.
    const float amount = static_cast<float>(numparse::ToDouble(amountText));
    if (amount != r.price.Amount) {
      r.changed = true;
      r.price.Amount = amount;
    }
  } else if (amountText != r.price.PriceCode) {
    // The numeric amount stays in the row unused, just as a change to a numeric type keeps the old
    // price code.
    r.changed = true;
    r.price.PriceCode = amountText;
  }
  Reprice(r);
  return true;
}

// Only marks the row; the table is not touched before Save. True means that the mark was newly set
// and the row needs redrawing.
bool COverrideListModel::DeleteRow(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  Row& r = m_rows[row];
  if (r.price.Deleted) return false;
  if (msgbox::Show(CString::Formatted("Are you sure you want to delete the override price for %s?",
                                      r.price.ItemNumber.c_str()),
                   msgbox::Buttons::YesNo, msgbox::Icon::Question, kTitleQuote) != msgbox::IdYes)
    return false;
  r.price.Deleted = true;
  r.changed = true;
  Reprice(r);
  return true;
}

COverrideListModel::SaveResult COverrideListModel::Save() {
  // With nothing changed the result is Saved without opening the table, so the dialog can close.
  if (!AnyChanged()) return SaveResult::Saved;
  CManualPriceDB db;
  int st = db.Open();
  if (st != 0) {
    Failed("opening the override prices", st);
    return SaveResult::Failed;
  }
  st = WriteChanges(db);
  db.Close();
  if (st != 0) {
    Failed("saving the override prices", st);
    return SaveResult::Failed;
  }
  // Reached only after the commit. A failure keeps the marks, so that another Save tries the same
  // rows again.
  for (Row& r : m_rows) r.changed = false;
  return SaveResult::Saved;
}

int COverrideListModel::WriteChanges(CManualPriceDB& db) const {
  // Every change reaches the table, or none does.
  CTableTransaction transaction(db);
  if (const int begun = transaction.Status()) return begun;
  // Asked once before the loop, so that one save treats its deletions alike. A missing enableQuote
  // counts as false.
  const bool stampDeletes = m_pricing.enableQuote && m_pricing.enableQuote();
  for (const Row& r : m_rows) {
    if (!r.changed) continue;
    const CManualPrice& p = r.price;
    int st = 0;
    if (p.Deleted) {
      st = db.StampOrDeletePrice(p.Chain, p.Franchise, p.CustomerNumber, p.ItemNumber, p.UnitCode, !stampDeletes);
      if (st == 4) st = 0;  // already gone
    } else {
      // The row's own chain, franchise and customer form the key, so an edited chain row is
      // written back at its level and does not become a customer row.
      st = db.SavePrice(p.Chain, p.Franchise, p.CustomerNumber, p.ItemNumber, p.UnitCode, p.Amount, p.PriceCode,
                        p.MarkupType, true);
    }
    // The first failure leaves before Commit and ends the whole save; later rows are not tried.
    if (st != 0) return st;
  }
  return transaction.Commit();
}

bool COverrideListModel::ConfirmCancel() const {
  if (!AnyChanged()) return true;
  return msgbox::Show("You have modified some of these prices. \nIf you cancel now, you will loose all your changes."
                      "\n\nAre you sure you want to cancel?",
                      msgbox::Buttons::YesNo, msgbox::Icon::Question, kTitleQuote) == msgbox::IdYes;
}

std::vector<CString> COverrideListModel::CopySources() const {
  std::vector<CString> lines;
  CManualPriceDB db;
  CCustomerDB customers;
  if (db.Open() != 0) return lines;
  const bool haveCustomers = customers.Open() == 0;
  const CString target = PaddedField(m_customer, 6);
  CManualPrice p;
  CString group;
  int count = 0;
  // Ends one run of rows. The customer being edited is left out, so it is not offered as its own
  // source.
  auto flush = [&] {
    if (count == 0 || group == target) return;
    CString name;
    CCustomer c;
    if (haveCustomers && customers.GetRecord(c, group, 0) == 0) name = c.Name;
    lines.push_back(CString::Formatted("%s\t%s\t%d", group.c_str(), name.c_str(), count));
  };
  // Counts runs of equal customer numbers, so the rows have to come grouped: A, A, B gives 2 for A
  // and 1 for B, while A, B, A would list A twice.
  for (int st = db.GetFirstRecord(p); st == 0; st = db.GetNextRecord(p)) {
    const CString part = PaddedField(p.CustomerNumber, 6);
    if (count > 0 && part != group) {
      flush();
      count = 0;
    }
    group = part;
    ++count;
  }
  // The last run has no following row to end it; for an empty table count is still 0 and nothing
  // is added.
  flush();
  if (haveCustomers) customers.Close();
  db.Close();
  // Each line begins with the six-character customer number, so comparing whole lines orders them
  // by customer.
  std::sort(lines.begin(), lines.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  return lines;
}

bool COverrideListModel::CopyFrom(const CString& sourceCustomer) {
  CManualPriceDB db;
  int st = db.Open();
  if (st == 0) {
    std::vector<CManualPrice> rows;
    const CString source = PaddedField(sourceCustomer, 6);
    CManualPrice p;
    // The source rows are collected in full before the first write, so that the saves below cannot
    // disturb this walk.
    for (int s = db.GetFirstForKey(p, kBlankChain, kBlankFranchise, source);
         s == 0 && PaddedField(p.CustomerNumber, 6) == source; s = db.GetNextRecord(p))
      rows.push_back(p);
    // Declared inside this block, so that the transaction is over before Load reads the table
    // again.
    CTableTransaction transaction(db);
    st = transaction.Status();
    // st carries the first failure onward: it stops the loop and skips the commit. A source
    // without rows copies nothing and still succeeds.
    for (size_t i = 0; st == 0 && i < rows.size(); ++i) {
      rows[i].CustomerNumber = m_customer.Left(6);
      st = db.SaveRecord(rows[i]);
    }
    if (st == 0) st = transaction.Commit();
  }
  Load();
  if (st != 0) {
    Failed("copying the override prices", st);
    return false;
  }
  return true;
}

}  // namespace vitrel
