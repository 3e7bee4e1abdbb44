// The commission rate tables the host sends: COMMISN.DB (a rate by margin
// bracket, with twenty further rates by order-size column), COMMSIZE.DB
// (which column an order size falls in) and COMMWHS.DB (a rate by product
// line). All rates are percentages. The commission library reads them with
// the bracket lookups below; only the update import writes them.
#pragma once
#include "tabledef.h"

class CCommission {
 public:
  float BaseRate = 0;        // rate for the margin-only table types
  float ColumnRate[20] = {};  // rate for order-size columns 1 to 20
  float MarginKey = 0;       // margin percentage that begins this bracket

  CCommission* CopyFrom(const CCommission& other) {
    *this = other;
    return this;
  }
};

class CCommissionDB : public CTable<CCommission, CCommissionDB> {
 public:
  static constexpr int kRecordLength = 88;
  static const tbl::TableDef<CCommission>& Def();

  // The bracket whose margin key is the highest at or below the margin.
  [[nodiscard]] int GetAtOrBelow(CCommission& out, float margin);
  // The first bracket above the margin; the last bracket when none is above.
  [[nodiscard]] int GetAbove(CCommission& out, float margin);
  [[nodiscard]] int GetNextRecord(CCommission& out) { return CTable::GetNextRecord(out, 0); }

  // A missing record counts as success.
  [[nodiscard]] int DeleteRecord(float marginKey);

  void ReportDeleteFailure(int status, const char* line, int length) override;
};

class CCommSize {
 public:
  float SizeKey = 0;  // order size at which this bracket ends (it holds sizes below it)
  int32_t Column = 0;  // column 1 to 20 of the commission table's ColumnRate
  float Amount = 0;   // carried with the bracket; the commission rules don't read it

  CCommSize* CopyFrom(const CCommSize& other) {
    *this = other;
    return this;
  }
};

class CCommSizeDB : public CTable<CCommSize, CCommSizeDB> {
 public:
  static constexpr int kRecordLength = 12;
  static const tbl::TableDef<CCommSize>& Def();

  // The first bracket whose size key is above the size; the last bracket
  // when none is.
  [[nodiscard]] int GetAbove(CCommSize& out, float size);
  [[nodiscard]] int GetNextRecord(CCommSize& out) { return CTable::GetNextRecord(out, 0); }
  [[nodiscard]] int GetPreviousRecord(CCommSize& out) { return CTable::GetPreviousRecord(out, 0); }

  [[nodiscard]] int DeleteRecord(float sizeKey);

  void ReportDeleteFailure(int status, const char* line, int length) override;
};

class CCommWhs {
 public:
  CString ProductLine;  // two characters, upper case
  char Code = ' ';      // sent with the rate; stored, not interpreted
  float Rate = 0;       // rate for lines of this product line
};

class CCommWhsDB : public CTable<CCommWhs, CCommWhsDB> {
 public:
  static constexpr int kRecordLength = 8;
  static const tbl::TableDef<CCommWhs>& Def();

  // By product line, upper-cased; 4 when the line has no rate.
  [[nodiscard]] int GetRecord(CCommWhs& out, const char* productLine);
  [[nodiscard]] int DeleteRecord(const char* productLine);
};
