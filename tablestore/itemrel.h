// Tables that relate items to customers, to other items and to orders:
// proprietary items (ITEMPROP.DB), substitutes (ITEMSUB.DB), suggested items
// (ITEMSUG.DB), the push list (ITEMPUSH.DB) and the outs and substitutions
// of shipped orders (OUT.DB).
#pragma once
#include "clock.h"
#include "tabledef.h"

class CItemProp {
 public:
  CString ItemNumber;      // 12, upper case
  CString CustomerNumber;  // 6, upper case
  CString Chain;           // 4, upper case
};

// An item listed here may be ordered only by the chains and customers
// listed with it.
class CItemPropDB : public CTable<CItemProp, CItemPropDB> {
 public:
  static constexpr int kRecordLength = 22;
  static const tbl::TableDef<CItemProp>& Def();

  // 1 when the item may be ordered by the customer or chain, else 0. An item
  // that is not listed at all is allowed, except in mode 'O'/'o'. The table
  // must be open.
  [[nodiscard]] int IsItemAllowed(const char* item, const char* customer, const char* chain, char mode);
  // Rewrites go by the whole record (key 3, the record key); an insert
  // leaves the position on key 3.
  [[nodiscard]] int InsertRecord(CItemProp& obj) { return CTable::InsertRecord(obj, 3); }
  // key22: chain (4), customer (6), item (12), upper-cased before the lookup.
  // A missing record counts as success.
  [[nodiscard]] int DeleteRecord(const char* key22);

  // The line opens with an action letter.
  [[nodiscard]] int ImportRecord(char actionLetter) override;

 private:
  bool KeyExists(int keyNum);
};

class CItemSub {
 public:
  CString ItemNumber;
  CString SubstituteItem;  // an item that may replace it
};

class CItemSug {
 public:
  CString ItemNumber;
  CString SuggestedItem;  // an item suggested with it
};

// ITEMSUB.DB and ITEMSUG.DB: pairs of items, key 0 the item (duplicates),
// key 1 both items. Neither text changes case.
template <class R, class D>
class CItemPairTable : public CTable<R, D> {
 public:
  // Rewrites go by both items (key 1, the record key). A missing pair
  // counts as success.
  [[nodiscard]] int DeleteRecord(const char* item, const char* secondItem);
  // The first pair of an item (key 0); 4 when the item has none. The others
  // follow with GetNextRecord while the item stays the same.
  [[nodiscard]] int GetFirstForItem(R& out, const char* item);
  [[nodiscard]] int GetNextRecord(R& out);

  // The line opens with an action letter; only 'D' deletes.
  [[nodiscard]] int ImportRecord(char actionLetter) override;
};

class CItemSubDB : public CItemPairTable<CItemSub, CItemSubDB> {
 public:
  static constexpr int kRecordLength = 42;
  static const tbl::TableDef<CItemSub>& Def();
  static CString DeleteMessage(int status, const CString& item, const CString& second);
};

class CItemSugDB : public CItemPairTable<CItemSug, CItemSugDB> {
 public:
  static constexpr int kRecordLength = 24;
  static const tbl::TableDef<CItemSug>& Def();
  static CString DeleteMessage(int status, const CString& item, const CString& second);
};

class CItemPush {
 public:
  CString ItemNumber;  // 12, upper case
  CString UnitCode;    // 3, upper case
};

// The push list. Every update section empties it first, so it holds exactly
// the lines of the last section.
class CItemPushDB : public CTable<CItemPush, CItemPushDB> {
 public:
  static constexpr int kRecordLength = 15;
  static const tbl::TableDef<CItemPush>& Def();

  [[nodiscard]] int GetFirstRecord(CItemPush& out) { return CTable::GetFirstRecord(out, 0); }
  [[nodiscard]] int GetNextRecord(CItemPush& out) { return CTable::GetNextRecord(out, 0); }
  // key15: item (12) and unit (3), upper-cased before the lookup. A missing
  // record counts as success.
  [[nodiscard]] int DeleteRecord(const char* key15);

  bool BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) override;
  // The line opens with an action letter.
  [[nodiscard]] int ImportRecord(char actionLetter) override;
};

// One shorted ("OUT") or substituted ("SUB") line of a shipped order.
class COut {
 public:
  COut();
  int32_t OrderNumber = 0;  // the historical order; 0 when there is none
  CString HostOrderNumber;  // 12: the host's 9 and three blanks
  int32_t HostLineNumber = 0;
  CString CustomerNumber;   // 8: the customer's 6 and two blanks
  qclock::Time ShipDate;    // -1 none
  CString ItemNumber;
  CString UnitCode;
  int32_t LineNumber = 0;
  float QuantityOrdered = 0;
  float QuantityShipped = 0;
  float QuantityOut = 0;
  CString Code72;
  CString Text75;
  CString Text85;
  bool Substituted = false;
  CString Comment;  // shown instead of the quantities when not blank
  CString Code156;  // one character
};

class COutDB : public CTable<COut, COutDB> {
 public:
  static constexpr int kRecordLength = 160;
  static const tbl::TableDef<COut>& Def();

  // The first record of the date's local day on key 2; with anyLaterDate,
  // the first of the next day that has records when that day has none
  // (else 4).
  [[nodiscard]] int GetFirstFromDate(COut& out, qclock::Time date, bool anyLaterDate);
  // Get Next along key 0, 1 or 2; any other key answers 4.
  [[nodiscard]] int GetNextRecord(COut& out, int keyNo);
  // By host order and line (key 0).

  void ToRecord(const COut& obj, uint8_t* rec) override;
  // The host order number is stored blank-padded to 12.
  void Normalise(COut& obj) override;
  void FromRecord(const uint8_t* rec, COut& obj) override;
  void ParseLineExtra(const char* line, int length, COut& obj) override;

  // The local date as "%.4d%.2d%.2d"; "00000000" for no date.
  static CString DateText(qclock::Time t);

 private:
  [[nodiscard]] int Read(int op, COut& out, int keyNo);
  uint8_t m_keys[3][24] = {};
};
