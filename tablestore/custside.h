// The tables that hang off a customer: the laptop's own notes (CUSTNOTE.DB)
// and payments (COLLECT.DB), and the host's delivery route days
// (CUSTRTE.DB), ship-to addresses (SHIPTO.DB) and yearly customer item
// history (VELYR.DB).
#pragma once
#include "address.h"
#include "tabledef.h"

// A time of day of the visit schedule; kept as hour and minute, so that it
// is the same in every time zone.
struct CVisitTime {
  int Hour = 0;    // 0-23
  int Minute = 0;  // 0-59
};

class CCustNote {
 public:
  CString CustomerNumber;  // 6, upper case
  int32_t GuideSortType = 6;  // the order guide last chosen
  int32_t GuideKind = 0;
  CString GuideId;         // 6
  bool VisitDays[7] = {};  // Sunday first
  CVisitTime VisitTimes[7];
  CString NoteText;        // up to 4096 characters
};

class CCustNoteDB : public CTable<CCustNote, CCustNoteDB> {
 public:
  static constexpr int kFixedLength = 67;  // the file's record length
  static constexpr int kNoteOffset = 65;
  static constexpr int kMaxNote = 4096;
  static constexpr int kMaxRecord = 4164;  // 68 + the longest note
  // A stored visit time that is no time of day: the record is damaged.
  static constexpr int kStatusBadTime = 2;
  static const tbl::TableDef<CCustNote>& Def();

  // Reads check the stored visit times: a record with an hour above 23 or a
  // minute above 59 answers kStatusBadTime and fills nothing.
  [[nodiscard]] int GetRecord(CCustNote& out, const char* customerNo);
  [[nodiscard]] int GetFirstRecord(CCustNote& out);
  [[nodiscard]] int GetNextRecord(CCustNote& out);
  // Stores the guide choice in the customer's note record, making a record
  // with no visits and no note when the customer has none.
  [[nodiscard]] int SaveGuideChoice(const char* customerNo, int sortType, int guideKind, const char* guideId);
  // Writes the whole note of the customer (upper-cased in the object):
  // rewrites the stored record over the one read, or inserts a new one.
  [[nodiscard]] int SaveNote(CCustNote& note);

  void ToRecord(const CCustNote& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CCustNote& obj) override;
  [[nodiscard]] int ImportRecord(char) override { return 0; }  // local: never sent by the host

 protected:
  uint16_t RecordLengthFor(const CCustNote& obj) override;

 private:
  [[nodiscard]] int ReadChecked(int op, CCustNote& out);
};

class CCustCollection {
 public:
  CCustCollection();  // dated today
  CString PaymentDate;     // "%Y%m%d"
  CString CustomerNumber;  // 6
  CString CheckNumber;     // 30
  CString PaidInvoices;    // the invoices paid, up to 4003 characters
  double CheckAmount = 0;
  double CashAmount = 0;
};

class CCustCollectionDB : public CTable<CCustCollection, CCustCollectionDB> {
 public:
  static constexpr int kRecordLength = 4064;
  static const tbl::TableDef<CCustCollection>& Def();

  // The first payment on or after the date ("%Y%m%d") along key 0; with
  // orLater false, 4 when the payment found has another date.
  [[nodiscard]] int GetFirstFromDate(CCustCollection& out, const char* date, bool orLater);
  // Next along key 0 (date) or key 1 (customer and date); 6 for another key.
  [[nodiscard]] int GetNextRecord(CCustCollection& out, int keyNo);
  // The payment of a customer on a date ("%Y%m%d"), by key 1.
  [[nodiscard]] int GetRecord(CCustCollection& out, const char* customerNo, const char* date);
  // By key 1 (customer and date, upper-cased in the object); 22 when the
  // record read or written is not 4064 bytes.
  [[nodiscard]] int UpdateRecord(CCustCollection& obj);
  [[nodiscard]] int InsertRecord(CCustCollection& obj);

  void ToRecord(const CCustCollection& obj, uint8_t* rec) override;
  [[nodiscard]] int ImportRecord(char) override { return 0; }  // local: never sent by the host

 private:
  uint8_t m_keys[2][16] = {};
};

class CCustRte {
 public:
  CString CustomerNumber;  // 6
  CString ShipToCode;      // 2
  CString Code9;           // 3
  CString Code12;          // 3
  int64_t Date16 = 0;      // 32 bits on disk
  int Weekday = 0;         // Sunday 0; stored as the digit '1' + weekday
};

class CCustRteDB : public CTable<CCustRte, CCustRteDB> {
 public:
  static constexpr int kRecordLength = 20;
  static const tbl::TableDef<CCustRte>& Def();

  // The 9 key bytes: customer, ship-to code, weekday digit; missing is 0.
  [[nodiscard]] int DeleteRecord(const char* key9);
  // The customer's first route day along key 0; 4 when the customer has
  // none. The others follow with GetNextRecord while the customer (and,
  // from GetFirstForShipTo, the ship-to code) stays the same.
  [[nodiscard]] int GetFirstForCustomer(CCustRte& out, const char* customerNo);
  [[nodiscard]] int GetFirstForShipTo(CCustRte& out, const char* customerNo, const char* shipToCode);
  [[nodiscard]] int GetNextRecord(CCustRte& out);

  void ToRecord(const CCustRte& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CCustRte& obj) override;
  // The update line carries the weekday digit before the ship-to code, the
  // delete line after it, as the key has it.
  [[nodiscard]] int ImportRecord(char firstByte) override;
};

class CCustShipTo {
 public:
  CCustShipTo& CopyFrom(const CCustShipTo& other) {
    *this = other;
    return *this;
  }
  // The ship-to as an address block.
  CAddress GetAddress() const {
    return {Name, Attention, {Address[0], Address[1], Address[2]}, City, State, Zip, Phone, Fax, TaxJurisdiction};
  }
  CString CustomerNumber;   // 6, upper case
  CString ShipToCode;       // 2, upper case
  CString Attention;        // 20
  CString Address[3];       // 25 each
  CString City;             // 15
  CString Fax;              // "(%.3s) %.3s-%.4s" when read; ten digits on disk
  CString TaxJurisdiction;  // 6, upper case
  CString Name;             // 25
  CString Phone;            // as the fax
  CString State;            // 2, upper case
  CString Zip;              // "%.5s-%.4s" when read; nine digits on disk
};

class CCustShipToDB : public CTable<CCustShipTo, CCustShipToDB> {
 public:
  static constexpr int kRecordLength = 180;
  static const tbl::TableDef<CCustShipTo>& Def();

  // Customer number and ship-to code, 8 characters; missing is 0.
  [[nodiscard]] int DeleteRecord(const char* key8);
  // Get Equal on the customer and code, written over eight blanks.
  [[nodiscard]] int GetRecord(CCustShipTo& out, const char* customerNo, const char* shipToCode);
  // The customer's first ship-to along key 0; 4 when it has none. The
  // others follow with GetNextRecord while the customer stays the same.
  [[nodiscard]] int GetFirstForCustomer(CCustShipTo& out, const char* customerNo);
  [[nodiscard]] int GetNextRecord(CCustShipTo& out);

  void ToRecord(const CCustShipTo& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CCustShipTo& obj) override;

  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  [[nodiscard]] int ExportRecord(const uint8_t* record, FILE* out) override;
};

class CVelYr {
 public:
  CString CustomerNumber;  // 6, upper case
  CString ItemNumber;      // 12, upper case
  CString UnitCode;        // 3, upper case
  int32_t Number8 = -1;
  int32_t IntValues[14] = {};
  float FloatValues[14] = {};
};

class CVelYrDB : public CTable<CVelYr, CVelYrDB> {
 public:
  static constexpr int kRecordLength = 140;
  static const tbl::TableDef<CVelYr>& Def();

};
