// Template bodies of tabledef.h.
#pragma once
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace tbl {

// Moves values between an update line, a record object and the bytes of a stored record, as the
// table's declaration directs. ImportRecord reads a line into the shared line buffer,
// ApplyLineFields fills a fresh object from it, and the object then goes to the table's delete or
// write hook. ToRecord lays an object out as record bytes, and FromRecord rebuilds it through
// ReadValue, relying on m_lastLength being set first. The Ref accessors beneath convert between a
// field's declared form and the member's actual type; a text member counts as the number 0.
template <class R>
double Ref<R>::GetNumber(const R& r) const {
  const void* a = Address(r);
  switch (m_kind) {
    case Kind::Chr: return *static_cast<const char*>(a);
    case Kind::Bool: return *static_cast<const bool*>(a) ? 1 : 0;
    case Kind::I16: return *static_cast<const int16_t*>(a);
    case Kind::I32: return *static_cast<const int32_t*>(a);
    case Kind::U32: return *static_cast<const uint32_t*>(a);
    case Kind::Flt: return *static_cast<const float*>(a);
    case Kind::Dbl: return *static_cast<const double*>(a);
    case Kind::I64: return static_cast<double>(*static_cast<const int64_t*>(a));
    default: return 0;
  }
}

// The casts drop a fraction, and for a value outside an integer member's range the result is
// undefined in C++, so ApplyLineField asks Holds before it calls this. A text member is left
// unchanged.
template <class R>
void Ref<R>::SetNumber(R& r, double v) const {
  void* a = Address(r);
  switch (m_kind) {
    case Kind::Chr: *static_cast<char*>(a) = static_cast<char>(v); break;
    case Kind::Bool: *static_cast<bool*>(a) = v != 0; break;
    case Kind::I16: *static_cast<int16_t*>(a) = static_cast<int16_t>(v); break;
    case Kind::I32: *static_cast<int32_t*>(a) = static_cast<int32_t>(v); break;
    case Kind::U32: *static_cast<uint32_t*>(a) = static_cast<uint32_t>(v); break;
    case Kind::Flt: *static_cast<float*>(a) = static_cast<float>(v); break;
    case Kind::Dbl: *static_cast<double*>(a) = v; break;
    case Kind::I64: *static_cast<int64_t*>(a) = static_cast<int64_t>(v); break;
    default: break;
  }
}

// A 64-bit member is read directly because a double is exact only up to 2^53: 9007199254740993
// would come back as 9007199254740992. The smaller integers pass through GetNumber without loss,
// and a real loses its fraction (-2.7 gives -2).
template <class R>
int64_t Ref<R>::GetInteger(const R& r) const {
  const void* a = Address(r);
  switch (m_kind) {
    case Kind::I64: return *static_cast<const int64_t*>(a);
    case Kind::U32: return *static_cast<const uint32_t*>(a);
    case Kind::Flt: case Kind::Dbl: return static_cast<int64_t>(GetNumber(r));
    default: return static_cast<int64_t>(GetNumber(r));
  }
}

// Narrower integer members keep the low bits without a range check: 70000 put in a 16-bit member
// becomes 4464. Callers with outside input check the range first.
template <class R>
void Ref<R>::SetInteger(R& r, int64_t v) const {
  void* a = Address(r);
  switch (m_kind) {
    case Kind::I64: *static_cast<int64_t*>(a) = v; break;
    case Kind::I32: *static_cast<int32_t*>(a) = static_cast<int32_t>(v); break;
    case Kind::U32: *static_cast<uint32_t*>(a) = static_cast<uint32_t>(v); break;
    case Kind::I16: *static_cast<int16_t*>(a) = static_cast<int16_t>(v); break;
    default: SetNumber(r, static_cast<double>(v)); break;
  }
}

template <class R>
CString Ref<R>::GetText(const R& r) const {
  if (m_kind == Kind::Str) return *static_cast<const CString*>(Address(r));
  if (m_kind == Kind::Chr) return CString(*static_cast<const char*>(Address(r)));
  return CString();
}

// A char member takes the first character, or NUL from an empty text. Members of other types
// ignore the call.
template <class R>
void Ref<R>::SetText(R& r, const CString& s) const {
  if (m_kind == Kind::Str) *static_cast<CString*>(Address(r)) = s;
  else if (m_kind == Kind::Chr) *static_cast<char*>(Address(r)) = s.IsEmpty() ? '\0' : s[0];
}

template <class R>
char Ref<R>::GetChar(const R& r) const {
  if (m_kind == Kind::Chr) return *static_cast<const char*>(Address(r));
  if (m_kind == Kind::Str) {
    const CString& s = *static_cast<const CString*>(Address(r));
    return s.IsEmpty() ? '\0' : s[0];
  }
  return static_cast<char>(GetInteger(r));
}

// A bool needs its own branch: through SetInteger the code of 'N' is not zero and would set it to
// true. A numeric member receives the character's code, so '7' stores 55.
template <class R>
void Ref<R>::SetChar(R& r, char c) const {
  if (m_kind == Kind::Chr) *static_cast<char*>(Address(r)) = c;
  else if (m_kind == Kind::Str) *static_cast<CString*>(Address(r)) = CString(c);
  else if (m_kind == Kind::Bool) *static_cast<bool*>(Address(r)) = (c == 'Y' || c == 'y');
  else SetInteger(r, c);
}

template <class R>
bool Ref<R>::GetBool(const R& r) const {
  if (m_kind == Kind::Bool) return *static_cast<const bool*>(Address(r));
  if (m_kind == Kind::Chr) {
    char c = *static_cast<const char*>(Address(r));
    return c == 'Y' || c == 'y';
  }
  return GetNumber(r) != 0;
}

// A char member gets 'Y' or 'N' rather than 1 or 0, because GetBool accepts just 'Y' and 'y' as
// true there.
template <class R>
void Ref<R>::SetBool(R& r, bool b) const {
  if (m_kind == Kind::Bool) *static_cast<bool*>(Address(r)) = b;
  else if (m_kind == Kind::Chr) *static_cast<char*>(Address(r)) = b ? 'Y' : 'N';
  else SetNumber(r, b ? 1 : 0);
}

template <class R>
bool Ref<R>::Holds(double v) const {
  if (!std::isfinite(v)) return false;
  // An integer member takes the number without its fraction.
  auto within = [t = std::trunc(v)](double lo, double hiExclusive) { return t >= lo && t < hiExclusive; };
  // Upper bounds are exclusive because they are powers of two, which a double holds exactly, while
  // the largest 64-bit integer would round up to 2^63. With the fraction cut first, 32767.9 fits a
  // 16-bit member and 32768 does not; -0.5 fits an unsigned one as 0.
  switch (m_kind) {
    case Kind::Chr: return within(std::numeric_limits<char>::min(), std::numeric_limits<char>::max() + 1.0);
    case Kind::I16: return within(-32768.0, 32768.0);
    case Kind::I32: return within(-2147483648.0, 2147483648.0);
    case Kind::U32: return within(0.0, 4294967296.0);
    case Kind::I64: return within(-9223372036854775808.0, 9223372036854775808.0);
    case Kind::Flt: return std::fabs(v) <= FLT_MAX;
    default: return true;  // bool, double, text: any finite number
  }
}

// Reads straight from the line without a bounds check, so the line must reach at least pos +
// width. On false this field's member is untouched, but fields applied earlier stay set, so the
// object is to be dropped.
template <class R>
bool ApplyLineField(const LineField<R>& f, const char* line, R& obj) {
  const char* p = line + f.pos;
  switch (f.codec) {
    // The ref is not used here, so a skipped field can be declared with an empty one, whose
    // Address would throw.
    case LineCodec::Skip: break;
    case LineCodec::Text: f.ref.AssignText(obj, p, f.width); break;
    case LineCodec::TextTrim:
    case LineCodec::TextUpperTrim:
    case LineCodec::TextUpper: {
      int n = f.width;
      // An all-blank field trims down to an empty text. Leading blanks stay.
      if (f.codec != LineCodec::TextUpper)
        while (n > 0 && p[n - 1] == ' ') --n;
      f.ref.AssignText(obj, p, n);
      if (f.codec != LineCodec::TextTrim) {
        if (CString* s = f.ref.TextMember(obj))
          s->MakeUpper();
        else
          f.ref.SetText(obj, f.ref.GetText(obj).MakeUpper());
      }
      break;
    }
    case LineCodec::Char: f.ref.SetChar(obj, *p); break;
    case LineCodec::CharUpper:
      // Going through unsigned char keeps letters above 0x7F, such as 0xE9, from turning negative
      // where char is signed.
      f.ref.SetChar(obj, static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(*p))));
      break;
    case LineCodec::Flag: f.ref.SetBool(obj, *p == 'Y' || *p == 'y'); break;
    case LineCodec::FlagUpper: f.ref.SetBool(obj, *p == 'Y'); break;
    case LineCodec::Number: {
      // The last byte of the width is the sign: "   1250-" with width 8 gives -1250. The separate
      // 64-bit limit below matters for bool, double and text members, for which Holds accepts any
      // finite number.
      const double v = ParseSignedNumber(p, f.width);
      // The whole number goes through a 64-bit integer on its way.
      if (!f.ref.Holds(v) || !(std::fabs(v) < 9223372036854775808.0)) return false;
      f.ref.SetInteger(obj, static_cast<int64_t>(v));
      break;
    }
    case LineCodec::Real: {
      const double v = ParseSignedNumber(p, f.width);
      if (!f.ref.Holds(v)) return false;
      f.ref.SetNumber(obj, v);
      break;
    }
  }
  return true;
}

template <class R>
bool ApplyLineFields(const std::vector<LineField<R>>& fields, const char* line, R& obj, int version) {
  for (const auto& f : fields) {
    // With since 3 and until 5 the field is read for versions 3 and 4. An until of 0 has to be
    // tested apart, or it would shut out every version.
    if (version >= 0 && (version < f.since || (f.until != 0 && version >= f.until))) continue;
    if (!ApplyLineField(f, line, obj)) return false;
  }
  return true;
}

template <class R>
void ReadValue(Codec codec, int offset, int width, const Ref<R>& ref, const uint8_t* rec, int length, R& obj) {
  // Texts up to the first NUL within the width, as fields::GetText reads them.
  auto textLength = [rec, offset](int w) {
    const void* nul = std::memchr(rec + offset, 0, static_cast<size_t>(w));
    // With width 4, "AB" followed by NULs gives 2, while "ABCD" has no terminator and gives the
    // full 4.
    return nul ? static_cast<int>(static_cast<const uint8_t*>(nul) - (rec + offset)) : w;
  };
  switch (codec) {
    case Codec::Text:
    case Codec::TextUpperOnWrite:
    case Codec::TextBlank: ref.AssignText(obj, reinterpret_cast<const char*>(rec + offset), textLength(width)); break;
    case Codec::TextUpper:
    case Codec::TextBlankUpper: {
      if (CString* member = ref.TextMember(obj)) {
        member->str().assign(reinterpret_cast<const char*>(rec + offset), static_cast<size_t>(textLength(width)));
        member->MakeUpper();
      } else {
        CString s = fields::GetText(rec, offset, width);
        ref.SetText(obj, s.MakeUpper());
      }
      break;
    }
    case Codec::Char:
    case Codec::CharUpper: ref.SetChar(obj, fields::GetChar(rec, offset)); break;
    case Codec::Flag: ref.SetBool(obj, fields::GetFlag(rec, offset)); break;
    // The signed cast restores negative values: byte 0xFF reads as -1, not 255.
    case Codec::Int8: ref.SetInteger(obj, static_cast<int8_t>(rec[offset])); break;
    case Codec::Int16: ref.SetInteger(obj, fields::GetI16(rec, offset)); break;
    case Codec::Int32: ref.SetInteger(obj, fields::GetI32(rec, offset)); break;
    case Codec::UInt32: ref.SetInteger(obj, fields::GetU32(rec, offset)); break;
    case Codec::Float32: ref.SetNumber(obj, fields::GetF32(rec, offset)); break;
    case Codec::Float64: ref.SetNumber(obj, fields::GetF64(rec, offset)); break;
    case Codec::Time32: ref.SetInteger(obj, fields::GetTime32(rec, offset)); break;
    case Codec::VarText: {
      // A record of length 120 with its tail at offset 100 and width 50 has 20 bytes to read. One
      // that ends at or before the offset gives 0 instead of a negative count.
      const int avail = std::clamp(length - offset, 0, width);
      ref.SetText(obj, fields::GetText(rec, offset, avail));
      break;
    }
  }
}

}  // namespace tbl

// The caller's buffer must have room for the largest record, since nothing here checks it; the
// class's own buffers are sized by MaxRecord. Numbers are narrowed to the stored width without a
// range check.
template <class R, class D>
void CTable<R, D>::ToRecord(const R& obj, uint8_t* rec) {
  using tbl::Codec;
  // A text member is written from where it stands, not through a copy.
  auto putText = [&obj, rec](const tbl::Field<R>& f, fields::Pad pad) {
    if (const CString* s = f.ref.TextMember(obj))
      fields::PutText(rec, f.offset, f.width, *s, pad);
    else
      fields::PutText(rec, f.offset, f.width, f.ref.GetText(obj), pad);
  };
  for (const auto& f : Def().fields) {
    switch (f.codec) {
      case Codec::Text: putText(f, fields::Pad::Nul); break;
      case Codec::TextBlank: putText(f, fields::Pad::Blank); break;
      case Codec::TextUpper:
      case Codec::TextUpperOnWrite:
      case Codec::TextBlankUpper: {
        // Upper-casing maps byte to byte and leaves the padding as it is.
        putText(f, f.codec == Codec::TextBlankUpper ? fields::Pad::Blank : fields::Pad::Nul);
        for (uint8_t* b = rec + f.offset; b < rec + f.offset + f.width; ++b) *b = cp1252::ToUpper(*b);
        break;
      }
      case Codec::Char: fields::PutChar(rec, f.offset, f.ref.GetChar(obj)); break;
      case Codec::CharUpper:
        fields::PutChar(rec, f.offset,
                        static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(f.ref.GetChar(obj)))));
        break;
      case Codec::Flag: fields::PutFlag(rec, f.offset, f.ref.GetBool(obj)); break;
      case Codec::Int8: rec[f.offset] = static_cast<uint8_t>(static_cast<int8_t>(f.ref.GetInteger(obj))); break;
      case Codec::Int16: fields::PutI16(rec, f.offset, static_cast<int16_t>(f.ref.GetInteger(obj))); break;
      case Codec::Int32: fields::PutI32(rec, f.offset, static_cast<int32_t>(f.ref.GetInteger(obj))); break;
      case Codec::UInt32: fields::PutU32(rec, f.offset, static_cast<uint32_t>(f.ref.GetInteger(obj))); break;
      case Codec::Float32: fields::PutF32(rec, f.offset, static_cast<float>(f.ref.GetNumber(obj))); break;
      case Codec::Float64: fields::PutF64(rec, f.offset, f.ref.GetNumber(obj)); break;
      case Codec::Time32: fields::PutTime32(rec, f.offset, f.ref.GetInteger(obj)); break;
      case Codec::VarText: {
        const CString* member = f.ref.TextMember(obj);
        const CString copy = member ? CString() : f.ref.GetText(obj);
        // Refers to the member itself or to the local copy, which therefore has to live until the
        // bytes are written.
        const CString& s = member ? *member : copy;
        int n = std::min(s.GetLength(), f.width);
        std::memcpy(rec + f.offset, s.c_str(), static_cast<size_t>(n));
        // Ends a shorter text in a buffer that may still hold a longer earlier tail.
        // RecordLengthFor does not count this NUL, and a text that fills the width gets none.
        if (n < f.width) rec[f.offset + n] = 0;
        break;
      }
    }
  }
}

// Only text codecs are handled: a CharUpper member keeps its case in the object and is upper-cased
// by ToRecord alone.
template <class R, class D>
void CTable<R, D>::Normalise(R& obj) {
  using tbl::Codec;
  for (const auto& f : Def().fields)
    if (f.codec == Codec::TextUpper || f.codec == Codec::TextBlankUpper || f.codec == Codec::TextUpperOnWrite) {
      if (CString* member = f.ref.TextMember(obj)) {
        member->MakeUpper();
      } else {
        CString s = f.ref.GetText(obj);
        f.ref.SetText(obj, s.MakeUpper());
      }
    }
}

// A VarText tail is cut at m_lastLength, not at a length passed in, so that field must already
// describe this record; ReadRecord sets it just before calling.
template <class R, class D>
void CTable<R, D>::FromRecord(const uint8_t* rec, R& obj) {
  for (const auto& f : Def().fields) tbl::ReadValue(f.codec, f.offset, f.width, f.ref, rec, m_lastLength, obj);
}

// Has to cap the tail just as ToRecord does, or the write would cut the text or carry stale bytes.
// With a fixed part of 100 and the tail at offset 100, 30 characters give 130 and an empty text
// gives 100, the least LengthOk accepts.
template <class R, class D>
uint16_t CTable<R, D>::RecordLengthFor(const R& obj) {
  const auto& d = Def();
  if (!d.variable) return static_cast<uint16_t>(d.recordLength);
  int len = d.recordLength;
  for (const auto& f : d.fields)
    if (f.codec == tbl::Codec::VarText) {
      int n = std::min(f.ref.GetText(obj).GetLength(), f.width);
      len = std::max(len, f.offset + n);
    }
  return static_cast<uint16_t>(len);
}

// The caller has already taken the first byte from the import. The result is 0 even for a bad line
// or a failed write; those are reported through the import's error calls instead.
template <class R, class D>
int CTable<R, D>::ImportRecord(char firstByte) {
  const auto& d = Def();
  const int full = GetImportLineLength();
  // The extra byte stays zero, so the line ends in a NUL even at its longest.
  char* line = ImportLineBuffer(static_cast<size_t>(std::max(full, d.deleteLineLength)) + 1);
  line[0] = firstByte;
  int have = 1;
  if (d.deleteLineLength > 0) {
    // Tries the delete line first, which relies on it being shorter than a full line. With lengths
    // 12 and 80, 11 more bytes are read; a newline as the 12th means a delete, otherwise those 12
    // bytes begin the full line and 68 more follow.
    have += ReadImport(line + have, d.deleteLineLength - have);
    if (have == d.deleteLineLength && line[have - 1] == '\n') {
      // Starting from a fresh object keeps values of the previous line out of members this line
      // does not set.
      R& obj = FreshImportObject();
      if (!tbl::ApplyLineFields(d.deleteFields, line, obj)) {
        RejectImportLine();
        return 0;
      }
      int status = DeleteImported(obj);
      // An overriding DeleteImported may pass on "key not found"; a record that is already gone is
      // no failure.
      if (status != 0 && status != kStatusKeyNotFound) ReportDeleteFailure(status, line, have);
      return 0;
    }
  }
  if (have < full) have += ReadImport(line + have, full - have);
  if (have < full || line[full - 1] != '\n') {
    // No newline stands where the line should end, so its real end has still to be found.
    // RejectImportLine serves lines already read through their newline, where skipping on would
    // lose the next line.
    if (d.badLine == tbl::BadLine::EndsSection) ImportFormatError();
    else SkipBadImportLine();
    return 0;
  }
  R& obj = FreshImportObject();
  if (!tbl::ApplyLineFields(d.lineFields, line, obj, ImportVersion())) {
    RejectImportLine();
    return 0;
  }
  // Runs after the declared fields and before AcceptImported, so that the decision to write sees
  // the finished object. The length passed includes the newline.
  ParseLineExtra(line, full, obj);
  if (!AcceptImported(obj)) return 0;
  StoreImported(obj);
  return 0;
}
