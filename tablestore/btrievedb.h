// The base of every table class: the record manager's position block, the
// open state, the operation wrappers, and the engine that imports a section
// of an update file one line at a time.
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>

#include "cstring.h"

// Statuses the table layer relies on beyond the record manager's own.
enum TableStatus : int {
  kStatusOk = 0,
  kStatusNotOpen = 3,
  kStatusKeyNotFound = 4,
  kStatusDuplicate = 5,
  kStatusBadKeyNumber = 6,
  kStatusEndOfFile = 9,
  kStatusFileNotFound = 12,
  kStatusWrongLength = 22,
  kStatusOtherDate = 27,
  kStatusNoLineTable = 1002,
};

// Every record-manager call goes through here; the key length is always 255.
// dataLen may be null (passed as 0); the returned length is written back.
[[nodiscard]] int BTRV(int op, void* pos, void* data, uint16_t* dataLen, void* keyBuf, int keyNum);

// A fresh name in the TEMP folder (made when missing) for a table file
// being built or moved aside; empty when none can be made.
CString MakeTempFileName();

class CBtrieveDB {
 public:
  CBtrieveDB();
  // Virtual: the table factory hands out tables by base pointer, and a
  // table must close its file whichever pointer deletes it.
  virtual ~CBtrieveDB();
  CBtrieveDB(const CBtrieveDB&) = delete;
  CBtrieveDB& operator=(const CBtrieveDB&) = delete;

  // Slots in the order the table classes override them.
  [[nodiscard]] virtual int OpenFile(void* data, uint16_t length, const char* name, int mode);
  [[nodiscard]] virtual int Open(const char* name = nullptr);
  virtual int Close();
  virtual int AbortTransaction();
  [[nodiscard]] virtual int BeginTransaction();
  [[nodiscard]] virtual int EndTransaction();
  virtual const char* GetFileName() const { return "BTRIEVE.DB"; }
  virtual const char* GetTableName() const { return "EMPTY"; }
  virtual bool BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate);
  virtual bool CanExport() { return GetExportRecordLength() != 0; }
  [[nodiscard]] virtual int ExportFirst(FILE* out);
  [[nodiscard]] virtual int ExportNext(FILE* out);
  [[nodiscard]] virtual int ExportRecord(const uint8_t* record, FILE* out);
  [[nodiscard]] virtual int GetExportRecordLength() { return 0; }
  [[nodiscard]] virtual int GetImportLineLength() { return 0; }
  [[nodiscard]] virtual int GetRecordCount();
  [[nodiscard]] virtual int ClearOwner();
  [[nodiscard]] virtual int CreateTable(const char* fileName) = 0;
  [[nodiscard]] virtual int Create(void* spec, uint16_t length, const char* fileName, int mode);
  [[nodiscard]] virtual int CreateIndex(void* spec, uint16_t length);
  [[nodiscard]] virtual int Delete();
  [[nodiscard]] virtual int DropIndex(int keyNum);
  [[nodiscard]] virtual int Extend(const char* extensionName, int keyNum);
  [[nodiscard]] virtual int GetDirectory(char* buffer, int drive);
  [[nodiscard]] virtual int GetDirectRecord(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int GetEqual(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int GetFirst(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int GetGreater(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int GetGreaterOrEqual(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int GetLast(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int GetLess(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int GetLessOrEqual(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int GetNext(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int GetPosition(void* data, uint16_t* length);
  [[nodiscard]] virtual int GetPrevious(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int Insert(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int Reset(void* key, int keyNum);
  [[nodiscard]] virtual int SetDirectory(const char* path);
  [[nodiscard]] virtual int SetOwner(void* data, uint16_t* length, const char* owner, int mode);
  [[nodiscard]] virtual int Stat(void* buffer, uint16_t* length, char* extensionName);
  [[nodiscard]] virtual int StepFirst(void* data, uint16_t* length);
  [[nodiscard]] virtual int StepLast(void* data, uint16_t* length);
  [[nodiscard]] virtual int StepNext(void* data, uint16_t* length);
  [[nodiscard]] virtual int StepPrevious(void* data, uint16_t* length);
  [[nodiscard]] virtual int Stop();
  [[nodiscard]] virtual int Unlock(void* data, uint16_t* length, int keyNum);
  [[nodiscard]] virtual int Update(void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] virtual int Version(void* data, uint16_t* length);
  [[nodiscard]] virtual int ImportRecord(char firstByte) = 0;

  // The import engine. A step imports a batch of lines in one record-manager
  // transaction of the process (at most kImportBatchLines lines, and no more
  // lines once kImportBatchTimeMs have passed) and commits it before it
  // returns; the offset and the progress name only committed lines, so an
  // import killed at any moment resumes at the offset without losing or
  // repeating a line. A step inside a transaction the caller began joins
  // it and leaves the commit to the caller.
  static constexpr int kImportBatchLines = 500;
  static constexpr int kImportBatchTimeMs = 100;
  // A caller that holds the section's transaction itself chooses the size
  // of a step (the idle import: a slice of time per idle call).
  bool ImportStep(int maxLines = kImportBatchLines, int maxMs = kImportBatchTimeMs);
  [[nodiscard]] int GetImportProgress() const;
  // While a step runs (for the table's own line import) the offset of the
  // next byte to read.
  uint32_t GetImportOffset() const { return m_inBatch ? m_importOffset : m_committedOffset; }
  CString GetNextImportError();
  void AddImportError(const CString& text);
  [[nodiscard]] int GetImportErrorCount() const { return m_importErrors; }

  // The record count from Stat, and Stat's status: unlike GetRecordCount,
  // whose 1 on failure a caller cannot tell from one record.
  [[nodiscard]] int StatRecordCount(int32_t& count);

  bool IsOpen() const { return m_open; }
  const CString& GetOpenFileName() const { return m_openName; }

 protected:
  // Reads up to n bytes of the import file into buf, advancing the offset;
  // answers the bytes read.
  [[nodiscard]] int ReadImport(void* buf, int n);
  // Moves a start inside a section back to the section's first line: a
  // table that the section replaces is built from the whole section again
  // when an interrupted import goes on (the lines already committed went
  // with the emptied table).
  void RestartImportAtSectionStart();
  // Reads the rest of a line whose first byte is given until `total` bytes
  // have been read in all; answers the bytes now in line (first included).
  [[nodiscard]] int ReadImportLine(char firstByte, char* line, int total);
  // Records the format error and ends the section at the next step.
  void ImportFormatError();
  // Records the format error and skips the rest of the line, up to and
  // including the next newline: the section goes on at the next line.
  void SkipBadImportLine();
  // Records the format error of a line read whole: the section goes on at
  // the next line.
  void ReportBadImportLine();
  [[nodiscard]] int ImportVersion() const { return m_importVersion; }
  [[nodiscard]] int ImportRecreate() const { return m_importRecreate; }
  bool ImportAtEnd() const { return m_importOffset > m_importEnd; }
  // Gives the last byte read back to the import file, so that the engine
  // reads it next (a line that runs into the next section's 0xFF).
  void UnreadImportByte();
  // Whether a section is being imported (from BeginImport to its end).
  bool IsImporting() const { return m_importing; }
  // The section's import ended (or a new one begins): what the table opened
  // for its lines, once per section, is let go here.
  virtual void ImportEnded() {}
  // Every record whose key keyNum begins with the first prefixLength bytes
  // of `key`, in key order, read at once (RecMgrReadPrefix): each(record,
  // length) for each, its non-zero answer stops the read and is answered.
  // The last record is current afterwards, its key in `key`; 4 when there
  // is none.
  [[nodiscard]] int ReadPrefix(void* key, int keyNum, int prefixLength,
                               const std::function<int(const uint8_t*, uint32_t)>& each);
  // Deletes every record whose key keyNum begins with the first
  // prefixLength bytes of `key`, in one write (RecMgrDeletePrefix); no
  // record is current afterwards. 0 also when none has the prefix.
  [[nodiscard]] int DeletePrefix(void* key, int keyNum, int prefixLength);
  // A key-only probe (a Get operation plus 50): whether the key exists,
  // without reading the record. Answers 3 on a closed table.
  [[nodiscard]] int ProbeKey(int getOp, void* key, int keyNum);
  // Empties a table file by deleting and re-creating it under `name`; a
  // file another program still holds is moved aside to TEMP first, and
  // where it can be neither deleted nor moved the create clears it in
  // place. Answers the create's status.
  [[nodiscard]] static int RecreateFile(CBtrieveDB& table, const char* name);

 private:
  void EndImport();
  // One line of the section (the step of the line-by-line engine).
  bool ImportLine();
  // Puts the import back to the last committed line after a batch that was
  // not committed.
  void RewindToCommitted();
  [[nodiscard]] int ExportStep(FILE* out, bool first);
  [[nodiscard]] int Call(int op, void* data, uint16_t* length, void* key, int keyNum);
  [[nodiscard]] int CallScratch(int op, void* key = nullptr, int keyNum = 0);

  uint8_t m_pos[128];
  bool m_open = false;
  bool m_importing = false;
  FILE* m_importFile = nullptr;
  uint32_t m_importEnd = 0;
  uint32_t m_importOffset = 0;     // the next byte to read
  uint32_t m_committedOffset = 0;  // just past the last committed line
  bool m_inBatch = false;
  CString m_importPath;
  int32_t m_importErrors = 0;
  int32_t m_importVersion = 0;
  int32_t m_importRecreate = 0;
  CString m_openName;
  uint8_t m_scratch[128];
  uint16_t m_scratchLen = 0;
  std::deque<CString> m_importErrorList;
};
