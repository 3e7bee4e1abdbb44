// WHSMRKUP.DB: the cost-plus rules of the product-line markup method, for a
// customer, a franchise within a chain or a chain, and for a category, a
// major category or a product line: a markup over a chosen cost, or a matrix
// price code. Its update line opens with an action letter.
#pragma once
#include "clock.h"
#include "pricetables.h"

class CWhsMarkup {
 public:
  CWhsMarkup() {
    for (char& c : Letters) c = ' ';
  }
  CString Category;
  CString MajorCategory;
  CString ProductLine;
  CString CustomerNumber;
  CString Chain;
  CString Franchise;
  bool StandardKeyFlag = false;  // serves item units whose markup key selector is not 'Y' (key 4)
  bool SelectorKeyFlag = false;  // serves item units whose markup key selector is 'Y' (key 5)
  bool ItemFlag = false;         // for items whose markup flag is set, or for the others
  CString PriceCode;             // matrix price code; blank or empty when none
  bool ExtraFlag = false;        // carried, not interpreted
  bool AltCostFlag = false;      // the markup starts from the item unit's alternate cost
  char CostLetter = ' ';         // 'O' office, 'I' invoice, other letters the sales cost
  char MarkupType = ' ';         // 'C' amount, 'M' margin, other letters percent
  char Letters[10];              // carried, not interpreted
  // Both value columns are carried, not interpreted. On the update line the
  // second column comes before the first.
  float FirstValues[10] = {};
  float SecondValues[10] = {};
  float MarkupValue = 0;  // margin percent, amount or percent; with a price code the matrix-plus percentage
  float SecondValue = 0;  // carried, not interpreted
  qclock::Time Date = 0;  // carried, not interpreted
};

class CWhsMarkupDB : public CTable<CWhsMarkup, CWhsMarkupDB> {
 public:
  static constexpr int kRecordLength = 144;
  static constexpr int kKeyRule = 3;  // the six codes and the three flags
  static const tbl::TableDef<CWhsMarkup>& Def();

  // Get Equal on key 0 (chain, 4 characters of the text), 1 (franchise, 8),
  // 2 (customer, 6) or 3 to 5 (up to 31); the text upper-cased. 6 for
  // another key number.
  [[nodiscard]] int GetRecord(CWhsMarkup& out, const char* keyText, int keyNum);
  // Rewrites go by the six codes and the three flags (the record key).
  // By the 31-character key 3 text, upper-cased; a missing record is success.
  [[nodiscard]] int DeleteRecord(const char* key);

  [[nodiscard]] int ImportRecord(char firstByte) override;
};
