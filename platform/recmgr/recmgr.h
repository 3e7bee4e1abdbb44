// The suite's record manager: one call entry with the classic argument list,
// a session-end entry, and whole-file functions. Files are SQLite databases,
// one per table file; the records and keys are the caller's bytes.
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
  kNotARecordManagerFile = 30, kRecordLocked = 84, kFileInUse = 85,
  kFileAccessDenied = 88,
};

// Key segment flags and extended types of the create specification.
enum KeyFlag : uint16_t {
  kDuplicates = 0x0001, kModifiable = 0x0002, kSegmented = 0x0010,
  kDescending = 0x0040, kExtendedType = 0x0100,
};
enum KeyType : uint8_t { kString = 0, kInteger = 1, kIeee = 2, kDate = 3 };

constexpr int kPositionBlockSize = 128;

}  // namespace recmgr

// The call entry. pos is the 128-byte position block; dataLen is in/out.
// For Open and Create the key buffer holds the file name (NUL-terminated,
// relative to the current directory or absolute) and keyNum the mode.
RECMGR_API int RecMgrCall(uint16_t op, void* pos, void* data, uint32_t* dataLen,
                          void* keyBuf, uint8_t keyLen, int8_t keyNum);

// Ends the calling process's session: closes every file it has open.
RECMGR_API int RecMgrStop(void);

// Whole-file work. Each makes the source self-contained first and answers
// kFileInUse while any position block (this process's or another's) has an
// involved file open. Names follow the same rules as Open.
RECMGR_API int RecMgrCopyFile(const char* from, const char* to);     // backup copy
RECMGR_API int RecMgrReplaceFile(const char* target, const char* from);  // restore
RECMGR_API int RecMgrRenameFile(const char* from, const char* to);
RECMGR_API int RecMgrDeleteFile(const char* name);                   // 0 also when missing
// Resolves a table file name as Open would (case-insensitive in its folder);
// writes the path found, or the upper-cased name to create, into out.
RECMGR_API int RecMgrResolveName(const char* name, char* out, uint32_t outSize);
