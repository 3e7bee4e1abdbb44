// The item catalogue around ITEM.DB: product lines (WHSCODE.DB), major
// categories (MAJCAT.DB), categories (CATEGORY.DB), vendors, buyers, the two
// word dictionaries items are searched by (ITEMLKUP.DB, ITEMDICT.DB) and the
// customer inventory lines (INVITEM.DB, written by the inventory program).
#pragma once
#include "tabledef.h"

class CWhscode {
 public:
  CString ProductLine;  // 2, upper case
  CString Description;  // 30
  bool LastMarginAllowed = true;
};

class CWhscodeDB : public CTable<CWhscode, CWhscodeDB> {
 public:
  static constexpr int kRecordLength = 33;
  static const tbl::TableDef<CWhscode>& Def();

  [[nodiscard]] int GetRecord(CWhscode& out, const char* productLine);
  [[nodiscard]] int DeleteRecord(const char* productLine);
  void ParseLineExtra(const char* line, int length, CWhscode& obj) override;
};

class CMajCat {
 public:
  CString MajorCategory;  // 3, upper case
  CString Description;    // 30
  int32_t Number36 = 0;
};

class CMajCatDB : public CTable<CMajCat, CMajCatDB> {
 public:
  static constexpr int kRecordLength = 40;
  static const tbl::TableDef<CMajCat>& Def();

  [[nodiscard]] int GetRecord(CMajCat& out, const char* majorCategory);
  [[nodiscard]] int DeleteRecord(const char* majorCategory);
};

class CCategory {
 public:
  CString Category;     // 5, upper case
  CString Description;  // 30
  CString Code5;        // 3, upper case
  CString Code38;       // 2, upper case
  // Sent with the category but not kept in the record: a category read from
  // the table always answers true.
  bool LastMarginAllowed = true;
  int32_t Number40 = 0;
};

class CCategoryDB : public CTable<CCategory, CCategoryDB> {
 public:
  static constexpr int kRecordLength = 48;
  static const tbl::TableDef<CCategory>& Def();

  [[nodiscard]] int GetRecord(CCategory& out, const char* category);
  [[nodiscard]] int DeleteRecord(const char* category);
  void ParseLineExtra(const char* line, int length, CCategory& obj) override;
};

class CVendor {
 public:
  CString VendorNumber;  // 6, as sent
  CString Name;          // 25
};

class CVendorDB : public CTable<CVendor, CVendorDB> {
 public:
  static constexpr int kRecordLength = 31;
  static const tbl::TableDef<CVendor>& Def();

  [[nodiscard]] int GetRecord(CVendor& out, const char* vendorNumber);
  [[nodiscard]] int DeleteRecord(const char* vendorNumber);
};

class CBuyer {
 public:
  CString BuyerCode;  // 2, upper case
  CString Name;       // 15
};

class CBuyerDB : public CTable<CBuyer, CBuyerDB> {
 public:
  static constexpr int kRecordLength = 17;
  static const tbl::TableDef<CBuyer>& Def();

  [[nodiscard]] int GetRecord(CBuyer& out, const char* buyerCode);
  [[nodiscard]] int DeleteRecord(const char* buyerCode);
};

// One item filed under one search word.
class CItemLookup {
 public:
  CString Word;        // 20, upper case
  CString ItemNumber;  // 12, upper case
};

class CItemLookupDB : public CTable<CItemLookup, CItemLookupDB> {
 public:
  static constexpr int kRecordLength = 32;
  static const tbl::TableDef<CItemLookup>& Def();

  // 0 when the item is filed under the word, 4 when not.
  [[nodiscard]] int EntryExists(const char* word, const char* item);
  // The first item filed under the word (its first 20 characters,
  // upper-cased): 0 found, 4 none. GetNextRecord then walks on along the
  // word's key; the caller stops where the word changes.
  [[nodiscard]] int GetFirstForWord(CItemLookup& out, const char* word);
  // A filing that is not there counts as deleted.
  [[nodiscard]] int DeleteRecord(const char* word, const char* item);
  [[nodiscard]] int InsertRecord(CItemLookup& obj);
  // Walks on along the key the last operation used.
  [[nodiscard]] int GetNextRecord(CItemLookup& out) { return CTable::GetNextRecord(out, m_keyNumber); }
  [[nodiscard]] int GetKeyNumber() const { return m_keyNumber; }

  // The line opens with an action letter; only 'D' deletes.
  [[nodiscard]] int ImportRecord(char actionLetter) override;

 private:
  // The 32-byte key 1 (word, item), upper-cased, into the key buffer.
  void BuildFilingKey(const char* word, const char* item);
  int m_keyNumber = 0;
};

class CItemDict {
 public:
  static constexpr int kMaxText = 12800;
  CString Word;   // 20, upper case
  CString Word2;  // 20, upper case
  CString Text44;  // up to 12800 characters, upper case
  int32_t Number40 = 0;
};

// Variable-length records: a fixed part, then the text with its NUL and four
// zero bytes; the data length is the text's length plus 49.
class CItemDictDB : public CTable<CItemDict, CItemDictDB> {
 public:
  static constexpr int kFixedLength = 47;
  static constexpr int kMaxRecordLength = CItemDict::kMaxText + 49;
  static const tbl::TableDef<CItemDict>& Def();

  [[nodiscard]] int GetRecord(CItemDict& out, const char* word);
  [[nodiscard]] int DeleteRecord(const char* word);
  // The first word that begins with the text (its first 20 characters,
  // trailing blanks aside; compared case for case): 0 found, 4 when no
  // word begins with it or the text is empty, else the read's status.
  [[nodiscard]] int FindWordByPrefix(CItemDict& out, const char* text);

  void ToRecord(const CItemDict& obj, uint8_t* rec) override;
  void Normalise(CItemDict& obj) override;
  void FromRecord(const uint8_t* rec, CItemDict& obj) override;
  // Older sections carry the text in the line, up to its newline.
  [[nodiscard]] int ImportRecord(char firstByte) override;

 protected:
  uint16_t RecordLengthFor(const CItemDict& obj) override;

 private:
  // The text as stored: cut to its limit, upper-cased.
  static CString StoredText(const CString& text);
};

// A customer's inventory line.
class CInventoryItem {
 public:
  CString CustomerNumber;  // 6, right-aligned in the record
  CString ItemNumber;      // 12
  CString UnitCode;        // 3
  int32_t Number21 = 0;    // seven digits in the record
  int32_t Number28 = 0;
  int32_t Number40 = 0;
  double Amount44 = 0;
  int32_t Number48 = 0;
  double Amount52 = 0;
  int64_t Date56 = 0;
};

// Created here; written by the inventory program and the upgrade. It has no
// update line, so update sections for it are refused.
class CInventoryItemDB : public CTable<CInventoryItem, CInventoryItemDB> {
 public:
  static constexpr int kRecordLength = 60;
  static const tbl::TableDef<CInventoryItem>& Def();

  void ToRecord(const CInventoryItem& obj, uint8_t* rec) override;
  void Normalise(CInventoryItem& obj) override;
  void FromRecord(const uint8_t* rec, CInventoryItem& obj) override;
  [[nodiscard]] int ImportRecord(char) override { return 0; }

  // The record of the customer's item and unit (key 0); 4 when none.
  [[nodiscard]] int FindItem(CInventoryItem& out, const CString& customer, const CString& item, const CString& unit);
  // The customer's record of the lowest sequence (key 1); 4 when the
  // customer has none. The rest follow with NextForCustomer.
  [[nodiscard]] int FindFirstForCustomer(CInventoryItem& out, const CString& customer);
  // The next record of the same customer along key 1; 4 past the last.
  [[nodiscard]] int NextForCustomer(CInventoryItem& out);
  // Rewrites the record of the object's customer, item and unit, or
  // inserts it when there is none.
  [[nodiscard]] int WriteItem(const CInventoryItem& item);

 private:
  CString m_walkCustomer;  // the customer NextForCustomer stays within
  // The customer number as stored: cut to 6, upper-cased.
  static CString StoredCustomer(const CString& customer);
};
