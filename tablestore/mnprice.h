// MNPRICE.DB: manual prices (quotes, overrides) of one item and unit for a
// chain, a franchise within a chain, or one customer. A local change carries
// a change stamp until it has been sent to the host; a local removal is kept
// as a deleted mark under the same rule, so that it reaches the host too.
//
// PTNSIZE.DB: the laptop's own count of portions a unit yields, per
// customer, item and unit.
#pragma once
#include <cstdio>

#include "tabledef.h"

class CManualPrice {
 public:
  // The PRQUOTE line of the transmission file: every text at its stored
  // width, blank-padded, neither trimmed nor cleaned.
  void WriteTransmitLines(FILE* out) const;

  CString CustomerNumber;  // customer part: set for a customer-level price, blank otherwise
  CString Chain;           // chain part of a chain or franchise price
  CString Franchise;       // franchise part of a franchise price
  CString ItemNumber;
  CString UnitCode;
  CString ChangeStamp;     // customer, item, unit and local time of the unsent change
  int32_t ExtraValue = 0;  // carried, never interpreted
  char ExtraCode = ' ';    // carried, never interpreted
  char MarkupType = ' ';   // 'M', 'P', 'C', 'F' or 'L'
  float Amount = 0;        // markup amount or price, -9999.99 to 9999.99
  CString PriceCode;       // the price code of a type-L price
  bool Deleted = false;    // removed locally, removal not yet sent
};

class CManualPriceDB : public CTable<CManualPrice, CManualPriceDB> {
 public:
  static constexpr int kRecordLength = 88;
  static constexpr int kStampLength = 35;
  static constexpr float kAmountLimit = 9999.99f;
  static const tbl::TableDef<CManualPrice>& Def();

  // The writer stores the object's texts upper-cased and limits the amount.
  void ToRecord(const CManualPrice& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CManualPrice& obj) override;

  // Key 0 from the five parts, each cut or NUL-padded to its width and
  // upper-cased; Get Equal.
  [[nodiscard]] int GetRecord(CManualPrice& out, const char* chain, const char* franchise, const char* customer,
                              const char* item, const char* unit);
  // The first price with a change stamp (above blanks) along key 2.
  [[nodiscard]] int GetFirstStampedPrice(CManualPrice& out);
  // The first price at or after the chain, franchise and customer parts
  // (upper-cased, then 15 blanks for item and unit) along key 0; 4 when it
  // has another customer part.
  [[nodiscard]] int GetFirstForKey(CManualPrice& out, const char* chain, const char* franchise, const char* customer);
  // The first price along key 0.
  [[nodiscard]] int GetFirstRecord(CManualPrice& out);
  // Get Next along the key used last.
  [[nodiscard]] int GetNextRecord(CManualPrice& out);
  // Rewrites the price with the object's key, or inserts it.
  [[nodiscard]] int SaveRecord(CManualPrice& obj);
  [[nodiscard]] int InsertRecord(CManualPrice& obj);
  // The writer of the order program and the override list: inserts a new
  // price, or updates the stored one; with newStamp a change of amount, price
  // code or type is stamped for sending. Always clears the deleted mark.
  [[nodiscard]] int SavePrice(const char* chain, const char* franchise, const char* customer, const char* item,
                              const char* unit, float amount, const char* priceCode, char markupType, bool newStamp);
  // With remove the price is deleted; otherwise it is marked deleted and
  // stamped, unless it already is.
  [[nodiscard]] int StampOrDeletePrice(const char* chain, const char* franchise, const char* customer, const char* item,
                                       const char* unit, bool remove);
  // Writes exactly 35 characters (no terminator): the customer (6), item (12)
  // and unit (3), blank-padded, then the local time now as YYYYMMDDhhmmss.
  static void MakeChangeStamp(const char* customer, const char* item, const char* unit, char* destination);
  static CString MakeChangeStamp(const char* customer, const char* item, const char* unit);
  // The host's delete of a quote (69 characters: the five key parts, the
  // change stamp, newline). A local change the host has not seen survives:
  // then 4.
  [[nodiscard]] int DeleteFromLine(const char* line);

  [[nodiscard]] int ImportRecord(char firstByte) override;

  [[nodiscard]] int GetCurrentKey() const { return m_currentKey; }

 private:
  void PutKey0(const char* chain, const char* franchise, const char* customer, const char* item, const char* unit);
  static bool IsBlankStamp(const CString& stamp);
  static bool SameStamp(const CString& stored, const CString& other);

  int m_currentKey = 0;
};

class CPortionSize {
 public:
  CString CustomerNumber;
  CString ItemNumber;
  CString UnitCode;
  int32_t ExtraValue = 0;  // read, never set by the suite
  int32_t Portions = 0;    // portions one unit yields
};

class CPortionSizeDB : public CTable<CPortionSize, CPortionSizeDB> {
 public:
  static constexpr int kRecordLength = 36;
  static const tbl::TableDef<CPortionSize>& Def();

  // Key 0 from customer (6), item (12) and unit (3), upper-cased; Get Equal.
  [[nodiscard]] int GetRecord(CPortionSize& out, const char* customer, const char* item, const char* unit);
  // Stores the portions of the customer, item and unit, in the stored
  // record or in a new one.
  [[nodiscard]] int SavePortions(const char* customer, const char* item, const char* unit, int portions);

  // A local table: nothing to import.
  [[nodiscard]] int ImportRecord(char) override { return 0; }
};
