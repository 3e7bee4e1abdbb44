// The conversion of one table: every record of the old file is read with
// its release's table class, turned into a current record and inserted into
// a new file, TMP.DB, in the current layout; then the old file moves into
// SAVEDB (listed in the profile's FileList for the backout) and TMP.DB takes
// its name. It runs over a run context instead of a window, so that the
// dialog, the tests and the benchmarks drive the same code.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "btrievedb.h"
#include "cstring.h"
#include "recmgr.h"

namespace halcrest {

// The name of every new file while it is built, and the folder of the old
// files the upgrade replaced.
inline constexpr const char* kNewFileName = "TMP.DB";
inline constexpr const char* kSavedFolder = "SAVEDB";

// TMP.DB is filled in record-manager transactions of at least kInsertBatch
// records and kInsertBatchMs of work: each commit writes every page the
// transaction changed, and the indexes of a big table spread a few hundred
// records over as many pages, so short transactions would write the
// indexes out again and again.
inline constexpr int kInsertBatch = 400;
inline constexpr int kInsertBatchMs = 500;

// What a run reads and writes while it converts tables: what the upgrade
// dialog shows and the user's cancel request.
struct UpgradeRun {
  CString profilePrefix{};    // "Profiles\ID0\"
  int storedRelease = 0x100;  // the profile's "DBVersion"
  int storedBuild = 0;        // the profile's "Build"
  uint64_t updateFlags = 0;   // bit n: host table n is to be sent again in full

  int insertBatchMs = kInsertBatchMs;  // tests take 0: transactions of kInsertBatch records

  bool inProgress = false;
  bool cancelRequest = false;
  int recordsConverted = 0;
  int tablesVisited = 0;
  int totalRecords = 0;
  int totalTables = 0;
  CString statusLine{};

  // The status line changed.
  std::function<void()> statusChanged{};
  // Called before each record after a table's first: the dialog shows the
  // counters and takes its events (a Cancel sets cancelRequest).
  std::function<void()> progress{};

  void SetStatusLine(const CString& text) {
    statusLine = text;
    if (statusChanged) statusChanged();
  }
  void AddUpdateFlag(int hostTable) {
    if (hostTable >= 0 && hostTable < 64) updateFlags |= uint64_t{1} << hostTable;
  }
};

// A step's rules beside its classes.
struct TableRules {
  const char* fileName = nullptr;  // the old file, opened by this name
  int hostTable = -1;              // the UpdateFlags bit; -1 for a local file
  bool emptyAlsoAt4 = false;       // a first read of 4 means no records, as 9 does
  bool firstEndedCounts = false;   // a first read of 4 has filled the record: it counts as read
  bool skipWrongLength = false;    // a record of another length (22) is passed over
  bool ownStatusLine = true;       // false: the step before named the table
};

// One table's old and new table objects, its two records, and how a record
// moves from one to the other.
class CConversion {
 public:
  virtual ~CConversion() = default;
  virtual CBtrieveDB& OldTable() = 0;
  virtual CBtrieveDB& NewTable() = 0;
  // The first and the next record of the old file, into the old record.
  virtual int ReadFirst() = 0;
  virtual int ReadNext() = 0;
  // Converts the record read and inserts it into the new table (unless
  // the step does not carry it over).
  virtual int InsertConverted() = 0;
};

using ConversionMaker = std::function<std::unique_ptr<CConversion>()>;

// How one table converts: the readers of the old class, the converter and
// the insert of the current class. The readers default to the old class's
// GetFirstRecord and GetNextRecord and the insert to InsertRecord.
template <class OldDB, class NewDB>
struct Converter {
  using OldRecord = typename OldDB::Record;
  using NewRecord = typename NewDB::Record;
  std::function<void(const OldRecord&, NewRecord&)> convert{};
  // Whether a record read goes into the new file (none: every one). One
  // that does not still counts as read and converted.
  std::function<bool(const OldRecord&)> carry{};
  std::function<int(OldDB&, OldRecord&)> first = [](OldDB& t, OldRecord& r) { return t.GetFirstRecord(r); };
  std::function<int(OldDB&, OldRecord&)> next = [](OldDB& t, OldRecord& r) { return t.GetNextRecord(r); };
  std::function<int(NewDB&, NewRecord&)> insert = [](NewDB& t, NewRecord& r) { return t.InsertRecord(r); };
};

template <class OldDB, class NewDB>
class CConversionOf : public CConversion {
 public:
  explicit CConversionOf(Converter<OldDB, NewDB> how) : m_how(std::move(how)) {}
  CBtrieveDB& OldTable() override { return m_old; }
  CBtrieveDB& NewTable() override { return m_new; }
  int ReadFirst() override { return m_how.first(m_old, m_oldRecord); }
  int ReadNext() override { return m_how.next(m_old, m_oldRecord); }
  int InsertConverted() override {
    if (m_how.carry && !m_how.carry(m_oldRecord)) return 0;
    // A fresh record each time: nothing of the record before can stay in
    // a member the converter does not set.
    m_newRecord = typename NewDB::Record{};
    m_how.convert(m_oldRecord, m_newRecord);
    return m_how.insert(m_new, m_newRecord);
  }

 private:
  Converter<OldDB, NewDB> m_how;
  OldDB m_old;
  NewDB m_new;
  typename OldDB::Record m_oldRecord{};
  typename NewDB::Record m_newRecord{};
};

// The maker of a step's conversion.
template <class OldDB, class NewDB>
ConversionMaker Convert(Converter<OldDB, NewDB> how) {
  return [how = std::move(how)]() -> std::unique_ptr<CConversion> {
    return std::make_unique<CConversionOf<OldDB, NewDB>>(how);
  };
}

// How a table's conversion ended.
struct TableResult {
  enum class End {
    Committed,  // the old file in SAVEDB, the converted one under its name
    Recreated,  // no records: the file made again, empty, in the current layout
    Missing,    // no old file: nothing to do
    Cancelled,  // the user stopped it: the old file as it was
    Failed,     // the old file as it was (or in SAVEDB, listed, when its move went through)
  };
  End end = End::Missing;
  int status = 0;  // the failing status (-1: none to show)
  CString fileName;
  CString reason;  // for a failure: what went wrong, for the message
};

// Converts one table (the procedure every step runs). A failure leaves the
// old file live and as it was, unless the commit had already moved it into
// SAVEDB (then it is listed there for the backout), and drops TMP.DB. A
// table is committed only when every record the old file held when it was
// opened was read (converted or passed over), and made again empty only
// when it held none.
TableResult ConvertTable(UpgradeRun& run, CConversion& conversion, const TableRules& rules);

// Closes both tables and swaps the new file in for the old one: a stale
// copy of the same name in SAVEDB goes, the FileList entry is written, the
// old file moves into SAVEDB and TMP.DB takes its name, each through the
// record manager, which refuses a file another program has open. With
// status 12, or an old table that was not open, only closes them. Answers
// 0, or the status of the step that failed (with `failedStep` saying which).
int CommitConvertedTable(const CString& profilePrefix, CBtrieveDB& oldTable, CBtrieveDB& newTable, int status,
                         CString* failedStep = nullptr);

// The records of a table: open, its count; closed, it is opened under its
// own file name for the count and closed again: 0 when the file does not
// exist, -1 when it cannot be opened otherwise.
int GetTableRecordCount(CBtrieveDB& table);

// A table file known only by its name: for counting records and telling
// whether a file is there, whatever its layout.
class CNamedTable : public CBtrieveDB {
 public:
  explicit CNamedTable(const CString& fileName) : m_fileName(fileName) {}
  ~CNamedTable() override { Close(); }
  const char* GetFileName() const override { return m_fileName.c_str(); }
  int CreateTable(const char*) override { return recmgr::kInvalidOperation; }
  int ImportRecord(char) override { return 0; }

 private:
  CString m_fileName;
};

// Where a table's old file is saved: "SAVEDB\" and its name; its FileList
// entry is that and a "|".
CString SavedName(const CString& fileName);
CString SavedEntry(const CString& fileName);
// The entries of a FileList, each without its "|" (the last may lack it).
std::vector<CString> FileListEntries(const CString& list);

}  // namespace halcrest
