// The customer file and the host files beside it in the layouts of older
// releases: CUST.DB of 3.02 and 3.08, AR.DB and TERMS.DB of 2.04,
// CATEGORY.DB of 3.08 and DEVCOST.DB of 4.02. Each is read along key 0 and
// converted record by record into the current table.
#pragma once
#include <cstdint>

#include "catalogue.h"
#include "chainterms.h"
#include "customer.h"
#include "devcost.h"
#include "legacyshared.h"

// ---- CUST.DB ---------------------------------------------------------------

// Both releases stored every field of the current customer where the current
// layout stores it, except that 3.02 had no flag at 321 and held the fields
// from 322 to 331 one byte lower; the current layout only appended the
// integer at 496 and the flag at 500. So an old customer is a current one as
// that release read it: its flags true for 'Y' alone, its ZIP code and phone
// numbers in their punctuated forms. The members the release did not store
// keep their initial values and are never read.
class CCustomer0302 : public CCustomer {};
class CCustomer0308 : public CCustomer {};

// The readers take key 0 to 4 (customer number, name, chain, franchise,
// chain and franchise); the upgrade walks key 0.
class CCustomer0302DB : public CKeyedLegacyTable<CCustomer0302, CCustomer0302DB> {
 public:
  static constexpr int kRecordLength = 496;
  static const legacy::Layout<CCustomer0302>& Def();
};

class CCustomer0308DB : public CKeyedLegacyTable<CCustomer0308, CCustomer0308DB> {
 public:
  static constexpr int kRecordLength = 496;
  static const legacy::Layout<CCustomer0308>& Def();
};

// Every field keeps its value; what the old layout lacks is 'N' (the flag at
// 321 of 3.02, the flag at 500) or 0 (the integer at 496).
void ConvertCustomer0302(const CCustomer0302& from, CCustomer& to);
void ConvertCustomer0308(const CCustomer0308& from, CCustomer& to);

// ---- AR.DB 2.04 --------------------------------------------------------------

// A receivable with one date where the current record has two.
class CAr0204 {
 public:
  CAr0204();
  CString CustomerNumber;  // 6
  CString Description;     // 20
  CString InvoiceNumber;   // 8, upper case
  CString Text8B;          // 8, upper case
  CString EntryType;       // 2, upper case
  int64_t Date;            // 32-bit seconds on disk, widened with the sign
  float Amount = 0;
  float Amount2 = 0;
  bool Flag = false;
};

class CAr0204DB : public CLegacyTable<CAr0204, CAr0204DB> {
 public:
  static constexpr int kRecordLength = 64;
  static const legacy::Layout<CAr0204>& Def();
};

// The one date becomes both current dates.
void ConvertAr0204(const CAr0204& from, CAr& to);

// ---- TERMS.DB 2.04 -----------------------------------------------------------

class CTerms0204 {
 public:
  CString TermsCode;    // 2
  CString Description;  // 20
};

class CTerms0204DB : public CLegacyTable<CTerms0204, CTerms0204DB> {
 public:
  static constexpr int kRecordLength = 22;
  static const legacy::Layout<CTerms0204>& Def();
};

// The four aging boundaries, which the release did not have, are 0.
void ConvertTerms0204(const CTerms0204& from, CTerms& to);

// ---- CATEGORY.DB 3.08 --------------------------------------------------------

class CCategory0308 {
 public:
  CString Category;     // 5, upper case
  CString Code5;        // 3, upper case
  CString Description;  // 30
  CString Code38;       // 2, upper case
  int32_t Number40 = 0;
};

class CCategory0308DB : public CLegacyTable<CCategory0308, CCategory0308DB> {
 public:
  static constexpr int kRecordLength = 44;
  static const legacy::Layout<CCategory0308>& Def();
};

void ConvertCategory0308(const CCategory0308& from, CCategory& to);

// ---- DEVCOST.DB 4.02 ---------------------------------------------------------

// The three deviated costs without the deal costs of the current record.
class CDevCost0402 {
 public:
  CString CustomerNumber;  // 6, upper case
  CString ItemNumber;      // 12, upper case
  CString UnitCode;        // 3, upper case
  float Cost24 = 0;
  float Cost28 = 0;
  float Cost32 = 0;
};

class CDevCost0402DB : public CLegacyTable<CDevCost0402, CDevCost0402DB> {
 public:
  static constexpr int kRecordLength = 36;
  static const legacy::Layout<CDevCost0402>& Def();
};

// The three costs become the current record's first three in their order;
// no deal: the flag 'N' and the deal costs 0.
void ConvertDevCost0402(const CDevCost0402& from, CDevCost& to);
