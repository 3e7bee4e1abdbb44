// ITEM.DB: the item master, with its classification, stock, packing data
// and a free text of notes behind the fixed part of each record.
#pragma once
#include "tabledef.h"

class CItem {
 public:
  CItem& CopyFrom(const CItem& other) {
    *this = other;
    return *this;
  }

  CString Kosher;            // 4
  CString Brand;             // 15
  CString BuyerCode;         // 2: BUYER.DB
  CString Category;          // 5
  CString Key20;             // 10
  CString Description;       // 50
  CString ItemNumber;        // 12
  CString SizeUnit;          // 3
  CString MajorCategory;     // 3
  CString Notes;             // up to 4096 characters; "\r\n" between lines
  CString Text168;           // 3
  CString ServingUnit;       // 3
  CString Text199;           // 12
  CString Text211;           // 12
  CString Units[3];          // ITEMUNIT.DB unit codes, each with its UnitValues entry
  CString VendorNumber;      // 6: VENDOR.DB
  CString VendorItemNumber;  // 15
  CString ProductLine;       // 2
  CString TaxClass;          // 2
  CString Description2;      // 50
  CString ManufacturerNumber;  // 15
  CString Text348;           // 25
  bool Flag40 = false;
  bool Flag146 = false;
  bool Flag171 = false;
  bool RandomWeight = false;
  bool SpecialOrder = false;
  bool Stocked = false;
  bool Flag223 = false;      // shown as the first "Taxable:" flag
  bool Flag224 = false;      // shown as the second
  bool UseAlternateCost = false;
  int32_t QtyCustomerOwned = 0;
  int32_t PalletHigh = 0;    // layers: the HI of "TI/HI"
  int32_t PalletTie = 0;     // cases per layer: the TI of "TI/HI"
  int32_t Number76 = 0;
  int32_t ServingQuantity = 0;
  int32_t ShelfLife = 0;
  int32_t Number376 = 0;
  char Code155 = 0;
  char StockStatus = 0;      // STOCKST.DB
  char Code81 = 0;
  float QtyAvailable = 0;
  float Amount36 = 0;
  float QtyCommitted = 0;
  float QtyDedicated = 0;
  float QtyFCommitted = 0;
  float Amount164 = 0;
  float QtyOnHand = 0;
  float QtyOnOrder = 0;
  float ServingSize = 0;
  float QtySCommitted = 0;
  float UnitValues[3] = {0, 0, 0};
  float Amount344 = 0;
  float Amount380 = 0;
  int64_t DueDate = 0;       // next delivery; 32 bits on disk
};

class CItemDB : public CTable<CItem, CItemDB> {
 public:
  static constexpr int kFixedLength = 387;   // the file's record length
  static constexpr int kNotesOffset = 384;
  static constexpr int kMaxNotes = 4096;
  static constexpr int kMaxRecord = 4484;   // 388 + the longest notes
  static const tbl::TableDef<CItem>& Def();

  [[nodiscard]] int GetRecord(CItem& out, const char* itemNo);
  // Rewrites the item's record; `previous` receives the record it replaced.
  [[nodiscard]] int UpdateRecord(const CItem& item, CItem* previous = nullptr);
  // An item that is not there is nothing to delete: 0.
  [[nodiscard]] int DeleteRecord(const char* itemNo);

  // The walks of the price book. The first item of a category (key 1): 4
  // when the item found belongs to another category. The first item created
  // on or after a date ("%Y/%m/%d", key 2). GetNextItem goes on along the
  // key of the last of them.
  int FindFirstInCategory(CItem& out, const char* category);
  int FindFirstSince(CItem& out, const char* date);
  int GetNextItem(CItem& out) { return GetNextRecord(out, m_walkKey); }
  // The items of a category that the price book lists.
  int CountCategoryItems(const char* category);

  void ToRecord(const CItem& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CItem& obj) override;

  // A line is its fixed part, then the notes up to the newline.
  [[nodiscard]] int ImportRecord(char firstByte) override;

 protected:
  uint16_t RecordLengthFor(const CItem& obj) override;

 private:
  int m_walkKey = 0;
};
