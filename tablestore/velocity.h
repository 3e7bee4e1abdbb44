// VELOCITY.DB: the item history, one line per customer, item and unit the
// customer has bought: the last price and its costs, the last invoice, the
// weekly and yearly quantities, the purchase dates, and the local price the
// representative last gave. Rewriting a line whose price has moved on also
// withdraws the customer's manual price of that item and unit.
#pragma once
#include <memory>

#include "clock.h"
#include "tabledef.h"

class CControlDB;
class CItemDB;
class CManualPriceDB;

class CVelocity {
 public:
  CString CustomerNumber;
  CString Category;
  CString MajorCategory;
  CString ItemNumber;
  CString UnitCode;
  CString Description;
  CString LocalPriceCode;
  CString PriceCode;    // method of the last price ("PC  ", "FM  ", ...)
  CString LastInvoice;
  qclock::Time PurchaseDate = 0;  // -1 none
  qclock::Time SecondDate = 0;
  int32_t UnitIndex = 0;  // 0, 1 or 2: the unit's place among the item's units
  char LineCode = ' ';
  float Price = 0;
  float SalesmanCost = 0;
  float OfficeCost = 0;
  float InvoiceCost = 0;
  float LocalPrice = 0;
  bool PriceFlag = false;
  int32_t WeeklyQuantities[6] = {0, 0, 0, 0, 0, 0};
  int32_t YtdQuantity = 0;
  int32_t FurtherQuantity = 0;
  bool Active = false;
  int32_t LastQuantity = 0;
};

class CVelocityDB : public CTable<CVelocity, CVelocityDB> {
 public:
  static constexpr int kRecordLength = 160;
  static const tbl::TableDef<CVelocity>& Def();

  CVelocityDB();
  ~CVelocityDB() override;

  // Also writes the purchase date key (local day, month, year; zeros when
  // there is no date).
  void ToRecord(const CVelocity& obj, uint8_t* rec) override;

  // The line of one customer, item and unit (key 1).
  [[nodiscard]] int GetRecord(CVelocity& out, const char* customer, const char* item, const char* unit);
  // The first line of a customer (keys 0, 1, 3, 4, 5) or of an item (key 2)
  // in that key's order; 4 when there is none.
  [[nodiscard]] int FindFirst(CVelocity& out, const char* value, int keyNum);
  // The customer's first line on or after a date in date order (key 5); the
  // no-date value starts at the customer's first line.
  [[nodiscard]] int FindFirstForDate(CVelocity& out, const char* customer, qclock::Time date);
  // The first line of an item by an exact read on key 2 (the first 12
  // characters, upper-cased); 4 when the item has no line. Key 2 is then the
  // key GetNextRecord goes on along, whatever the answer.
  [[nodiscard]] int GetFirstForItem(CVelocity& out, const char* itemNo);
  // Get Next along the key used last.
  [[nodiscard]] int GetNextRecord(CVelocity& out);
  [[nodiscard]] int InsertRecord(CVelocity& obj);
  // Rewrites the stored line of the object's customer, item and unit.
  // Without keepText the stored description, categories and unit index are
  // kept. A line whose price moved on loses its local price, and the
  // customer's manual price goes too unless quotes are edited locally.
  [[nodiscard]] int UpdateHistory(CVelocity& obj, bool keepText);
  // Deletes the line (remove) or marks it inactive.
  [[nodiscard]] int DeleteHistory(const char* customer, const char* item, const char* unit, bool remove);
  // Marks every line of an item and unit inactive.
  [[nodiscard]] int DeactivateItemUnit(const char* item, const char* unit);

  [[nodiscard]] int ImportRecord(char firstByte) override;

  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  [[nodiscard]] int ExportRecord(const uint8_t* record, FILE* out) override;

  [[nodiscard]] int GetCurrentKey() const { return m_currentKey; }

 private:
  void PutKey1(const char* customer, const char* item, const char* unit);
  [[nodiscard]] int RemoveManualPrice(const CVelocity& obj);
  void SkipBadLine(uint32_t lineStart);
  bool FillFromItem(CVelocity& obj);

  void ImportEnded() override;

  int m_currentKey = 1;
  // The tables the lines of an import section read, each opened on the
  // first line that needs it and kept to the section's end: ITEM.DB for new
  // lines, CONTROL.DB and MNPRICE.DB for the lines whose price moved on
  // (a failed open is not tried again within the section).
  std::unique_ptr<CItemDB> m_items;
  std::unique_ptr<CControlDB> m_control;
  std::unique_ptr<CManualPriceDB> m_prices;
  bool m_controlMissing = false;
  bool m_pricesMissing = false;
  CVelocity m_stored;  // UpdateHistory's stored line
};
