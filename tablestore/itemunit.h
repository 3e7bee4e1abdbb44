// ITEMUNIT.DB, one record per item and selling unit with the unit's prices,
// costs and dates, and STOCKST.DB, the names of the one-letter stock status
// codes. Both come from the host through update files.
#pragma once
#include <memory>

#include "tabledef.h"

class CVelocityDB;

class CItemUnit {
 public:
  CString Bin;          // 10, upper case
  CString ItemNumber;   // 12, upper case
  CString Description;  // 30
  CString PricingKey;   // 13, upper case; key into PRICING.DB
  CString UnitCode;     // 3, upper case
  CString Text136[10];  // 8 each
  CString Text216;
  CString NextCostChangeDate;  // shown as a date text beside the costs
  CString Text48;  // likewise
  CString Text308;
  CString Barcode;  // 20
  CString Text336;  // 20
  bool SellingUnit = false;  // false: the host has withdrawn the unit
  bool Flag120 = false;
  bool Flag131 = false;
  char UnitSuffix = ' ';
  char RoundingCode = ' ';  // ROUND.DB
  int32_t MaximumQuantity = 0;      // on one order line; 0 no limit
  float AverageWeeklyMovement = 0;  // in base units
  float Cube = 0;
  float FutureCost = 0;
  float Freight = 0;
  float ACost = 0;
  float InvoiceCost = 0;  // cost letter 'I'
  float OfficeCost = 0;   // cost letter 'O'
  float MinimumMargin = 0;  // percent, the price check's floor
  float UnitSize = 0;     // base units in this unit
  float SalesCost = 0;    // cost letter 'S'
  float Weight = 0;
  float AlternateCost = 0;
  float Amount292 = 0;
  float MinimumPrice = 0;
  float AverageSellingPrice = 0;
  float SupplementalPrice1 = 0;  // two further prices order entry shows
  float SupplementalPrice2 = 0;
  float PriceLevels[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  float Amount264 = 0;
};

class CItemUnitDB : public CTable<CItemUnit, CItemUnitDB> {
 public:
  static constexpr int kRecordLength = 356;
  static const tbl::TableDef<CItemUnit>& Def();

  // One unit of an item (key 2), both upper-cased.
  [[nodiscard]] int GetRecord(CItemUnit& out, const char* itemNo, const char* unitCode);
  // The same with item (12) and unit (3) as one 15-character text.
  [[nodiscard]] int GetRecordByKey(CItemUnit& out, const char* key15);
  // The first unit of an item (key 1); then GetNextRecord along key 1.
  [[nodiscard]] int GetFirstForItem(CItemUnit& out, const char* itemNo);
  // Get Next along key 0, 1 or 2, each through its own key buffer.
  [[nodiscard]] int GetNextRecord(CItemUnit& out, int keyNo);
  // Rewrites and deletes of one unit go by key 2 (item and unit, the record
  // key); an insert leaves the position on key 2.
  [[nodiscard]] int InsertRecord(const CItemUnit& obj) { return CTable::InsertRecord(obj, 2); }
  // The key text upper-cased at the width of the key (0: 13, 1: 12, 2: 15);
  // with key 0 or 1 only the first matching unit goes. Missing: success.
  [[nodiscard]] int DeleteRecord(const char* key, int keyNo);

  void ToRecord(const CItemUnit& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CItemUnit& obj) override;
  [[nodiscard]] int WriteImported(CItemUnit& obj) override;
  CItemUnitDB();
  ~CItemUnitDB() override;

 private:
  [[nodiscard]] static int KeyWidth(int keyNo);
  [[nodiscard]] int Read(int op, CItemUnit& out, int keyNo);
  void ImportEnded() override;
  uint8_t m_keys[3][16] = {};
  // VELOCITY.DB, opened on the first withdrawn unit of an import section and
  // kept to its end (a failed open is not tried again within the section:
  // its status stands for the section's later lines).
  std::unique_ptr<CVelocityDB> m_history;
  int m_historyOpenStatus = 0;
};

class CStockStatus {
 public:
  char StatusCode = 0;  // upper case
  CString Description;  // 20
};

class CStockStatusDB : public CTable<CStockStatus, CStockStatusDB> {
 public:
  static constexpr int kRecordLength = 21;
  static const tbl::TableDef<CStockStatus>& Def();

  // The code is looked up upper-cased, as it is stored.
  [[nodiscard]] int GetRecord(CStockStatus& out, char code);
  [[nodiscard]] int DeleteRecord(char code);

  void FromRecord(const uint8_t* rec, CStockStatus& obj) override;
  // The delete message names the code as a character.
  void ReportDeleteFailure(int status, const char* line, int length) override;
};
