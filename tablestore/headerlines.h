// A header table whose records own lines in a line table: ORDER.DB with
// ORDRITEM.DB (and their historical pair), PICKUP.DB with PCKITEM.DB. What
// the two families do alike is here once; the table classes give what
// differs (layouts, keys, number ranges, the form of a key text).
//
// A line's key 0 is (its header's number, line number), two 4-byte
// integers; the lines of a header are read in line-number order from
// (number, 0) until another header's line comes. A header's key 0 is its
// number.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "tabledef.h"

namespace headerlines {

// Takes a stored line into a header's lines (quantity 0 is ignored). A line
// with the same line key takes the values when they differ; any other line
// is copied in before the first line shown after it (by sequence), else at
// the end, so that lines keep their display order. What changes is marked;
// true when anything did, for the caller to mark its header.
template <class Line>
bool MergeLine(std::vector<std::unique_ptr<Line>>& lines, const Line& line) {
  if (line.Quantity == 0) return false;
  auto at = lines.end();
  if (line.LineKey != -1) {
    for (auto it = lines.begin(); it != lines.end(); ++it) {
      if ((*it)->LineKey == line.LineKey) {
        if (!(*it)->IsDifferent(line)) return false;
        (*it)->CopyFrom(line);
        (*it)->Changed = true;
        return true;
      }
      if (line.Sequence != -1 && (*it)->Sequence > line.Sequence) {
        at = it;
        break;
      }
    }
  }
  auto copy = std::make_unique<Line>();
  copy->CopyFrom(line);  // with the keys in their stored case
  copy->Changed = true;
  lines.insert(at, std::move(copy));
  return true;
}

// The in-memory line lists' lookups by line key and position, alike for
// order and pickup lines.
template <class Line>
int IndexOfKey(const std::vector<std::unique_ptr<Line>>& lines, int32_t lineKey) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i]->LineKey == lineKey) return static_cast<int>(i);
  return -1;
}
// Copies the line at that position into out; false when there is none.
template <class Line>
bool CopyAt(const std::vector<std::unique_ptr<Line>>& lines, int index, Line& out) {
  if (index < 0 || index >= static_cast<int>(lines.size())) return false;
  out.CopyFrom(*lines[static_cast<size_t>(index)]);
  return true;
}
// Removes and destroys the line at that position; false when there is none.
template <class Line>
bool EraseAt(std::vector<std::unique_ptr<Line>>& lines, int index) {
  if (index < 0 || index >= static_cast<int>(lines.size())) return false;
  lines.erase(lines.begin() + index);
  return true;
}
// The first line for which same(line) holds gets the display sequence (and,
// with alsoKey, the line key) `value`; false when none does.
template <class Line, class Same>
bool SetSequenceOfFirst(std::vector<std::unique_ptr<Line>>& lines, Same same, int32_t value, bool alsoKey) {
  for (auto& l : lines)
    if (same(*l)) {
      l->Sequence = value;
      if (alsoKey) l->LineKey = value;
      return true;
    }
  return false;
}

// Whether an operation through the line table needs the line file.
enum class LineFile {
  Required,  // its open's failure is the answer
  Optional,  // a missing file holds no lines: nothing to do, success
};

}  // namespace headerlines

// The line table. Owner is the line's member holding its header's number;
// the first KeyCount keys get a buffer of their own (kept between reads).
// UpdateRecord (CTable's) rewrites the stored line of the line's header and
// line number.
template <class Line, class Derived, int32_t Line::*Owner, int KeyCount>
class CLineTable : public CTable<Line, Derived> {
 public:
  static constexpr int32_t Line::*kOwner = Owner;

  // Inserts the line; a line number of -1 first becomes the next free one.
  [[nodiscard]] int InsertLine(Line& line) {
    if (line.LineNumber == -1) line.LineNumber = NextLineNumber(line.*Owner);
    return this->InsertRecord(line);
  }
  // The first line number from 0 up that the header has no line under.
  [[nodiscard]] int NextLineNumber(int32_t number) {
    for (int32_t n = 0;; ++n) {
      SetLineKey(number, n);
      if (this->ProbeKey(recmgr::kGetEqual, m_keys[0], 0) != 0) return n;
    }
  }
  // Deletes every stored line of a header, in one write (the header's
  // number begins key 0).
  [[nodiscard]] int DeleteAllLines(int32_t number) {
    SetLineKey(number, 0);
    return this->DeletePrefix(m_keys[0], 0, 4);
  }
  // Calls each(line) for every stored line of a header in line-number order
  // (it may delete the line just read); its first failure is the answer.
  // End of file, another header's line and a header without lines end the
  // walk as success.
  template <class Each>
  [[nodiscard]] int ForEachLineOf(int32_t number, Each&& each) {
    Line line;
    int status = FirstLineOf(line, number);
    while (status == 0) {
      status = each(line);
      if (status != 0) return status;
      status = ReadLine(recmgr::kGetNext, line, 0);
      if (status == 0 && line.*Owner != number) return 0;
    }
    return status == kStatusEndOfFile || status == kStatusKeyNotFound ? 0 : status;
  }
  // Calls each(line) for every stored line of a header in line-number order,
  // all read at once (each may not use this table); its first failure is the
  // answer. A header without lines is success.
  template <class Each>
  [[nodiscard]] int ReadLinesOf(int32_t number, Each&& each) {
    SetLineKey(number, 0);
    Line line;
    const int status = this->ReadPrefix(m_keys[0], 0, 4, [&](const uint8_t* rec, uint32_t len) -> int {
      if (len != Derived::kRecordLength) return kStatusWrongLength;
      this->FromRecord(rec, line);
      return each(line);
    });
    return status == kStatusKeyNotFound ? 0 : status;
  }

 protected:
  // The header's first line; 4 when the first line found is another header's.
  [[nodiscard]] int FirstLineOf(Line& out, int32_t number) {
    SetLineKey(number, 0);
    Line found;
    int status = ReadLine(recmgr::kGetGreaterOrEqual, found, 0);
    if (status != 0) return status;
    if (found.*Owner != number) return kStatusKeyNotFound;
    out = found;
    return 0;
  }
  // Reads with op on keyNum from that key's buffer, checks the length, keeps
  // the key found in the buffer and fills out.
  [[nodiscard]] int ReadLine(int op, Line& out, int keyNum) {
    if (keyNum < 0 || keyNum >= KeyCount) return kStatusBadKeyNumber;
    uint16_t len = static_cast<uint16_t>(this->m_record.size());
    int status = this->CallOp(op, this->m_record.data(), &len, m_keys[keyNum], keyNum);
    if (status != 0) return status;
    if (len != Derived::kRecordLength) return kStatusWrongLength;
    this->m_lastLength = len;
    this->KeyOf(this->m_record.data(), keyNum, m_keys[keyNum]);
    this->FromRecord(this->m_record.data(), out);
    return 0;
  }
  uint8_t* KeyBuffer(int keyNum) { return m_keys[keyNum]; }
  void SetLineKey(int32_t number, int32_t lineNumber) {
    fields::PutI32(m_keys[0], 0, number);
    fields::PutI32(m_keys[0], 4, lineNumber);
  }

  uint8_t m_keys[KeyCount][32] = {};  // wide enough for any key of these tables
};

// The header table. It reaches the lines only through a new line table
// from Derived's CreateItemTable (virtual, public); 1002 when there is none.
// Derived befriends this class and gives:
//   uint8_t* KeyBuffer(int keyNum)  the buffer of a key; nullptr for a key without one
//   kLoadLines, kReadByNumber       its own virtual loader of a header's lines and reader
//                                   by number, so that what overrides them is used here too
// and may hide KeyFromRecord (the key bytes of a record read; here the
// declared keys).
template <class Header, class LineTable, class Derived>
class CHeaderLinesTable : public CTable<Header, Derived> {
 public:
  // Calls each(header) for every header in number order, without its lines,
  // all read at once (each may not use this table); its first non-zero
  // answer is the answer. An empty table is success.
  template <class Each>
  [[nodiscard]] int ForEachHeader(Each&& each) {
    Header h;
    const int status = this->ReadPrefix(self().KeyBuffer(0), 0, 0, [&](const uint8_t* rec, uint32_t len) -> int {
      if (len != Derived::kRecordLength) return kStatusWrongLength;
      this->FromRecord(rec, h);
      return each(h);
    });
    return status == kStatusKeyNotFound ? 0 : status;
  }
  // Replaces the header's lines by its stored ones, merged in line order,
  // read through a line table the caller has open.
  [[nodiscard]] int LoadLinesFrom(LineTable& items, Header& header) {
    header.Items.clear();
    return items.ReadLinesOf(header.Number, [&](const typename LineTable::Record& line) {
      header.MergeItem(line);
      return 0;
    });
  }

 protected:
  using Line = typename LineTable::Record;
  using LineFile = headerlines::LineFile;

  // Reads a record with op on keyNum from that key's buffer into m_record;
  // checks the length and keeps the key found in the buffer.
  [[nodiscard]] int ReadRaw(int op, int keyNum) {
    uint8_t* key = self().KeyBuffer(keyNum);
    if (!key) return kStatusBadKeyNumber;
    uint16_t len = static_cast<uint16_t>(this->m_record.size());
    int status = this->CallOp(op, this->m_record.data(), &len, key, keyNum);
    if (status != 0) return status;
    if (len != Derived::kRecordLength) return kStatusWrongLength;
    this->m_lastLength = len;
    self().KeyFromRecord(this->m_record.data(), keyNum, key);
    return 0;
  }
  // Fills out from the record just read and, when asked, loads its lines.
  [[nodiscard]] int TakeHeader(Header& out, bool withLines) {
    this->FromRecord(this->m_record.data(), out);
    return withLines ? (self().*Derived::kLoadLines)(out) : 0;
  }
  // ReadRaw, then TakeHeader.
  [[nodiscard]] int ReadHeader(int op, int keyNum, Header& out, bool withLines) {
    int status = ReadRaw(op, keyNum);
    return status != 0 ? status : TakeHeader(out, withLines);
  }
  // Puts a header number into the key 0 buffer.
  void SetNumberKey(int32_t number) { fields::PutI32(self().KeyBuffer(0), 0, number); }
  void KeyFromRecord(const uint8_t* rec, int keyNum, uint8_t* key) const { this->KeyOf(rec, keyNum, key); }

  // The first number from `first` up whose key-only probe on key 0 finds nothing.
  [[nodiscard]] int NextFreeNumber(int32_t first) {
    for (int32_t n = first;; ++n) {
      SetNumberKey(n);
      if (this->ProbeKey(recmgr::kGetEqual, self().KeyBuffer(0), 0) != 0) return n;
    }
  }
  // The walk in number order, and the read by number, on key 0.
  [[nodiscard]] int FirstHeader(Header& out, bool withLines) {
    SetNumberKey(0);
    return ReadHeader(recmgr::kGetGreaterOrEqual, 0, out, withLines);
  }
  [[nodiscard]] int NextHeader(Header& out, bool withLines) { return ReadHeader(recmgr::kGetNext, 0, out, withLines); }
  [[nodiscard]] int HeaderByNumber(Header& out, int32_t number, bool withLines) {
    SetNumberKey(number);
    return ReadHeader(recmgr::kGetEqual, 0, out, withLines);
  }
  // Rewrites the stored header of the header's number (read, modify, write).
  [[nodiscard]] int RewriteHeader(Header& header) {
    SetNumberKey(header.Number);
    int status = ReadRaw(recmgr::kGetEqual, 0);
    if (status != 0) return status;
    return this->RewriteCurrent(header, 0, self().KeyBuffer(0));
  }
  // Deletes the stored header found by Derived's reader, then its lines.
  [[nodiscard]] int DeleteHeader(int32_t number) {
    Header found;
    int status = (self().*Derived::kReadByNumber)(found, number, false);
    if (status != 0) return status;
    status = this->Delete();
    if (status != 0) return status;
    return DeleteStoredLines(number);
  }

  // Runs work on a new line table once it is open; the table goes with it.
  template <class Work>
  [[nodiscard]] int WithLineTable(LineFile file, Work&& work) {
    std::unique_ptr<LineTable> items = self().CreateItemTable();
    if (!items) return kStatusNoLineTable;
    int status = items->Open();
    if (file == LineFile::Optional && status == kStatusFileNotFound) return 0;
    if (status != 0) return status;
    return work(*items);
  }
  // Deletes the line table's lines of a header (missing line file = success).
  [[nodiscard]] int DeleteStoredLines(int32_t number) {
    return WithLineTable(LineFile::Optional, [&](LineTable& items) { return items.DeleteAllLines(number); });
  }
  // Rewrites a copy of the stored line.
  [[nodiscard]] int UpdateLine(const Line& line) {
    return WithLineTable(LineFile::Required, [&](LineTable& items) {
      Line copy(line);
      return items.UpdateRecord(copy);
    });
  }
  // Inserts a copy of the line carrying the header's number; the caller's
  // line keeps its line number.
  [[nodiscard]] int AddLine(const Header& header, const Line& line) {
    return WithLineTable(LineFile::Required, [&](LineTable& items) {
      Line copy(line);
      copy.*LineTable::kOwner = header.Number;
      return items.InsertLine(copy);
    });
  }
  // Replaces the header's lines by its stored ones, merged in line order.
  [[nodiscard]] int LoadLines(Header& header) {
    header.Items.clear();
    return WithLineTable(LineFile::Required, [&](LineTable& items) { return LoadLinesFrom(items, header); });
  }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};
