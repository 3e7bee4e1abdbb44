/*
 * Holds the fields of the ship-to editor, fills them from a stored ship-to or a given address, and
 * checks them on OK. m_loaded keeps the last record read; OnOK compares the fields with it to
 * decide whether the result still carries a predefined code. Tax codes are padded before each
 * lookup. The user's events open a notice first, through which the view refreshes.
 */
#include "shiptomodel.h"

#include <cctype>

#include "btrievedb.h"
#include "msgbox.h"
#include "tax.h"

namespace {

void Fail(const CString& text) { msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::Warning, "Error"); }

CString Trimmed(CString s) { return s.TrimRight(' '); }

// Tax codes are looked up at a length of at least six: "AB1" becomes "AB1" and three blanks.
// Longer codes stay as they are.
CString Padded(CString s) {
  while (s.GetLength() < 6) s += ' ';
  return s;
}

}  // namespace

// Both line breaks are there even for empty lines, so each line keeps its position when
// AddressLines splits the text again.
CString CShipToEditModel::JoinAddress(const CString lines[3]) {
  return Trimmed(lines[0]) + "\r\n" + Trimmed(lines[1]) + "\r\n" + Trimmed(lines[2]);
}

// "A\r\nB" gives "A", "B" and an empty line. The result has at least three lines, so GetAddress
// can index them, but may have more, which OnOK refuses.
std::vector<CString> CShipToEditModel::AddressLines() const {
  std::vector<CString> lines;
  int from = 0;
  for (;;) {
    const int at = Address.Find("\r\n", from);
    if (at < 0) break;
    lines.push_back(Address.Mid(from, at - from));
    from = at + 2;
  }
  lines.push_back(Address.Mid(from));
  while (lines.size() < 3) lines.emplace_back();
  return lines;
}

void CShipToEditModel::TakeAddress(const CAddress& a) {
  Name = a.Name;
  Address = JoinAddress(a.Lines);
  Attention = a.Attention;
  City = a.City;
  State = a.State;
  Zip = a.Zip;
  Phone = a.Phone;
  Fax = a.Fax;
  TaxJurisdiction = a.TaxJurisdiction;
}

CAddress CShipToEditModel::GetAddress() const {
  const std::vector<CString> lines = AddressLines();
  return {Name, Attention, {lines[0], lines[1], lines[2]}, City, State, Zip, Phone, Fax, TaxJurisdiction};
}

bool CShipToEditModel::LoadShipTo(const CString& code) {
  CCustShipToDB db;
  CCustShipTo r;
  if (db.Open() != 0 || db.GetRecord(r, m_customer, code) != 0) return false;
  // Reached only after a successful read; a failure leaves the fields, the code and m_loaded
  // untouched.
  m_loaded = r;
  TakeAddress(r.GetAddress());
  m_code = code;
  return true;
}

CShipToEditModel CShipToEditModel::ForShipTo(const CString& customer, const CHdrShipTo& current,
                                             const CShipToEditOptions& options) {
  CShipToEditModel editor(customer, options);
  // A readable record wins over the address passed in with its code. If it cannot be read, that
  // address is used and the code is dropped.
  if (current.Code.IsEmpty() || !editor.LoadShipTo(current.Code)) editor.SetFields(current.Address);
  return editor;
}

void CShipToEditModel::SetFields(const CAddress& fields) {
  m_code.Empty();
  TakeAddress(fields);
}

void CShipToEditModel::Open() {
  m_entryCodes.clear();
  m_entryTexts.clear();
  m_selected = -1;
  CCustShipToDB db;
  CCustShipTo r;
  if (db.Open() == 0) {
    for (int status = db.GetFirstForCustomer(r, m_customer); status == 0 && r.CustomerNumber == m_customer;
         status = db.GetNextRecord(r)) {
      // Blanks are trimmed before the comma: code "01", name "DEPOT", city "AUSTIN  " and state
      // "TX" give "01 - DEPOT AUSTIN,TX".
      CString text = r.ShipToCode + " - " + r.Name + " " + r.City;
      text.TrimRight(' ');
      text += "," + r.State;
      // The size before the push is the index this entry will get. Codes and texts are pushed in
      // pairs, so one index serves both lists.
      if (r.ShipToCode == m_code) m_selected = static_cast<int>(m_entryTexts.size());
      m_entryCodes.push_back(r.ShipToCode);
      m_entryTexts.push_back(text);
    }
  }
  bool opening = false;
  TaxJurisdiction = Padded(TaxJurisdiction);
  // Opening the editor shows no message for an unknown tax code; the description just stays blank.
  if (LookUpTax(opening) != 0) TaxDescription.Empty();
}

bool CShipToEditModel::OnPredefinedCloseUp(int entry) {
  const auto notify = m_notice.Begin();
  if (entry < 0 || entry >= static_cast<int>(m_entryCodes.size())) return false;
  CCustShipToDB db;
  CCustShipTo r;
  if (db.Open() != 0 || db.GetRecord(r, m_customer, m_entryCodes[static_cast<size_t>(entry)]) != 0) return false;
  // The pick becomes the record OnOK compares with. m_code is not set here, because the user may
  // still edit the fields.
  m_loaded = r;
  m_selected = entry;
  TakeAddress(r.GetAddress());
  TaxJurisdiction = Padded(TaxJurisdiction);
  bool opening = false;
  if (LookUpTax(opening) != 0) TaxDescription.Empty();
  return true;
}

// "555.1234" becomes "5551234"; a plus sign or letters are dropped too.
CString CShipToEditModel::PhoneChars(const CString& typed) {
  CString kept;
  for (char c : typed.str())
    if (std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == '(' || c == ')' || c == '-') kept += c;
  return kept;
}

int CShipToEditModel::LookUpTax(bool& opening) {
  CSalesTaxDB db;
  // Tells the caller which step failed: still true when the open fails, false once a read was
  // tried.
  opening = true;
  int status = db.Open();
  if (status != 0) return status;
  opening = false;
  CSalesTax tax;
  status = db.GetRecord(tax, TaxJurisdiction);
  if (status == 0) TaxDescription = tax.Description;
  return status;
}

bool CShipToEditModel::CheckTax() {
  TaxJurisdiction = Padded(TaxJurisdiction);
  bool opening = false;
  const int status = LookUpTax(opening);
  if (status == 0) return true;
  if (status == kStatusKeyNotFound)
    Fail("Invalid Tax Jurisdiction Code");
  else
    Fail(CString::Formatted("Error %d %s Tax Database\nUnable to validate \"State\".", status,
                            opening ? "opening" : "reading"));
  return false;
}

void CShipToEditModel::OnTaxJurisdictionKillFocus() {
  const auto notify = m_notice.Begin();
  // The result is not used: the user may leave the edit with a wrong code, and OnOK checks it
  // again.
  CheckTax();
}

bool CShipToEditModel::OnOK() {
  const auto notify = m_notice.Begin();
  if (!CheckTax()) return false;
  // The phone check works on copies, so a refused OK leaves both numbers as typed.
  CString phone = Phone, fax = Fax;
  if (m_options.NormalizePhone && !m_options.NormalizePhone(phone)) {
    Fail("Invalid Phone Number");
    return false;
  }
  if (m_options.NormalizePhone && !m_options.NormalizePhone(fax)) {
    Fail("Invalid Fax Number");
    return false;
  }
  // A header keeps three address lines: a fourth would be lost unseen.
  if (AddressLines().size() > 3) {
    Fail("The address can have at most three lines.");
    return false;
  }
  // Compared before the normalized numbers are stored, so a mere change of their format does not
  // count as an edit. Trailing blanks do not count either.
  const bool same = Trimmed(Name) == Trimmed(m_loaded.Name) && Trimmed(Attention) == Trimmed(m_loaded.Attention) &&
                    Trimmed(City) == Trimmed(m_loaded.City) && Trimmed(State) == Trimmed(m_loaded.State) &&
                    Trimmed(Phone) == Trimmed(m_loaded.Phone) && Trimmed(Fax) == Trimmed(m_loaded.Fax) &&
                    Trimmed(Zip) == Trimmed(m_loaded.Zip) &&
                    Trimmed(TaxJurisdiction) == Trimmed(m_loaded.TaxJurisdiction) &&
                    Trimmed(Address) == Trimmed(JoinAddress(m_loaded.Address));
  // Changing only the city of a predefined ship-to makes it a typed one with an empty code;
  // restoring the old text brings the code back.
  m_code = same ? m_loaded.ShipToCode : CString();
  Phone = phone;
  Fax = fax;
  return true;
}
