// Writing the transmission file for 300 saved orders of 60 lines and 50
// pickups of 10 lines: the build a sync runs (BuildTransmitFile without
// questions, through the table classes, into TEMP and then in place)
// against raw SQLite reading the same rows of the same table files with
// prepared statements and writing the same text with one buffered write,
// also into TEMP and then in place as durably. Both files are compared once
// before the timing. The repetitions are interleaved; the ratio comes from the medians.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_common.h"
#include "fields.h"
#include "orders.h"
#include "pickups.h"
#include "recmgr.h"
#include "settings.h"
#include "tamsel.h"
#include "transaction.h"
#include "xmitfile.h"
#include "xmitorders.h"

namespace {

namespace fs = std::filesystem;

// Fills a scratch database, builds the transmission file from it along two independent paths, and
// times them only once their output has matched byte for byte. main sets up the folders and
// profile, stores the data and runs both builds for the comparison before it registers the timed
// passes. OurBuild goes through the program's own classes, while RawBuild walks the tables with
// the statements held in RawFile and formats the text with Raw. File names are relative, so both
// paths depend on main having made the scratch folder current. A failed step in either build
// aborts the process, so it can't yield a timing.
constexpr int kOrders = 300;
constexpr int kLinesPerOrder = 60;
constexpr int kPickups = 50;
constexpr int kLinesPerPickup = 10;
// Has to equal the LaptopId that main writes to the settings, because the raw side prints this
// constant directly into the first line of its file.
constexpr const char* kLaptop = "LAPTOP7";

void Fail(const char* what) {
  std::fprintf(stderr, "xmit_bench: %s\n", what);
  std::abort();
}

// ---- the data, stored through the table classes -----------------------------

void MakeData() {
  benchorders::PutOrders(kOrders, kLinesPerOrder);

  CPickupDB pickups;
  CPickupItemDB pickupItems;
  if (pickups.CreateTable("PICKUP.DB") != 0 || pickupItems.CreateTable("PCKITEM.DB") != 0) Fail("create pickups");
  for (int n = 0; n < kPickups; ++n) {
    CPickup p;
    p.Number = n;
    // Ten fixed digits and two from n make twelve characters, the width PickupLine reads for the
    // key. From n = 100 on the key would be thirteen characters long.
    p.PickupKey = CString::Formatted("0304261000%02d", n);
    p.CustomerNumber = CString::Formatted("4%05d", n % 97);
    p.CustomerName = benchorders::kNames[n % 5];
    p.Code = "DM";
    p.PickupDate = qclock::FromLocal(2026, 3, 6, 12, 0, 0);
    p.Instructions = "Ring the bell";
    p.AddressCode = "01";
    p.AddressName = "Back Dock";
    p.Attention = "Pat";
    p.Address[0] = "12 Main St";
    p.City = "Springfield";
    p.State = "IL";
    p.TaxJurisdiction = "IL001";
    p.Zip = "62701-1234";
    p.Phone = "(217) 555-0100";
    // The header and its lines are inserted between this begin and the Commit below, one
    // transaction per pickup.
    CTableTransaction tx(pickups);
    if (tx.Status() != 0) Fail("begin");
    if (pickups.AddPickup(p, kLinesPerPickup, false) != 0) Fail("pickup");
    for (int i = 0; i < kLinesPerPickup; ++i) {
      CPickupItem l("ITEM" + CString::Formatted("%06d  ", 100 + i) + benchorders::kUnits[i % 4],
                    CString::Formatted("INV%05d", 10000 + n), i + 1, false, i % 2 ? i : -1, "", "", -1, 1 + i % 3,
                    2.5f * static_cast<float>(i), i % 2 ? "DM" : "OS", i % 4 ? "" : "Box crushed");
      l.PickupNumber = n;
      l.LineNumber = i;
      if (pickupItems.InsertRecord(l) != 0) Fail("pickup line");
    }
    if (tx.Commit() != 0) Fail("end");
  }
  RecMgrStop();  // both sides start from closed files
}

// ---- ours ----------------------------------------------------------------------

void OurBuild() {
  CXmitBuildPorts ports;
  ports.costLevel = [] { return 1; };
  // Starts false, so the check below also catches a build that returns success without setting it.
  bool transmit = false;
  CXmitLists lists;
  if (!BuildTransmitFile(ports, transmit, false, lists) || !transmit) Fail("build");
  // A build that skipped records would look fast, so the counts are checked on each run, not just
  // in the comparison before the timing.
  if (lists.orderKeys.size() != kOrders || lists.pickupKeys.size() != kPickups) Fail("lists");
}

void XmitBuild(benchmark::State& state) {
  for (auto _ : state) OurBuild();
}

// ---- raw SQLite ------------------------------------------------------------------

// The same text from the stored bytes.
struct Raw {
  std::string out;

  // A value that fills its field has no NUL, so the search is limited to the width and the whole
  // width is taken when none is found. Bytes after a NUL are ignored.
  static std::string Text(const uint8_t* r, int off, int width) {
    const char* p = reinterpret_cast<const char*>(r + off);
    const void* nul = std::memchr(p, 0, static_cast<size_t>(width));
    return std::string(p, nul ? static_cast<const char*>(nul) - p : width);
  }
  static void TrimRight(std::string& s) {
    // For a string that is all blanks, or empty, the search finds nothing and everything from
    // position 0 is erased.
    const size_t last = s.find_last_not_of(' ');
    s.erase(last == std::string::npos ? 0 : last + 1);
  }
  static std::string Cleaned(std::string s) {
    for (char& ch : s) {
      const unsigned char c = static_cast<unsigned char>(ch);
      // Tabs and line ends are below 0x20, so a cleaned value can't break the tab-separated
      // layout. Each replaced byte becomes one blank and the length stays the same: "Corner Deli,
      // Inc" turns into "Corner Deli  Inc".
      if (c == ',' || c == '"' || c < 0x20 || c >= 0x80) ch = ' ';
    }
    return s;
  }
  static std::string Trimmed(std::string s, size_t cut = std::string::npos) {
    s = s.substr(0, cut);
    TrimRight(s);
    return s;
  }
  static std::string Clean(const std::string& s, size_t cut = std::string::npos) {
    // The cut comes first, then the replacement, then the trim. Trimming last also removes blanks
    // that the replacement itself left at the end.
    return Trimmed(Cleaned(s.substr(0, cut)));
  }
  // The stored form has no dash: "627011234" becomes "62701-1234". At least five characters must
  // be stored, since substr throws when its start lies past the end.
  static std::string Zip(const std::string& stored) { return stored.substr(0, 5) + "-" + stored.substr(5, 4); }
  static std::string Phone(const std::string& s) {
    // Ten stored digits such as "2175550100" become "(217) 555-0100". Fewer than six characters
    // would make the last substr throw.
    return "(" + s.substr(0, 3) + ") " + s.substr(3, 3) + "-" + s.substr(6, 4);
  }
  static std::string Date(int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    // A negative time yields the all-zero date. Otherwise the day is taken in local time, so the
    // result depends on the process's time zone.
    if (t < 0 || !localtime_r(&tt, &tm)) return "00/00/0000";
    char b[48];
    std::snprintf(b, sizeof b, "%.2d/%.2d/%.4d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return b;
  }
  static std::string Num(const char* fmt, double v) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
  }
  // The tab goes before a field, not after it, so a line has no trailing tab. The first field of
  // each line must pass true, and an empty value still keeps its column.
  void Field(const std::string& f, bool first = false) {
    if (!first) out += '\t';
    out += f;
  }

  void OrderLine(const uint8_t* r, int lines) {
    Field("ORDER", true);
    Field(Trimmed(Text(r, 4, 14)));
    Field(Trimmed(Text(r, 32, 6)));
    Field(Clean(Text(r, 176, 25), 25));
    Field(Clean(Text(r, 38, 14)));
    Field(Date(fields::GetTime32(r, 120)));
    Field(Clean(Text(r, 53, 42)));
    Field(Clean(Text(r, 95, 25)));
    // Cleaned without a trim: trailing blanks in this column are part of the text being compared.
    Field(Cleaned(Text(r, 368, 2)));
    Field(Clean(Text(r, 201, 25), 25));
    Field(Clean(Text(r, 327, 15), 15));
    for (int off : {226, 251, 276}) Field(Clean(Text(r, off, 25), 25));
    Field(Clean(Text(r, 301, 15), 15));
    Field(Clean(Text(r, 316, 2), 2));
    Field(Cleaned(Text(r, 342, 6)));
    Field(Clean(Zip(Text(r, 318, 9)), 10));
    Field(Clean(Phone(Text(r, 348, 10)), 25));
    Field(Clean(Phone(Text(r, 358, 10)), 25));
    Field(Clean(Text(r, 370, 20), 20));
    Field(std::to_string(lines));
    // One-byte columns are built with an explicit length, so a NUL byte still gives one character,
    // which Cleaned then turns into a blank.
    Field(Cleaned(std::string(1, static_cast<char>(r[390]))));
    Field(Cleaned(std::string(1, static_cast<char>(r[391]))));
    out += '\n';
  }
  void OrderItemLine(const uint8_t* r, const std::string& key) {
    const std::string item = Text(r, 8, 15);
    // Read ahead of its column because the kind column depends on it too: with an empty comment
    // the kind is left empty, whatever number is stored.
    const std::string comment = Clean(Text(r, 92, 60));
    const float price = fields::GetF32(r, 72), cost = fields::GetF32(r, 76);
    const int32_t source = fields::GetI32(r, 56);
    const char tax = static_cast<char>(r[157]);
    Field("ORDITEM", true);
    Field(key);
    Field(Trimmed(item.substr(0, 12)));
    Field(std::to_string(fields::GetI32(r, 60)));
    Field(Clean(item.size() > 12 ? item.substr(12) : ""));
    // Zero and negative prices leave the column empty. A price of 1.25 is padded to seven
    // characters, "   1.25".
    Field(price > 0.0f ? Num("%7.2f", price) : "");
    Field(Clean(Text(r, 88, 4)));
    Field(tax != ' ' && tax != '\0' ? std::string(1, tax) : "");
    Field(comment);
    char kind[16];
    std::snprintf(kind, sizeof kind, "%2d", fields::GetI32(r, 152));
    Field(comment.empty() ? "" : kind);
    // The stored index counts from 0 and the file from 1, so 4 is written as 5. A negative index
    // means none and leaves the column empty.
    Field(source >= 0 ? std::to_string(source + 1) : "");
    Field(Clean(Text(r, 23, 30)));
    Field(cost > 0.0f ? Num("%2.2f", cost) : "");
    out += '\n';
  }
  void PickupLine(const uint8_t* r, int lines) {
    int m = 0, d = 0, y = 0;
    std::sscanf(Text(r, 66, 8).c_str(), "%d/%d/%d", &m, &d, &y);
    char date[48];
    // The stored year has two digits: below 40 it belongs to 2000, otherwise to 1900, so
    // "03/06/26" becomes "03/06/2026" and a year of 40 becomes 1940. Parts that sscanf can't read
    // stay 0.
    std::snprintf(date, sizeof date, "%.2d/%.2d/%.4d", m, d, y < 40 ? y + 2000 : y + 1900);
    Field("PCKUPHDR", true);
    Field(Trimmed(Text(r, 4, 12)));
    Field(Trimmed(Text(r, 16, 6)));
    Field(Clean(Text(r, 80, 25), 25));
    Field(Clean(Text(r, 64, 2), 2));
    Field(date);
    Field(Clean(Text(r, 22, 42)));
    Field(Text(r, 272, 2));
    Field(Clean(Text(r, 105, 25), 25));
    Field(Clean(Text(r, 231, 15), 15));
    for (int off : {130, 155, 180}) Field(Clean(Text(r, off, 25), 25));
    Field(Clean(Text(r, 205, 15), 15));
    Field(Clean(Text(r, 220, 2), 2));
    Field(Text(r, 246, 6));
    Field(Clean(Zip(Text(r, 222, 9)), 10));
    Field(Clean(Phone(Text(r, 252, 10)), 10));
    Field(Clean(Phone(Text(r, 262, 10)), 10));
    Field(std::to_string(lines));
    out += '\n';
  }
  void PickupItemLine(const uint8_t* r, const std::string& key) {
    const std::string item = Text(r, 16, 15);
    const int32_t source = fields::GetI32(r, 108);
    Field("PCKUPITM", true);
    Field(key);
    Field(Trimmed(item, 12));
    Field(Trimmed(Text(r, 8, 8)));
    Field(std::to_string(fields::GetI32(r, 120)));
    Field("N");
    Field(std::to_string(fields::GetI32(r, 112)));
    // Written with six decimals and no test for zero, unlike the prices of order lines: 2.5 gives
    // "2.500000".
    Field(Num("%f", fields::GetF32(r, 116)));
    Field(Trimmed(item.size() > 12 ? item.substr(12) : ""));
    Field(Trimmed(Text(r, 64, 2)));
    Field(Clean(Text(r, 66, 40)));
    Field(source >= 0 ? std::to_string(source + 1) : "");
    out += '\n';
  }
};

// Key 0 of a line: the header's number and the line number, each a 4-byte
// integer stored big-endian with its sign flipped.
std::string LineKey(int32_t number, uint32_t line) {
  std::string k(8, '\0');
  // Flipping the sign bit makes byte order agree with numeric order, negative numbers first.
  // Number 5 becomes the bytes 80 00 00 05. The line argument is not flipped here, so callers pass
  // it in its stored form.
  const uint32_t n = static_cast<uint32_t>(number) ^ 0x80000000u;
  for (int i = 0; i < 4; ++i) k[i] = static_cast<char>(n >> (24 - 8 * i));
  for (int i = 0; i < 4; ++i) k[4 + i] = static_cast<char>(line >> (24 - 8 * i));
  return k;
}

// Owns one read-only connection and its two statements, so it is passed by reference; a copy would
// finalize the same handles twice.
struct RawFile {
  sqlite3* db = nullptr;
  sqlite3_stmt* all = nullptr;    // every record in key-0 order
  sqlite3_stmt* range = nullptr;  // the records of one header, in key-0 order
  explicit RawFile(const char* name) {
    if (sqlite3_open_v2(name, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) Fail("raw open");
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_prepare_v2(db, "SELECT d FROM r ORDER BY k0", -1, &all, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT d FROM r WHERE k0 BETWEEN ?1 AND ?2 ORDER BY k0", -1, &range, nullptr) !=
            SQLITE_OK)
      Fail("raw prepare");
  }
  ~RawFile() {
    // Both statements go before the connection, since sqlite3_close refuses to close while a
    // prepared statement is still open.
    sqlite3_finalize(all);
    sqlite3_finalize(range);
    sqlite3_close(db);
  }
  // The records of header `number`, each with its length.
  template <class Each>
  void Lines(int32_t number, Each each) {
    // In stored form 0 and 0xFFFFFFFF are the lowest and highest line numbers, so the range takes
    // in all lines of this header and none of its neighbours'.
    const std::string lo = LineKey(number, 0), hi = LineKey(number, 0xFFFFFFFFu);
    // SQLITE_STATIC makes SQLite use the strings' own memory, so lo and hi must live until the
    // stepping is done. The blob handed to the callback is valid only until the next step, so a
    // callback that keeps a record has to copy it.
    sqlite3_bind_blob(range, 1, lo.data(), 8, SQLITE_STATIC);
    sqlite3_bind_blob(range, 2, hi.data(), 8, SQLITE_STATIC);
    while (sqlite3_step(range) == SQLITE_ROW)
      each(static_cast<const uint8_t*>(sqlite3_column_blob(range, 0)), sqlite3_column_bytes(range, 0));
    // Without the reset, the binds of the next call would be refused.
    sqlite3_reset(range);
  }
};

bool SyncFolder(const char* name) {
  // Syncing the folder itself makes a created, renamed or deleted name in it durable. The
  // descriptor is closed even when the sync fails.
  const int fd = open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool ok = fd >= 0 && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

void RawBuild(RawFile& orders, RawFile& items, RawFile& pickups, RawFile& pickupItems) {
  Raw raw;
  // Four MiB up front keeps the string from being reallocated and copied as it grows.
  raw.out.reserve(4 << 20);
  std::vector<int32_t> orderNumbers, pickupNumbers;
  // The first walk only collects the numbers of waiting records, because the file's first line
  // states both counts ahead of any order.
  while (sqlite3_step(orders.all) == SQLITE_ROW) {
    const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(orders.all, 0));
    if (r[52] == 'Y') orderNumbers.push_back(fields::GetI32(r, 0));
  }
  sqlite3_reset(orders.all);
  while (sqlite3_step(pickups.all) == SQLITE_ROW) {
    const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(pickups.all, 0));
    if (r[74] == 'Y') pickupNumbers.push_back(fields::GetI32(r, 0));
  }
  sqlite3_reset(pickups.all);

  char first[128];
  std::snprintf(first, sizeof first, "%s\t%zu\t%d\t%zu\t%d\n", kLaptop, orderNumbers.size(), 1028, pickupNumbers.size(),
                4);
  raw.out += first;
  // The headers again, with their lines (a line of quantity 0 is no line).
  std::vector<std::vector<uint8_t>> lines;
  // Orders: the headers come in number order from the walk, the lines by range.
  size_t next = 0;
  while (sqlite3_step(orders.all) == SQLITE_ROW) {
    const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(orders.all, 0));
    const int32_t number = fields::GetI32(r, 0);
    // Both walks run in key order, so one moving index is enough to pick out the headers collected
    // before. A header that was not collected is passed over without moving the index.
    if (next >= orderNumbers.size() || number != orderNumbers[next]) continue;
    ++next;
    lines.clear();
    items.Lines(number, [&](const uint8_t* l, int n) {
      // Copied because the header line carries the line count and must be written first, by which
      // time the blobs are gone. The header's own blob stays valid, as its statement isn't stepped
      // meanwhile.
      if (fields::GetI32(l, 60) != 0) lines.emplace_back(l, l + n);
    });
    raw.OrderLine(r, static_cast<int>(lines.size()));
    const std::string key = Raw::Trimmed(Raw::Text(r, 4, 14));
    for (const auto& l : lines) raw.OrderItemLine(l.data(), key);
  }
  sqlite3_reset(orders.all);
  next = 0;
  while (sqlite3_step(pickups.all) == SQLITE_ROW) {
    const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(pickups.all, 0));
    const int32_t number = fields::GetI32(r, 0);
    if (next >= pickupNumbers.size() || number != pickupNumbers[next]) continue;
    ++next;
    lines.clear();
    pickupItems.Lines(number, [&](const uint8_t* l, int n) {
      if (fields::GetI32(l, 112) != 0) lines.emplace_back(l, l + n);
    });
    raw.PickupLine(r, static_cast<int>(lines.size()));
    const std::string key = Raw::Trimmed(Raw::Text(r, 4, 12));
    for (const auto& l : lines) raw.PickupItemLine(l.data(), key);
  }
  sqlite3_reset(pickups.all);

  // One buffered write into TEMP, then in place as durably as the build
  // puts its file (the old file deleted, the new one renamed, both folders
  // synced).
  const std::string temp = "TEMP/RAWORDERS.DAT";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // A short write counts as a failure, and close is checked because it can report a late write
  // error.
  if (fd < 0 || write(fd, raw.out.data(), raw.out.size()) != static_cast<ssize_t>(raw.out.size()) || close(fd) != 0)
    Fail("raw write");
  // On the first run there is no old file, so ENOENT is accepted. The conditions run left to right
  // and stop at the first failure, so the rename happens only after the deletion has been synced.
  if ((unlink("DBTEXT/RAWORDERS.DAT") != 0 && errno != ENOENT) || !SyncFolder("DBTEXT") ||
      std::rename(temp.c_str(), "DBTEXT/RAWORDERS.DAT") != 0 || !SyncFolder("TEMP") || !SyncFolder("DBTEXT"))
    Fail("raw rename");
}

void RawXmitBuild(benchmark::State& state) {
  // Opening and preparing happen before the loop, where the timer isn't running, so the raw figure
  // covers reading, formatting and writing.
  RawFile orders("ORDER.DB"), items("ORDRITEM.DB"), pickups("PICKUP.DB"), pickupItems("PCKITEM.DB");
  for (auto _ : state) RawBuild(orders, items, pickups, pickupItems);
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/quintar-xmit-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path old = fs::current_path();
  // Done before anything is stored, as the table names and the TEMP and DBTEXT paths are all
  // relative.
  fs::current_path(tmpl);
  fs::create_directories("TEMP");
  fs::create_directories("DBTEXT");
  settings::SetSettingsFile(QString::fromUtf8(tmpl) + "/quintar.ini");
  const CString section = "Profiles\\ID1\\";
  settings::WriteProfileInt(section, "Enabled", 1);
  settings::WriteProfileString(section + "Generic", "LaptopId", kLaptop);
  settings::WriteProfileString(section + "Directories", "DatabaseDir", tmpl);
  if (ChangeProfileLocation(section) != 0) Fail("profile");
  MakeData();

  // Both write the same bytes.
  OurBuild();
  {
    RawFile orders("ORDER.DB"), items("ORDRITEM.DB"), pickups("PICKUP.DB"), pickupItems("PCKITEM.DB");
    RawBuild(orders, items, pickups, pickupItems);
  }
  const std::string ours = ReadFile("DBTEXT/ORDERS.DAT"), peer = ReadFile("DBTEXT/RAWORDERS.DAT");
  // A file that can't be opened reads as an empty string, so two missing files would compare equal
  // without the test for empty.
  if (ours.empty() || ours != peer) {
    size_t at = 0;
    while (at < ours.size() && at < peer.size() && ours[at] == peer[at]) ++at;
    // Shows up to 200 bytes of each file, starting 80 bytes before the first difference: for a
    // difference at byte 500 the excerpt starts at 420.
    std::fprintf(stderr, "xmit_bench: the two files differ at byte %zu of %zu/%zu:\n%s\n---\n%s\n", at, ours.size(),
                 peer.size(), ours.substr(at > 80 ? at - 80 : 0, 200).c_str(),
                 peer.substr(at > 80 ? at - 80 : 0, 200).c_str());
    return 1;
  }

  // Each header counts as a line too: 300 * 61 + 50 * 11 = 18850. The file's first line is left
  // out.
  const int64_t lines = int64_t{kOrders} * (kLinesPerOrder + 1) + int64_t{kPickups} * (kLinesPerPickup + 1);
  bench::RegisterPass("XmitBuild", XmitBuild, lines);
  bench::RegisterPass("RawXmitBuild", RawXmitBuild, lines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  const double tables = reporter.Time("XmitBuild");
  const double raw = reporter.Time("RawXmitBuild");
  if (tables > 0 && raw > 0) {
    std::printf(
        "\nMedian times for %d orders of %d lines and %d pickups of %d lines (%zu bytes): build %.1f ms, "
        "raw SQLite %.1f ms\n",
        kOrders, kLinesPerOrder, kPickups, kLinesPerPickup, ours.size(), tables, raw);
    // Above 1 the build is faster than raw SQLite. At the goal of 0.80 it takes 1.25 times as
    // long, for example 10 ms against 8 ms.
    std::printf("ratio raw / build: %.2f (goal >= 0.80)\n", raw / tables);
  }
  RecMgrStop();
  // Leaves the scratch folder before deleting it. The error code overload keeps a failed cleanup
  // from throwing, and the result is ignored.
  fs::current_path(old);
  std::error_code ec;
  fs::remove_all(tmpl, ec);
  return 0;
}
