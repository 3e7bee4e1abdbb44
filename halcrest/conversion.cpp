#include "conversion.h"

#include <chrono>
#include <filesystem>
#include <optional>

#include "settings.h"
#include "transaction.h"

namespace halcrest {

namespace {

// Closing a table that is not open answers 3; either way the table is
// closed afterwards, which is all these callers need.
void CloseTable(CBtrieveDB& table) { static_cast<void>(table.Close()); }

// The inserts into TMP.DB, in transactions as conversion.h says: one
// commit per record would cost a log write each, one for the whole table
// would keep the whole table in the log until its end.
class CBatchedInserts {
 public:
  CBatchedInserts(CBtrieveDB& table, int batchMs) : m_table(table), m_batch(batchMs) {}
  CBatchedInserts(const CBatchedInserts&) = delete;
  CBatchedInserts& operator=(const CBatchedInserts&) = delete;

  int Insert(CConversion& conversion) {
    if (!m_transaction) {
      m_transaction.emplace(m_table);
      if (int status = m_transaction->Status()) {
        m_transaction.reset();
        return status;
      }
      m_begun = std::chrono::steady_clock::now();
    }
    if (int status = conversion.InsertConverted()) return status;
    if (++m_pending < kInsertBatch) return 0;
    // The clock is read once per batch of records.
    if (m_pending % kInsertBatch == 0 && std::chrono::steady_clock::now() - m_begun >= m_batch) return Finish();
    return 0;
  }
  // Commits what is pending.
  int Finish() {
    if (!m_transaction) return 0;
    m_pending = 0;
    const int status = m_transaction->Commit();
    m_transaction.reset();
    return status;
  }
  // Drops what is pending (the table must still be open).
  void Abort() {
    m_pending = 0;
    m_transaction.reset();
  }

 private:
  CBtrieveDB& m_table;
  const std::chrono::milliseconds m_batch;
  // The batch's transaction, rolled back when it goes without its commit.
  std::optional<CTableTransaction> m_transaction;
  int m_pending = 0;
  std::chrono::steady_clock::time_point m_begun;
};

// Appends an entry to the profile's FileList unless it is listed already.
bool AddFileListEntry(const CString& profilePrefix, const CString& entry) {
  const CString section = profilePrefix + "Upgrade";
  CString list = settings::GetProfileString(section, "FileList", "");
  const CString bare = entry.Left(entry.GetLength() - 1);
  for (const CString& e : FileListEntries(list))
    if (e == bare) return true;
  list += entry;
  return settings::WriteProfileString(section, "FileList", list);
}

}  // namespace

CString SavedName(const CString& fileName) { return CString(kSavedFolder) + "\\" + fileName; }
CString SavedEntry(const CString& fileName) { return SavedName(fileName) + "|"; }

std::vector<CString> FileListEntries(const CString& list) {
  std::vector<CString> entries;
  CString rest = list;
  while (!rest.IsEmpty()) {
    const int bar = rest.Find('|');
    entries.push_back(bar < 0 ? rest : rest.Left(bar));
    rest = bar < 0 ? CString() : rest.Mid(bar + 1);
  }
  return entries;
}

TableResult ConvertTable(UpgradeRun& run, CConversion& conversion, const TableRules& rules) {
  CBtrieveDB& oldTable = conversion.OldTable();
  CBtrieveDB& newTable = conversion.NewTable();
  TableResult result;
  result.fileName = rules.fileName ? rules.fileName : oldTable.GetFileName();
  CBatchedInserts inserts(newTable, run.insertBatchMs);

  // The old file stays live and as it was (unless the commit had moved it
  // already: then it is listed for the backout); TMP.DB goes.
  auto fail = [&](int status, const CString& reason) {
    inserts.Abort();
    CloseTable(oldTable);
    CloseTable(newTable);
    // A TMP.DB that cannot go now is made again by the next conversion.
    static_cast<void>(RecMgrDeleteFile(kNewFileName));
    result.end = TableResult::End::Failed;
    result.status = status;
    result.reason = reason;
    return result;
  };

  if (rules.ownStatusLine) run.SetStatusLine(CString::Formatted("Working on %s database", oldTable.GetTableName()));
  ++run.tablesVisited;

  int status = oldTable.Open(result.fileName);
  if (status == kStatusFileNotFound) {
    CloseTable(oldTable);
    run.AddUpdateFlag(rules.hostTable);
    result.end = TableResult::End::Missing;
    return result;
  }
  if (status != 0) return fail(status, "it cannot be opened");
  int32_t atOpen = 0;
  if ((status = oldTable.StatRecordCount(atOpen)) != 0) return fail(status, "its records cannot be counted");
  if ((status = newTable.CreateTable(kNewFileName)) != 0)
    return fail(status, "the file for its converted records cannot be made");

  status = conversion.ReadFirst();
  if (status == kStatusKeyNotFound && rules.firstEndedCounts) status = 0;
  if (status == kStatusEndOfFile || (status == kStatusKeyNotFound && rules.emptyAlsoAt4)) {
    // Only a file that holds no record is made again empty: a reader that
    // finds none in a file that has some must not empty it.
    if (atOpen != 0)
      return fail(status, CString::Formatted("none of its %d records could be read", static_cast<int>(atOpen)));
    CloseTable(oldTable);
    CloseTable(newTable);
    status = newTable.CreateTable(result.fileName);
    CloseTable(newTable);
    if (status != 0) return fail(status, "it cannot be made again in the new layout");
    run.AddUpdateFlag(rules.hostTable);
    result.end = TableResult::End::Recreated;
    return result;
  }

  int64_t read = 0;  // converted and passed over
  for (;;) {
    if (status == 0) {
      ++read;
      if (const int inserted = inserts.Insert(conversion); inserted != 0)
        return fail(inserted, "a converted record cannot be written");
      ++run.recordsConverted;
    } else if (status == kStatusWrongLength && rules.skipWrongLength) {
      ++read;
    } else if (status == kStatusEndOfFile) {
      break;
    } else {
      return fail(status, status == kStatusWrongLength ? "a record is not of the length its release wrote"
                                                       : "a record cannot be read");
    }
    if (run.cancelRequest) {
      // The old file stays; TMP.DB, whatever it holds, is made again by
      // the next conversion.
      static_cast<void>(inserts.Finish());
      CloseTable(oldTable);
      CloseTable(newTable);
      result.end = TableResult::End::Cancelled;
      return result;
    }
    if (run.progress) run.progress();
    status = conversion.ReadNext();
  }

  if (read != atOpen)
    return fail(kStatusEndOfFile, CString::Formatted("only %lld of its %d records could be read",
                                                     static_cast<long long>(read), static_cast<int>(atOpen)));
  if ((status = inserts.Finish()) != 0) return fail(status, "its converted records cannot be written");
  run.AddUpdateFlag(rules.hostTable);
  CString step;
  if ((status = CommitConvertedTable(run.profilePrefix, oldTable, newTable, kStatusEndOfFile, &step)) != 0)
    return fail(status, step);
  result.end = TableResult::End::Committed;
  return result;
}

int CommitConvertedTable(const CString& profilePrefix, CBtrieveDB& oldTable, CBtrieveDB& newTable, int status,
                         CString* failedStep) {
  const CString oldName = oldTable.GetOpenFileName();
  const CString newName = newTable.GetOpenFileName();
  CloseTable(oldTable);
  CloseTable(newTable);
  if (status == kStatusFileNotFound || oldName.IsEmpty()) return 0;

  auto failed = [failedStep](int s, const char* step) {
    if (failedStep) *failedStep = step;
    return s;
  };
  const CString saved = SavedName(oldName);
  std::error_code ec;
  std::filesystem::create_directory(kSavedFolder, ec);
  if (ec) return failed(recmgr::kIoError, "the folder SAVEDB cannot be made");
  // A copy of the same name is left from an earlier upgrade: the list of
  // this run does not name it, so it goes before this run's entry is made.
  if (int s = RecMgrDeleteFile(saved))
    return failed(s, "the copy an earlier upgrade saved of it cannot be removed from SAVEDB");
  // Listed before it moves: a backout restores only what exists, so an
  // entry without its copy costs nothing, while a copy without its entry
  // would be lost.
  if (!AddFileListEntry(profilePrefix, SavedEntry(oldName)))
    return failed(recmgr::kIoError, "the list of saved files cannot be written");
  if (int s = RecMgrRenameFile(oldName, saved))
    return failed(s, s == recmgr::kFileInUse ? "it is in use by another program" : "it cannot be moved into SAVEDB");
  if (!newName.IsEmpty())
    if (int s = RecMgrRenameFile(newName, oldName)) return failed(s, "the converted file cannot take its place");
  return 0;
}

int GetTableRecordCount(CBtrieveDB& table) {
  if (table.IsOpen()) return table.GetRecordCount();
  const int status = table.Open();
  if (status != 0) {
    CloseTable(table);
    return status == kStatusFileNotFound ? 0 : -1;
  }
  const int count = table.GetRecordCount();
  CloseTable(table);
  return count;
}

}  // namespace halcrest
