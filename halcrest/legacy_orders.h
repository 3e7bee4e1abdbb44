// The order files of older releases: the order lines of releases 2.02 and
// 3.04 (ORDRITEM.DB, HORDRITM.DB) and the order headers of releases 3.01,
// 3.04, 3.06, 3.08 and 4.01 (ORDER.DB, HORDER.DB), with the converters into
// the current records and the way each step reads and writes them.
#pragma once
#include "conversion.h"
#include "historders.h"
#include "legacytable.h"
#include "orders.h"

// ---- order lines ---------------------------------------------------------------

// A line read from an old file carries the current line's members: the
// 2.02 record is the current one without its last eight bytes, the 3.04
// record is the current one (only the file lacks the current fourth key).
// A 2.02 line's current price and its code are not in its record; they
// keep a new line's values until ConvertOrderItem0202 sets them.
class COrderItem0202 : public COrderItem {};
class COrderItem0304 : public COrderItem {};

// An old line file, read along key 0 from its first line, whatever the
// order number of that line.
template <class R, class Derived>
class CLegacyLineTable : public CLegacyTable<R, Derived> {
 public:
  using CLegacyTable<R, Derived>::GetNextRecord;
  // Get Next on key 0, 1 or 2 (6 for a key the file does not have).
  int GetNextRecord(R& line, int keyNumber) { return this->ReadRecord(recmgr::kGetNext, line, keyNumber); }
};

class COrderItem0202DB : public CLegacyLineTable<COrderItem0202, COrderItem0202DB> {
 public:
  static const legacy::Layout<COrderItem0202>& Def();
};
class CHistOrderItem0202DB : public CLegacyLineTable<COrderItem0202, CHistOrderItem0202DB> {
 public:
  static const legacy::Layout<COrderItem0202>& Def();
};
class COrderItem0304DB : public CLegacyLineTable<COrderItem0304, COrderItem0304DB> {
 public:
  static const legacy::Layout<COrderItem0304>& Def();
};
class CHistOrderItem0304DB : public CLegacyLineTable<COrderItem0304, CHistOrderItem0304DB> {
 public:
  static const legacy::Layout<COrderItem0304>& Def();
};

// Every member into the same member of the current line, the item key
// upper-cased once more; the current price and its code become the manual
// price and its code (so a line without a manual price has none either).
void ConvertOrderItem0202(const COrderItem0202& old, COrderItem& line);
// Every member as it is: the file is only rebuilt with the current keys.
void ConvertOrderItem0304(const COrderItem0304& old, COrderItem& line);

// ---- order headers -------------------------------------------------------------

// A header read from an old file carries the current header's members (its
// line lists stay empty: the line files are converted on their own).
// 3.01: the order key holds the order stamp (month, day, two-digit year,
// hour, minute, second: 12 characters); there is no date key.
class COrder0301 : public COrder {};
// 3.04: the order key and the date key, the reference of 9 characters.
class COrder0304 : public COrder {};
// 3.06: the current record up to the fax-back number; 3.08 adds the
// ship-via code at 390, 4.01 the cash-customer flag at 391.
class COrder0306 : public COrder {};
class COrder0308 : public COrder {};
class COrder0401 : public COrder {};

// An old header file, read in order-number order from order 0 (Get Greater
// or Equal on key 0, then Get Next on it). An old order's lines are never
// loaded with it.
template <class R, class Derived>
class CLegacyOrderTable : public CLegacyTable<R, Derived> {
 public:
  int GetFirstOrder(R& order) { return this->GetFirstRecord(order); }
  int GetNextOrder(R& order) { return this->GetNextRecord(order); }
  using CLegacyTable<R, Derived>::GetNextRecord;
  // Get Next on a key of the file (6 for a key it does not have).
  int GetNextRecord(R& order, int keyNumber) { return this->ReadRecord(recmgr::kGetNext, order, keyNumber); }
};

class COrder0301DB : public CLegacyOrderTable<COrder0301, COrder0301DB> {
 public:
  static const legacy::Layout<COrder0301>& Def();
};
class CHistOrder0301DB : public CLegacyOrderTable<COrder0301, CHistOrder0301DB> {
 public:
  static const legacy::Layout<COrder0301>& Def();
};
class COrder0304DB : public CLegacyOrderTable<COrder0304, COrder0304DB> {
 public:
  static const legacy::Layout<COrder0304>& Def();
};
class CHistOrder0304DB : public CLegacyOrderTable<COrder0304, CHistOrder0304DB> {
 public:
  static const legacy::Layout<COrder0304>& Def();
};
class COrder0306DB : public CLegacyOrderTable<COrder0306, COrder0306DB> {
 public:
  static const legacy::Layout<COrder0306>& Def();
};
class CHistOrder0306DB : public CLegacyOrderTable<COrder0306, CHistOrder0306DB> {
 public:
  static const legacy::Layout<COrder0306>& Def();
};
class COrder0308DB : public CLegacyOrderTable<COrder0308, COrder0308DB> {
 public:
  static const legacy::Layout<COrder0308>& Def();
};
class CHistOrder0308DB : public CLegacyOrderTable<COrder0308, CHistOrder0308DB> {
 public:
  static const legacy::Layout<COrder0308>& Def();
};
class COrder0401DB : public CLegacyOrderTable<COrder0401, COrder0401DB> {
 public:
  static const legacy::Layout<COrder0401>& Def();
};
class CHistOrder0401DB : public CLegacyOrderTable<COrder0401, CHistOrder0401DB> {
 public:
  static const legacy::Layout<COrder0401>& Def();
};

// Each converter carries every header field into the current field of the
// same meaning; the keys and the fields the old record lacks are set so:
// 3.01: order key := the stamp; date key := the same moment as four-digit
//       year, month, day, hour, minute, second (years above 50 are 19yy,
//       the others 20yy; a blank stamp gives 14 blanks); ship-via 'T',
//       cash-customer flag blank.
// 3.04, 3.06: order key and date key := the old date key; ship-via 'T',
//       cash-customer flag blank.
// 3.08: as 3.06, keeping the ship-via code.
// 4.01: as 3.06, keeping the ship-via code and the cash-customer flag.
// The extra text is empty in each.
void ConvertOrder0301(const COrder0301& old, COrder& order);
void ConvertOrder0304(const COrder0304& old, COrder& order);
void ConvertOrder0306(const COrder0306& old, COrder& order);
void ConvertOrder0308(const COrder0308& old, COrder& order);
void ConvertOrder0401(const COrder0401& old, COrder& order);

// ---- the steps' conversions ----------------------------------------------------

namespace halcrest {

// An old line file into ORDRITEM.DB or HORDRITM.DB: read along key 0, each
// line inserted under its own order and line number (one without a line
// number gets its order's next free one).
template <class OldDB, class NewDB>
ConversionMaker ConvertOrderLines(void (*convert)(const typename OldDB::Record&, COrderItem&)) {
  return Convert<OldDB, NewDB>({.convert = convert,
                                .next = [](OldDB& t, typename OldDB::Record& r) { return t.GetNextRecord(r, 0); },
                                .insert = [](NewDB& t, COrderItem& line) { return t.InsertLine(line); }});
}

// An old ORDER.DB into the current one: from order 0 in order-number
// order, each header alone written by the current writer.
template <class OldDB>
ConversionMaker ConvertOrders(void (*convert)(const typename OldDB::Record&, COrder&)) {
  return Convert<OldDB, COrderDB>({.convert = convert,
                                   .first = [](OldDB& t, typename OldDB::Record& r) { return t.GetFirstOrder(r); },
                                   .next = [](OldDB& t, typename OldDB::Record& r) { return t.GetNextOrder(r); },
                                   .insert = [](COrderDB& t, COrder& o) { return t.InsertOrderRecord(o); }});
}

// An old HORDER.DB into the current one, each header under its own number.
// The historical table's own insert gives an order numbered 0 a new number,
// which the order's lines, converted under 0 by their own step, would not
// follow: the order would lose them. So the header goes in through the
// order table's writer, which keeps the number.
template <class OldDB>
ConversionMaker ConvertHistOrders(void (*convert)(const typename OldDB::Record&, COrder&)) {
  return Convert<OldDB, CHistOrderDB>(
      {.convert = convert,
       .first = [](OldDB& t, typename OldDB::Record& r) { return t.GetFirstOrder(r); },
       .next = [](OldDB& t, typename OldDB::Record& r) { return t.GetNextRecord(r, 0); },
       .insert = [](CHistOrderDB& t, COrder& o) { return t.COrderDB::InsertOrderRecord(o); }});
}

}  // namespace halcrest
