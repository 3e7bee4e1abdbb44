// A host refresh over five real tables (CUST, ITEM, ITEMUNIT, PRICING and
// VELOCITY: 1 to 6 keys, the 0x309 line lengths) imported by the update
// import as the program applies an update file (updateimport::ImportFile:
// each section's BeginImport and ImportStep, a batch of lines to a
// record-manager transaction), over tables that hold the previous refresh:
// every line rewrites a record, with new prices and quantities.
//
// The peer is raw SQLite doing the import's own writes: the record bytes the
// import stored (recorded once through the benchmark's RecMgrCall), each
// one upsert on the file's unique key into a table with one column per key
// and an index on each, in the import's own batches, under the record
// manager's page cache and checkpoint settings. Each repetition starts from
// copies of files built once; the two are interleaved and the ratio comes
// from the medians.
//
// --lines=N sets the refresh's size (200,000 by default).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_common.h"
#include "btrievedb.h"
#include "recmgr.h"
#include "refresh_gen.h"
#include "registry.h"
#include "updateimport.h"

extern "C" int __real_RecMgrCall(uint16_t op, void* pos, void* data, uint32_t* dataLen, void* keyBuf, uint8_t keyLen,
                                 int8_t keyNum);

namespace {

namespace fs = std::filesystem;

const char* const kUpdates = "UPDATES.TXT";
// Tables a profile holds that the item-history section reads.
const int kAlsoPresent[] = {35 /* CONTROL.DB */, 48 /* MNPRICE.DB */};

fs::path g_base;  // the files built once: ours in db/, the peer's in raw/
fs::path g_run;   // a repetition's own copies, the current folder
long g_lines = 200000;

void Fail(const std::string& what) {
  std::fprintf(stderr, "import_bench: %s\n", what.c_str());
  std::abort();
}

// ---- the import's writes, recorded --------------------------------------

struct Write {
  int file;  // index into Recording::files
  std::vector<uint8_t> record;
};

struct Batch {
  std::vector<Write> writes;
};

struct Recording {
  std::vector<std::string> files;
  std::vector<Batch> batches;
  bool recording = false;
  std::map<const void*, int> blockFile;
  bool inTransaction = false;
  long deletes = 0;

  int FileIndex(const std::string& name) {
    for (size_t i = 0; i < files.size(); ++i)
      if (files[i] == name) return static_cast<int>(i);
    files.push_back(name);
    return static_cast<int>(files.size() - 1);
  }
  void Call(uint16_t op, void* pos, const void* data, uint32_t length, const void* keyBuf) {
    switch (op) {
      case recmgr::kOpen: blockFile[pos] = FileIndex(static_cast<const char*>(keyBuf)); break;
      case recmgr::kBeginTransaction:
        batches.emplace_back();
        inTransaction = true;
        break;
      case recmgr::kEndTransaction:
      case recmgr::kAbortTransaction: inTransaction = false; break;
      case recmgr::kInsert:
      case recmgr::kUpdate: {
        if (!inTransaction) batches.emplace_back();
        const auto* d = static_cast<const uint8_t*>(data);
        batches.back().writes.push_back({blockFile.at(pos), std::vector<uint8_t>(d, d + length)});
        break;
      }
      case recmgr::kDelete: ++deletes; break;
      default: break;
    }
  }
  size_t Writes() const {
    size_t n = 0;
    for (const Batch& b : batches) n += b.writes.size();
    return n;
  }
};

Recording* g_recording = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) int __wrap_RecMgrCall(uint16_t op, void* pos, void* data,
                                                                        uint32_t* dataLen, void* keyBuf, uint8_t keyLen,
                                                                        int8_t keyNum) {
  const int status = __real_RecMgrCall(op, pos, data, dataLen, keyBuf, keyLen, keyNum);
  if (g_recording && g_recording->recording && status == recmgr::kOk)
    g_recording->Call(op, pos, data, dataLen ? *dataLen : 0, keyBuf);
  return status;
}

namespace {

// ---- the peer -------------------------------------------------------------

struct KeySpec {
  std::vector<std::pair<int, int>> segments;  // offset, length
  bool duplicates = false;
  bool modifiable = false;  // an update may change it
};

// The keys of a record-manager file, from its specification.
std::vector<KeySpec> KeysOf(const fs::path& file) {
  uint8_t pos[recmgr::kPositionBlockSize] = {};
  std::vector<uint8_t> spec(4096);
  uint16_t len = 0;
  std::string name = file.string();
  if (BTRV(recmgr::kOpen, pos, spec.data(), &len, name.data(), 0) != 0) Fail("open " + name);
  char ext[256] = {};
  len = static_cast<uint16_t>(spec.size());
  if (BTRV(recmgr::kStat, pos, spec.data(), &len, ext, 0) != 0) Fail("stat " + name);
  len = 0;
  (void)BTRV(recmgr::kClose, pos, spec.data(), &len, ext, 0);
  auto get16 = [&](size_t at) { return static_cast<int>(spec[at] | (spec[at + 1] << 8)); };
  std::vector<KeySpec> keys(static_cast<size_t>(get16(4)));
  size_t at = 16;
  for (KeySpec& k : keys) {
    k.duplicates = get16(at + 4) & recmgr::kDuplicates;
    k.modifiable = get16(at + 4) & recmgr::kModifiable;
    for (bool more = true; more; at += 16) {
      k.segments.push_back({get16(at) - 1, get16(at + 2)});
      more = get16(at + 4) & recmgr::kSegmented;
    }
  }
  return keys;
}

// One table file of the peer: the record and one column per key, an index
// on each (unique where the key is), and the upsert on the first unique key,
// which sets the record and the keys an update may change.
struct RawFile {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  std::vector<KeySpec> keys;
  std::vector<std::string> keyBytes;
  bool inBatch = false;

  static std::string Column(size_t k) { return "k" + std::to_string(k); }

  void Open(const fs::path& path, const std::vector<KeySpec>& specs, bool create) {
    keys = specs;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Fail("raw open");
    // The record manager's settings: its log, sync, page cache and checkpoint interval.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA busy_timeout=5000; "
                 "PRAGMA cache_size=-8192; PRAGMA wal_autocheckpoint=4000;",
                 nullptr, nullptr, nullptr);
    std::string unique;
    std::string columns = "d";
    std::string values = "?1";
    std::string set = "d=excluded.d";
    for (size_t k = 0; k < keys.size(); ++k) {
      columns += "," + Column(k);
      values += ",?" + std::to_string(k + 2);
      if (keys[k].modifiable) set += "," + Column(k) + "=excluded." + Column(k);
      if (unique.empty() && !keys[k].duplicates) unique = Column(k);
    }
    if (create) {
      std::string sql = "CREATE TABLE r(id INTEGER PRIMARY KEY, d BLOB NOT NULL";
      for (size_t k = 0; k < keys.size(); ++k) sql += ", " + Column(k) + " BLOB NOT NULL";
      sql += ");";
      for (size_t k = 0; k < keys.size(); ++k)
        sql += std::string(keys[k].duplicates ? "CREATE INDEX" : "CREATE UNIQUE INDEX") + " i" + std::to_string(k) +
               " ON r(" + Column(k) + (keys[k].duplicates ? ", id);" : ");");
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db));
    }
    std::string sql = "INSERT INTO r(" + columns + ") VALUES(" + values + ")";
    if (!unique.empty()) sql += " ON CONFLICT(" + unique + ") DO UPDATE SET " + set;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &upsert, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db));
    keyBytes.resize(keys.size());
  }
  void Put(const std::vector<uint8_t>& rec) {
    if (!inBatch) {
      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      inBatch = true;
    }
    sqlite3_bind_blob(upsert, 1, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
    for (size_t k = 0; k < keys.size(); ++k) {
      keyBytes[k].clear();
      for (auto [off, len] : keys[k].segments) keyBytes[k].append(reinterpret_cast<const char*>(rec.data()) + off, len);
      sqlite3_bind_blob(upsert, static_cast<int>(k + 2), keyBytes[k].data(), static_cast<int>(keyBytes[k].size()),
                        SQLITE_STATIC);
    }
    if (sqlite3_step(upsert) != SQLITE_DONE) Fail(sqlite3_errmsg(db));
    sqlite3_reset(upsert);
  }
  void Commit() {
    if (inBatch && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db));
    inBatch = false;
  }
  void Close() {
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
};

std::map<std::string, std::vector<KeySpec>> g_keys;  // by table file name
Recording g_fill;                                    // the first refresh into new tables
Recording g_refresh;                                 // the timed refresh's writes

std::string RawName(const std::string& file) { return "RAW_" + file; }

// The recorded writes through the peer, in their batches, into the raw
// files of the current folder.
void ApplyRaw(const Recording& rec, bool create) {
  std::vector<RawFile> files(rec.files.size());
  for (size_t i = 0; i < files.size(); ++i) files[i].Open(RawName(rec.files[i]), g_keys.at(rec.files[i]), create);
  for (const Batch& b : rec.batches) {
    for (const Write& w : b.writes) files[static_cast<size_t>(w.file)].Put(w.record);
    for (RawFile& f : files) f.Commit();
  }
  for (RawFile& f : files) f.Close();
}

void Import(const char* what) {
  const updateimport::Result r = updateimport::ImportFile(kUpdates);
  if (!r.ok) Fail(std::string(what) + ": " + (r.errors.empty() ? "failed" : r.errors.front()));
}

// A folder with copies of `from`'s files and the timed refresh, made current.
void Fresh(const fs::path& from) {
  RecMgrStop();
  fs::current_path(g_base);
  fs::remove_all(g_run);
  fs::create_directories(g_run / "TEMP");
  for (const auto& e : fs::directory_iterator(from))
    if (e.is_regular_file()) fs::copy_file(e.path(), g_run / e.path().filename());
  fs::copy_file(g_base / kUpdates, g_run / kUpdates);
  fs::current_path(g_run);
}

void BuildBase() {
  const fs::path db = g_base / "db";
  const fs::path raw = g_base / "raw";
  fs::create_directories(db / "TEMP");
  fs::create_directories(raw);
  if (refreshgen::Write((g_base / kUpdates).string(), g_lines, 1).empty()) Fail("write the refresh");
  if (refreshgen::Write((db / kUpdates).string(), g_lines, 0).empty()) Fail("write the previous refresh");

  // Our base: the previous refresh imported into new tables, its writes recorded.
  fs::current_path(db);
  for (int t : kAlsoPresent) {
    std::unique_ptr<CBtrieveDB> table = CreateTableObject(t);
    if (!table || table->CreateTable(table->GetFileName()) != 0) Fail("create a table");
  }
  g_recording = &g_fill;
  g_fill.recording = true;
  Import("the previous refresh");
  g_fill.recording = false;
  RecMgrStop();
  fs::remove(db / kUpdates);
  for (const std::string& f : g_fill.files) g_keys[f] = KeysOf(db / f);

  // The timed refresh's writes, recorded once on a copy.
  Fresh(db);
  g_recording = &g_refresh;
  g_refresh.recording = true;
  Import("the refresh");
  g_refresh.recording = false;
  g_recording = nullptr;
  RecMgrStop();
  for (const std::string& f : g_refresh.files)
    if (!g_keys.count(f)) g_keys[f] = KeysOf(g_run / f);
  if (g_refresh.deletes != 0) Fail("the refresh deleted records: the peer does not");

  // The peer's base: the same records, through the same upserts.
  fs::current_path(raw);
  ApplyRaw(g_fill, true);
  for (const std::string& f : g_refresh.files)
    if (!fs::exists(raw / RawName(f))) {
      RawFile r;
      r.Open(raw / RawName(f), g_keys.at(f), true);
      r.Close();
    }
  for (const auto& e : fs::directory_iterator(raw))
    if (e.path().string().ends_with("-wal") || e.path().string().ends_with("-shm")) fs::remove(e.path());
  std::fprintf(stderr, "refresh: %ld lines; the import's writes: %zu in %zu batches, files:", g_lines,
               g_refresh.Writes(), g_refresh.batches.size());
  for (const std::string& f : g_refresh.files) std::fprintf(stderr, " %s", f.c_str());
  std::fprintf(stderr, "\n");
}

void ImportRefresh(benchmark::State& state) {
  Fresh(g_base / "db");
  for (auto _ : state) Import("the refresh");
}

void RawUpserts(benchmark::State& state) {
  Fresh(g_base / "raw");
  for (auto _ : state) ApplyRaw(g_refresh, false);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--lines=", 8) == 0) {
      g_lines = std::atol(argv[i] + 8);
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      --i;
    }
  char tmpl[] = "/tmp/quintar-import-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path old = fs::current_path();
  g_base = tmpl;
  g_run = g_base / "run";
  BuildBase();

  bench::RegisterPass("ImportRefresh", ImportRefresh, g_lines);
  bench::RegisterPass("RawUpserts", RawUpserts, g_lines);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);

  const double import = reporter.Time("ImportRefresh");
  const double raw = reporter.Time("RawUpserts");
  if (import > 0 && raw > 0) {
    std::printf("\nMedian times: import %.0f ms, raw batched upserts of the same writes %.0f ms\n", import, raw);
    std::printf("ratio raw / import: %.2f (goal >= 0.80)\n", raw / import);
  }
  RecMgrStop();
  fs::current_path(old);
  std::error_code ec;
  fs::remove_all(g_base, ec);
  return 0;
}
