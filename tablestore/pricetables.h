// The matrix pricing tables the host sends: PRICECD.DB (price codes and the
// levels they select), PRICING.DB (twenty levels per pricing key) and
// ROUND.DB (the rounding rules an item unit names by a letter).
#pragma once
#include "tabledef.h"

// What several tables of the pricing family share beyond the declared form:
// reads and writes by a key other than key 0, the delete of every record
// under a duplicate key, and the import of tables where a line with a bad end
// costs that line only (the section goes on at the next line).
template <class R, class D>
class CKeyedTable : public CTable<R, D> {
 protected:
  using Base = CTable<R, D>;

  // The stored record with the object's key `keyNum`, read, modified, written.
  int UpdateOnKey(R& obj, int keyNum) {
    this->KeyOfObject(obj, keyNum, this->m_key.data());
    uint16_t len = static_cast<uint16_t>(this->m_record.size());
    int status = this->GetEqual(this->m_record.data(), &len, this->m_key.data(), keyNum);
    if (status != 0) return status;
    if (!this->LengthOk(len)) return kStatusWrongLength;
    this->ToRecord(obj, this->m_record.data());
    len = this->RecordLengthFor(obj);
    status = this->Update(this->m_record.data(), &len, this->m_key.data(), keyNum);
    if (status == 0 && !this->LengthOk(len)) return kStatusWrongLength;
    return status;
  }

  // Deletes the record with the object's key `keyNum` (every such record
  // when `all`); a missing record is success.
  int DeleteOnKey(R& obj, int keyNum, bool all) {
    this->KeyOfObject(obj, keyNum, this->m_key.data());
    std::vector<uint8_t> key(this->m_key.begin(), this->m_key.end());
    int status;
    do {
      uint16_t len = static_cast<uint16_t>(this->m_record.size());
      status = this->GetEqual(this->m_record.data(), &len, key.data(), keyNum);
      if (status == 0) status = this->Delete();
    } while (all && status == 0);
    return status == kStatusKeyNotFound ? 0 : status;
  }

  // The fixed-length line import, except that a line whose last byte is not
  // the newline is reported and skipped up to and including the next newline.
  int ImportResyncing(char firstByte) {
    const auto& d = Base::Def();
    const int full = this->GetImportLineLength();
    std::vector<char> line(static_cast<size_t>(std::max(full, d.deleteLineLength)) + 1, 0);
    line[0] = firstByte;
    int have = 1;
    if (d.deleteLineLength > 0) {
      have += this->ReadImport(line.data() + have, d.deleteLineLength - have);
      if (have == d.deleteLineLength && line[static_cast<size_t>(have - 1)] == '\n') {
        R obj;
        for (const auto& f : d.deleteFields) tbl::ApplyLineField(f, line.data(), obj);
        int status = this->DeleteImported(obj);
        if (status != 0 && status != kStatusKeyNotFound) this->ReportDeleteFailure(status, line.data(), have);
        return 0;
      }
    }
    if (have < full) have += this->ReadImport(line.data() + have, full - have);
    if (have < full || line[static_cast<size_t>(full - 1)] != '\n') {
      this->AddImportError(
          CString::Formatted("Invalid Record Format at offset %ld", static_cast<long>(this->GetImportOffset())));
      // At the end of the file the offset stands just past the last byte.
      char c = 0;
      while (c != '\n' && this->ReadImport(&c, 1) == 1) {
      }
      return 0;
    }
    R obj;
    const int version = this->ImportVersion();
    for (const auto& f : d.lineFields) {
      if (version < f.since || (f.until != 0 && version >= f.until)) continue;
      tbl::ApplyLineField(f, line.data(), obj);
    }
    this->ParseLineExtra(line.data(), full, obj);
    if (!this->AcceptImported(obj)) return 0;
    int status = this->WriteImported(obj);
    if (status != 0) this->AddImportError(tbl::FormatMessage(d.writeMessage, status));
    return 0;
  }
};

// A key part at its fixed width: cut, blank-padded, upper-cased (the form
// the host's lines store).
inline CString FixedKeyPart(const char* text, int width) {
  CString s = CString(text).Left(width);
  while (s.GetLength() < width) s += ' ';
  return s.MakeUpper();
}

class CPriceCode {
 public:
  CString Code;               // up to 4 characters, upper case
  CString Description;        // up to 25 characters
  int32_t FirstLevelNumber = 1;   // level of the pricing record the matrix method uses (1 = first)
  int32_t SecondLevelNumber = 0;  // market level of the item unit (1 = first)
};

class CPriceCodeDB : public CTable<CPriceCode, CPriceCodeDB> {
 public:
  static constexpr int kRecordLength = 40;
  static const tbl::TableDef<CPriceCode>& Def();

  // By code: its first four characters, upper-cased.
  int GetRecord(CPriceCode& out, const char* code);
  int GetFirstRecord(CPriceCode& out) { return CTable::GetFirstRecord(out, 0); }
  int GetNextRecord(CPriceCode& out) { return CTable::GetNextRecord(out, 0); }
  // A missing code counts as success.
  int DeleteRecord(const char* code);

  void ParseLineExtra(const char* line, int length, CPriceCode& obj) override;
};

class CPricing {
 public:
  CPricing() {
    for (char& m : Methods) m = 'M';
  }
  CString PricingKey;      // 13 characters, upper case, blank-padded
  float Values[20] = {};   // value of each level, level 1 first
  // Per level: 'C' the value is added to the cost, 'M' it is a margin
  // percentage, any other letter a markup percentage.
  char Methods[20];
  // Which cost the levels start from: 'O' office, 'A' the A cost,
  // 'I' invoice, any other letter the sales cost.
  char CostLetter = 'S';
};

class CPricingDB : public CTable<CPricing, CPricingDB> {
 public:
  static constexpr int kRecordLength = 116;
  static constexpr int kKeyLength = 13;
  static const tbl::TableDef<CPricing>& Def();

  // The key upper-cased and blank-padded (or cut) to 13 characters.
  static CString NormaliseKey(const char* key);

  int GetRecord(CPricing& out, const char* pricingKey);
  int DeleteRecord(const char* pricingKey);

  // Pads the object's key to 13 characters in place, so every write (and
  // the rewrite's lookup) uses the stored form of the key.
  void ToRecord(CPricing& obj, uint8_t* rec) override;
  // Any failed rewrite, not only a missing key, falls back to an insert.
  int WriteImported(CPricing& obj) override;
};

class CRound {
 public:
  char Code = ' ';        // upper case
  CString Description;    // up to 10 characters
  int32_t Increment = 0;  // rounding step in cents
  bool RoundUp = false;   // true: up to the step; false: to the nearest step
};

class CRoundDB : public CTable<CRound, CRoundDB> {
 public:
  static constexpr int kRecordLength = 20;
  static const tbl::TableDef<CRound>& Def();

  int GetRecord(CRound& out, char code);
  int DeleteRecord(char code);

  void FromRecord(const uint8_t* rec, CRound& obj) override;
  void ReportDeleteFailure(int status, const char* line, int length) override;
};
