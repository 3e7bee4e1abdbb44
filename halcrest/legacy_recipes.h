// The recipe headers (MENUHDR.DB) in the layout of release 4.03: the current
// header without its recipe ID, so that the amounts, the time and the notes
// lay 16 bytes lower. The records are of variable length: a fixed part of
// 111 bytes and the notes.
#pragma once
#include "clock.h"
#include "legacytable.h"
#include "recipetables.h"

class CMenuHdr0403 {
 public:
  CString RecipeKey;       // 14, upper case
  CString RecipeName;      // 30
  CString CustomerNumber;  // 8, upper case
  CString CategoryCode;    // 14, upper case
  CString Notes;           // up to the record's end or its first NUL, at most 4096
  char Type = 'G';         // as stored
  double SellPrice = 0;
  double DesiredFoodCost = 0;
  double Reserved1 = 0;
  double Reserved2 = 0;
  qclock::Time LastChange = 0;
};

// A record shorter than its fixed part is 22; the notes end where the
// record does.
class CMenuHdr0403DB : public CLegacyTable<CMenuHdr0403, CMenuHdr0403DB> {
 public:
  static constexpr int kFixedLength = 111;
  static constexpr int kNoteOffset = 108;
  static constexpr int kReadBuffer = 4208;  // the notes of a stored record end within it
  static const legacy::Layout<CMenuHdr0403>& Def();
};

// Every member carried; no recipe ID. The current table's insert stamps the
// header with the time of the upgrade.
void ConvertMenuHdr0403(const CMenuHdr0403& from, CMenuHdr& to);
