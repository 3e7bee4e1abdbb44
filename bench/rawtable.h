// The peer of the table benchmarks: raw SQLite storing the same record
// bytes, one column per key (the key's segments taken from the record) with
// an index on each, as the record manager's files have them.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "recmgr.h"

namespace bench {

inline void RawFail(const char* what) {
  std::fprintf(stderr, "raw SQLite: %s\n", what);
  std::abort();
}

// One segment of a key column: `length` bytes of the record from `offset`.
struct RawSegment {
  int offset;
  int length;
  uint8_t type;
  bool descending;
};

// The bytes each key column takes from the record: the key's segments.
template <class Def>
std::vector<std::vector<RawSegment>> KeyRanges(const Def& def) {
  std::vector<std::vector<RawSegment>> keys;
  for (const auto& k : def.keys) {
    keys.emplace_back();
    for (const auto& s : k.segments)
      keys.back().push_back({s.position - 1, s.length, s.type, (s.flags & recmgr::kDescending) != 0});
  }
  return keys;
}

// How a key column holds its segments: as the record has them, or in a form
// whose byte order is the key's order (integers big-endian with the sign
// flipped, descending segments inverted), as a program that stores keys in
// SQLite for range queries would, and as the record manager does: numbers
// that grow then land at the end of their index.
enum class KeyForm { AsInRecord, Ordered };

inline void AppendSegment(std::string& out, const uint8_t* src, const RawSegment& s, KeyForm form) {
  const size_t at = out.size();
  out.append(reinterpret_cast<const char*>(src), static_cast<size_t>(s.length));
  if (form == KeyForm::AsInRecord) return;
  auto* p = reinterpret_cast<uint8_t*>(out.data() + at);
  if (s.type == recmgr::kInteger) {
    for (int i = 0; i < s.length; ++i) p[i] = src[s.length - 1 - i];
    p[0] ^= 0x80;
  }
  if (s.descending)
    for (int i = 0; i < s.length; ++i) p[i] = static_cast<uint8_t>(~p[i]);
}

template <class Def>
bool Duplicates(const Def& def, size_t k) {
  return def.keys[k].segments[0].flags & recmgr::kDuplicates;
}

struct RawFile {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  std::vector<std::vector<RawSegment>> keys;
  std::vector<std::string> keyBytes;
  KeyForm form = KeyForm::AsInRecord;
  bool foldBehind = false;
  int logPages = 0;

  template <class Def>
  void Make(const char* name, const Def& def, KeyForm keyForm = KeyForm::AsInRecord) {
    form = keyForm;
    std::filesystem::remove(name);
    if (sqlite3_open(name, &db) != SQLITE_OK) RawFail("raw open");
    // The record manager's settings: its log, sync, page cache and checkpoint interval.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA busy_timeout=5000; "
                 "PRAGMA cache_size=-8192; PRAGMA wal_autocheckpoint=4000;",
                 nullptr, nullptr, nullptr);
    keys = KeyRanges(def);
    std::string create = "CREATE TABLE r(id INTEGER PRIMARY KEY, d BLOB NOT NULL";
    std::string insertSql = "INSERT INTO r(d";
    std::string values = "?1";
    for (size_t k = 0; k < keys.size(); ++k) {
      create += ", k" + std::to_string(k) + " BLOB NOT NULL";
      insertSql += ",k" + std::to_string(k);
      values += ",?" + std::to_string(k + 2);
    }
    create += ");";
    for (size_t k = 0; k < keys.size(); ++k)
      create += std::string(Duplicates(def, k) ? "CREATE INDEX" : "CREATE UNIQUE INDEX") + " i" + std::to_string(k) +
                " ON r(k" + std::to_string(k) + ");";
    if (sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) RawFail("raw create");
    insertSql += ") VALUES(" + values + ")";
    if (sqlite3_prepare_v2(db, insertSql.c_str(), -1, &insert, nullptr) != SQLITE_OK) RawFail("raw prepare");
    keyBytes.resize(keys.size());
  }
  // The log folded in as the record manager folds it: not inside a commit
  // but once it grew past 4,000 pages, by FoldIfDue, which the benchmark
  // calls outside its timed work (the record manager does it on a thread of
  // its own).
  void FoldBehind() {
    foldBehind = true;
    sqlite3_wal_autocheckpoint(db, 0);
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int pages) {
          static_cast<RawFile*>(self)->logPages = pages;
          return SQLITE_OK;
        },
        this);
  }
  void FoldIfDue() {
    if (!foldBehind || logPages <= 4000) return;
    sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    logPages = 0;
  }
  // The stored form of key k of the record.
  const std::string& KeyOf(const uint8_t* rec, size_t k) {
    keyBytes[k].clear();
    for (const RawSegment& s : keys[k]) AppendSegment(keyBytes[k], rec + s.offset, s, form);
    return keyBytes[k];
  }
  void Insert(const std::vector<uint8_t>& rec) {
    sqlite3_bind_blob(insert, 1, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
    for (size_t k = 0; k < keys.size(); ++k) {
      KeyOf(rec.data(), k);
      sqlite3_bind_blob(insert, static_cast<int>(k + 2), keyBytes[k].data(), static_cast<int>(keyBytes[k].size()),
                        SQLITE_STATIC);
    }
    if (sqlite3_step(insert) != SQLITE_DONE) RawFail(sqlite3_errmsg(db));
    sqlite3_reset(insert);
  }
  void Close() {
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
};

}  // namespace bench
