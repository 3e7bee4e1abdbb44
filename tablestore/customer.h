// CUST.DB: the customer master. The host supplies and replaces it; the
// customers made on the laptop (quote customers) live in it too and survive
// a full replacement of the table.
#pragma once
#include "tabledef.h"

class CCustomer {
 public:
  CCustomer& CopyFrom(const CCustomer& other) {
    *this = other;
    return *this;
  }

  CString HeadCode;
  CString CustomerNumber;   // 6, upper case
  CString Name;             // 25
  CString Chain;            // 4, upper case
  CString Franchise;        // 8, upper case
  CString Address[3];       // 25 each
  CString City;             // 15
  CString State;            // 2
  CString Zip;              // "%.5s-%.4s" in memory, nine digits on disk
  CString Attention;        // 20
  CString Phone[2];         // "(%.3s) %.3s-%.4s" in memory, ten digits on disk
  CString PhoneContact[2];  // 20 each
  CString Fax;              // as the phones
  CString TaxJurisdiction;  // 6, upper case: the SLSTAX.DB entry
  CString SalesRep;         // 3
  CString TermsCode;        // 2, upper case: the TERMS.DB entry
  CString Text258;
  CString PriceCode;        // 4, upper case
  CString Text328;          // the record keeps three characters
  bool BadDebt = false;     // the credit check refuses orders
  bool BackordersAllowed = false;
  bool Flag327 = false;
  bool CreditHold = false;  // the credit check refuses orders
  bool Flag320 = false;
  bool QuoteCustomer = false;  // made on the laptop; its orders go on hold
  bool Flag500 = false;
  char Code331 = 0;
  char PriceColumn = 0;     // '1' to '4' for a custom pricing program
  char Code284 = 0;
  char Code245 = 0;
  char TaxStatus = 0;
  int32_t Number340 = 0;
  int32_t CreditLimit = 0;
  int32_t CreditDays = 0;
  int32_t Number280 = 0;
  int32_t Number332 = 0;
  float Amounts[6] = {0, 0, 0, 0, 0, 0};
  float Amount252 = 0;
  float SalesYear = 0;
  float SalesMonth = 0;
  float BudgetYear = 0;
  float BudgetMonth = 0;
  CString Text381;
  CString Text268;
  CString Text285;
  CString Text345;
  CString Text434;
  CString Text442;
  float Amount392 = 0;
  bool SubstitutionsAllowed = false;
  bool Flag397 = false;
  CString Text398;
  bool Flag406 = false;
  CString Text407;
  CString Code415;
  char Code418 = 0;
  char Code419 = 0;
  CString Text420;
  float Amount428 = 0;
  char Code432 = 0;
  bool Flag433 = false;
  bool Flag450 = false;
  char Code451 = 0;
  bool Flag452 = false;
  bool Flag453 = false;
  CString Codes4[6];
  bool Flag478 = false;
  float MarkupValue = 0;
  float MarkupAddOn = 0;
  bool MarkupGivesZero = false;  // the customer markup prices at zero
  bool MarkupActive = false;
  char MarkupType = 0;
  char MarkupCostType = 0;
  bool PORequired = false;
  CString DefaultPO;        // 14
  char PricingLetter = 0;
};

class CCustomerDB : public CTable<CCustomer, CCustomerDB> {
 public:
  static constexpr int kRecordLength = 504;
  static constexpr int kKeyCount = 5;
  static const tbl::TableDef<CCustomer>& Def();

  // Get Equal on key 0-4 (number, name, chain, franchise, chain and
  // franchise) with the value at that key's width; 6 for another key.
  [[nodiscard]] int GetRecord(CCustomer& out, const char* value, int keyNo);
  // Walks along key 0-4, each key with its own key buffer; 6 for another key.
  [[nodiscard]] int GetFirstRecord(CCustomer& out, int keyNo);
  [[nodiscard]] int GetNextRecord(CCustomer& out, int keyNo);
  // A customer that is not there is nothing to delete: 0.
  [[nodiscard]] int DeleteRecord(const char* customerNo);

  void ToRecord(const CCustomer& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CCustomer& obj) override;

  // A re-created section keeps the laptop's own customers.
  bool BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) override;
  void ParseLineExtra(const char* line, int length, CCustomer& obj) override;

  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  [[nodiscard]] int ExportRecord(const uint8_t* record, FILE* out) override;

  // The stored forms of zip codes and phone numbers, shared with SHIPTO.DB:
  // the text without the given characters, blank-filled or cut to width.
  static CString StoredDigits(const CString& text, const char* drop, int width);
  // "%.5s-%.4s" and "(%.3s) %.3s-%.4s" of the stored digits; a phone
  // number without a digit is empty.
  static CString ZipForm(const CString& digits);
  static CString PhoneForm(const CString& digits);

 private:
  // Reads the quote customers of the open table, in number order.
  std::vector<CCustomer> ReadQuoteCustomers();
  uint8_t* KeyBuffer(int keyNo) { return m_keys[keyNo]; }

  uint8_t m_keys[kKeyCount][32] = {};
};
