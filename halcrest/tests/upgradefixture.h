// Test support of the upgrade: table files made from a key table and filled
// with record images (recordimage.h builds them from the offsets), the
// stored records of a file whatever its layout, a profile's settings, and a
// small layout of an older release that converts into TERMS.DB.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chainterms.h"
#include "conversion.h"
#include "legacytable.h"
#include "recordimage.h"
#include "recmgr.h"
#include "settings.h"
#include "tabledef.h"

namespace upfix {

inline constexpr const char* kPrefix = "Profiles\\ID0\\";
inline constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;

// Makes `name` a table file of that record length and keys (positions
// counted from 1) holding the images, inserted in their order. Answers the
// first status that is not 0.
inline int MakeFile(const char* name, int recordLength, const std::vector<tbl::Key>& keys,
                    const std::vector<std::string>& images, bool variable = false) {
  halcrest::CNamedTable file(name);
  std::vector<uint8_t> spec = tbl::BuildSpec(recordLength, 1024, variable, keys);
  if (int s = file.Create(spec.data(), static_cast<uint16_t>(spec.size()), name, 0)) return s;
  if (int s = file.Open()) return s;
  std::vector<uint8_t> key(256, 0);
  for (const std::string& image : images) {
    std::vector<uint8_t> rec(image.begin(), image.end());
    uint16_t len = static_cast<uint16_t>(rec.size());
    if (int s = file.Insert(rec.data(), &len, key.data(), 0)) return s;
  }
  return file.Close();
}

// Every record of a file in the order it was stored, as bytes; `status`
// gets the open's status (12 for a missing file, with no records).
inline std::vector<std::string> Records(const char* name, int* status = nullptr) {
  halcrest::CNamedTable file(name);
  std::vector<std::string> out;
  const int open = file.Open();
  if (status) *status = open;
  if (open != 0) return out;
  std::vector<uint8_t> buf(8192, 0);
  uint16_t len = static_cast<uint16_t>(buf.size());
  for (int s = file.StepFirst(buf.data(), &len); s == 0; s = file.StepNext(buf.data(), &len)) {
    out.emplace_back(reinterpret_cast<const char*>(buf.data()), len);
    len = static_cast<uint16_t>(buf.size());
  }
  static_cast<void>(file.Close());
  return out;
}

// The record length a file was made with (from Stat); -1 when it cannot be opened.
inline int RecordLengthOf(const char* name) {
  halcrest::CNamedTable file(name);
  if (file.Open() != 0) return -1;
  uint8_t buf[336] = {};
  uint16_t len = sizeof buf;
  char ext[256] = {};
  const int s = file.Stat(buf, &len, ext);
  static_cast<void>(file.Close());
  return s == 0 ? fields::GetU16(buf, 0) : -1;
}

inline CString Setting(const char* section, const char* value) {
  return settings::GetProfileString(CString(kPrefix) + section, value, "<none>");
}
inline int IntSetting(const char* section, const char* value, int fallback = -99) {
  return settings::GetProfileInt(CString(kPrefix) + section, value, fallback);
}
inline void Stamp(int release, int build) {
  settings::WriteProfileInt(CString(kPrefix) + "Generic", "DBVersion", release);
  settings::WriteProfileInt(CString(kPrefix) + "Generic", "Build", build);
}

// ---- a layout of an older release: TERMS.DB of 24 bytes -------------------

// 0 code (2), 2 description (20), 22 days (16-bit). Its key allows
// duplicates, which the current file's key does not.
class CTerms0199 {
 public:
  CString TermsCode;
  CString Description;
  int16_t Days = 0;
};

class CTerms0199DB : public CLegacyTable<CTerms0199, CTerms0199DB> {
 public:
  static const legacy::Layout<CTerms0199>& Def() {
    static const legacy::Layout<CTerms0199> def{
        .fileName = "Terms.db",
        .displayName = "Terms",
        .recordLength = 24,
        .keys = {tbl::Key{{tbl::Segment{1, 2, recmgr::kDuplicates}}}},
        .fields = {{0, 2, legacy::Codec::TextUpper, &CTerms0199::TermsCode},
                   {2, 20, legacy::Codec::Text, &CTerms0199::Description},
                   {22, 2, legacy::Codec::Int16, &CTerms0199::Days}},
    };
    return def;
  }
};

inline void ConvertTerms0199(const CTerms0199& from, CTerms& to) {
  to.TermsCode = from.TermsCode;
  to.Description = from.Description;
  to.AgingDays[0] = from.Days;
}

inline std::string TermsImage0199(const std::string& code, const std::string& text, int16_t days) {
  std::string d(2, '\0');
  fields::PutI16(reinterpret_cast<uint8_t*>(d.data()), 0, days);
  return Image(24, {{0, code}, {2, text}, {22, d}});
}

// The current TERMS.DB record of the same: 0 code, 2 description, 24 the
// first aging boundary.
inline std::string TermsImage(const std::string& code, const std::string& text, int32_t days) {
  return Image(40, {{0, code}, {2, text}, {24, I32(days)}});
}

inline int MakeOldTerms(const std::vector<std::string>& images, const char* name = "Terms.db") {
  return MakeFile(name, 24, CTerms0199DB::Def().keys, images);
}

inline halcrest::ConversionMaker Terms0199() {
  return halcrest::Convert<CTerms0199DB, CTermsDB>({.convert = ConvertTerms0199});
}

inline halcrest::TableRules TermsRules() {
  halcrest::TableRules rules;
  rules.fileName = "TERMS.DB";
  rules.hostTable = 14;
  rules.emptyAlsoAt4 = true;
  return rules;
}

}  // namespace upfix
