// The customers' past orders as the host sends them: HORDER.DB (table 7)
// and HORDRITM.DB (table 8), in the layouts of the local order tables. The
// laptop writes them only through the import; an imported order that
// confirms a local order marks that order confirmed.
#pragma once
#include <memory>

#include "orders.h"

class CHistOrderDB;

// HORDRITM.DB: the lines of the historical orders.
class CHistOrderItemDB : public COrderItemDB {
 public:
  static constexpr int kTableNumber = 8;
  static constexpr int kLineLength = 147;         // without a comment
  static constexpr int kCommentLength = 40;       // follows when position 121 is 'Y'
  static const tbl::TableDef<COrderItem>& Def();

  CHistOrderItemDB();
  ~CHistOrderItemDB() override;

  const char* GetFileName() const override { return Def().fileName; }
  const char* GetTableName() const override { return Def().displayName; }
  [[nodiscard]] int GetImportLineLength() override { return Def().LineLengthFor(ImportVersion()); }
  bool BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) override;
  [[nodiscard]] int ImportRecord(char firstByte) override;
  // The line of an order with an item and unit (15 characters, upper-cased),
  // by key 1.
  [[nodiscard]] int GetRecordForItem(COrderItem& out, int32_t orderNumber, const char* itemKey);
  // The first line of an order with an item number (the first 12 characters
  // of item, upper-cased), by key 2; 4 when the order holds no such line,
  // even when a later order does.
  [[nodiscard]] int GetItemLine(COrderItem& out, int32_t orderNumber, const char* item);

 private:
  // The order of a host order number (nine characters and five blanks).
  bool FindOrder(const CString& hostKey, COrder& out);

  std::unique_ptr<CHistOrderDB> m_orders;  // HORDER.DB while lines are imported
};

// HORDER.DB: the historical order headers.
class CHistOrderDB : public COrderDB {
 public:
  static constexpr int kTableNumber = 7;
  static const tbl::TableDef<COrder>& Def();

  const char* GetFileName() const override { return Def().fileName; }
  const char* GetTableName() const override { return Def().displayName; }
  [[nodiscard]] int GetImportLineLength() override { return Def().LineLengthFor(ImportVersion()); }
  [[nodiscard]] int CreateTable(const char* fileName) override;
  // Re-creating empties both files; otherwise open orders older than a day
  // are purged with their lines before the first line is read.
  bool BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) override;
  [[nodiscard]] int ImportRecord(char firstByte) override;

  std::unique_ptr<COrderItemDB> CreateItemTable() override;
  // An order number of 0 first becomes the next free one.
  [[nodiscard]] int InsertOrderRecord(COrder& order) override;
  // Rewrites the stored order of the same host order number under its old
  // number and removes its old lines; 4 when there is none.
  [[nodiscard]] virtual int ReplaceHistOrder(COrder& order);
  // Key 0: the value is an order number; 3: the host order number (14
  // characters); any other key: 6 characters (the customer number).
  [[nodiscard]] virtual int GetHistOrder(COrder& out, const char* value, int keyNum, bool withLines);
  // 4 when no order has that status letter.
  [[nodiscard]] virtual int GetFirstForStatus(COrder& out, char status, bool withLines);
  // Get Next on key 0, 3, 5 or (any other number) 4.
  [[nodiscard]] virtual int GetNextRecord(COrder& out, int keyNum, bool withLines);

  // The key 3 value of a host order number: its first nine characters and
  // five blanks.
  static CString HostOrderKey(const CString& hostOrderNumber);

 protected:
  const tbl::TableDef<COrder>& OrderDef() const override { return Def(); }
  uint8_t* KeyBuffer(int keyNum) override;

 private:
  [[nodiscard]] int PurgeOpenOrders();
  [[nodiscard]] static int ConfirmLocalOrder(const CString& orderKey);

  uint8_t m_histKeys[3][16] = {};  // keys 3 (14), 4 (6) and 5 (1)
};
