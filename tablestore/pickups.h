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
  virtual ~CPickupItem() = default;
  CPickupItem(const CPickupItem&) = default;
  CPickupItem& operator=(const CPickupItem&) = default;

  // Every member; item key and invoice number upper-cased.
  CPickupItem& CopyFrom(const CPickupItem& other);
  // Different in anything the pickup program edits (not the description,
  // category, line number or sequence).
  bool IsDifferent(const CPickupItem& other) const;

  virtual void WriteTransmitLines(FILE* out, const CString& pickupKey) const;
  virtual bool IsModified() const { return Changed; }

  int32_t PickupNumber = 0;
  int32_t Sequence = -1;    // display position; not stored
  int32_t LineKey = -1;     // the pickup program's identifier of the line; not stored
  int32_t LineNumber = -1;  // stored line number from 0; -1 not yet stored
  int32_t Quantity = 0;
  float Amount = 0.0f;
  CString ItemKey;          // item number (12) + unit (3)
  CString InvoiceNumber;    // the invoice the line is credited against
  int32_t LineValue = 0;
  int32_t SourceIndex = -1;  // zero-based; -1 none
  bool LineFlag = false;    // not stored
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
  // Takes a stored line into the pickup (quantity 0 is ignored).
  void MergeItem(const CPickupItem& line);
  [[nodiscard]] int GetItemCount() const { return static_cast<int>(Items.size()); }

  // The PCKUPHDR line and one PCKUPITM line per line.
  virtual void WriteTransmitLines(FILE* out) const;

  int32_t Number = -1;
  int32_t PieceCount = -1;
  CString PickupKey;  // creation stamp mmddyyhhmmss
  CString CustomerNumber;
  CString CustomerName;
  CString Instructions;
  CString Code;
  qclock::Time PickupDate = 0;
  char TransmitState = 'Y';  // 'Y' waiting for transmission
  bool Flag = true;
  bool LinesChanged = false;
  CString AddressName;
  CString Address[3];
  CString City;
  CString State;
  CString Zip;    // "nnnnn-nnnn"
  CString Attention;
  CString TaxJurisdiction;
  CString Phone;  // "(nnn) nnn-nnnn" after a read
  CString Fax;
  CString AddressCode;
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
