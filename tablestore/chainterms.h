// The tables beside the customers: the chains they belong to (CHAIN.DB), the
// payment terms (TERMS.DB) and the open receivables (AR.DB). The host
// replaces all three through update files.
#pragma once
#include "tabledef.h"

class CChain {
 public:
  CString ChainCode;  // 4, upper case
  CString Text14;
  CString Name;
  CString Code2;
  CString Text25;
  CString Address[3];
  CString City;
  // Sent in the update line but not kept in the record: read back empty.
  CString Phone[3];
  CString State;
  CString Zip;
  float MarkupValue = 0;
  float MarkupAddOn = 0;
  char MarkupType = ' ';
  char MarkupCostType = ' ';
  bool MarkupActive = false;
  bool MarkupGivesZero = false;  // the chain markup prices at zero
  char PricingLetter = ' ';
  bool PORequired = false;
  CString DefaultPO;
};

class CChainDB : public CTable<CChain, CChainDB> {
 public:
  static constexpr int kRecordLength = 244;
  static const tbl::TableDef<CChain>& Def();

  // Get Equal with the four characters as given.
  [[nodiscard]] int GetRecord(CChain& out, const char* chainCode);
  // A missing chain counts as success.
  [[nodiscard]] int DeleteRecord(const char* chainCode);

  void FromRecord(const uint8_t* rec, CChain& obj) override;
  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  // Writes the record as its update line.
  [[nodiscard]] int ExportRecord(const uint8_t* record, FILE* out) override;
};

class CTerms {
 public:
  CString TermsCode;    // 2, as sent
  CString Description;  // 20
  int32_t AgingDays[4] = {0, 0, 0, 0};  // day boundaries of the receivable aging
};

class CTermsDB : public CTable<CTerms, CTermsDB> {
 public:
  static constexpr int kRecordLength = 40;
  static const tbl::TableDef<CTerms>& Def();

  [[nodiscard]] int GetRecord(CTerms& out, const char* termsCode);
  [[nodiscard]] int DeleteRecord(const char* termsCode);
};

// One open receivable item of a customer.
class CAr {
 public:
  CAr();
  CString CustomerNumber;  // 6
  CString Description;     // 20
  CString InvoiceNumber;   // 8
  CString Text8B;          // 8
  CString EntryType;       // "DI" the invoice, "SC" a service charge, else a payment
  int64_t ShipDate;
  int64_t DueDate;
  float Amount = 0;
  float Amount2 = 0;
  bool Flag = false;
};

// Emptied at the start of every section, so it holds exactly the items of
// the last section imported; lines are only inserted.
class CArDB : public CTable<CAr, CArDB> {
 public:
  static constexpr int kRecordLength = 68;
  static const tbl::TableDef<CAr>& Def();

  // The first item of the customer; then GetNextRecord while the customer
  // number stays the same.
  [[nodiscard]] int GetFirstForCustomer(CAr& out, const char* customerNo);
  [[nodiscard]] int GetNextRecord(CAr& out);

  void FromRecord(const uint8_t* rec, CAr& obj) override;
  bool BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) override;
  void ParseLineExtra(const char* line, int length, CAr& obj) override;
};
