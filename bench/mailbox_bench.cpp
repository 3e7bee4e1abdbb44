// The In/Out Box loaded over a MAIL.DB of 5,000 messages (half received,
// half written here), its two lists' lines made as the box shows them,
// against raw SQLite reading the same rows in key order and making the same
// lines from the record bytes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_common.h"
#include "boxdoc.h"
#include "mailid.h"
#include "recmgr.h"

namespace {

namespace fs = std::filesystem;

// Fills a scratch MAIL.DB once, then times two ways of turning it into list lines: the box
// document's own lists and a direct SELECT whose records are decoded by offset. Before timing,
// main compares both results line by line, so the ratio printed at the end is between equal
// outputs. Both readers open the table by its bare name and so depend on the current folder being
// the scratch one.
constexpr int kMessages = 5000;

void Fail(const char* what) {
  std::fprintf(stderr, "mailbox_bench: %s\n", what);
  std::abort();
}

void MakeData() {
  CMailMsgDB db;
  if (db.CreateTable("MAIL.DB") != 0) Fail("create");
  const qclock::Time start = 1777554900;
  std::string text;
  for (int l = 0; l < 6; ++l) text += "A line of a message as the office writes them, some forty more.\r\n";
  for (int n = 0; n < kMessages; ++n) {
    CMailMsg m;
    char id[16];
    std::snprintf(id, sizeof id, "DEM%012d", n);
    m.MessageId = id;
    // Odd numbers are outgoing, and every third message is transmitted, so the outgoing ones mix
    // both states: 3 is sent, 1 is not.
    m.Outgoing = n % 2 == 1;
    m.SenderId = m.Outgoing ? "" : "HOSTDESK";
    m.AddresseeId = "ALICE       ";
    m.Recipients = "ALICE       ,BOB         ";
    m.Subject = CString::Formatted("Message number %d of the day", n);
    m.Text = text.c_str();
    // Each message is 37 seconds older than the one before, so no two share a time; the 5,000 span
    // a little over two days.
    m.Created = start - 37 * n;
    m.Transmitted = n % 3 == 0;
    if (db.InsertRecord(m) != 0) Fail("insert");
  }
}

std::vector<std::string> OurLines() {
  // A new document for each call, so no pass reuses the document of an earlier one.
  mail::CInOutBoxDoc doc;
  std::vector<std::string> lines;
  lines.reserve(kMessages);
  for (CString& l : doc.GetInBoxLines()) lines.push_back(std::move(l.str()));
  for (CString& l : doc.GetOutBoxLines()) lines.push_back(std::move(l.str()));
  return lines;
}

// The peer: the record's fields by their offsets, the same line texts.
std::string Text(const uint8_t* rec, int at, int width) {
  const char* p = reinterpret_cast<const char*>(rec + at);
  // Stops at the first NUL or at the field's width, so a field filled to its last byte is not read
  // past its end.
  return std::string(p, strnlen(p, static_cast<size_t>(width)));
}

std::string Line(const uint8_t* rec) {
  int32_t t32;
  std::memcpy(&t32, rec + 72, 4);
  const int64_t t = t32;
  const bool outgoing = rec[80] == 'Y', transmitted = rec[81] == 'Y', read = rec[82] == 'Y';
  // A negative time keeps the question marks in both columns.
  char date[16] = "?", time[16] = "?";
  if (t >= 0) {
    std::tm tm{};
    const std::time_t tt = static_cast<std::time_t>(t);
    localtime_r(&tt, &tm);
    std::strftime(date, sizeof date, "%m/%d/%y", &tm);
    std::strftime(time, sizeof time, "%H:%M", &tm);
  }
  char key[16];
  // Subtracting the time makes newer messages sort first: 1777554900 gives 008222445099, and the
  // message 37 seconds older gives 008222445136.
  std::snprintf(key, sizeof key, "%012lld", static_cast<long long>(INT64_C(9999999999) - t));
  // An outgoing message shows its addressee, a received one its sender, cut to nine characters
  // below.
  std::string who = outgoing ? Text(rec, 27, 12) : Text(rec, 15, 12);
  std::string line = std::string(key) + "\t" + who.substr(0, 9) + "\t" + date + "\t" + time + "\t" +
                     Text(rec, 39, 30).substr(0, 12);
  // Outgoing lines carry a sent mark and a read mark in one column, received lines the read mark
  // alone.
  if (outgoing)
    line += std::string("\t") + (transmitted ? "S" : " ") + (read ? " R" : "  ");
  else
    line += read ? "\tR" : "\t ";
  return line;
}

std::vector<std::string> RawLines() {
  sqlite3* db = nullptr;
  sqlite3_stmt* all = nullptr;
  if (sqlite3_open_v2("MAIL.DB", &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) Fail("raw open");
  sqlite3_busy_timeout(db, 5000);
  if (sqlite3_prepare_v2(db, "SELECT d FROM r ORDER BY k0", -1, &all, nullptr) != SQLITE_OK) Fail("raw prepare");
  std::vector<std::string> in, out;
  while (sqlite3_step(all) == SQLITE_ROW) {
    const auto* rec = static_cast<const uint8_t*>(sqlite3_column_blob(all, 0));
    // The length is checked before any offset is used; the blob is valid only until the next step,
    // and Line copies what it needs.
    if (sqlite3_column_bytes(all, 0) < CMailMsgDB::kFixedLength) Fail("raw record");
    (rec[80] == 'Y' ? out : in).push_back(Line(rec));
  }
  sqlite3_finalize(all);
  sqlite3_close(db);
  // Received lines go first, then outgoing, the order OurLines uses; the comparison in main
  // depends on it.
  in.insert(in.end(), out.begin(), out.end());
  return in;
}

void Box(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<std::string> lines = OurLines();
    if (lines.size() != kMessages) Fail("our lines");
    benchmark::DoNotOptimize(lines.data());
  }
}

void RawBox(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<std::string> lines = RawLines();
    if (lines.size() != kMessages) Fail("raw lines");
    benchmark::DoNotOptimize(lines.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A writable array, because mkdtemp puts the folder's real name over the X's.
  char tmpl[] = "/tmp/quintar-mailbox-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path old = fs::current_path();
  fs::current_path(tmpl);
  MakeData();
  RecMgrStop();
  // Both make the same lines.
  if (OurLines() != RawLines()) Fail("the two readers' lines differ");

  bench::RegisterPass("InOutBoxLoad", Box, kMessages);
  bench::RegisterPass("RawMailRead", RawBox, kMessages);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);
  const double ours = reporter.Time("InOutBoxLoad"), raw = reporter.Time("RawMailRead");
  // Time over time, so above 1 means the box is slower: 30 ms against 20 ms prints 1.50x.
  if (ours > 0 && raw > 0) std::printf("In/Out Box against raw SQLite: %.2fx (goal: at most 1.5x)\n", ours / raw);
  // Steps out of the scratch folder before it is removed.
  fs::current_path(old);
  RecMgrStop();
  fs::remove_all(tmpl);
  return 0;
}
