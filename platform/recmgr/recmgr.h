// The suite's record manager: one call entry with the classic argument list,
// a session-end entry, and whole-file functions. Files are SQLite databases,
// one per table file; the records and keys are the caller's bytes.
//
// Behaviour callers can rely on:
// - File names are the suite's 8-bit (Windows-1252) strings; backslashes
//   become '/', and the name becomes UTF-8 where the file system is touched.
//   The last component is matched without regard to case; a new file gets the
//   upper-cased name.
// - A Get writes the found record's key (the key's defined length) into the
//   key buffer and makes the record current on that key. Get Equal answers
//   kKeyNotFound when no record has the key; Greater, Greater or Equal, Less,
//   Less or Equal, First and Last answer kEndOfFile when no record qualifies.
//   Duplicates come in insertion order: Equal, Greater and Greater or Equal
//   find the first of a key's duplicates, Less, Less or Equal and Last the last.
//   A Get that finds nothing (4 or 9) from Equal ... Less or Equal drops the
//   position; Next, Previous, First and Last at the end keep it.
// - Get Next/Previous continue from the current key value and record, also
//   after that record was deleted; with no position they answer
//   kInvalidPositioning, on a key other than the position's
//   kDifferentKeyNumber. Key-only Gets (+50) set that position only: Update,
//   Delete and Get Position then answer kInvalidPositioning.
// - Step operations walk the physical (insertion) order and set the current
//   record; Get Next/Previous after a Step answer kInvalidPositioning.
// - Reads: a data buffer shorter than the record receives what fits, the
//   length word is set to the bytes copied and the answer is
//   kDataBufferTooShort; the record still becomes current. Any other failed
//   read sets the length word to 0. Writes leave the length word as it was.
// - Insert/Update take the length word as the record's length: below the
//   record length of the file answers kInvalidRecordLength; a fixed-length
//   file stores exactly the record length, a variable-length file what was
//   given. Update answers kKeyNotModifiable when a key without the modifiable
//   flag would change, kDuplicateKey on a unique key's duplicate, and
//   kConflict when another process deleted or re-keyed the record meanwhile.
// - Insert, Update and Delete are each one atomic write; a busy file is
//   waited for up to kBusyTimeoutMs and then answers kFileInUse.
// - Begin/End/Abort Transaction and the other operations the suite does not
//   use answer kInvalidOperation.
// - A position block works only in the process that opened it: a child made
//   by fork() opens its own files (and must not open those its parent had
//   open at the fork).
// - A Close keeps the file's connection (at most one per file, for the 64
//   files closed last) for the next Open of the same file; it holds no
//   lock that refuses whole-file work. Stop, Reset, RecMgrStop, the end of
//   the process and fork() let go of them all.
#pragma once
#include <cstdint>

#if defined(QUINTAR_RECMGR_BUILD)
#define RECMGR_API extern "C" __attribute__((visibility("default")))
#else
#define RECMGR_API extern "C"
#endif

namespace recmgr {

// Operation codes (add 50 to a Get for its key-only form).
enum Op : uint16_t {
  kOpen = 0, kClose = 1, kInsert = 2, kUpdate = 3, kDelete = 4,
  kGetEqual = 5, kGetNext = 6, kGetPrevious = 7, kGetGreater = 8,
  kGetGreaterOrEqual = 9, kGetLess = 10, kGetLessOrEqual = 11,
  kGetFirst = 12, kGetLast = 13, kCreate = 14, kStat = 15,
  kExtend = 16, kSetDirectory = 17, kGetDirectory = 18,
  kBeginTransaction = 19, kEndTransaction = 20, kAbortTransaction = 21,
  kGetPosition = 22, kGetDirect = 23, kStepNext = 24, kStop = 25,
  kVersion = 26, kUnlock = 27, kReset = 28, kSetOwner = 29,
  kClearOwner = 30, kCreateIndex = 31, kDropIndex = 32,
  kStepFirst = 33, kStepLast = 34, kStepPrevious = 35,
  kKeyOnly = 50,
};

// Statuses.
enum Status : int {
  kOk = 0, kInvalidOperation = 1, kIoError = 2, kFileNotOpen = 3,
  kKeyNotFound = 4, kDuplicateKey = 5, kInvalidKeyNumber = 6,
  kDifferentKeyNumber = 7, kInvalidPositioning = 8, kEndOfFile = 9,
  kKeyNotModifiable = 10, kInvalidFileName = 11, kFileNotFound = 12,
  kInvalidRecordLength = 21, kDataBufferTooShort = 22,
  kInvalidKeyPosition = 27, kDuplicateKeyDefinition = 29,
  kInvalidKeyLength = 29, kNotARecordManagerFile = 30,
  kInvalidNumberOfKeys = 26, kInvalidRecordAddress = 43, kFileAlreadyExists = 59, kConflict = 80,
  kRecordLocked = 84, kFileInUse = 85, kFileAccessDenied = 88,
};

// Key segment flags and extended types of the create specification.
enum KeyFlag : uint16_t {
  kDuplicates = 0x0001, kModifiable = 0x0002, kSegmented = 0x0010,
  kDescending = 0x0040, kExtendedType = 0x0100,
};
enum KeyType : uint8_t { kString = 0, kInteger = 1, kIeee = 2, kDate = 3 };

constexpr int kPositionBlockSize = 128;

// How long an operation waits for a file another process is writing.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace recmgr

// The call entry. pos is the 128-byte position block; dataLen is in/out.
// For Open and Create the key buffer holds the file name (NUL-terminated,
// relative to the current directory or absolute) and keyNum the mode.
RECMGR_API int RecMgrCall(uint16_t op, void* pos, void* data, uint32_t* dataLen,
                          void* keyBuf, uint8_t keyLen, int8_t keyNum);

// Ends the calling process's session: closes every file it has open.
// Operation 25 (Stop) does the same; 28 (Reset) too, without ending anything.
RECMGR_API int RecMgrStop(void);

// Whole-file work. Each makes the source self-contained first (its log
// folded in, no -wal/-shm companion left) and answers kFileInUse while any
// position block (this process's or another's) has an involved file open.
// Names follow the same rules as Open; a missing source answers
// kFileNotFound, a source that is not a table file kNotARecordManagerFile
// (Copy, Replace) or kIoError.
// Copy writes a compact, self-contained copy (over `to` when it exists).
RECMGR_API int RecMgrCopyFile(const char* from, const char* to);     // backup copy
// Replace puts a copy of `from` (kept) in place of `target` after checking
// that `from` is a sound table file; a damaged `from` answers kIoError and
// leaves `target` as it was.
RECMGR_API int RecMgrReplaceFile(const char* target, const char* from);  // restore
// Rename answers kFileAlreadyExists when `to` names another existing file.
RECMGR_API int RecMgrRenameFile(const char* from, const char* to);
RECMGR_API int RecMgrDeleteFile(const char* name);                   // 0 also when missing
// Resolves a table file name as Open would (case-insensitive in its folder);
// writes the path found, or the upper-cased name to create, into out
// (NUL-terminated; kDataBufferTooShort when it does not fit).
RECMGR_API int RecMgrResolveName(const char* name, char* out, uint32_t outSize);
// Checks a table file: the database's own integrity check, then that every
// record is at least the record length and its stored keys match its bytes.
// Answers 0, kIoError (damaged), kNotARecordManagerFile or kFileNotFound.
RECMGR_API int RecMgrCheckFile(const char* name);
