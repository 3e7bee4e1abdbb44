// CONTROL.DB: the system parameters the host distributes, one typed value
// per key ("SLS_CONTROL.COST_PLUS_SEQ"). Each reader picks its own default
// when a key is missing.
#pragma once
#include "tabledef.h"

class CControl {
 public:
  CString Key;       // area and name, up to 30 characters, upper case
  char Type = ' ';   // 'B' flag, 'I' integer, 'F' real; anything else text
  bool Flag = false;
  int32_t Integer = 0;
  double Real = 0.0;
  CString Value;     // text value, up to 256 characters, upper case
};

class CControlDB : public CTable<CControl, CControlDB> {
 public:
  static constexpr int kKeyLength = 30;
  static constexpr int kRecordLength = 304;
  static const tbl::TableDef<CControl>& Def();

  // Looks a parameter up; the key is padded with blanks to 30 and upper-cased.
  [[nodiscard]] int GetControl(CControl& out, const char* key);
  // Rewrites the stored parameter with the object's key.
  [[nodiscard]] int UpdateRecord(CControl& obj);
  // A missing key counts as success.
  [[nodiscard]] int DeleteRecord(const char* key);

  [[nodiscard]] int ImportRecord(char firstByte) override;

  // The 30-byte lookup form of a key: cut or padded with blanks, upper case.
  static CString NormaliseKey(const char* key);
};
