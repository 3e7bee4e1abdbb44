// AUTH.DB: which items a customer, its franchise or its chain may order.
// Each record names one owner (the other two parts blank) and either one
// item or one class of items (product line, major category or category),
// with a flag that allows or forbids it.
#pragma once
#include "tabledef.h"

class CAuth {
 public:
  CString Category;        // 5, upper case
  CString MajorCategory;   // 3, upper case
  CString ProductLine;     // 2, upper case
  CString ItemNumber;      // 12, upper case
  CString CustomerNumber;  // 6, upper case
  CString Chain;           // 4, upper case
  CString Franchise;       // 8, upper case
  bool Authorized = true;  // allowed; false forbids
};

class CAuthDB : public CTable<CAuth, CAuthDB> {
 public:
  static constexpr int kRecordLength = 41;
  static constexpr int kKeyCount = 4;
  static constexpr int kFullKeyLength = 40;
  static const tbl::TableDef<CAuth>& Def();

  // The first record at or after the value on key 0 (chain), 1 (franchise),
  // 2 (customer) or 3 (the whole record but the flag); 6 for another key.
  // On keys 0-2 the value is an owner: a record of another owner answers 4,
  // here and in the GetNextRecord calls that follow along the same key.
  [[nodiscard]] int GetFirstForKey(CAuth& out, const char* value, int keyNo);
  [[nodiscard]] int GetNextRecord(CAuth& out, int keyNo);
  // A walk of the whole table along a key (no owner to stop at).
  [[nodiscard]] int GetFirstRecord(CAuth& out, int keyNo);
  // Rewrites go by key 3 (the record key). DeleteRecord takes the 40
  // characters of key 3; a missing record is 0.
  [[nodiscard]] int DeleteRecord(const char* key40);

  // Every line opens with an action letter: 'D' deletes by key 3, any other
  // letter rewrites or adds the record.
  [[nodiscard]] int ImportRecord(char action) override;

 private:
  uint8_t m_keys[kKeyCount][48] = {};
  int m_walkKey = -1;  // the key of an owner walk; -1 for none
  CString m_walkOwner;
};
