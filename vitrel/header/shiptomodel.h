// The ship-to editor ("Edit Ship To", the pickup's "Edit Pickup From"): the
// address of a header, picked from the customer's predefined ship-tos or
// typed, with the tax jurisdiction checked and, where the header asks, the
// phone numbers normalised. A ship-to keeps its predefined code only while
// it equals that ship-to field for field. The editor writes no table.
#pragma once

#include <vector>

#include "changenotice.h"
#include "cstring.h"
#include "custside.h"
#include "headerrules.h"

// What differs between the headers that use the editor.
struct CShipToEditOptions {
  CString Caption = "Edit Ship To";
  // The phone and fax check on OK: false refuses the number, else it is
  // rewritten in display form. None: the numbers stay as typed.
  bool (*NormalizePhone)(CString& number) = nullptr;
};

class CShipToEditModel {
 public:
  explicit CShipToEditModel(const CString& customer, const CShipToEditOptions& options = {})
      : m_customer(customer), m_options(options) {}
  // The editor for a header's current ship-to: its predefined ship-to when
  // the code reads, else its fields as typed.
  static CShipToEditModel ForShipTo(const CString& customer, const CHdrShipTo& current,
                                    const CShipToEditOptions& options);
  const CShipToEditOptions& Options() const { return m_options; }

  // Reads the customer's predefined ship-to; when found the fields and the
  // code come from it (true), else nothing changes (false).
  bool LoadShipTo(const CString& code);
  // A typed address: no code, no predefined ship-to.
  void SetFields(const CAddress& fields);

  // The dialog opens: the predefined ship-tos for the list (the one with the
  // code selected) and the tax jurisdiction's description.
  void Open();
  const std::vector<CString>& Entries() const { return m_entryTexts; }
  int SelectedEntry() const { return m_selected; }

  // The list was closed on an entry (-1 none): its fields are taken; false
  // (a beep) when nothing is selected or it cannot be read.
  bool OnPredefinedCloseUp(int entry);
  // What a phone or fax edit keeps of each change: digits, blanks, "()-".
  static CString PhoneChars(const CString& typed);
  // The tax jurisdiction edit lost the focus: padded and looked up.
  void OnTaxJurisdictionKillFocus();
  // OK: false keeps the dialog open.
  bool OnOK();
  // The notice the view shows the fields by.
  CChangeNotice& Notice() { return m_notice; }

  // The fields, as the edits show them; the address lines joined by CR LF.
  CString Name, Attention, City, State, Zip, Phone, Fax, Address, TaxJurisdiction, TaxDescription;
  const CString& ShipToCode() const { return m_code; }
  // The address text's lines (three, missing ones empty).
  std::vector<CString> AddressLines() const;
  // The fields as an address block.
  CAddress GetAddress() const;

  static CString JoinAddress(const CString lines[3]);

 private:
  void TakeAddress(const CAddress& a);
  // 0 found (description set), else the status; `opening` when the table
  // could not be opened.
  int LookUpTax(bool& opening);
  bool CheckTax();

  CString m_customer;
  CShipToEditOptions m_options;
  CString m_code;
  std::vector<CString> m_entryCodes;
  std::vector<CString> m_entryTexts;
  int m_selected = -1;
  CCustShipTo m_loaded;
  CChangeNotice m_notice;
};
