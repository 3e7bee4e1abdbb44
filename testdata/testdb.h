// Test support for tables: a fresh database folder as the current directory
// (with "now" pinned where a test needs it), update files built from the line
// rules, the stored bytes of records, and tables whose imports fail.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "btrievedb.h"
#include "clock.h"
#include "recordimage.h"
#include "scratchtest.h"

// Runs each test in a new empty database folder (the shared scratch folder,
// with its TEMP subfolder).
class DbFolderTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directory(Dir() / "TEMP");
  }
};

// A database folder with "now" pinned for each test: 15 June 2024 10:00
// local, unless the fixture passes another time.
class PinnedNowTest : public DbFolderTest {
 protected:
  static inline const qclock::Time kNow = qclock::FromLocal(2024, 6, 15, 10, 0, 0);
  explicit PinnedNowTest(qclock::Time now = kNow) : m_now(now) {}
  void SetUp() override {
    DbFolderTest::SetUp();
    qclock::PinNow(m_now);
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    DbFolderTest::TearDown();
  }

 private:
  qclock::Time m_now;
};

// Pins "now" for as long as it lives.
struct PinnedClock {
  explicit PinnedClock(qclock::Time t) { qclock::PinNow(t); }
  ~PinnedClock() { qclock::SetNowForTests({}); }
};

inline qclock::Time Noon(int y, int m, int d) { return qclock::FromLocal(y, m, d, 12, 0, 0); }

// An update file: sections of lines, each section opened by 0xFF, the table
// number byte, six version digits and the re-create letter.
class UpdateFile {
 public:
  // Starts a section; answers the offset of its first line.
  uint32_t Section(int tableNumber, int version, bool recreate = false) {
    m_data += '\xff';
    m_data += static_cast<char>(tableNumber);
    char v[8];
    std::snprintf(v, sizeof v, "%06d", version);
    m_data += v;
    m_data += recreate ? 'Y' : 'N';
    return static_cast<uint32_t>(m_data.size());
  }
  UpdateFile& Line(const std::string& line) {
    m_data += line;
    return *this;
  }
  uint32_t Offset() const { return static_cast<uint32_t>(m_data.size()); }
  const std::string& Bytes() const { return m_data; }
  std::string Write(const std::string& name = "UPDATES.TXT") const {
    FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(m_data.data(), 1, m_data.size(), f);
    std::fclose(f);
    return name;
  }

 private:
  std::string m_data;
};

// Runs an import of one section to its end; answers the messages recorded.
inline std::vector<std::string> RunImport(CBtrieveDB& table, const std::string& path, uint32_t start, int version,
                                          bool recreate = false) {
  std::vector<std::string> errors;
  if (!table.BeginImport(path.c_str(), start, version, recreate ? 1 : 0)) {
    errors.push_back("<BeginImport false>");
    return errors;
  }
  for (int guard = 0; guard < 10000000; ++guard) {
    bool more = table.ImportStep();
    for (CString e = table.GetNextImportError(); !e.IsEmpty(); e = table.GetNextImportError())
      errors.push_back(e.str());
    if (!more) break;
  }
  return errors;
}

// Imports the lines as one section of a new update file; answers the
// messages recorded.
inline std::vector<std::string> ImportSection(CBtrieveDB& table, int tableNumber, int version,
                                              const std::vector<std::string>& lines, bool recreate = false) {
  UpdateFile f;
  uint32_t start = f.Section(tableNumber, version, recreate);
  for (const auto& l : lines) f.Line(l);
  return RunImport(table, f.Write(), start, version, recreate);
}

// A table of cases: each case's lines, imported into a new table of its kind
// created under its name, record exactly its messages.
struct ImportMessagesCase {
  const char* name;
  std::function<std::unique_ptr<CBtrieveDB>()> make;
  std::string lines;
  std::vector<std::string> messages;
};

inline void ExpectImportMessages(int tableNumber, const std::vector<ImportMessagesCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = c.make();
    ASSERT_EQ(t->CreateTable(c.name), 0);
    EXPECT_EQ(ImportSection(*t, tableNumber, 0x404, {c.lines}), c.messages);
  }
}

// Every write and delete the engine makes fails with status 80.
template <class T>
struct Failing : T {
  int WriteImported(typename T::Record&) override { return 80; }
  int DeleteImported(typename T::Record&) override { return 80; }
};

// Room for the longest record of any table.
inline constexpr size_t kRecordRoom = 13000;

// The stored bytes of the record with that key, or "<status N>" when it
// cannot be read.
inline std::string Raw(CBtrieveDB& t, std::string key, int keyNum = 0) {
  std::string rec(kRecordRoom, '\0');
  uint16_t len = static_cast<uint16_t>(rec.size());
  key.resize(64, '\0');
  int status = t.GetEqual(rec.data(), &len, key.data(), keyNum);
  if (status != 0) return "<status " + std::to_string(status) + ">";
  rec.resize(len);
  return rec;
}

// The stored bytes of the record with that key; a read that fails, or a
// record not `length` long where a length is given, fails the test.
inline std::string RawRecord(CBtrieveDB& db, std::string key, int keyNum = 0, size_t length = 0) {
  std::string rec(kRecordRoom, '\0');
  uint16_t len = static_cast<uint16_t>(rec.size());
  key.resize(64, '\0');
  EXPECT_EQ(db.GetEqual(rec.data(), &len, key.data(), keyNum), 0);
  if (length != 0) {
    EXPECT_EQ(len, length);
  }
  rec.resize(len);
  return rec;
}
inline std::vector<uint8_t> RawBytes(CBtrieveDB& db, const std::string& key, int keyNum = 0) {
  const std::string rec = RawRecord(db, key, keyNum);
  return {rec.begin(), rec.end()};
}

// The first record of the table as stored.
inline std::vector<uint8_t> FirstStored(CBtrieveDB& t) {
  std::vector<uint8_t> buf(512, 0);
  uint16_t len = static_cast<uint16_t>(buf.size());
  if (t.StepFirst(buf.data(), &len) != 0) return {};
  buf.resize(len);
  return buf;
}

// How many keys read the stored record (each key up to the first key number
// the file does not have); -1 when a key fails to read it.
inline int KeysReading(CBtrieveDB& t) {
  uint8_t buf[512];
  uint8_t key[256];
  for (int k = 0;; ++k) {
    uint16_t len = sizeof buf;
    int s = t.GetFirst(buf, &len, key, k);
    if (s == kStatusBadKeyNumber) return k;
    if (s != 0) return -1;
  }
}

// What a writer puts into a file.
template <class F>
std::string Written(F&& write) {
  FILE* f = std::tmpfile();
  write(f);
  std::string s(static_cast<size_t>(std::ftell(f)), '\0');
  std::rewind(f);
  s.resize(std::fread(s.data(), 1, s.size(), f));
  std::fclose(f);
  return s;
}

// Pads or cuts text to a width, as the host's fixed-width fields are.
inline std::string W(const std::string& s, size_t width, char pad = ' ') {
  std::string r = s.substr(0, width);
  r.resize(width, pad);
  return r;
}
// A number field: right-aligned digits in width-1, then the sign character.
inline std::string N(double v, int width, int decimals = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width - 1, decimals, v < 0 ? -v : v);
  return std::string(buf) + (v < 0 ? '-' : ' ');
}
