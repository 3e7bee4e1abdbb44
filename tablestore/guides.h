// Order guides: a named list of items a customer usually orders, at the
// level of one customer, a franchise within a chain, a chain, or everybody.
// GDEHDR.DB holds the headers and GDEITEM.DB the lines; the laptop's own
// guides live in LGDEHDR.DB and LGDEITM.DB in the same layouts, opened
// through the same classes under those names.
#pragma once
#include "clock.h"
#include "tabledef.h"

class CGuideHdr {
 public:
  CString GuideNumber;  // six digits
  CString CustomerNumber;
  CString Chain;
  CString Franchise;
  CString Description;
};

class CGuideHdrDB : public CTable<CGuideHdr, CGuideHdrDB> {
 public:
  static constexpr int kRecordLength = 59;
  static constexpr const char* kLocalFileName = "LGDEHDR.DB";
  static const tbl::TableDef<CGuideHdr>& Def();

  // Key 0: the guide number (6); key 1: the whole 24-byte key (chain,
  // franchise, customer, guide number). Copied and upper-cased; Get Equal.
  [[nodiscard]] int GetRecord(CGuideHdr& out, const char* value, int keyNum = 0);
  // The first guide of a level: the customer's when one is given, else the
  // franchise's (within the chain when one is given), else the chain's, else
  // the first global guide. The given texts are upper-cased in place. 4 when
  // the level has no guide. Continue with GetNextRecord on key 1 while the
  // level still matches.
  [[nodiscard]] int FindGuide(CGuideHdr& out, CString& customer, CString& franchise, CString& chain);
  // A missing guide counts as success.
  [[nodiscard]] int DeleteRecord(const char* guideNumber);
  // The first free guide number from "000001"; empty when the table could
  // not be read (or every number is taken), so a caller never takes a number
  // it has not seen to be free.
  CString NextGuideNumber(int* status = nullptr);

  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  [[nodiscard]] int ExportRecord(const uint8_t* record, FILE* out) override;
};

class CGuideItem {
 public:
  CGuideItem* CopyFrom(const CGuideItem& other) {
    *this = other;
    return this;
  }

  CString GuideNumber;
  int32_t Sequence = -1;    // display position within the guide
  int32_t LineNumber = -1;  // identity within the guide
  CString ItemNumber;
  CString UnitCode;
  qclock::Time Date = 0;    // when last ordered from the guide; -1 none
};

class CGuideItemDB : public CTable<CGuideItem, CGuideItemDB> {
 public:
  static constexpr int kRecordLength = 33;
  static constexpr const char* kLocalFileName = "LGDEITM.DB";
  static const tbl::TableDef<CGuideItem>& Def();

  // Get Greater Or Equal with the guide number (upper-cased) and number 0 on
  // key 0 (sequence) or 1 (line number); 4 when the line found belongs to
  // another guide.
  [[nodiscard]] int FindFirstItem(CGuideItem& out, const char* guideNumber, int keyNum = 0);
  // Get Equal with the guide and the sequence (key 0) or line number (key 1).
  [[nodiscard]] int GetRecord(CGuideItem& out, const char* guideNumber, int32_t number, int keyNum);
  // Rewrites go by the object's guide and line number (key 1, the record
  // key).
  // Deletes every line of the guide (upper-cased in place).
  [[nodiscard]] int DeleteGuideItems(CString& guideNumber);
  // With remove the line is deleted; otherwise its date becomes now. A
  // missing line counts as success.
  [[nodiscard]] int StampOrDeleteItem(const char* guideNumber, int32_t lineNumber, bool remove);

  [[nodiscard]] int DeleteImported(CGuideItem& obj) override;
  CString DeleteKeyText(const char* line, int) override { return CString(line, 6); }
  void ParseLineExtra(const char* line, int length, CGuideItem& obj) override;

  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  [[nodiscard]] int ExportRecord(const uint8_t* record, FILE* out) override;

 private:
  void PutKey(const char* guideNumber, bool upper, int32_t number);
};
