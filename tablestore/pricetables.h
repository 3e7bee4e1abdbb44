// The matrix pricing tables the host sends: PRICECD.DB (price codes and the
// levels they select), PRICING.DB (twenty levels per pricing key) and
// ROUND.DB (the rounding rules an item unit names by a letter).
#pragma once
#include "tabledef.h"

// A key part at its fixed width: cut, blank-padded, upper-cased (the form
// the host's lines store).
inline CString FixedKeyPart(const char* text, int width) {
  CString s = CString(text).Left(width);
  while (s.GetLength() < width) s += ' ';
  return s.MakeUpper();
}

class CPriceCode {
 public:
  CString Code;               // up to 4 characters, upper case
  CString Description;        // up to 25 characters
  int32_t FirstLevelNumber = 1;   // level of the pricing record the matrix method uses (1 = first)
  int32_t SecondLevelNumber = 0;  // market level of the item unit (1 = first)
};

class CPriceCodeDB : public CTable<CPriceCode, CPriceCodeDB> {
 public:
  static constexpr int kRecordLength = 40;
  static const tbl::TableDef<CPriceCode>& Def();

  // By code: its first four characters, upper-cased.
  [[nodiscard]] int GetRecord(CPriceCode& out, const char* code);
  [[nodiscard]] int GetFirstRecord(CPriceCode& out) { return CTable::GetFirstRecord(out, 0); }
  [[nodiscard]] int GetNextRecord(CPriceCode& out) { return CTable::GetNextRecord(out, 0); }
  // A missing code counts as success.
  [[nodiscard]] int DeleteRecord(const char* code);

  void ParseLineExtra(const char* line, int length, CPriceCode& obj) override;
};

class CPricing {
 public:
  CPricing() {
    for (char& m : Methods) m = 'M';
  }
  CString PricingKey;      // 13 characters, upper case, blank-padded
  float Values[20] = {};   // value of each level, level 1 first
  // Per level: 'C' the value is added to the cost, 'M' it is a margin
  // percentage, any other letter a markup percentage.
  char Methods[20];
  // Which cost the levels start from: 'O' office, 'A' the A cost,
  // 'I' invoice, any other letter the sales cost.
  char CostLetter = 'S';
};

class CPricingDB : public CTable<CPricing, CPricingDB> {
 public:
  static constexpr int kRecordLength = 116;
  static constexpr int kKeyLength = 13;
  static const tbl::TableDef<CPricing>& Def();

  // The key upper-cased and blank-padded (or cut) to 13 characters.
  static CString NormaliseKey(const char* key);

  [[nodiscard]] int GetRecord(CPricing& out, const char* pricingKey);
  [[nodiscard]] int DeleteRecord(const char* pricingKey);

  // The key upper-cased and blank-padded to 13 characters, the form every
  // write (and the rewrite's lookup) uses.
  void Normalise(CPricing& obj) override;
  // Any failed rewrite, not only a missing key, falls back to an insert.
  [[nodiscard]] int WriteImported(CPricing& obj) override;
};

class CRound {
 public:
  char Code = ' ';        // upper case
  CString Description;    // up to 10 characters
  int32_t Increment = 0;  // rounding step in cents
  bool RoundUp = false;   // true: up to the step; false: to the nearest step
};

class CRoundDB : public CTable<CRound, CRoundDB> {
 public:
  static constexpr int kRecordLength = 20;
  static const tbl::TableDef<CRound>& Def();

  [[nodiscard]] int GetRecord(CRound& out, char code);
  [[nodiscard]] int DeleteRecord(char code);

  void FromRecord(const uint8_t* rec, CRound& obj) override;
  void ReportDeleteFailure(int status, const char* line, int length) override;
};
