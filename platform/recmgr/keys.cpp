// The file specification and the stored form of keys. A key is stored as
// bytes whose memcmp order is the key's order, so that one index per key
// answers every positioning query.
#include <cstring>

#include "internal.h"
#include "recmgr.h"

namespace recmgr::detail {

namespace {

// Built byte by byte, so the pointer may be unaligned and the host's byte order doesn't matter: 34
// 12 reads as 0x1234.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint32_t kSpecHeader = 16;
constexpr uint32_t kSegmentSize = 16;
constexpr int kMaxKeys = 119;

// EncodeSegment and DecodeSegment rely on these lengths: a length of 0 is refused for each type,
// so their access to byte 0 stays inside the segment. An unknown type fails here and never reaches
// their default branch.
bool LengthFitsType(uint8_t type, uint16_t length) {
  switch (type) {
    case kString: return length >= 1 && length <= kMaxKeyLength;
    case kInteger: return length == 1 || length == 2 || length == 4 || length == 8;
    case kIeee: return length == 4 || length == 8;
    case kDate: return length == 4;
    default: return false;
  }
}

// src is the caller's bytes of one segment, dst its stored form.
void EncodeSegment(const Segment& s, const uint8_t* src, uint8_t* dst) {
  const int n = s.length;
  switch (s.type) {
    case kInteger:  // little-endian two's complement: big-endian, sign flipped
      for (int i = 0; i < n; ++i) dst[i] = src[n - 1 - i];
      // Flipping the sign bit puts negatives below positives: in two bytes, -1 becomes 7F FF and 1
      // becomes 80 01.
      dst[0] ^= 0x80;
      break;
    case kIeee:  // big-endian; negatives inverted, positives sign-flipped
      for (int i = 0; i < n; ++i) dst[i] = src[n - 1 - i];
      // A larger magnitude must sort lower among negatives, hence the full inversion: as 4-byte
      // floats, -2.0 becomes 3F FF FF FF, -1.0 becomes 40 7F FF FF and 1.0 becomes BF 80 00 00.
      // Negative and positive zero stay distinct keys, next to each other.
      if (dst[0] & 0x80) {
        for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(~dst[i]);
      } else {
        dst[0] ^= 0x80;
      }
      break;
    case kDate:  // day, month, year (LE) -> year (BE), month, day
      dst[0] = src[3];
      dst[1] = src[2];
      dst[2] = src[1];
      dst[3] = src[0];
      break;
    default:
      std::memcpy(dst, src, n);
      break;
  }
  // Done last, on the finished ascending form: inverting every byte of a fixed-length segment
  // exactly reverses its memcmp order, whatever the type.
  if (s.descending)
    for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(~dst[i]);
}

void DecodeSegment(const Segment& s, const uint8_t* stored, uint8_t* dst) {
  const int n = s.length;
  uint8_t t[kMaxKeyLength];
  // Encoding inverted a descending segment last, so that is undone first. The type branches then
  // see the ascending form.
  for (int i = 0; i < n; ++i) t[i] = s.descending ? static_cast<uint8_t>(~stored[i]) : stored[i];
  switch (s.type) {
    case kInteger:
      t[0] ^= 0x80;
      for (int i = 0; i < n; ++i) dst[i] = t[n - 1 - i];
      break;
    case kIeee:
      // In the stored form a set top bit marks a value that was positive, the reverse of the test
      // in EncodeSegment.
      if (t[0] & 0x80) {
        t[0] ^= 0x80;
      } else {
        for (int i = 0; i < n; ++i) t[i] = static_cast<uint8_t>(~t[i]);
      }
      for (int i = 0; i < n; ++i) dst[i] = t[n - 1 - i];
      break;
    case kDate:
      dst[0] = t[3];
      dst[1] = t[2];
      dst[2] = t[1];
      dst[3] = t[0];
      break;
    default:
      std::memcpy(dst, t, n);
      break;
  }
}

}  // namespace

// Builds the result in a local and moves it to `out` only at the end, so on a refusal `out` keeps
// what it had.
int ParseSpec(const uint8_t* data, uint32_t length, FileSpec& out) {
  if (!data || length < kSpecHeader) return kDataBufferTooShort;
  FileSpec spec;
  spec.recordLength = U16(data);
  if (spec.recordLength == 0) return kInvalidRecordLength;
  const int keyCount = U16(data + 4);
  if (keyCount > kMaxKeys) return kInvalidNumberOfKeys;
  spec.variable = (U16(data + 10) & 1) != 0;
  uint32_t at = kSpecHeader;
  for (int k = 0; k < keyCount; ++k) {
    KeyDef key;
    uint16_t flags = 0;
    do {
      // Checked before every segment, since only the segment flags tell how many follow.
      if (at + kSegmentSize > length) return kDataBufferTooShort;
      const uint8_t* p = data + at;
      const uint16_t position = U16(p);
      const uint16_t len = U16(p + 2);
      flags = U16(p + 4);
      const uint8_t type = (flags & kExtendedType) ? p[10] : static_cast<uint8_t>(kString);
      if (!LengthFitsType(type, len)) return kInvalidKeyLength;
      // Positions count from 1: in a 10-byte record, position 9 with length 2 ends at 10 and fits,
      // position 10 would end at 11. The sum is computed as int, so it can't wrap at 16 bits.
      if (position < 1 || position + len - 1 > spec.recordLength) return kInvalidKeyPosition;
      // This also bounds the loop, as each segment adds at least one byte.
      if (key.length + len > kMaxKeyLength) return kInvalidKeyLength;
      // The first segment decides these two for the whole key; later segments' flags for them are
      // ignored, while type and direction are read per segment.
      if (key.segments.empty()) {
        key.duplicates = (flags & kDuplicates) != 0;
        key.modifiable = (flags & kModifiable) != 0;
      }
      key.segments.push_back(
          Segment{static_cast<uint16_t>(position - 1), len, type, (flags & kDescending) != 0});
      key.length = static_cast<uint16_t>(key.length + len);
      at += kSegmentSize;
    } while (flags & kSegmented);
    spec.keys.push_back(std::move(key));
  }
  // Bytes after the last segment are left out. The pool compares `raw` byte for byte with the
  // stored specification.
  spec.raw.assign(data, data + at);
  std::memset(spec.raw.data() + 6, 0, 4);  // the record count is Stat's to fill
  out = std::move(spec);
  return kOk;
}

void EncodeFromRecord(const KeyDef& key, const uint8_t* record, uint8_t* out) {
  for (const Segment& s : key.segments) {
    EncodeSegment(s, record + s.offset, out);
    out += s.length;
  }
}

void EncodeFromKeyBuffer(const KeyDef& key, const uint8_t* keyBuf, uint8_t* out) {
  for (const Segment& s : key.segments) {
    EncodeSegment(s, keyBuf, out);
    keyBuf += s.length;
    out += s.length;
  }
}

void DecodeKey(const KeyDef& key, const uint8_t* stored, uint8_t* keyBuf) {
  for (const Segment& s : key.segments) {
    DecodeSegment(s, stored, keyBuf);
    stored += s.length;
    keyBuf += s.length;
  }
}

// Copies the segments unencoded, packed as EncodeFromKeyBuffer reads them, so extracting and then
// encoding gives the same bytes as EncodeFromRecord.
void ExtractKey(const KeyDef& key, const uint8_t* record, uint8_t* keyBuf) {
  for (const Segment& s : key.segments) {
    std::memcpy(keyBuf, record + s.offset, s.length);
    keyBuf += s.length;
  }
}

}  // namespace recmgr::detail
