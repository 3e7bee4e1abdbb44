// Test support of the upgrade: table files made from a key table and filled
// with record images (recordimage.h builds them from the offsets), the
// stored records of a file whatever its layout, a profile's settings, and a
// small layout of an older release that converts into TERMS.DB.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "chainterms.h"
#include "conversion.h"
#include "legacytable.h"
#include "recmgr.h"
#include "recordimage.h"
#include "scratchtest.h"
#include "settings.h"
#include "tabledef.h"
#include "upgrade.h"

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

// What a file holds: its records when it can be read as a table, else its
// bytes (for comparing a folder before and after a run that failed).
inline std::string Contents(const char* name) {
  int status = 0;
  const std::vector<std::string> records = Records(name, &status);
  if (status == 0) {
    std::string all = "records:";
    for (const std::string& r : records) all += std::to_string(r.size()) + ":" + r;
    return all;
  }
  std::ifstream in(name, std::ios::binary);
  return "bytes:" + std::string(std::istreambuf_iterator<char>(in), {});
}

// A 16-bit word of a file's Stat answer (at 0 the record length, at 4 the
// number of keys); -1 when the file cannot be opened.
inline int StatWordOf(const char* name, int offset) {
  halcrest::CNamedTable file(name);
  if (file.Open() != 0) return -1;
  uint8_t buf[336] = {};
  uint16_t len = sizeof buf;
  char ext[256] = {};
  const int s = file.Stat(buf, &len, ext);
  static_cast<void>(file.Close());
  return s == 0 ? fields::GetU16(buf, offset) : -1;
}
inline int RecordLengthOf(const char* name) { return StatWordOf(name, 0); }
inline int KeyCountOf(const char* name) { return StatWordOf(name, 4); }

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

// Each test in a scratch folder, its tables closed before the folder goes.
class UpgradeTest : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }
  // A whole run as the dialog makes it: the work counted, then every step.
  static halcrest::RunResult Run() {
    halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(kPrefix);
    halcrest::CountUpgradeWork(run);
    return halcrest::RunUpgrade(run);
  }
};

// One field of a sentinel record across the layouts of a table: where each
// older layout stores it (-1: not there), what it holds there, and where
// the current record has it (-1: not carried) with the bytes the current
// writer stores for it.
struct FieldRow {
  std::array<int, 4> old;
  std::string stored;
  int now;
  std::string converted;
};

// The record of one layout (a column of `old`), `length` bytes.
inline std::string Old(const std::vector<FieldRow>& rows, size_t layout, size_t length) {
  std::vector<At> at;
  for (const FieldRow& r : rows)
    if (r.old[layout] >= 0) at.push_back({r.old[layout], r.stored});
  return Image(length, at);
}

// The current record that layout's converts into; a field the layout lacks
// is left zero.
inline std::string Now(const std::vector<FieldRow>& rows, size_t layout, size_t length) {
  std::vector<At> at;
  for (const FieldRow& r : rows)
    if (r.now >= 0 && r.old[layout] >= 0) at.push_back({r.now, r.converted});
  return Image(length, at);
}

// A fresh folder below `base` for one case of a table, made the current
// folder (the record manager's files of the case before closed first).
inline void EnterCaseFolder(const std::filesystem::path& base, const std::string& name) {
  RecMgrStop();
  const std::filesystem::path folder = base / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
}

// A run of the upgrade over the current folder as the Start button makes it,
// for a profile stamped with that release and build (its settings made
// again).
inline halcrest::RunResult RunFrom(int release, int build) {
  settings::DeleteProfileSection(kPrefix);
  Stamp(release, build);
  halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(kPrefix);
  halcrest::CountUpgradeWork(run);
  return halcrest::RunUpgrade(run);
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

// ---- a database of release 2.00: the files the rebuilds serve --------------

// Key tables of the files as that release made them (positions from 1).
inline const std::vector<tbl::Key> kGuideKeys200 = {
    tbl::Key{{tbl::Segment{1, 6, kDupMod}, tbl::Segment{7, 4, kDupMod, recmgr::kInteger}}}};
inline const std::vector<tbl::Key> kSpecialKeys = {tbl::Key{{tbl::Segment{1, 21, 0}}},
                                                   tbl::Key{{tbl::Segment{7, 15, recmgr::kDuplicates}}}};
inline const std::vector<tbl::Key> kInventoryKeys = {
    tbl::Key{{tbl::Segment{1, 21, kDupMod}}}, tbl::Key{{tbl::Segment{1, 6, kDupMod}, tbl::Segment{22, 7, kDupMod}}},
    tbl::Key{{tbl::Segment{7, 12, kDupMod}}}, tbl::Key{{tbl::Segment{1, 6, kDupMod}}}};

inline std::string Text(const char* fmt, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, n);
  return buf;
}

// A guide line: 0 guide (6), 6 sequence, 10 line number, 14 item (12),
// 26 unit (3), 29 date; texts in lower case, as no writer stores them.
inline std::string GuideImage(int guide, int line) {
  return Image(33, {{0, Text("g%05d", guide)},
                    {6, I32(100 - line)},
                    {10, I32(line)},
                    {14, Text("item%d", line)},
                    {26, "cs"},
                    {29, I32(1000 + line)}});
}
// A special: 0 id (6), 6 item (12), 18 unit (3), 24 end time, 28 and 29
// flags, 32 to 44 four floats, 48 the kind word. Odd ones have ended.
inline std::string SpecialImage(int n) {
  return Image(52, {{0, Text("sp%04d", n)},
                    {6, Text("item%d", n)},
                    {18, "cs"},
                    {24, I32(n % 2 ? 1000000 : 2000000000)},
                    {28, "y"},
                    {29, "N"},
                    {32, F32(1.5f)},
                    {40, F32(static_cast<float>(n))},
                    {48, "Y"}});
}
// An inventory line: 0 customer (6), 6 item (12), 18 unit (3), 21 sequence
// (seven digits), 28 int, 32 reserved (8), 40 int, 44 float, 48 int,
// 52 float, 56 time. The customer left-aligned and the reserved bytes set,
// as the current writer never leaves them.
inline std::string InventoryImage(int customer, int n) {
  return Image(60, {{0, Text("%d", customer)},
                    {6, Text("item%d", n)},
                    {18, "cs"},
                    {21, Text("%07d", n)},
                    {28, I32(n)},
                    {32, "RESERVED"},
                    {40, I32(2 * n)},
                    {44, F32(0.5f)},
                    {48, I32(3)},
                    {52, F32(-1.0f)},
                    {56, I32(-1)}});
}

struct OldDatabase {
  std::vector<std::string> guides, localGuides, specials, inventory;
};

// The four files of a 2.00 database with `n` records each (the local guide
// file half as many), made in the current folder.
inline OldDatabase MakeOldDatabase(int n) {
  OldDatabase db;
  for (int i = 0; i < n; ++i) {
    db.guides.push_back(GuideImage(i / 10, i));
    if (i < n / 2) db.localGuides.push_back(GuideImage(900 + i / 10, i));
    db.specials.push_back(SpecialImage(i));
    db.inventory.push_back(InventoryImage(n - i / 3, i));  // customers in falling order
  }
  EXPECT_EQ(MakeFile("GDEITEM.DB", 33, kGuideKeys200, db.guides), 0);
  EXPECT_EQ(MakeFile("LGDEITM.DB", 33, kGuideKeys200, db.localGuides), 0);
  EXPECT_EQ(MakeFile("SPECIAL.DB", 52, kSpecialKeys, db.specials), 0);
  EXPECT_EQ(MakeFile("INVITEM.DB", 60, kInventoryKeys, db.inventory), 0);
  return db;
}

inline const std::vector<const char*> kOldFiles = {"GDEITEM.DB", "LGDEITM.DB", "SPECIAL.DB", "INVITEM.DB"};

// Every record of each file, in that order.
inline std::vector<std::vector<std::string>> Tables() {
  std::vector<std::vector<std::string>> out;
  for (const char* f : kOldFiles) out.push_back(Records(f));
  return out;
}
inline std::vector<std::vector<std::string>> Tables(const OldDatabase& db) {
  return {db.guides, db.localGuides, db.specials, db.inventory};
}

}  // namespace upfix
