// REASON.DB, the reason codes that pickup lines carry, and SHIPVIA.DB, the
// one-letter shipping types of an order header. Both come from the host; in
// their update lines the description stands before the code.
#pragma once
#include "tabledef.h"

class CReason {
 public:
  CString ReasonCode;   // 2 characters, stored and looked up upper-cased
  CString Description;  // 15 characters
  bool Flags[7] = {false, false, false, false, false, false, false};
};

class CReasonDB : public CTable<CReason, CReasonDB> {
 public:
  static constexpr int kRecordLength = 24;
  static const tbl::TableDef<CReason>& Def();

  // The code is looked up upper-cased.
  [[nodiscard]] int GetRecord(CReason& out, const char* code);
  // The reasons in code order (9 after the last; 22 for a record that is
  // not 24 bytes long).
  [[nodiscard]] int GetFirstReason(CReason& out) { return GetFirstRecord(out, 0); }
  [[nodiscard]] int GetNextReason(CReason& out) { return GetNextRecord(out, 0); }
  // A missing code counts as success.
  [[nodiscard]] int DeleteRecord(const char* code);
};

class CShipVia {
 public:
  char ShipViaCode = 0;
  CString Description;  // the record keeps the first 15 characters
  bool Flag31 = false;
};

class CShipViaDB : public CTable<CShipVia, CShipViaDB> {
 public:
  static constexpr int kRecordLength = 32;
  static const tbl::TableDef<CShipVia>& Def();

  [[nodiscard]] int DeleteRecord(char code);
  // The code reads upper-cased.
  void FromRecord(const uint8_t* rec, CShipVia& obj) override;

  // The delete message names the code as a character.
  void ReportDeleteFailure(int status, const char* line, int length) override;
};
