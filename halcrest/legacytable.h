// The table files of older releases, which the upgrade only reads. A layout
// is declared like a current table (tabledef.h): the file name as that
// release spelled it, the display name of the current table, the record
// length and its rule, the keys (the file's own, so that a file of that
// release can be made from them), the fields with their codecs, and the key
// the readers walk. CLegacyTable<> reads such a file and refuses every write.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "btrievedb.h"
#include "cstring.h"
#include "tabledef.h"

namespace legacy {

// How a value sits in an old record. The first group reads as the current
// tables read; the rest are what older releases stored differently.
enum class Codec : uint8_t {
  Text,       // up to the width or the first NUL, as stored
  TextUpper,  // as Text, upper-cased
  Char,       // one byte as stored
  CharUpper,  // one byte, upper-cased
  Flag,       // true for 'Y' or 'y'
  FlagY,      // true for 'Y' only
  Int8,
  Int16,
  Int32,
  UInt32,
  Float32,
  Float64,
  Time32,  // 32-bit seconds, widened with the sign; -1 none
  Tail,    // the variable text from `offset` up to the record's stored length or a NUL, at most `width`
  Zip,     // five and four characters (each up to a NUL) read as "%.5s-%.4s"
  Phone,   // three, three and four characters read as "(%.3s) %.3s-%.4s"
};

template <class R>
struct Field {
  int offset;
  int width;
  Codec codec;
  tbl::Ref<R> ref;
};

// What a stored record's length must be.
enum class Length : uint8_t {
  Exact,         // exactly recordLength
  FixedAndTail,  // at least recordLength (the fixed part), at most maxRecordLength
  Any,           // not tested (up to maxRecordLength, the read buffer)
};

// Where the first reader starts.
enum class Start : uint8_t {
  First,    // Get First along the read key
  ZeroKey,  // Get Greater or Equal from a key of zero bytes (an order number 0)
};

template <class R>
struct Layout {
  const char* fileName = nullptr;     // as the release spelled it; matched without regard to case
  const char* displayName = nullptr;  // the current table's ("Order", "Item Unit", ...)
  int recordLength = 0;               // the record, or its fixed part
  int pageSize = 1024;
  bool variable = false;    // the file's variable-length flag
  int maxRecordLength = 0;  // the read buffer of FixedAndTail and Any (0: recordLength)
  Length length = Length::Exact;
  std::vector<tbl::Key> keys = {};
  std::vector<Field<R>> fields = {};
  int readKey = 0;
  Start start = Start::First;

  int ReadBuffer() const { return maxRecordLength > recordLength ? maxRecordLength : recordLength; }
};

// One field across several releases of a table: its offset in each (-1
// where that release has no such field). Fields() picks one release's list,
// so the releases of a table are one declaration.
template <class R, size_t N>
struct FieldAcross {
  std::array<int, N> offsets;
  int width;
  Codec codec;
  tbl::Ref<R> ref;
};

template <class R, size_t N>
std::vector<Field<R>> Fields(const std::vector<FieldAcross<R, N>>& list, size_t release) {
  std::vector<Field<R>> out;
  for (const auto& f : list)
    if (f.offsets.at(release) >= 0) out.push_back({f.offsets[release], f.width, f.codec, f.ref});
  return out;
}

// The text forms the older releases' readers gave ZIP codes and phone
// numbers: "%.5s-%.4s" and "(%.3s) %.3s-%.4s" of the parts, each part up to
// its width or its first NUL.
CString ZipText(const uint8_t* field);
CString PhoneText(const uint8_t* field);

template <class R>
void ReadField(const Field<R>& f, const uint8_t* rec, int length, R& obj);

}  // namespace legacy

// The base of the legacy table classes: Derived provides
//   static const legacy::Layout<Record>& Def();
// and may add readers of its own (plain members) beside the two here, and a
// FromRecord of its own that the readers then call.
template <class R, class Derived>
class CLegacyTable : public CBtrieveDB {
 public:
  using Record = R;

  CLegacyTable() : m_record(static_cast<size_t>(Def().ReadBuffer()), 0), m_key(256, 0) {}
  ~CLegacyTable() override { Close(); }

  static const legacy::Layout<R>& Def() { return Derived::Def(); }

  const char* GetFileName() const override { return Def().fileName; }
  const char* GetTableName() const override { return Def().displayName; }

  // The first record along the read key, and the next one along it. 0 with
  // the object filled; 9 at the end (an empty file at the first read); 22
  // for a record whose length the layout does not allow, the object left
  // as it was; any other status as the record manager answers it.
  int GetFirstRecord(R& obj) {
    std::fill(m_key.begin(), m_key.end(), 0);
    const int op = Def().start == legacy::Start::ZeroKey ? recmgr::kGetGreaterOrEqual : recmgr::kGetFirst;
    return ReadRecord(op, obj, Def().readKey);
  }
  int GetNextRecord(R& obj) { return ReadRecord(recmgr::kGetNext, obj, Def().readKey); }

  // Unpacks a stored record of `length` bytes.
  void FromRecord(const uint8_t* rec, int length, R& obj) {
    for (const auto& f : Def().fields) legacy::ReadField(f, rec, length, obj);
  }

  // A file of an older release is never written.
  int CreateTable(const char*) override { return recmgr::kInvalidOperation; }
  int Create(void*, uint16_t, const char*, int) override { return recmgr::kInvalidOperation; }
  int Insert(void*, uint16_t*, void*, int) override { return recmgr::kInvalidOperation; }
  int Update(void*, uint16_t*, void*, int) override { return recmgr::kInvalidOperation; }
  int Delete() override { return recmgr::kInvalidOperation; }
  int CreateIndex(void*, uint16_t) override { return recmgr::kInvalidOperation; }
  int DropIndex(int) override { return recmgr::kInvalidOperation; }
  bool BeginImport(const char*, uint32_t, int, int) override { return false; }
  int ImportRecord(char) override { return 0; }

 protected:
  // One read with `op` along `keyNum` through the table's key buffer. The
  // buffer is cleared first, so that no byte of an earlier record is read
  // as part of a shorter one.
  int ReadRecord(int op, R& obj, int keyNum) {
    std::fill(m_record.begin(), m_record.end(), 0);
    uint16_t len = static_cast<uint16_t>(m_record.size());
    int status;
    switch (op) {
      case recmgr::kGetFirst: status = GetFirst(m_record.data(), &len, m_key.data(), keyNum); break;
      case recmgr::kGetGreaterOrEqual: status = GetGreaterOrEqual(m_record.data(), &len, m_key.data(), keyNum); break;
      case recmgr::kGetNext: status = GetNext(m_record.data(), &len, m_key.data(), keyNum); break;
      default: return recmgr::kInvalidOperation;
    }
    if (status != 0) return status;
    if (!LengthOk(len)) return kStatusWrongLength;
    // The derived class's own FromRecord where it adds to the declared
    // fields (a value stored scrambled, say).
    static_cast<Derived&>(*this).FromRecord(m_record.data(), len, obj);
    return 0;
  }
  bool LengthOk(uint16_t len) const {
    const auto& d = Def();
    switch (d.length) {
      case legacy::Length::Exact: return len == d.recordLength;
      case legacy::Length::FixedAndTail: return len >= d.recordLength && len <= d.ReadBuffer();
      case legacy::Length::Any: return true;
    }
    return false;
  }

  std::vector<uint8_t> m_record;  // the last record read
  std::vector<uint8_t> m_key;     // key buffer, wide enough for any key
};

#include "legacytable_impl.h"
