// What several layouts of older releases have in common beyond legacytable.h:
// a layout that stored the current record's fields, some elsewhere or not at
// all, takes its field list from the current table's declaration; and the
// readers along any key of an older file.
#pragma once
#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "legacytable.h"
#include "tabledef.h"

namespace legacy {

// Where a field of the current layout stood in an older one.
struct Place {
  int offset = -1;  // -1: the older layout has no such field
  int width = 0;    // 0: the current field's width
};

// The codec an older release read a current field with: the same one, but
// flags as `flag` reads them (FlagY: most older readers took 'Y' alone as
// true). Only the codecs that read the same in both are mapped; any other
// is a layout declared wrong (std::logic_error).
inline Codec OlderCodec(tbl::Codec current, Codec flag) {
  switch (current) {
    case tbl::Codec::Text: return Codec::Text;
    case tbl::Codec::TextUpper: return Codec::TextUpper;
    case tbl::Codec::Char: return Codec::Char;
    case tbl::Codec::CharUpper: return Codec::CharUpper;
    case tbl::Codec::Flag: return flag;
    case tbl::Codec::Int8: return Codec::Int8;
    case tbl::Codec::Int16: return Codec::Int16;
    case tbl::Codec::Int32: return Codec::Int32;
    case tbl::Codec::UInt32: return Codec::UInt32;
    case tbl::Codec::Float32: return Codec::Float32;
    case tbl::Codec::Float64: return Codec::Float64;
    case tbl::Codec::Time32: return Codec::Time32;
    default: break;
  }
  throw std::logic_error("an older layout cannot take this current field as it is");
}

// The current table's fields at their places in an older layout, read into
// R, a record class derived from the current one. `place` is asked once per
// field, with the field's current offset.
template <class R, class Current>
std::vector<Field<R>> CurrentFieldsAt(const tbl::TableDef<Current>& def, const std::function<Place(int offset)>& place,
                                      Codec flag = Codec::FlagY) {
  std::vector<Field<R>> out;
  for (const auto& f : def.fields) {
    const Place p = place(f.offset);
    if (p.offset < 0) continue;
    out.push_back({p.offset, p.width > 0 ? p.width : f.width, OlderCodec(f.codec, flag), tbl::Ref<R>(f.ref)});
  }
  return out;
}

// Where the readers of a table along any key go after a read on another key.
enum class NewKey : uint8_t {
  Continue,    // Get Next along the key asked for, from where the block stands
  Reposition,  // first the current record onto that key (Get Position, Get Direct)
};

}  // namespace legacy

// A legacy table whose readers take a key number: Get First and Get Next on
// any key the layout declares (6 for another), besides the two readers along
// its read key.
template <class R, class Derived, legacy::NewKey kNewKey = legacy::NewKey::Continue>
class CKeyedLegacyTable : public CLegacyTable<R, Derived> {
  using Base = CLegacyTable<R, Derived>;

 public:
  int GetFirstRecord(R& obj) { return GetFirstRecord(obj, Base::Def().readKey); }
  int GetNextRecord(R& obj) { return GetNextRecord(obj, m_lastKey < 0 ? Base::Def().readKey : m_lastKey); }

  int GetFirstRecord(R& obj, int keyNum) {
    if (!HasKey(keyNum)) return kStatusBadKeyNumber;
    std::fill(this->m_key.begin(), this->m_key.end(), 0);
    m_lastKey = keyNum;
    return this->ReadRecord(recmgr::kGetFirst, obj, keyNum);
  }
  int GetNextRecord(R& obj, int keyNum) {
    if (!HasKey(keyNum)) return kStatusBadKeyNumber;
    if (kNewKey == legacy::NewKey::Reposition && m_lastKey >= 0 && keyNum != m_lastKey)
      if (int status = TakeCurrentOnto(keyNum)) return status;
    m_lastKey = keyNum;
    return this->ReadRecord(recmgr::kGetNext, obj, keyNum);
  }

 private:
  static bool HasKey(int keyNum) { return keyNum >= 0 && static_cast<size_t>(keyNum) < Base::Def().keys.size(); }
  // Makes the current record current on `keyNum` too, so that Get Next on
  // it goes on from that record.
  int TakeCurrentOnto(int keyNum) {
    uint8_t position[4] = {};
    uint16_t len = sizeof position;
    if (int status = this->GetPosition(position, &len)) return status;
    std::vector<uint8_t>& rec = this->m_record;
    std::fill(rec.begin(), rec.end(), 0);
    std::memcpy(rec.data(), position, sizeof position);
    len = static_cast<uint16_t>(rec.size());
    return this->GetDirectRecord(rec.data(), &len, this->m_key.data(), keyNum);
  }

  int m_lastKey = -1;  // the key of the last read
};
