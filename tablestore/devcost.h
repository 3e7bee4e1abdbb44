// Per-customer costs of item units: DEVCOST.DB (deviated costs that replace
// the item unit's own, and the deal costs shown instead of them) and ALLOW.DB
// (an allowance per unit that pricing subtracts). Every update section
// replaces either table as a whole.
#pragma once
#include "tabledef.h"

class CDevCost {
 public:
  CString CustomerNumber;  // upper case
  CString ItemNumber;      // upper case
  CString UnitCode;        // upper case
  bool DealFlag = false;   // the deal costs are present
  float DevInvoiceCost = 0;
  float DevOfficeCost = 0;
  float DevSalesCost = 0;
  float DealInvoiceCost = 0;
  float DealOfficeCost = 0;
  float DealSalesCost = 0;
};

class CDevCostDB : public CTable<CDevCost, CDevCostDB> {
 public:
  static constexpr int kRecordLength = 52;
  static constexpr int kKeyCustomerItemUnit = 1;
  static const tbl::TableDef<CDevCost>& Def();

  // By customer (6), item (12) and unit (3), upper-cased.
  [[nodiscard]] int GetRecord(CDevCost& out, const char* customer, const char* item, const char* unit);

  // The section starts from an empty table, re-create flag or not.
  bool BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) override;
  void ParseLineExtra(const char* line, int length, CDevCost& obj) override;
};

class CAllowance {
 public:
  CString CustomerNumber;  // upper case
  CString ItemNumber;      // upper case
  CString UnitCode;        // upper case
  float Amount = 0;        // allowance per unit
};

class CAllowanceDB : public CTable<CAllowance, CAllowanceDB> {
 public:
  static constexpr int kRecordLength = 28;
  static constexpr int kKeyCustomerItemUnit = 1;
  static const tbl::TableDef<CAllowance>& Def();

  // By customer (6), item (12) and unit (3), upper-cased.
  [[nodiscard]] int GetRecord(CAllowance& out, const char* customer, const char* item, const char* unit);

  // The section starts from an empty table, re-create flag or not.
  bool BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) override;
};
