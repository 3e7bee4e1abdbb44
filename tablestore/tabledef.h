// A table is declared, not written out by hand: its record layout, keys,
// update-line fields, line lengths by file version, delete line and write
// policy are data, and CTable<> does the work they share. A table class adds
// code only where it really differs (its own finders, a special line).
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "btrievedb.h"
#include "cstring.h"
#include "fields.h"
#include "recmgr.h"

namespace tbl {

// How a value sits in the fixed record.
enum class Codec : uint8_t {
  Text,            // NUL-padded at full width, no terminator at full width; read up to the first NUL
  TextUpper,       // as Text, upper-cased on write and on read
  TextUpperOnWrite,  // as Text, upper-cased on write only (read back as stored)
  TextBlank,       // blank-padded at full width; read whole (trailing blanks kept)
  TextBlankUpper,  // as TextBlank, upper-cased on write and on read
  Char,            // one byte
  CharUpper,       // one byte, upper-cased on write
  Flag,            // 'Y'/'N'; reads 'Y' or 'y' as true
  Int8, Int16, Int32, UInt32, Float32, Float64,
  Time32,          // 32-bit time on disk, 64-bit in memory, -1 none
  VarText,         // variable-length tail at `offset` (the fixed part's length), up to `width` bytes
};

// How a value sits in an update line.
enum class LineCodec : uint8_t {
  Text,        // the bytes as sent (trailing blanks kept)
  TextTrim,    // trailing blanks removed
  TextUpper,   // upper-cased, trailing blanks kept
  TextUpperTrim,
  Char, CharUpper,
  Flag,        // true for 'Y' or 'y'
  FlagUpper,   // true for 'Y' only
  Number,      // right-aligned digits, then one sign character (' ' or '-'); width includes the sign
  Real,        // as Number, with a decimal point
  Skip,        // present in the line, not carried
};

// A reference to one member of a record class (or one element of an array
// member), with its type known, so fields can be converted generically.
template <class R>
class Ref {
 public:
  enum class Kind : uint8_t { None, Str, Chr, Bool, I16, I32, U32, Flt, Dbl, I64 };
  Ref() = default;
  Ref(CString R::*m) : m_kind(Kind::Str), m_addr([m](R& r) -> void* { return &(r.*m); }) {}
  Ref(char R::*m) : m_kind(Kind::Chr), m_addr([m](R& r) -> void* { return &(r.*m); }) {}
  Ref(bool R::*m) : m_kind(Kind::Bool), m_addr([m](R& r) -> void* { return &(r.*m); }) {}
  Ref(int16_t R::*m) : m_kind(Kind::I16), m_addr([m](R& r) -> void* { return &(r.*m); }) {}
  Ref(int32_t R::*m) : m_kind(Kind::I32), m_addr([m](R& r) -> void* { return &(r.*m); }) {}
  Ref(uint32_t R::*m) : m_kind(Kind::U32), m_addr([m](R& r) -> void* { return &(r.*m); }) {}
  Ref(float R::*m) : m_kind(Kind::Flt), m_addr([m](R& r) -> void* { return &(r.*m); }) {}
  Ref(double R::*m) : m_kind(Kind::Dbl), m_addr([m](R& r) -> void* { return &(r.*m); }) {}
  Ref(int64_t R::*m) : m_kind(Kind::I64), m_addr([m](R& r) -> void* { return &(r.*m); }) {}
  // One element of an array member, e.g. {&CReason::Flags, 3}, also of one
  // the record class inherits (the member pointers above convert by
  // themselves; an array's does not take part in the deduction).
  template <class T, size_t N, class B>
    requires std::is_base_of_v<B, R>
  Ref(T (B::*m)[N], size_t i) : m_kind(KindOf<T>()), m_addr([m, i](R& r) -> void* { return &((r.*m)[i]); }) {}
  // A member of a base class of R, reached through R: so that a record
  // class derived from another can share its declared fields.
  template <class Base>
    requires(std::is_base_of_v<Base, R> && !std::is_same_v<Base, R>)
  explicit Ref(const Ref<Base>& base)
      : m_kind(static_cast<Kind>(base.kind())),
        m_addr([base](R& r) -> void* { return base.Address(static_cast<Base&>(r)); }) {}

  Kind kind() const { return m_kind; }
  explicit operator bool() const { return m_kind != Kind::None; }
  void* Address(R& r) const { return m_addr(r); }
  // For the getters, which only read through the address.
  const void* Address(const R& r) const { return m_addr(const_cast<R&>(r)); }

  // Numeric and text views, converting as C would between the member's type.
  double GetNumber(const R& r) const;
  void SetNumber(R& r, double v) const;
  int64_t GetInteger(const R& r) const;
  void SetInteger(R& r, int64_t v) const;
  CString GetText(const R& r) const;
  void SetText(R& r, const CString& s) const;
  // The text member itself (null for a member of another type): what the
  // record codecs read and change in place, without a copy.
  const CString* TextMember(const R& r) const {
    return m_kind == Kind::Str ? static_cast<const CString*>(Address(r)) : nullptr;
  }
  CString* TextMember(R& r) const { return m_kind == Kind::Str ? static_cast<CString*>(Address(r)) : nullptr; }
  // Sets the text to the n bytes at p, in the member's own storage.
  void AssignText(R& r, const char* p, int n) const {
    if (CString* s = TextMember(r))
      s->str().assign(p, static_cast<size_t>(n));
    else
      SetText(r, CString(p, n));
  }
  char GetChar(const R& r) const;
  void SetChar(R& r, char c) const;
  bool GetBool(const R& r) const;
  void SetBool(R& r, bool b) const;
  // Whether the member can take the number (an integer member the number
  // without its fraction): finite and within the member type's range.
  bool Holds(double v) const;

 private:
  template <class T>
  static constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, CString>) return Kind::Str;
    else if constexpr (std::is_same_v<T, char>) return Kind::Chr;
    else if constexpr (std::is_same_v<T, bool>) return Kind::Bool;
    else if constexpr (std::is_same_v<T, int16_t>) return Kind::I16;
    else if constexpr (std::is_same_v<T, int32_t>) return Kind::I32;
    else if constexpr (std::is_same_v<T, uint32_t>) return Kind::U32;
    else if constexpr (std::is_same_v<T, float>) return Kind::Flt;
    else if constexpr (std::is_same_v<T, double>) return Kind::Dbl;
    else if constexpr (std::is_same_v<T, int64_t>) return Kind::I64;
    else static_assert(sizeof(T) == 0, "unsupported member type");
  }

  Kind m_kind = Kind::None;
  std::function<void*(R&)> m_addr;
};

// A field of the fixed record.
template <class R>
struct Field {
  int offset;
  int width;
  Codec codec;
  Ref<R> ref;
};

// A field of the update line. Positions count from the line's first byte.
// The field is read from sections of file version `since` on (0: always) and
// up to, not including, `until` (0: no end).
template <class R>
struct LineField {
  int pos;
  int width;
  LineCodec codec;
  Ref<R> ref;
  int since = 0;
  int until = 0;
};

// One key segment as the create specification gives it: 1-based position.
struct Segment {
  int position;  // counted from 1
  int length;
  uint16_t flags;  // recmgr key flags (duplicates, modifiable, descending, extended type)
  uint8_t type = 0;  // extended key type
};

struct Key {
  std::vector<Segment> segments;
  int Length() const {
    int n = 0;
    for (auto& s : segments) n += s.length;
    return n;
  }
};

// How a full update line is written.
enum class WritePolicy : uint8_t {
  RewriteElseInsert,  // Get Equal + Update; Insert when the key is not found
  InsertOnly,         // the table was emptied at the section start
};

// What a line whose last byte is not the newline costs.
enum class BadLine : uint8_t {
  EndsSection,  // reported; the rest of the section is not read
  SkipsLine,    // reported; the import goes on after the next newline
};

// Line lengths (newline included) by the first file version they hold for.
struct LineLength {
  int since;
  int length;
};

template <class R>
struct TableDef {
  const char* fileName = nullptr;  // e.g. "CONTROL.DB"
  const char* displayName = nullptr;  // e.g. "Control"
  int tableNumber = -1;
  int recordLength = 0;     // the fixed part for variable-length tables
  int pageSize = 1024;
  bool variable = false;
  int maxRecordLength = 0;  // variable-length tables: fixed part + largest tail
  std::vector<Key> keys = {};
  std::vector<Field<R>> fields = {};
  // Update lines (all empty for a table that is not imported).
  std::vector<LineLength> lineLengths = {};
  std::vector<LineField<R>> lineFields = {};
  int deleteLineLength = 0;  // bytes of a delete line, newline included; 0 = none
  std::vector<LineField<R>> deleteFields = {};
  WritePolicy policy = WritePolicy::RewriteElseInsert;
  const char* deleteMessage = nullptr;  // printf: status (%d), then the delete key text (%s)
  const char* writeMessage = "Error %d Writing to Database";
  // The unique key that names one record: rewrites and deletes of one
  // record find it by this key.
  int recordKey = 0;
  // Writes leave the caller's object as it is; otherwise a write through a
  // non-const object first brings it to its stored form (CTable::Normalise).
  bool keepObject = false;
  BadLine badLine = BadLine::EndsSection;

  int MaxRecord() const { return variable && maxRecordLength > recordLength ? maxRecordLength : recordLength; }
  int LineLengthFor(int version) const {
    int len = 0;
    for (auto& l : lineLengths)
      if (version >= l.since) len = l.length;
    return len;
  }
};

// Builds the record manager's create specification for a key list.
std::vector<uint8_t> BuildSpec(int recordLength, int pageSize, bool variable, const std::vector<Key>& keys);

// Parses a line number field: digits, then the sign character at the end.
double ParseSignedNumber(const char* p, int width);

// Applies one update-line field to the object. False when a Number or Real
// field holds no finite number its member can take ("NAN", "INF", "1E99"
// for a float, 40000 for a 16-bit integer): the line is malformed, as one
// of the wrong length is, and the caller treats it so.
template <class R>
[[nodiscard]] bool ApplyLineField(const LineField<R>& f, const char* line, R& obj);
// Applies the fields the file version holds (every field for version -1);
// false as soon as one of them fails.
template <class R>
[[nodiscard]] bool ApplyLineFields(const std::vector<LineField<R>>& fields, const char* line, R& obj, int version = -1);

// Reads one value of a stored record into the object, as FromRecord reads a
// declared field. `length` is the record's stored length (a VarText tail
// ends there). Shared with the layouts of older releases, which only read.
template <class R>
void ReadValue(Codec codec, int offset, int width, const Ref<R>& ref, const uint8_t* rec, int length, R& obj);

// Formats a declared message: the status, then an optional text.
CString FormatMessage(const char* fmt, int status, const char* text = "");

}  // namespace tbl

// The table classes derive from CTable<Record, Derived> and provide
//   static const tbl::TableDef<Record>& Def();
// Everything the declaration states is generic here; hooks let a table add
// to it where it differs.
template <class R, class Derived>
class CTable : public CBtrieveDB {
 public:
  using Record = R;

  CTable()
      : m_record(static_cast<size_t>(Def().MaxRecord()), 0),
        m_key(256, 0),
        m_keyRecord(static_cast<size_t>(Def().MaxRecord()), 0) {}
  ~CTable() override { Close(); }

  static const tbl::TableDef<R>& Def() { return Derived::Def(); }

  const char* GetFileName() const override { return Def().fileName; }
  const char* GetTableName() const override { return Def().displayName; }
  [[nodiscard]] int GetImportLineLength() override { return Def().LineLengthFor(ImportVersion()); }

  [[nodiscard]] int CreateTable(const char* fileName) override {
    const auto& d = Def();
    std::vector<uint8_t> spec = tbl::BuildSpec(d.recordLength, d.pageSize, d.variable, d.keys);
    int status = Create(spec.data(), static_cast<uint16_t>(spec.size()), fileName, 0);
    if (status != 0) return status;
    return Open(fileName);
  }

  // Record <-> object through the declared fields. ToRecord writes only the
  // declared bytes, so unused bytes keep what the buffer held; upper-cased
  // fields are written upper-cased, the object stays as it is.
  virtual void ToRecord(const R& obj, uint8_t* rec);
  virtual void FromRecord(const uint8_t* rec, R& obj);
  // Brings the object itself to the form a write stores (the upper-cased
  // texts of the declaration). The writes that take a non-const object do
  // this first, unless the table keeps the caller's object
  // (TableDef::keepObject); the const forms never change the object.
  virtual void Normalise(R& obj);

  // The key bytes of key `keyNum` of a record, in segment order.
  void KeyOf(const uint8_t* rec, int keyNum, uint8_t* key) const {
    int at = 0;
    for (auto& s : Def().keys.at(static_cast<size_t>(keyNum)).segments) {
      std::memcpy(key + at, rec + s.position - 1, static_cast<size_t>(s.length));
      at += s.length;
    }
  }
  // The key bytes an object would be stored under.
  void KeyOfObject(const R& obj, int keyNum, uint8_t* key) {
    std::fill(m_keyRecord.begin(), m_keyRecord.end(), 0);
    ToRecord(obj, m_keyRecord.data());
    KeyOf(m_keyRecord.data(), keyNum, key);
  }

  // Reads with `op` on key `keyNum` using `key` (at least the key's length),
  // checks the length, and fills obj on success.
  [[nodiscard]] int ReadRecord(int op, R& obj, void* key, int keyNum) {
    if (keyNum < 0 || static_cast<size_t>(keyNum) >= Def().keys.size()) return kStatusBadKeyNumber;
    uint16_t len = static_cast<uint16_t>(m_record.size());
    int status = CallOp(op, m_record.data(), &len, key, keyNum);
    if (status != 0) return status;
    if (!LengthOk(len)) return kStatusWrongLength;
    m_lastLength = len;
    FromRecord(m_record.data(), obj);
    return 0;
  }

  // The generic readers: by the object's own key (Get Equal), and walks.
  [[nodiscard]] int GetRecordByObjectKey(R& obj, int keyNum = 0) {
    Adopt(obj);
    KeyOfObject(obj, keyNum, m_key.data());
    return ReadRecord(recmgr::kGetEqual, obj, m_key.data(), keyNum);
  }
  [[nodiscard]] int GetFirstRecord(R& obj, int keyNum = 0) {
    return ReadRecord(recmgr::kGetFirst, obj, m_key.data(), keyNum);
  }
  [[nodiscard]] int GetNextRecord(R& obj, int keyNum = 0) {
    return ReadRecord(recmgr::kGetNext, obj, m_key.data(), keyNum);
  }
  [[nodiscard]] int GetLastRecord(R& obj, int keyNum = 0) {
    return ReadRecord(recmgr::kGetLast, obj, m_key.data(), keyNum);
  }
  [[nodiscard]] int GetPreviousRecord(R& obj, int keyNum = 0) {
    return ReadRecord(recmgr::kGetPrevious, obj, m_key.data(), keyNum);
  }

  // Reads the stored record with the object's key `keyNum` into m_record
  // (Get Equal, length checked), the first half of a rewrite. `key` is the
  // key buffer to use (m_key when null).
  [[nodiscard]] int ReadForUpdate(const R& obj, int keyNum, void* key = nullptr) {
    uint8_t* k = key ? static_cast<uint8_t*>(key) : m_key.data();
    KeyOfObject(obj, keyNum, k);
    uint16_t len = static_cast<uint16_t>(m_record.size());
    int status = GetEqual(m_record.data(), &len, k, keyNum);
    if (status != 0) return status;
    if (!LengthOk(len)) return kStatusWrongLength;
    m_lastLength = len;
    return 0;
  }
  // Writes the object over the record last read (m_record): bytes no field
  // covers keep their stored values. `key` is the key buffer the read used
  // (m_key when null).
  [[nodiscard]] int RewriteCurrent(const R& obj, int keyNum, void* key = nullptr) {
    ToRecord(obj, m_record.data());
    uint16_t len = RecordLengthFor(obj);
    int status = Update(m_record.data(), &len, key ? key : m_key.data(), keyNum);
    if (status == 0 && !LengthOk(len)) return kStatusWrongLength;
    return status;
  }
  [[nodiscard]] int RewriteCurrent(R& obj, int keyNum, void* key = nullptr) {
    Adopt(obj);
    return RewriteCurrent(std::as_const(obj), keyNum, key);
  }
  // Rewrites the stored record with the object's key `keyNum` (read, modify,
  // write), through the key buffer `key` (m_key when null).
  [[nodiscard]] int UpdateOnKey(const R& obj, int keyNum, void* key = nullptr) {
    int status = ReadForUpdate(obj, keyNum, key);
    if (status != 0) return status;
    return RewriteCurrent(obj, keyNum, key);
  }
  // Rewrites the stored record found by the object's record key.
  [[nodiscard]] int UpdateRecord(const R& obj) { return UpdateOnKey(obj, Def().recordKey); }
  [[nodiscard]] int UpdateRecord(R& obj) {
    Adopt(obj);
    return UpdateRecord(std::as_const(obj));
  }

  // Rewrites the stored record found by the record key, or inserts the
  // object when there is none.
  [[nodiscard]] int UpdateOrInsert(const R& obj) {
    int status = UpdateRecord(obj);
    if (status == kStatusKeyNotFound) status = InsertRecord(obj);
    return status;
  }
  [[nodiscard]] int UpdateOrInsert(R& obj) {
    Adopt(obj);
    return UpdateOrInsert(std::as_const(obj));
  }

  // Inserts the object as a new record built over zeroes, positioned on key
  // `keyNum` for the walks that follow; `key` is the key buffer of that walk
  // (m_key when null).
  [[nodiscard]] int InsertRecord(const R& obj, int keyNum = 0, void* key = nullptr) {
    std::fill(m_record.begin(), m_record.end(), 0);
    ToRecord(obj, m_record.data());
    uint16_t len = RecordLengthFor(obj);
    int status = Insert(m_record.data(), &len, key ? key : m_key.data(), keyNum);
    if (status == 0 && !LengthOk(len)) return kStatusWrongLength;
    return status;
  }
  [[nodiscard]] int InsertRecord(R& obj, int keyNum = 0, void* key = nullptr) {
    Adopt(obj);
    return InsertRecord(std::as_const(obj), keyNum, key);
  }

  // Deletes the record whose key `keyNum` is `key` (a buffer of at least
  // the key's length, which the read may overwrite); a missing record is
  // success.
  [[nodiscard]] int DeleteAtKey(void* key, int keyNum) {
    uint16_t len = static_cast<uint16_t>(m_record.size());
    int status = GetEqual(m_record.data(), &len, key, keyNum);
    if (status == kStatusKeyNotFound) return 0;
    if (status != 0) return status;
    return Delete();
  }
  // Deletes the record with the object's key `keyNum` (every such record
  // when `all`, for a duplicate key); a missing record is success.
  [[nodiscard]] int DeleteOnKey(const R& obj, int keyNum, bool all = false) {
    KeyOfObject(obj, keyNum, m_key.data());
    std::vector<uint8_t> key(m_key.begin(), m_key.end());
    int status;
    do {
      uint16_t len = static_cast<uint16_t>(m_record.size());
      status = GetEqual(m_record.data(), &len, key.data(), keyNum);
      if (status == 0) status = Delete();
    } while (all && status == 0);
    return status == kStatusKeyNotFound ? 0 : status;
  }
  // Deletes the record found by the object's record key.
  [[nodiscard]] int DeleteRecordByObjectKey(const R& obj) { return DeleteOnKey(obj, Def().recordKey); }
  [[nodiscard]] int DeleteRecordByObjectKey(R& obj) {
    Adopt(obj);
    return DeleteRecordByObjectKey(std::as_const(obj));
  }

  // The write of one parsed update line, by the table's policy.
  [[nodiscard]] virtual int WriteImported(R& obj) {
    if (Def().policy == tbl::WritePolicy::InsertOnly) return InsertRecord(obj);
    return UpdateOrInsert(obj);
  }
  // Writes one parsed update line (WriteImported), reporting a failure with
  // the table's write message.
  void StoreImported(R& obj) {
    int status = WriteImported(obj);
    if (status != 0) AddImportError(tbl::FormatMessage(Def().writeMessage, status));
  }
  // The delete of one delete line; the default deletes by the record key.
  [[nodiscard]] virtual int DeleteImported(R& obj) { return DeleteRecordByObjectKey(obj); }
  // After the declared line fields are applied: for what a declaration can't say.
  virtual void ParseLineExtra(const char* /*line*/, int /*length*/, R& /*obj*/) {}
  // Whether a parsed line is to be written at all (e.g. an expired contract).
  virtual bool AcceptImported(R& /*obj*/) { return true; }
  // The text of a delete line's key for the delete message.
  virtual CString DeleteKeyText(const char* line, int length) { return CString(line, length - 1); }
  // Records a failed delete; tables whose message takes other arguments
  // than the key text override this.
  virtual void ReportDeleteFailure(int status, const char* line, int length) {
    if (Def().deleteMessage)
      AddImportError(tbl::FormatMessage(Def().deleteMessage, status, DeleteKeyText(line, length)));
  }

  // The fixed-length line import every declared table shares.
  [[nodiscard]] int ImportRecord(char firstByte) override;
  // A line that came whole but is malformed, by the table's policy: the
  // rest of the section is not read, or only this line is lost.
  void RejectImportLine() {
    if (Def().badLine == tbl::BadLine::EndsSection)
      ImportFormatError();
    else
      ReportBadImportLine();
  }

 protected:
  void Adopt(R& obj) {
    if (!Def().keepObject) Normalise(obj);
  }
  [[nodiscard]] int CallOp(int op, void* data, uint16_t* len, void* key, int keyNum) {
    switch (op) {
      case recmgr::kGetEqual: return GetEqual(data, len, key, keyNum);
      case recmgr::kGetNext: return GetNext(data, len, key, keyNum);
      case recmgr::kGetPrevious: return GetPrevious(data, len, key, keyNum);
      case recmgr::kGetGreater: return GetGreater(data, len, key, keyNum);
      case recmgr::kGetGreaterOrEqual: return GetGreaterOrEqual(data, len, key, keyNum);
      case recmgr::kGetLess: return GetLess(data, len, key, keyNum);
      case recmgr::kGetLessOrEqual: return GetLessOrEqual(data, len, key, keyNum);
      case recmgr::kGetFirst: return GetFirst(data, len, key, keyNum);
      case recmgr::kGetLast: return GetLast(data, len, key, keyNum);
      default: return recmgr::kInvalidOperation;
    }
  }
  bool LengthOk(uint16_t len) const {
    const auto& d = Def();
    if (d.variable) return len >= d.recordLength && len <= d.MaxRecord();
    return len == d.recordLength;
  }
  // The length to write: fixed tables their record length; variable ones the
  // fixed part and the tail actually used.
  virtual uint16_t RecordLengthFor(const R& obj);

  std::vector<uint8_t> m_record;  // the last record read or written
  std::vector<uint8_t> m_key;     // key buffer, wide enough for any key
  uint16_t m_lastLength = 0;
  // The import's line and object, kept from line to line so that a line
  // costs no allocation once the first has sized them.
  std::vector<char> m_importLine;
  R m_importObject;

  // The import line buffer of at least n bytes, all zero.
  char* ImportLineBuffer(size_t n) {
    m_importLine.assign(n, 0);
    return m_importLine.data();
  }
  // The import's object, brought back to a new object's values (its texts
  // keep their storage: a new object's are empty and copied in).
  R& FreshImportObject() {
    const R fresh{};
    m_importObject = fresh;
    return m_importObject;
  }

 private:
  std::vector<uint8_t> m_keyRecord;  // KeyOfObject's record image
};

#include "tabledef_impl.h"
