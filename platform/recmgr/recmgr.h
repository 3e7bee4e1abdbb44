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
//   An Update that changes a duplicate key's value counts as an insertion
//   into the new value's group: the record goes to its end.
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
//   record length of the file answers kDataBufferTooShort; a fixed-length
//   file stores exactly the record length, a variable-length file what was
//   given. Update answers kKeyNotModifiable when a key without the modifiable
//   flag would change, kDuplicateKey on a unique key's duplicate.
// - Update and Delete write only a record unchanged since this position
//   block read it (or last wrote it): when any other block, of this process
//   or another, has updated (bytes or keys, even back to the same bytes) or
//   deleted it meanwhile, they answer kConflict and write nothing; the
//   caller reads the record again and decides again. So a read-modify-write
//   loop that retries on kConflict loses no other writer's change.
// - Outside a transaction, Insert, Update and Delete are each one atomic
//   write, seen by every other process at once; a busy file is waited for up
//   to the busy timeout (kBusyTimeoutMs, see RecMgrSetBusyTimeout) and then
//   answers kFileInUse.
// - Transactions (Begin 19, End 20, Abort 21; no lock biases) belong to the
//   process: its position block argument is any scratch buffer, and the
//   writes of all its threads join it (it is meant for one thread). Between
//   Begin and End, the process's writes to a file are one SQLite
//   transaction of that file, begun at the file's first write (which takes
//   the file's write lock, waited for as above; kFileInUse leaves the
//   transaction open for the caller to Abort). Other processes see none of
//   them before End and their own writes to such a file wait (up to their
//   busy timeout) until End or Abort, so keep transactions short. The
//   process's own blocks share one connection per file and see the writes
//   at once. Reads of a file not yet written in the transaction see what
//   others committed last. Abort, Stop, Reset, RecMgrStop and the end of
//   the process (killed or not) before End undo every write of the
//   transaction.
//   End is atomic across every file the transaction wrote: after End, and
//   after a crash at any moment during it (the process killed, or the
//   machine losing power, within what synchronous=NORMAL keeps of each
//   file), the transaction is in all of its files or in none. Each file's
//   commit carries the redo of the others (commit.cpp tells how); once the
//   first file is committed the transaction is committed and End answers
//   0, and a file whose own commit did not happen (its process killed, its
//   commit failed) gets its part from that redo, exactly once, before any
//   process reads or writes it through the record manager again (the
//   folder's RECMGR.TXN coordinates this; after a power loss the first
//   Open in the folder does it). When the first commit fails, nothing is
//   stored and End answers that status. A write error after which SQLite
//   has undone a file's part by itself (a full disk, an I/O error) loses the
//   whole transaction: later writes and End answer that status, and End
//   rolls back every file. After an Abort the current records are those the
//   transaction saw: read again before an Update.
//   Begin inside a transaction answers kTransactionActive; End or Abort
//   without one kNoTransaction. Open, Close (the file's writes stay in the
//   transaction, and the file stays held: other processes' whole-file work
//   on it answers kFileInUse until End or Abort), reads and writes go on as
//   usual; Create and the
//   whole-file functions except RecMgrCheckFile (which reads what is
//   committed) answer kNotAllowedInTransaction.
// - Other operations the suite does not use answer kInvalidOperation.
// - A position block works only in the process that opened it: a child made
//   by fork() opens its own files (and must not open those its parent had
//   open at the fork), and has no transaction of its parent's.
// - A file written by the first version of the record manager gains a
//   change counter and places in the duplicates' groups the first time it
//   is opened (one write pass over the file); it keeps its records and
//   their order.
// - The blocks of a file open in this process share one connection. A
//   Close keeps the file's connection (at most one per file, for the 64
//   files closed last) for the next Open of the same file; it holds no
//   lock that refuses whole-file work. Stop, Reset, RecMgrStop, the end of
//   the process and fork() let go of them all.
// - Reads of a file share one view of it from call to call while nothing
//   changed it, and a walk with Get Next/Previous keeps its query stepping;
//   each call first looks whether anyone committed to the file since, and
//   a write of this process ends them. Such a view keeps other processes'
//   checkpoints from passing it until this process's next call on the file
//   or until its blocks on it close.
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
  kTransactionActive = 37, kNoTransaction = 39, kNotAllowedInTransaction = 41,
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

// How long an operation waits by default for a file another process is
// writing (RecMgrSetBusyTimeout changes it).
constexpr int kBusyTimeoutMs = 5000;

}  // namespace recmgr

// The call entry. pos is the 128-byte position block; dataLen is in/out.
// For Open and Create the key buffer holds the file name (NUL-terminated,
// relative to the current directory or absolute) and keyNum the mode.
RECMGR_API int RecMgrCall(uint16_t op, void* pos, void* data, uint32_t* dataLen,
                          void* keyBuf, uint8_t keyLen, int8_t keyNum);

// Reads every record whose key keyNum begins with the first prefixLength
// bytes of the key in keyBuf (the key buffer's form, the key's whole
// length; the prefix ends at a segment's end, else kInvalidKeyLength; 0
// reads every record), in
// key order and all in one view of the file, and hands each to
// each(ctx, record, length) (the bytes are valid for the call only; it must
// not call the record manager on the same file). A non-zero answer of each
// stops the read and is answered. The last record handed becomes current,
// as after a Get (Get Next continues after it, its key is in keyBuf);
// kKeyNotFound when no record has the prefix.
typedef int (*RecMgrRecordFn)(void* ctx, const void* record, uint32_t length);
RECMGR_API int RecMgrReadPrefix(void* pos, void* keyBuf, int8_t keyNum, uint8_t prefixLength, RecMgrRecordFn each,
                                void* ctx);

// Deletes every record whose key keyNum begins with the first prefixLength
// bytes of the key in keyBuf (the prefix as for RecMgrReadPrefix; 0
// deletes every record) in one write: atomic on its own outside a
// transaction, part of the transaction inside one. Deletes whatever holds
// the prefix when it runs, whoever read it last. The block has no position
// afterwards. 0 also when no record has the prefix; *count (when given)
// gets the number deleted.
RECMGR_API int RecMgrDeletePrefix(void* pos, void* keyBuf, int8_t keyNum, uint8_t prefixLength, uint32_t* count);

// Ends the calling process's session: aborts its transaction and closes
// every file it has open. Operation 25 (Stop) does the same; 28 (Reset) too,
// without ending anything.
RECMGR_API int RecMgrStop(void);

// How long an operation waits for a file another process is writing before
// it answers kFileInUse, for the files opened after the call (default
// kBusyTimeoutMs; 0 does not wait). The wait for another process's
// whole-file work at Open stays kBusyTimeoutMs. kInvalidOperation when
// negative.
RECMGR_API int RecMgrSetBusyTimeout(int milliseconds);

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
