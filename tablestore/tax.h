// The sales tax tables: SLSTAX.DB names each tax jurisdiction with its
// rate, CUSTTAX.DB lists the tax codes of a customer, and TAXTABLE.DB holds
// the values of a tax code for a tax class.
#pragma once
#include "tabledef.h"

class CCustTax {
 public:
  CString TaxClass;        // 2, upper case
  CString CustomerNumber;  // 6, upper case
  CString TaxCode;         // 6, upper case
  int32_t ValueIndex = -1;  // which of the tax table's values applies
  char Code14 = 0;
  float Amount20 = 0;
};

class CCustTaxDB : public CTable<CCustTax, CCustTaxDB> {
 public:
  static constexpr int kRecordLength = 24;
  static const tbl::TableDef<CCustTax>& Def();

  // The customer's first tax code; 4 when the first record found belongs to
  // another customer. GetNextRecord goes on with the customer's codes and
  // answers 4 at the first code of another customer.
  [[nodiscard]] int GetFirstForCustomer(CCustTax& out, const char* customerNo);
  [[nodiscard]] int GetNextRecord(CCustTax& out);
  // A walk of the whole table (no customer to stop at).
  [[nodiscard]] int GetFirstRecord(CCustTax& out);
  // Customer number and tax code, 12 characters; a missing record is 0.
  [[nodiscard]] int DeleteRecord(const char* key12);

 private:
  CString m_walkCustomer;  // the customer of the walk; empty for none
  bool m_walking = false;
};

class CTaxTable {
 public:
  CString TaxCode;   // 6, upper case
  CString TaxClass;  // 2, upper case
  char TaxType = 'P';  // 'P': the values are percentages; else fixed amounts
  float Values[30] = {};
};

class CTaxTableDB : public CTable<CTaxTable, CTaxTableDB> {
 public:
  static constexpr int kRecordLength = 132;
  static const tbl::TableDef<CTaxTable>& Def();

  // Key 0 holds a tax code's classes as duplicates; one entry is found by
  // key 1 (the record key), so rewrites and deletes go by key 1.
  // Tax code and class, 8 characters, on key 1.
  [[nodiscard]] int GetRecord(CTaxTable& out, const char* key8);
  [[nodiscard]] int DeleteRecord(const char* key8);
};

class CSalesTax {
 public:
  CString TaxCode;      // 6, upper case
  CString Code12;       // 2, upper case
  CString Description;  // 30
  float Rate = 0;
};

class CSalesTaxDB : public CTable<CSalesTax, CSalesTaxDB> {
 public:
  static constexpr int kRecordLength = 44;
  static const tbl::TableDef<CSalesTax>& Def();

  [[nodiscard]] int GetRecord(CSalesTax& out, const char* taxCode);
  [[nodiscard]] int DeleteRecord(const char* taxCode);
};
