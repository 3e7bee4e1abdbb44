// Orders: the in-memory order (COrder with its lines, COrderItem), the local
// tables ORDER.DB and ORDRITEM.DB, and the order's lines of the
// transmission file. The historical order tables derive from both table
// classes (historders.h).
#pragma once
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "address.h"
#include "clock.h"
#include "headerlines.h"
#include "tabledef.h"

// One line of an order (ORDRITEM.DB, HORDRITM.DB).
class COrderItem {
 public:
  COrderItem() = default;
  // A new line for an item: item key and category upper-cased, both
  // quantities set, not yet stored.
  COrderItem(const CString& itemKey, int32_t sourceIndex, const CString& description, const CString& category,
             int32_t lineKey, bool lineFlag, int32_t quantity);
  virtual ~COrderItem() = default;
  COrderItem(const COrderItem&) = default;
  COrderItem& operator=(const COrderItem&) = default;

  // Every member, the changed flag included; the item key upper-cased.
  COrderItem& CopyFrom(const COrderItem& other);
  // Equal in everything order entry edits (not the sequence, line number,
  // description, category or current price and its code).
  bool IsEqual(const COrderItem& other) const;
  bool IsDifferent(const COrderItem& other) const { return !IsEqual(other); }

  virtual void WriteTransmitLines(FILE* out, const CString& orderKey) const;
  virtual bool IsModified() const { return Changed; }

  int32_t OrderNumber = 0;
  int32_t Sequence = -1;     // display position; not stored
  int32_t LineKey = -1;      // order entry's identifier of the line; not stored
  int32_t LineNumber = -1;   // stored line number from 0; -1 not yet stored
  int32_t Quantity = 0;
  int32_t SecondQuantity = 0;
  int32_t ThirdQuantity = 0;
  float ManualPrice = -1.0f;  // -1.0 none
  float SecondValue = 0.0f;
  float Cost = -1.0f;         // -1.0 not set
  float ThirdValue = -1.0f;
  float CurrentPrice = -1.0f;  // -1.0 none
  CString ItemKey;            // item number (12, blank-padded) + unit (3)
  int32_t SourceIndex = -1;   // zero-based; -1 none
  CString Description;
  CString Category;
  CString ManualPriceCode;
  CString Comment;
  CString ReasonCode;
  CString CurrentPriceCode;
  int32_t CommentKind = 0;
  char TaxFlag = ' ';         // 'Y', 'N', ' ' not set
  bool Changed = false;
  bool LineFlag = false;
  bool HostFlag = false;
  bool ThirdFlag = false;
  int32_t FourthNumber = 0;
};

using COrderItemList = std::vector<std::unique_ptr<COrderItem>>;

// An order header with its lines on the order and its lines off the order
// (removed lines, and lines that only carry a price, price code or comment).
class COrder {
 public:
  COrder() = default;
  virtual ~COrder() = default;
  COrder(const COrder& other) { CopyFrom(other); }
  COrder& operator=(const COrder& other) { return CopyFrom(other); }

  // Line edits by line key. Each marks the lines it changes and the order,
  // unless said otherwise.
  void SetItemQuantity(const CString& itemKey, int32_t sourceIndex, const CString& description,
                       const CString& category, int32_t lineKey, bool lineFlag, int32_t quantity);
  void SetItemPrice(const CString& itemKey, int32_t sourceIndex, const CString& description, const CString& category,
                    int32_t lineKey, bool lineFlag, float price, const CString& priceCode, bool taxable);
  void SetItemComment(const CString& itemKey, int32_t sourceIndex, const CString& description,
                      const CString& category, int32_t lineKey, bool lineFlag, const CString& comment,
                      int32_t commentKind);
  void SetItemDescriptionCost(int32_t lineKey, const CString& description, float cost);
  // Sets the current price and code of the line at that position; marks nothing.
  bool SetItemPriceAt(int index, float price, const CString& priceCode);
  bool RemoveItemByKey(int32_t lineKey);
  void RemoveZeroQuantityItems();
  // Removes the line at that position and destroys it; marks nothing.
  bool DeleteItemAt(int index);

  bool FindItemByKey(int32_t lineKey, COrderItem& out) const;
  [[nodiscard]] int FindItemIndexByKey(int32_t lineKey) const;
  bool GetItemAt(int index, COrderItem& out) const;
  [[nodiscard]] int GetItemCount() const { return static_cast<int>(Items.size()); }
  bool HasItem(const CString& itemNumber, const CString& unit) const;
  // The first line on the order equal to `like` gets the sequence (and key);
  // nothing is marked.
  bool SetItemSequence(const COrderItem& like, int32_t sequence);
  bool SetItemSequenceAndKey(const COrderItem& like, int32_t value);

  // Takes a stored line into the order (quantity 0 is ignored).
  void MergeItem(const COrderItem& line);
  // Appends copies of the changed lines with a manual price and of every
  // line off the order; the caller owns them.
  void CollectPriceChanges(COrderItemList& out) const;
  void ClearModified();
  void ClearItemSequences();
  void ClearItemKeys();
  // Readies the object for the next order of the same customer.
  void Clear();
  COrder& CopyFrom(const COrder& other);

  // The ORDER line and one ORDITEM line per line on the order.
  virtual void WriteTransmitLines(FILE* out) const;

  // The header dialog's write-back (orderheader.cpp). When any value differs
  // from the order's, the order is marked changed and all of them are
  // stored, the texts cleaned for the transmission file (the ship-to code
  // as given); when all are equal nothing is stored. True when stored.
  bool SetHeaderFields(char shipVia, char cashFlag, const CString& poNumber, qclock::Time shipDate,
                       const CString& shipInstructions, const CString& arInstructions, const CString& faxBack);
  bool SetShipToFields(const CString& code, const CAddress& shipTo);
  // The ship-to fields as an address block, and stored as given.
  CAddress GetShipTo() const;
  void SetShipTo(const CAddress& shipTo);

  int32_t Number = -1;
  int32_t TotalPieces = -1;
  double MerchandiseTotal = -1.0;
  double TaxTotal = 0.0;
  double CostTotal1 = 0.0;
  double CostTotal2 = 0.0;
  double FifthTotal = 0.0;
  CString OrderKey;    // creation stamp yyyymmddhhmmss
  CString DateKey;     // creation stamp; its first eight characters are the date
  CString CustomerNumber;
  CString CustomerName;
  CString PONumber;    // on historical orders the host's order number
  CString ShipInstructions;
  CString ARInstructions;
  qclock::Time ShipDate = 0;
  char Status = 'Y';   // 'Y' to transmit, 'H' on hold, 'N' transmitted, else confirmed
  char ShipViaCode = 'T';
  char CashFlag = ' ';
  bool Flag = true;
  bool Changed = false;
  CString ShipToName;
  CString ShipToAddress[3];
  CString ShipToCity;
  CString ShipToState;
  CString ShipToZip;    // "nnnnn-nnnn"
  CString ShipToAttention;
  CString ShipToTaxJurisdiction;
  CString ShipToPhone;  // "(nnn) nnn-nnnn"
  CString ShipToFax;
  CString ShipToCode;
  CString FaxBackNumber;
  CString ConfirmationReference;
  COrderItemList Items;     // lines on the order
  COrderItemList OffItems;  // lines off the order

 private:
  COrderItem* FindLine(int32_t lineKey) const;
  COrderItem* FindOffLine(int32_t lineKey, size_t* index = nullptr) const;
  // Moves the line at that position off the order, marking it and the order.
  void TakeOffOrder(size_t index);
  // Applies an edit to the line with that key: a line on the order takes it
  // and is marked with the order unless unchanged(line) holds; a line off
  // the order takes it unmarked; else a new line off the order is made.
  template <class Unchanged, class Apply>
  void EditLine(const CString& itemKey, int32_t sourceIndex, const CString& description, const CString& category,
                int32_t lineKey, bool lineFlag, Unchanged unchanged, Apply apply);
};

// ORDRITEM.DB: the lines of the local orders. The line table (headerlines.h)
// gives UpdateRecord, InsertLine, NextLineNumber and DeleteAllLines.
class COrderItemDB : public CLineTable<COrderItem, COrderItemDB, &COrderItem::OrderNumber, 4> {
 public:
  static constexpr int kRecordLength = 176;
  static const tbl::TableDef<COrderItem>& Def();

  void FromRecord(const uint8_t* rec, COrderItem& obj) override;

  [[nodiscard]] int DeleteLine(const COrderItem& line);
  // Deletes every stored line of the list; a missing line is no error.
  [[nodiscard]] int DeleteItems(const COrderItemList& lines);
  // The order's first line; 4 when the first line found is another order's.
  [[nodiscard]] int GetFirstForOrder(COrderItem& out, int32_t orderNumber) { return FirstLineOf(out, orderNumber); }
  // Get Next on key 0 to 3, each from its own key buffer; 6 for another key.
  [[nodiscard]] int GetNextRecord(COrderItem& out, int keyNum) { return ReadLine(recmgr::kGetNext, out, keyNum); }
};

// ORDER.DB: the local order headers. Owns every order-level operation; the
// line table is only reached through it.
class COrderDB : public CHeaderLinesTable<COrder, COrderItemDB, COrderDB> {
 public:
  static constexpr int kRecordLength = 408;
  static const tbl::TableDef<COrder>& Def();

  void ToRecord(const COrder& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, COrder& obj) override;

  // A new line table object for this order table; the caller opens it.
  virtual std::unique_ptr<COrderItemDB> CreateItemTable();
  [[nodiscard]] virtual int AddOrder(COrder& order, int32_t totalPieces, double merchandise, double tax,
                                     double costTotal1, double costTotal2, double fifthTotal, bool newNumber);
  [[nodiscard]] virtual int UpdateOrder(COrder& order, int32_t totalPieces, double merchandise, double tax,
                                        double costTotal1, double costTotal2, double fifthTotal, bool deleteAllLines);
  [[nodiscard]] virtual int UpdateOrderItem(const COrderItem& line);
  [[nodiscard]] virtual int AddOrderItem(const COrder& order, const COrderItem& line);
  [[nodiscard]] virtual int GetFirstOrder(COrder& out, bool withLines);
  [[nodiscard]] virtual int GetFirstOrderForDate(COrder& out, qclock::Time date, bool withLines);
  // 27 when the date is not the one of the current walk.
  [[nodiscard]] virtual int GetNextOrderForDate(COrder& out, qclock::Time date, bool withLines);
  [[nodiscard]] virtual int InsertOrderRecord(COrder& order);
  [[nodiscard]] virtual int GetNextOrder(COrder& out, bool withLines);
  [[nodiscard]] virtual int GetOrderByKey(COrder& out, const char* key, bool withLines);
  [[nodiscard]] virtual int GetOrder(COrder& out, int32_t number, bool withLines);
  [[nodiscard]] virtual int DeleteOrder(int32_t number);
  [[nodiscard]] virtual int LoadOrderItems(COrder& order);

  [[nodiscard]] int NextOrderNumber();
  static CString MakeTimeStamp();

 protected:
  // ReadRaw, TakeHeader, SetNumberKey and DeleteStoredLines come with the
  // header table (headerlines.h).

  // The table's own declaration (the historical table has other keys).
  virtual const tbl::TableDef<COrder>& OrderDef() const { return Def(); }
  virtual uint8_t* KeyBuffer(int keyNum) { return keyNum >= 0 && keyNum < 3 ? m_keys[keyNum] : nullptr; }
  void KeyFromRecord(const uint8_t* rec, int keyNum, uint8_t* key) const;

  uint8_t m_keys[3][32] = {};

 private:
  friend CHeaderLinesTable<COrder, COrderItemDB, COrderDB>;
  static constexpr auto kLoadLines = &COrderDB::LoadOrderItems;
  static constexpr auto kReadByNumber = &COrderDB::GetOrder;
};

// The text, ZIP and phone forms of the order and pickup records and of their
// transmission lines.
namespace orderfmt {
// The text cut to `cut` characters (whole when negative), trailing blanks removed.
CString Trimmed(const CString& s, int cut = -1);
// A text field of the transmission file: cut, cleaned so that no typed tab
// or line break can shift the host's fields, and trimmed.
CString Clean(const CString& s, int cut = -1);
// "nnnnn-nnnn" -> the digits without blanks and '-', blank-padded to 9.
CString PackZip(const CString& zip);
CString UnpackZip(const CString& stored);
// "(nnn) nnn-nnnn" -> the ten digits without blanks, '-', '(' and ')'.
CString PackPhone(const CString& phone);
CString UnpackPhone(const CString& stored);
// The local date as "%.2d/%.2d/%.4d"; zeros when the time has no date.
CString DateText(qclock::Time t);

// One line of the transmission file: fields separated by tabs, built in
// one buffer and written with one call.
class CFieldLine {
 public:
  explicit CFieldLine(const char* first);
  // A field as given.
  CFieldLine& Add(const char* s, size_t n);
  CFieldLine& Add(const CString& s) { return Add(s.c_str(), static_cast<size_t>(s.GetLength())); }
  CFieldLine& Add(const char* s) { return Add(s, std::strlen(s)); }
  CFieldLine& Empty() { return Add("", 0); }
  // The text cut to `cut` characters (whole when negative), trailing blanks
  // removed; Clean also blanks what CleanTransmissionField blanks, and
  // CleanKeep cleans without trimming.
  CFieldLine& Trimmed(const CString& s, int cut = -1);
  CFieldLine& Clean(const CString& s, int cut = -1);
  CFieldLine& CleanKeep(const CString& s, int cut);
  // printf's "%<width>d" and "%<width>.<decimals>f" in the C locale.
  CFieldLine& Int(int32_t v, int width = 0);
  CFieldLine& Fixed(double v, int decimals, int width = 0);
  // The length of the last field.
  size_t LastLength() const { return m_s.size() - m_last; }
  // Writes the line, then '\n' when asked.
  void Write(FILE* out, bool newline);

 private:
  // Starts a field; answers where its text begins.
  size_t Begin();
  CFieldLine& Cut(const CString& s, int cut, bool clean, bool trim);

  std::string m_s;
  size_t m_last = 0;
};
}  // namespace orderfmt
