// Specials: SPECIAL.DB holds a promotion on one item unit up to an end time
// (a special price or a discount); a special that names a special id belongs
// to a header in SPCLHDR.DB (start, end, open to all), and SPCLCST.DB lists
// for each special id the customers, chains and franchises included or kept out.
#pragma once
#include "clock.h"
#include "pricetables.h"

class CSpecial {
 public:
  CString SpecialId;   // the header's id; blank: for every customer
  CString ItemNumber;
  CString UnitCode;
  qclock::Time EndTime = 0;  // current up to this moment
  bool Restricted = false;   // only callers that ask for restricted specials get it
  bool ExtraFlag = false;    // carried, not interpreted
  float Amount1 = 0;         // carried, not interpreted
  float Amount2 = 0;         // carried, not interpreted
  float Amount3 = 0;         // the special price or the discount per unit
  float Amount4 = 0;         // carried, not interpreted
  bool Kind = false;         // true: Amount3 is a special price; false: a discount
};

class CSpecialDB : public CTable<CSpecial, CSpecialDB> {
 public:
  static constexpr int kRecordLength = 52;
  static constexpr int kKeyItemUnit = 1;
  static const tbl::TableDef<CSpecial>& Def();

  // Walks on key 0 or 1. Both fill the object; a special that has ended
  // answers 4 (the position is kept, so the walk can go on), unless
  // includeExpired is set.
  [[nodiscard]] int GetFirstRecord(CSpecial& out, int keyNum = 0);
  [[nodiscard]] int GetNextRecord(CSpecial& out, int keyNum = 0, bool includeExpired = false);
  // The first special of the item unit (item and unit blank-padded, upper-
  // cased); 4 when the item unit has none, or, unless includeExpired is set,
  // when that special has ended.
  [[nodiscard]] int GetFirstForItem(CSpecial& out, const char* item, const char* unit, bool includeExpired = false);

  // By the object's special id, item and unit; a missing record is success.
  [[nodiscard]] int DeleteSpecial(CSpecial& obj) { return DeleteRecordByObjectKey(obj); }
  // By the 21-character special id, item and unit text.
  [[nodiscard]] int DeleteRecord(const char* key);

  void ToRecord(const CSpecial& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CSpecial& obj) override;
  void ParseLineExtra(const char* line, int length, CSpecial& obj) override;
  // A special that has already ended (or has no end) is not stored, and a
  // stored one with its key is removed.
  [[nodiscard]] int WriteImported(CSpecial& obj) override;

 private:
  [[nodiscard]] int ExpiredAs4(int status, const CSpecial& s, bool includeExpired) const;
};

class CSpecialHdr {
 public:
  CString SpecialId;  // upper case
  CString Description;
  bool OpenToAll = false;  // every customer gets it unless the customer list keeps it out
  qclock::Time EndTime = 0;
  qclock::Time StartTime = 0;
};

class CSpecialHdrDB : public CTable<CSpecialHdr, CSpecialHdrDB> {
 public:
  static constexpr int kRecordLength = 48;
  static const tbl::TableDef<CSpecialHdr>& Def();

  // By special id, upper-cased.
  [[nodiscard]] int GetRecord(CSpecialHdr& out, const char* specialId);
  [[nodiscard]] int DeleteRecord(const char* specialId);

  void ParseLineExtra(const char* line, int length, CSpecialHdr& obj) override;
  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  [[nodiscard]] int ExportRecord(const uint8_t* record, FILE* out) override;
};

class CSpecialCust {
 public:
  CString SpecialId;
  CString CustomerNumber;  // a customer entry's customer; blank otherwise
  CString Chain;           // a chain entry's chain; blank otherwise
  CString Franchise;       // a franchise entry's franchise; blank otherwise
  bool Included = false;   // read against the header's open-to-all flag
};

class CSpecialCustDB : public CTable<CSpecialCust, CSpecialCustDB> {
 public:
  static constexpr int kRecordLength = 25;
  static constexpr int kKeyEntry = 1;  // customer, chain, franchise, special id
  static const tbl::TableDef<CSpecialCust>& Def();

  // By the 24-character customer, chain, franchise and special id text,
  // upper-cased.
  [[nodiscard]] int GetRecord(CSpecialCust& out, const char* key);
  // Rewrites and deletes of one entry go by the entry key (the record key).
  [[nodiscard]] int DeleteRecord(const char* key);

  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  [[nodiscard]] int ExportRecord(const uint8_t* record, FILE* out) override;
};
