// Pieces of the record manager shared by its source files.
#pragma once
#include <sqlite3.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace recmgr::detail {

// ---- File specification and keys (keys.cpp) ----

struct Segment {
  uint16_t offset;  // 0-based in the record
  uint16_t length;
  uint8_t type;     // KeyType
  bool descending;
};

struct KeyDef {
  uint16_t length = 0;  // sum of the segments
  bool duplicates = false;
  bool modifiable = false;
  std::vector<Segment> segments;
};

struct FileSpec {
  uint16_t recordLength = 0;
  bool variable = false;
  std::vector<KeyDef> keys;
  std::vector<uint8_t> raw;  // the specification as created (16 + 16 per segment)
};

constexpr int kMaxKeyLength = 255;

// Column names and parameter numbers of our SQL ("k3", "?5"): made from our
// own key numbers, never from caller data.
inline std::string Tag(const char* prefix, long n) {
  char b[64];
  std::snprintf(b, sizeof b, "%s%ld", prefix, n);
  return b;
}

// Checks and reads a create specification; answers a status.
int ParseSpec(const uint8_t* data, uint32_t length, FileSpec& out);

// The stored form of a key: bytes whose memcmp order is the key's order.
void EncodeFromRecord(const KeyDef& key, const uint8_t* record, uint8_t* out);
void EncodeFromKeyBuffer(const KeyDef& key, const uint8_t* keyBuf, uint8_t* out);
// The caller's form (segments one after another, as in the record).
void DecodeKey(const KeyDef& key, const uint8_t* stored, uint8_t* keyBuf);
void ExtractKey(const KeyDef& key, const uint8_t* record, uint8_t* keyBuf);

// ---- Names (names.cpp) ----

struct ResolvedName {
  std::string path;     // for the file system (UTF-8)
  std::string display;  // the same path in the caller's 8-bit encoding
  bool exists = false;
};
// Resolves a caller's name; answers 0 or kInvalidFileName.
int ResolveName(const char* name, ResolvedName& out);

// ---- Process state, file locks and SQLite helpers (files.cpp) ----

// Guards the handle table and the file registry.
std::mutex& GlobalMutex();

// One entry per database file this process has open. Its descriptor holds a
// shared flock for every opener (exclusive for whole-file work). Descriptors
// on a file are closed only once no SQLite connection of this process uses
// it: closing any descriptor drops the process's POSIX locks on the file,
// which SQLite's own locking relies on.
struct FileLock {
  dev_t dev = 0;
  ino_t ino = 0;
  int fd = -1;
  int refs = 0;
  bool exclusive = false;
  std::vector<int> extraFds;
};

// Waits (up to the busy timeout) for a shared hold on an existing file, or
// one created empty when `create`. Answers 0, kFileNotFound, kFileInUse, ...
int AcquireShared(const std::string& path, bool create, FileLock*& out);
// Takes the file for this caller alone, without waiting: kFileInUse while
// any opener (of this process or another) holds it, kFileNotFound when
// missing (unless `create`).
int AcquireExclusive(const std::string& path, bool create, FileLock*& out);
void ReleaseFile(FileLock* lock);

// Drops everything inherited in a child made by fork(): the parent's
// connections may not be used there, and the child must not keep the
// parent's flocks alive.
void AbandonFilesAfterFork();

// Opens a connection with the suite's settings (busy timeout, extended
// codes); answers a status.
int OpenConnection(const std::string& path, bool create, sqlite3** db);
int MapSqlite(int rc);
// Runs SQL without parameters or results.
int Exec(sqlite3* db, const char* sql);
// Checks the header mark of our files: 0, kNotARecordManagerFile or kIoError.
int CheckOurs(sqlite3* db);
// Reads the stored specification.
int ReadSpec(sqlite3* db, FileSpec& spec);

constexpr int32_t kApplicationId = 0x51524D31;  // "QRM1"
constexpr int kFormatVersion = 1;

// Companion files of a database.
inline std::string WalPath(const std::string& p) { return p + "-wal"; }
inline std::string ShmPath(const std::string& p) { return p + "-shm"; }

// Handles (recmgr.cpp): closes every position block of this process; after
// a fork, forgets the parent's without touching their connections.
void CloseAllHandles();
void AbandonHandlesAfterFork();

}  // namespace recmgr::detail
