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

// The bytes each key column takes from the record: the key's segments.
template <class Def>
std::vector<std::vector<std::pair<int, int>>> KeyRanges(const Def& def) {
  std::vector<std::vector<std::pair<int, int>>> keys;
  for (const auto& k : def.keys) {
    keys.emplace_back();
    for (const auto& s : k.segments) keys.back().push_back({s.position - 1, s.length});
  }
  return keys;
}

template <class Def>
bool Duplicates(const Def& def, size_t k) {
  return def.keys[k].segments[0].flags & recmgr::kDuplicates;
}

struct RawFile {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  std::vector<std::vector<std::pair<int, int>>> keys;
  std::vector<std::string> keyBytes;

  template <class Def>
  void Make(const char* name, const Def& def) {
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
  void Insert(const std::vector<uint8_t>& rec) {
    sqlite3_bind_blob(insert, 1, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
    for (size_t k = 0; k < keys.size(); ++k) {
      keyBytes[k].clear();
      for (auto [pos, len] : keys[k]) keyBytes[k].append(reinterpret_cast<const char*>(rec.data()) + pos, len);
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
