// The per-customer pricing tables the host sends: PCONT.DB (price contracts
// of a customer, a franchise within a chain or a chain, for one item unit and
// a period), PRCHCONT.DB (bill-and-hold contracts: a quantity bought ahead at
// a fixed price) and PRICESEQ.DB (a customer's or a chain's price sequence).
#pragma once
#include "clock.h"
#include "pricetables.h"

class CPriceContract {
 public:
  CString ContractId;      // up to 15 characters, upper case
  CString CustomerNumber;  // a customer contract's customer; blank otherwise
  CString Chain;           // a chain or franchise contract's chain
  CString ItemNumber;
  CString UnitCode;
  CString PriceCode;       // a matrix-level contract's price code
  CString Franchise;       // a franchise contract's franchise; blank otherwise
  char CostLetter = 0;     // which cost the price starts from: 'O', 'I', 'A', other = sales
  char PricingLetter = 0;  // 'M' margin, 'C' amount, 'P' percent, other = the value or a matrix level
  char ContractType = 'I';  // 'C' cost contract, 'F' priced from the office or alternate cost
  bool FixedPriceFlag = false;
  float InvoiceCost = 0;
  float OfficeCost = 0;
  float Value = 0;         // a price, margin percent, amount or percent, by the pricing letter
  float SalesCost = 0;
  float FixedPrice = 0;
  qclock::Time StartDate = 0;  // -1: no start
  qclock::Time EndDate = 0;    // -1: no end

  // The end; no end reads as 31 December 2037 23:59:59 local time.
  qclock::Time GetEndDate() const;
  // The start; no start reads as 1 January 1970 01:01:01 local time.
  qclock::Time GetStartDate() const;
  // Whether the contract applies at `now`.
  bool IsCurrent(qclock::Time now) const { return GetStartDate() <= now && GetEndDate() >= now; }
};

class CPriceContractDB : public CTable<CPriceContract, CPriceContractDB> {
 public:
  static constexpr int kRecordLength = 88;
  static const tbl::TableDef<CPriceContract>& Def();

  // The contract that applies now: the customer's own, else the franchise's
  // within the chain (unless the franchise is blank), else the chain's
  // (unless the chain is blank). Only the first record under each key is
  // looked at. 4 when none applies.
  [[nodiscard]] int FindContract(CPriceContract& out, const char* chain, const char* franchise, const char* customer,
                                 const char* item, const char* unit);

  // A delete line's text: chain (4), customer (6), item (12), unit (3).
  // With a chain, every contract of the chain for the item unit goes;
  // otherwise every contract of the customer for it.
  [[nodiscard]] int DeleteRecord(const char* text);

  void FromRecord(const uint8_t* rec, CPriceContract& obj) override;
  void ParseLineExtra(const char* line, int length, CPriceContract& obj) override;
  // A contract that has already ended is not stored, and a stored one with
  // its id is removed, so that a contract the host shortened no longer prices.
  [[nodiscard]] int WriteImported(CPriceContract& obj) override;
  [[nodiscard]] int DeleteImported(CPriceContract& obj) override;

  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  [[nodiscard]] int ExportRecord(const uint8_t* record, FILE* out) override;
};

class CPurchContract {
 public:
  CString ContractNumber;  // up to 5 characters, upper case
  CString CustomerNumber;  // blank for a chain contract
  CString Chain;           // blank for a customer contract
  CString ItemNumber;
  CString UnitCode;
  float Quantity = 0;  // still held for the customer; prices only while above 0
  float Price = 0;
};

class CPurchContractDB : public CTable<CPurchContract, CPurchContractDB> {
 public:
  static constexpr int kRecordLength = 40;
  static const tbl::TableDef<CPurchContract>& Def();

  // The customer's contract for the item unit, else the chain's (unless the
  // chain is blank); the first record under the key.
  [[nodiscard]] int FindContract(CPurchContract& out, const char* chain, const char* customer, const char* item,
                                 const char* unit);
  // A delete line's text: chain (4), customer (6), item (12), unit (3),
  // contract number (5); deletes as CPriceContractDB::DeleteRecord does.
  [[nodiscard]] int DeleteRecord(const char* text);

  [[nodiscard]] int DeleteImported(CPurchContract& obj) override;
};

class CPriceSeq {
 public:
  CString CustomerNumber;  // six blanks for a chain sequence
  CString Chain;           // four blanks for a customer sequence
  CString Description;
  CString CustomProgram;   // upper case, no trailing blanks
  // Step numbers of the methods; one outside 1 .. NumberOfSteps is off.
  int32_t CostPlusStep = 0;
  int32_t LastMarginStep = 0;
  int32_t MarketStep = 0;
  int32_t MatrixStep = 0;
  int32_t PriceContractStep = 0;
  int32_t PurchContractStep = 0;
  int32_t NumberOfSteps = 0;
  int32_t SpecialStep = 0;
  int32_t CustomStep = 0;
};

class CPriceSeqDB : public CTable<CPriceSeq, CPriceSeqDB> {
 public:
  static constexpr int kRecordLength = 108;
  static constexpr int kKeyChainCustomer = 2;
  static const tbl::TableDef<CPriceSeq>& Def();

  // The customer's own sequence, else the chain's (unless the chain is blank).
  [[nodiscard]] int GetRecord(CPriceSeq& out, const char* chain, const char* customer);
  // Rewrites and deletes of one sequence go by chain and customer (the
  // record key). DeleteRecord takes the 10-character chain and customer
  // text; a missing record is success.
  [[nodiscard]] int DeleteRecord(const char* key);

  void ToRecord(const CPriceSeq& obj, uint8_t* rec) override;
  void Normalise(CPriceSeq& obj) override;
};
