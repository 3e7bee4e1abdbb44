// Pickups: requests to collect goods from a customer and credit them
// against earlier invoices. The in-memory pickup (CPickup with its lines,
// CPickupItem), the local tables PICKUP.DB and PCKITEM.DB, and the pickup's
// lines of the transmission file.
#pragma once
#include <cstdio>
#include <memory>
#include <vector>

#include "clock.h"
#include "headerlines.h"
#include "tabledef.h"

// One line of a pickup (PCKITEM.DB).
class CPickupItem {
 public:
  CPickupItem() = default;
  // A new line from the pickup program's values: item key, invoice number and
  // category upper-cased, the others as given; not stored (line number -1),
  // not shown (sequence -1), not changed.
  CPickupItem(const CString& itemKey, const CString& invoiceNumber, int32_t invoiceLine, bool partialCase,
              int32_t historySequence, const CString& description, const CString& category, int32_t lineKey,
              int32_t quantity, float amount, const CString& reasonCode, const CString& comment);
  virtual ~CPickupItem() = default;
  CPickupItem(const CPickupItem&) = default;
  CPickupItem& operator=(const CPickupItem&) = default;

  // Every member; item key and invoice number upper-cased.
  CPickupItem& CopyFrom(const CPickupItem& other);
  // Different in anything the pickup program edits (not the description,
  // category, line number or sequence).
  bool IsDifferent(const CPickupItem& other) const;
  // The same line of the same pickup: equal in all of the above.
  bool IsSameLine(const CPickupItem& other) const { return !IsDifferent(other); }

  virtual void WriteTransmitLines(FILE* out, const CString& pickupKey) const;
  virtual bool IsModified() const { return Changed; }

  int32_t PickupNumber = 0;
  int32_t Sequence = -1;    // display position; not stored
  int32_t LineKey = -1;     // the pickup program's identifier of the line; not stored
  int32_t LineNumber = -1;  // stored line number from 0; -1 not yet stored
  int32_t Quantity = 0;
  float Amount = 0.0f;
  CString ItemKey;           // item number (12) + unit (3)
  CString InvoiceNumber;     // the invoice the line is credited against
  int32_t LineValue = 0;     // the invoice's line number
  int32_t SourceIndex = -1;  // history sequence, zero-based; -1 none
  bool LineFlag = false;     // partial case: the invoice line was bought in another unit; not stored
  CString Description;
  CString Category;
  CString ReasonCode;
  CString Comment;
  bool Changed = false;
};

using CPickupItemList = std::vector<std::unique_ptr<CPickupItem>>;

class CPickup {
 public:
  CPickup() = default;
  virtual ~CPickup() = default;
  CPickup(const CPickup& other) { *this = other; }
  CPickup& operator=(const CPickup& other);

  // Readies the object for the next pickup (number, customer and address stay).
  void Clear();
  // Copies every header field and replaces the lines by copies of the
  // other's.
  CPickup& CopyFrom(const CPickup& other) { return *this = other; }
  // Takes a stored line into the pickup (quantity 0 is ignored).
  void MergeItem(const CPickupItem& line);
  [[nodiscard]] int GetItemCount() const { return static_cast<int>(Items.size()); }

  // The pickup program's edits of the lines. "Marks" sets the line's changed
  // flag and the pickup's LinesChanged.
  //
  // The line with that line key takes a new quantity (marked when it
  // differs; nothing else of it changes); without one a new line is
  // appended, marked.
  void SetLine(const CString& itemKey, const CString& invoiceNumber, int32_t invoiceLine, bool partialCase,
               int32_t historySequence, const CString& description, const CString& category, int32_t lineKey,
               int32_t quantity, float amount, const CString& reasonCode, const CString& comment);
  // Removes the first line with that key and marks the pickup; false when none.
  bool RemoveLineByKey(int32_t lineKey);
  // Removes the line at that position, or every line of quantity 0; neither
  // marks the pickup.
  bool RemoveLineAt(int index);
  void RemoveEmptyLines();
  // Copies of the first line with that key, or of the line at that position.
  bool GetLineByKey(int32_t lineKey, CPickupItem& out) const;
  [[nodiscard]] int GetLineIndexByKey(int32_t lineKey) const;
  bool GetLineAt(int index, CPickupItem& out) const;
  // The first line with that key takes both texts, marked, when either
  // differs. False when no line has the key (the caller beeps).
  bool SetLineReason(int32_t lineKey, const CString& reasonCode, const CString& comment);
  // The first line that IsSameLine as `line` gets the display sequence (and
  // the line key); nothing is marked.
  bool SetLineSequence(const CPickupItem& line, int32_t sequence);
  bool SetLineSequenceAndKey(const CPickupItem& line, int32_t value);
  void ClearLineSequences();
  void ClearLineKeys();
  // After a save: nothing is changed any more.
  void MarkSaved();
  // The header dialog's write-back. When any value differs from the
  // pickup's, the pickup is marked and all are stored, the texts cleaned for
  // the transmission file (the ship-to code as given); when all are equal
  // nothing changes. True when stored.
  bool SetSchedule(qclock::Time pickupDate, const CString& instructions, const CString& reasonCode);
  // The state goes with the others, so that the host gets the state typed.
  bool SetPickupFrom(const CString& shipToCode, const CString& name, const CString& attention, const CString& address1,
                     const CString& address2, const CString& address3, const CString& city, const CString& state,
                     const CString& taxJurisdiction, const CString& zip, const CString& phone, const CString& fax);

  // The PCKUPHDR line and one PCKUPITM line per line.
  virtual void WriteTransmitLines(FILE* out) const;

  int32_t Number = -1;
  int32_t PieceCount = -1;
  CString PickupKey;  // creation stamp mmddyyhhmmss
  CString CustomerNumber;
  CString CustomerName;
  CString Instructions;
  CString Code;  // reason code
  qclock::Time PickupDate = 0;
  char TransmitState = 'Y';  // 'Y' waiting for transmission
  bool Flag = true;
  bool LinesChanged = false;
  CString AddressName;  // the pickup-from name
  CString Address[3];
  CString City;
  CString State;
  CString Zip;    // "nnnnn-nnnn"
  CString Attention;
  CString TaxJurisdiction;
  CString Phone;  // "(nnn) nnn-nnnn" after a read
  CString Fax;
  CString AddressCode;  // the ship-to code of the pickup-from address
  CPickupItemList Items;
};

// PCKITEM.DB: the lines of the pickups. The line table (headerlines.h) gives
// UpdateRecord, InsertLine, NextLineNumber and DeleteAllLines.
class CPickupItemDB : public CLineTable<CPickupItem, CPickupItemDB, &CPickupItem::PickupNumber, 1> {
 public:
  static constexpr int kRecordLength = 124;
  static const tbl::TableDef<CPickupItem>& Def();

  void FromRecord(const uint8_t* rec, CPickupItem& obj) override;

  // The pickup's first line; 4 when the first line found is another pickup's.
  [[nodiscard]] int GetFirstForPickup(CPickupItem& out, int32_t pickupNumber) { return FirstLineOf(out, pickupNumber); }
  // Get Next on key 0.
  [[nodiscard]] int GetNextLine(CPickupItem& out) { return ReadLine(recmgr::kGetNext, out, 0); }
};

// PICKUP.DB: the pickup headers. Owns every pickup-level operation.
class CPickupDB : public CHeaderLinesTable<CPickup, CPickupItemDB, CPickupDB> {
 public:
  static constexpr int kRecordLength = 276;
  static const tbl::TableDef<CPickup>& Def();

  void ToRecord(const CPickup& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CPickup& obj) override;

  virtual std::unique_ptr<CPickupItemDB> CreateItemTable();
  [[nodiscard]] virtual int AddPickup(CPickup& pickup, int32_t pieceCount, bool newNumber);
  [[nodiscard]] virtual int UpdatePickup(CPickup& pickup, int32_t pieceCount, bool deleteLines);
  [[nodiscard]] virtual int UpdatePickupItem(const CPickupItem& line);
  [[nodiscard]] virtual int AddPickupItem(const CPickup& pickup, const CPickupItem& line);
  [[nodiscard]] virtual int GetFirstPickup(CPickup& out, bool withLines);
  [[nodiscard]] virtual int GetNextPickup(CPickup& out, bool withLines);
  [[nodiscard]] virtual int GetPickupByKey(CPickup& out, const char* key, bool withLines);
  [[nodiscard]] virtual int GetPickup(CPickup& out, int32_t number, bool withLines);
  [[nodiscard]] virtual int DeletePickup(int32_t number);
  [[nodiscard]] virtual int LoadPickupItems(CPickup& pickup);

  [[nodiscard]] int NextPickupNumber();
  // The current local time as month, day, year (two digits), hour, minute,
  // second: twelve digits.
  static CString MakePickupKey();

 private:
  friend CHeaderLinesTable<CPickup, CPickupItemDB, CPickupDB>;
  static constexpr auto kLoadLines = &CPickupDB::LoadPickupItems;
  static constexpr auto kReadByNumber = &CPickupDB::GetPickup;

  uint8_t* KeyBuffer(int keyNum) { return keyNum >= 0 && keyNum < 2 ? m_keys[keyNum] : nullptr; }

  uint8_t m_keys[2][16] = {};
};
