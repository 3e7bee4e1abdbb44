// Template bodies of legacytable.h.
#pragma once
#include "cp1252.h"
#include "fields.h"

namespace legacy {

namespace detail {

// The codecs an old record shares with the current ones.
inline tbl::Codec CurrentCodec(Codec c) {
  switch (c) {
    case Codec::Text: return tbl::Codec::Text;
    case Codec::TextUpper: return tbl::Codec::TextUpper;
    case Codec::Char: return tbl::Codec::Char;
    case Codec::Flag: return tbl::Codec::Flag;
    case Codec::Int8: return tbl::Codec::Int8;
    case Codec::Int16: return tbl::Codec::Int16;
    case Codec::Int32: return tbl::Codec::Int32;
    case Codec::UInt32: return tbl::Codec::UInt32;
    case Codec::Float32: return tbl::Codec::Float32;
    case Codec::Float64: return tbl::Codec::Float64;
    case Codec::Time32: return tbl::Codec::Time32;
    case Codec::Tail: return tbl::Codec::VarText;
    // ReadField decodes these four itself and never passes them on; they are named so that the
    // switch covers the whole enum without a default.
    case Codec::CharUpper:
    case Codec::FlagY:
    case Codec::Zip:
    case Codec::Phone: break;
  }
  return tbl::Codec::Text;
}

}  // namespace detail

// Codecs without a current counterpart are decoded here, the rest by tbl::ReadValue. The four
// cases here look at neither `length` nor `f.width`, so `rec` must be readable at the field even
// when the record is short; ReadRecord passes its whole zero-filled buffer.
template <class R>
void ReadField(const Field<R>& f, const uint8_t* rec, int length, R& obj) {
  switch (f.codec) {
    case Codec::CharUpper: f.ref.SetChar(obj, static_cast<char>(cp1252::ToUpper(rec[f.offset]))); break;
    case Codec::FlagY: f.ref.SetBool(obj, rec[f.offset] == 'Y'); break;
    case Codec::Zip: f.ref.SetText(obj, ZipText(rec + f.offset)); break;
    // The punctuation is added whatever the parts hold: "5551234567" gives "(555) 123-4567", and a
    // field of NULs gives "() -", not an empty text.
    case Codec::Phone: f.ref.SetText(obj, PhoneText(rec + f.offset)); break;
    default: tbl::ReadValue(detail::CurrentCodec(f.codec), f.offset, f.width, f.ref, rec, length, obj); break;
  }
}

}  // namespace legacy
