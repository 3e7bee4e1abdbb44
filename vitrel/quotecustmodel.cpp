/*
 * Lists the price codes, finds a free number in the quote series and stores a new quote customer.
 * Create checks and pads the fields, looks up the tax jurisdiction, takes the next free number and
 * inserts the record, stopping with a message on failure. Init has to run before Create for a
 * chosen price code to be stored, because the choice is an index into the list Init fills.
 */
#include "quotecustmodel.h"

#include <algorithm>
#include <cctype>

#include "headertables.h"
#include "msgbox.h"
#include "pricetables.h"
#include "recmgr.h"
#include "tax.h"

namespace {

// An empty string passes too, so callers that need digits test the length first.
bool AllDigits(const CString& s) {
  return std::all_of(s.str().begin(), s.str().end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Cuts or fills the text to exactly the given width, in upper case: "ab" at width 6 becomes "AB"
// and four blanks.
CString Padded(CString s, int width) {
  s = s.Left(width);
  while (s.GetLength() < width) s += ' ';
  return s.MakeUpper();
}

void Tell(const CString& text) {
  msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::Information, vitrel::BoxTitle());
}

}  // namespace

// ---- The number series -----------------------------------------------------

int CQuoteCustomerDB::NextInSeries(const std::function<int(const CString&)>& probe, CString& number) {
  // Each call walks from QO0001 again, so the number of a deleted customer can be handed out anew.
  CString prefix = "QO";
  int counter = 1;
  for (;;) {
    const CString candidate = prefix + CString::Formatted("%4.4d", counter);
    const int status = probe(candidate);
    if (status == kStatusKeyNotFound) {
      number = candidate;
      return 0;
    }
    if (status != 0) return status;  // unknown: never hand out a number that may be taken
    if (++counter <= 9999) continue;
    // The block of 9999 is used up, so the second character moves on: O, T, then 0 to 9. After
    // QT9999 comes Q00000; after Q99999 no next character is left and the walk goes to ZO. When Z9
    // is used up as well, the series is full.
    const char second = prefix[1];
    char next = 0;
    if (second == 'O') next = 'T';
    else if (second == 'T') next = '0';
    else if (second >= '0' && second < '9') next = static_cast<char>(second + 1);
    if (next) {
      prefix.SetAt(1, next);
    } else if (prefix[0] != 'Z') {
      prefix = "ZO";
    } else {
      return kStatusSeriesFull;
    }
    // Only the very first block starts at 0001; the later ones start at 0000.
    counter = 0;
  }
}

int CQuoteCustomerDB::NextQuoteCustomerNumber(CString& number) {
  return NextInSeries(
      [this](const CString& candidate) {
        // Candidates are six characters long, two of prefix and four digits, so the fixed copy
        // stays within the text; the rest of the key remains zero.
        uint8_t key[32] = {};
        std::memcpy(key, candidate.c_str(), 6);
        return ProbeKey(recmgr::kGetEqual, key, 0);
      },
      number);
}

// ---- The dialog ----------------------------------------------------------------

int CQuoteCustModel::LimitOf(int id) {
  switch (id) {
    case kIdName:
    case kIdAddress1:
    case kIdAddress2:
    case kIdAddress3: return 30;
    default: return 0;
  }
}

void CQuoteCustModel::Init() {
  // Cleared first, so a table that does not open leaves an empty list and SelectedPriceCode gives
  // -1.
  m_codes.clear();
  CPriceCodeDB codes;
  if (codes.Open() != 0) return;
  CPriceCode c;
  // The code takes exactly four characters of the line, blank-filled, because Create later cuts it
  // out again with Left(4). Any status other than 0 ends the reading.
  for (int s = codes.GetFirstRecord(c); s == 0; s = codes.GetNextRecord(c))
    m_codes.push_back(CString::Formatted("%-4.4s - %.25s", c.Code.c_str(), c.Description.c_str()));
  // Lines that differ only in case are ordered by an exact comparison, which keeps the order
  // definite.
  std::sort(m_codes.begin(), m_codes.end(), [](const CString& a, const CString& b) {
    const int c = a.CompareNoCase(b);
    return c != 0 ? c < 0 : a.Compare(b) < 0;
  });
}

bool CQuoteCustModel::ValidPhone(const CString& area, const CString& number) {
  if (!area.IsEmpty() && (area.GetLength() != 3 || !AllDigits(area))) return false;
  if (number.IsEmpty()) return area.IsEmpty();
  if (number.GetLength() == 7) return AllDigits(number);
  // The dash must be the fourth character: "555-1234" passes and "5551-234" does not.
  if (number.GetLength() == 8) return number[3] == '-' && AllDigits(number.Left(3)) && AllDigits(number.Mid(4));
  return false;
}

// The area is filled to four characters, so "555" and "5551234" give "(555 ) 555-1234". Numbers of
// other lengths than 8 get the dash after their third character.
CString CQuoteCustModel::PhoneText(const CString& area, const CString& number) {
  CString a = area.Left(4);
  while (a.GetLength() < 4) a += ' ';
  const CString n = number.GetLength() == 8 ? number : number.Left(3) + "-" + number.Mid(3);
  return "(" + a + ") " + n;
}

bool CQuoteCustModel::Create(const Fields& typed) {
  Fields f = typed;
  // Leading blanks go first, so that a required field holding only blanks counts as empty below.
  for (CString* s : {&f.name, &f.address1, &f.address2, &f.address3, &f.city, &f.state, &f.taxJurisdiction,
                     &f.phoneArea, &f.faxArea, &f.phone, &f.fax})
    s->TrimLeft(' ');
  // Each failing check replaces the message: the last one is shown.
  CString message;
  if (!ValidPhone(f.faxArea, f.fax)) message = "Invalid Fax numnber format.";
  if (!ValidPhone(f.phoneArea, f.phone)) message = "Invalid Phone numnber format.";
  const CString faxText = PhoneText(f.faxArea, f.fax);
  const CString phoneText = PhoneText(f.phoneArea, f.phone);
  const std::pair<const CString*, const char*> required[] = {{&f.name, "Customer name"},
                                                             {&f.address1, "Customer address line 1"},
                                                             {&f.city, "Customer city"},
                                                             {&f.state, "Customer state"},
                                                             {&f.taxJurisdiction, "Tax Juristiction"}};
  // The first empty field in table order names the message and replaces a phone or fax message set
  // above.
  for (const auto& [field, what] : required) {
    if (field->IsEmpty()) {
      message = CString(what) + " is a required field.\nCustomer creation aborted.";
      break;
    }
  }
  // Padding must follow the required check, since a padded field is never empty. It also cuts: a
  // name may be typed with 30 characters, but 25 are kept.
  f.city = Padded(f.city, 15);
  f.name = Padded(f.name, 25);
  f.address1 = Padded(f.address1, 25);
  f.address2 = Padded(f.address2, 25);
  f.address3 = Padded(f.address3, 25);
  f.attention = Padded(f.attention, 20);
  f.state = Padded(f.state, 2);
  f.taxJurisdiction = Padded(f.taxJurisdiction, 6);

  CQuoteCustomerDB customers;
  CSalesTax tax;
  bool taxRead = false;
  if (customers.Open() != 0) {
    message = "Failed to open customer database.\nCustomer creation aborted.";
  } else {
    CSalesTaxDB taxes;
    // A jurisdiction not found in the opened table refuses the customer. If the table does not
    // open, taxRead stays false and the customer is stored with an empty tax code.
    if (taxes.Open() == 0) {
      taxRead = taxes.GetRecord(tax, f.taxJurisdiction) == 0;
      if (!taxRead)
        message = "Cannot find tax juristiction for " + f.taxJurisdiction + ".\nCustomer creation aborted.";
    }
  }
  // Nothing has been written up to here, so any message ends the attempt without a trace in the
  // table.
  if (!message.IsEmpty()) {
    Tell(message);
    return false;
  }

  CString number;
  const int next = customers.NextQuoteCustomerNumber(number);
  if (next == CQuoteCustomerDB::kStatusSeriesFull) {
    Tell("Every quote customer number is in use.\nDelete a quote customer first.\nCustomer creation aborted.");
    return false;
  }
  if (next != 0) {
    Tell(CString::Formatted("Error %d creating new customer.\nCustomer creation aborted.", next));
    return false;
  }
  CCustomer c;
  for (char* letter : {&c.Code331, &c.PriceColumn, &c.Code284, &c.Code245, &c.Code418, &c.Code419, &c.Code432,
                       &c.Code451, &c.MarkupType, &c.MarkupCostType, &c.PricingLetter})
    *letter = ' ';
  c.CustomerNumber = number;
  c.Name = f.name;
  c.Address[0] = f.address1;
  c.Address[1] = f.address2;
  c.Address[2] = f.address3;
  c.City = f.city;
  c.State = f.state;
  c.Attention = f.attention;
  c.Zip = f.zip;
  c.Phone[0] = phoneText;
  c.Fax = faxText;
  c.TaxJurisdiction = taxRead ? tax.TaxCode : CString();
  // The range test covers both -1 for no selection and an empty list.
  if (f.priceCode >= 0 && f.priceCode < static_cast<int>(m_codes.size()))
    c.PriceCode = m_codes[static_cast<size_t>(f.priceCode)].Left(4);
  c.PriceCode.TrimRight(' ');
  c.QuoteCustomer = c.SubstitutionsAllowed = c.Flag450 = c.Flag478 = true;
  c.TaxStatus = 'R';
  const int status = customers.InsertRecord(c);
  if (status != 0) {
    Tell(CString::Formatted("Error %d creating new customer.\nCustomer creation aborted.", status));
    return false;
  }
  // Set only after the insert succeeded, so a failed attempt leaves the previously created
  // customer in place.
  m_created = c;
  return true;
}
