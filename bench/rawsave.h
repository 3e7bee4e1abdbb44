// The raw side of the save benchmarks: a header table and a line table in
// one SQLite file (WAL, synchronous=NORMAL, as the record manager), the
// stored keys as columns with their indexes, written with prepared
// statements. A save is one transaction: a new header and its lines; the
// header rewritten with its lines deleted and inserted again; or the header
// and the changed lines rewritten in place.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

class RawHeaderLines {
 public:
  // A key of the line table: `length` bytes of the record from `offset`,
  // indexed after the header's number or on their own.
  struct LineKey {
    int offset;
    int length;
    bool afterNumber;
  };
  // Fills line i of a save (bump tells the saves of one header apart).
  using FillLine = std::function<void(uint8_t* record, int line, int bump)>;

  // headerKeys: the unique text keys of the header besides its number.
  RawHeaderLines(const char* path, int headerLength, int headerKeys, int lineLength, std::vector<LineKey> keys,
                 FillLine fill)
      : m_headerKeys(headerKeys),
        m_header(static_cast<size_t>(headerLength), ' '),
        m_line(static_cast<size_t>(lineLength), ' '),
        m_keys(std::move(keys)),
        m_fill(std::move(fill)) {
    if (sqlite3_open(path, &m_db) != SQLITE_OK) Fail("open");
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    std::string hcolumns, hmarks;
    for (int k = 0; k < m_headerKeys; ++k) {
      hcolumns += ", h" + std::to_string(k) + " TEXT UNIQUE";
      hmarks += ", ?";
    }
    Exec(("CREATE TABLE hdr(num INTEGER PRIMARY KEY" + hcolumns + ", rec BLOB)").c_str());
    std::string columns, marks;
    for (size_t k = 0; k < m_keys.size(); ++k) {
      columns += ", k" + std::to_string(k) + " BLOB";
      marks += ", ?";
    }
    Exec(("CREATE TABLE lines(num INTEGER, line INTEGER" + columns + ", rec BLOB, PRIMARY KEY(num, line))").c_str());
    for (size_t k = 0; k < m_keys.size(); ++k) {
      const std::string n = std::to_string(k);
      Exec(("CREATE INDEX lines" + n + " ON lines(" + (m_keys[k].afterNumber ? "num, " : "") + "k" + n + ")").c_str());
    }
    Prepare(("INSERT INTO hdr VALUES(?" + hmarks + ", ?)").c_str(), m_insertHeader);
    Prepare("UPDATE hdr SET rec = ? WHERE num = ?", m_updateHeader);
    Prepare(("INSERT INTO lines VALUES(?, ?" + marks + ", ?)").c_str(), m_insertLine);
    Prepare("DELETE FROM lines WHERE num = ?", m_deleteLines);
    std::string sets = "rec = ?";
    for (size_t k = 0; k < m_keys.size(); ++k) sets += ", k" + std::to_string(k) + " = ?";
    Prepare(("UPDATE lines SET " + sets + " WHERE num = ? AND line = ?").c_str(), m_updateLine);
    Prepare("SELECT rec FROM lines WHERE num = ? ORDER BY line", m_readLines);
  }
  ~RawHeaderLines() {
    for (sqlite3_stmt* s : {m_insertHeader, m_updateHeader, m_insertLine, m_updateLine, m_deleteLines, m_readLines})
      sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  RawHeaderLines(const RawHeaderLines&) = delete;
  RawHeaderLines& operator=(const RawHeaderLines&) = delete;

  // A new header under the number with `lines` lines.
  void SaveNew(int number, int lines) {
    Exec("BEGIN IMMEDIATE");
    int column = 1;
    sqlite3_bind_int(m_insertHeader, column++, number);
    for (int k = 0; k < m_headerKeys; ++k) {
      char key[32];
      std::snprintf(key, sizeof key, "%d2024%010d", k, number);
      sqlite3_bind_text(m_insertHeader, column++, key, -1, SQLITE_TRANSIENT);
    }
    sqlite3_bind_blob(m_insertHeader, column, m_header.data(), static_cast<int>(m_header.size()), SQLITE_STATIC);
    Step(m_insertHeader, "header");
    InsertLines(number, lines, 0);
    Exec("COMMIT");
  }
  // The header's lines read back, as opening it does; answers their count.
  int ReadLines(int number) {
    sqlite3_bind_int(m_readLines, 1, number);
    int rows = 0;
    while (sqlite3_step(m_readLines) == SQLITE_ROW) rows += sqlite3_column_bytes(m_readLines, 0) > 0;
    sqlite3_reset(m_readLines);
    return rows;
  }
  // The header rewritten and its lines replaced by `lines` changed ones.
  void SaveAgain(int number, int lines) {
    Exec("BEGIN IMMEDIATE");
    sqlite3_bind_blob(m_updateHeader, 1, m_header.data(), static_cast<int>(m_header.size()), SQLITE_STATIC);
    sqlite3_bind_int(m_updateHeader, 2, number);
    Step(m_updateHeader, "update");
    sqlite3_bind_int(m_deleteLines, 1, number);
    Step(m_deleteLines, "delete");
    InsertLines(number, lines, 1);
    Exec("COMMIT");
  }
  // The header rewritten and only the lines given rewritten in place (a
  // save that writes what changed).
  void SaveChanged(int number, const std::vector<int>& changed) {
    Exec("BEGIN IMMEDIATE");
    sqlite3_bind_blob(m_updateHeader, 1, m_header.data(), static_cast<int>(m_header.size()), SQLITE_STATIC);
    sqlite3_bind_int(m_updateHeader, 2, number);
    Step(m_updateHeader, "update");
    for (int i : changed) {
      m_fill(m_line.data(), i, 1);
      int column = 1;
      sqlite3_bind_blob(m_updateLine, column++, m_line.data(), static_cast<int>(m_line.size()), SQLITE_STATIC);
      for (const LineKey& k : m_keys)
        sqlite3_bind_blob(m_updateLine, column++, m_line.data() + k.offset, k.length, SQLITE_STATIC);
      sqlite3_bind_int(m_updateLine, column++, number);
      sqlite3_bind_int(m_updateLine, column, i);
      Step(m_updateLine, "line update");
    }
    Exec("COMMIT");
  }

 private:
  static void Fail(const char* what) {
    std::fprintf(stderr, "raw save: %s\n", what);
    std::exit(1);
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(m_db));
  }
  void Prepare(const char* sql, sqlite3_stmt*& out) {
    if (sqlite3_prepare_v2(m_db, sql, -1, &out, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(m_db));
  }
  void Step(sqlite3_stmt* s, const char* what) {
    if (sqlite3_step(s) != SQLITE_DONE) Fail(what);
    sqlite3_reset(s);
  }
  void InsertLines(int number, int lines, int bump) {
    for (int i = 0; i < lines; ++i) {
      m_fill(m_line.data(), i, bump);
      int column = 1;
      sqlite3_bind_int(m_insertLine, column++, number);
      sqlite3_bind_int(m_insertLine, column++, i);
      for (const LineKey& k : m_keys)
        sqlite3_bind_blob(m_insertLine, column++, m_line.data() + k.offset, k.length, SQLITE_STATIC);
      sqlite3_bind_blob(m_insertLine, column, m_line.data(), static_cast<int>(m_line.size()), SQLITE_STATIC);
      Step(m_insertLine, "line");
    }
  }

  sqlite3* m_db = nullptr;
  int m_headerKeys;
  std::vector<uint8_t> m_header, m_line;
  std::vector<LineKey> m_keys;
  FillLine m_fill;
  sqlite3_stmt *m_insertHeader = nullptr, *m_updateHeader = nullptr, *m_insertLine = nullptr, *m_updateLine = nullptr,
               *m_deleteLines = nullptr, *m_readLines = nullptr;
};

}  // namespace bench
