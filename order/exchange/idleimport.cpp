/*
 * Imports received host files into the local tables in small steps during idle time. Each call of
 * Step does the work of one state: queued files are expanded into a single work file, its file
 * names and table sections are walked in turn, and a last step shows the reviews and the summary.
 * A section is opened by OpenTable, fed by StepSection and closed by EndSection, which moves
 * m_position past it. That position, saved in the profile with the table and version, lets
 * Continue take up an import that was broken off.
 */
#include "idleimport.h"

#include <unistd.h>

#include <QFile>
#include <cctype>
#include <cstdio>

#include "bitfile.h"
#include "btrievedb.h"
#include "conflist.h"
#include "lzw.h"
#include "msgbox.h"
#include "registry.h"
#include "settings.h"
#include "transaction.h"

namespace {

constexpr int kMaxRemoteName = 255;

struct QueueEntry {
  CString path, remote, kind;
};

// Takes "path\tremote\tkind" apart at the first two tabs. An entry without a tab is all path; its
// empty kind matches neither branch of StepQueued, which then just hands it to deleteReceived.
QueueEntry Split(const CString& entry) {
  QueueEntry e;
  const int first = entry.Find('\t');
  if (first < 0) {
    e.path = entry;
    return e;
  }
  e.path = entry.Left(first);
  const CString rest = entry.Mid(first + 1);
  const int second = rest.Find('\t');
  e.remote = second < 0 ? rest : rest.Left(second);
  e.kind = second < 0 ? CString() : rest.Mid(second + 1);
  return e;
}

std::string DiskName(const CString& path) {
  std::string s = path.str();
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// Leaves the file at its end. StepQueued relies on this to append each update after the one
// before; a reader has to seek again afterwards.
long FileSize(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  return std::ftell(f);
}

// A position as the profile holds it: decimal digits; anything else is the
// start of the file.
long ParsePosition(const CString& text) {
  // "120" grows through 1 and 12 to 120, while "12x", "0" and an empty text give 1. A value above
  // 214748364 with a further digit to come gives 1 as well, which stops the number from growing
  // without limit.
  long value = 0;
  const char* p = text;
  if (!*p) return 1;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9' || value > 0x7FFFFFFFL / 10) return 1;
    value = value * 10 + (*p - '0');
  }
  return value < 1 ? 1 : value;
}

}  // namespace

CIdleImport::CIdleImport(CString generic, std::vector<CString>& queue, CIdleImportPorts ports)
    : m_generic(std::move(generic)), m_queue(queue), m_ports(std::move(ports)) {}

CIdleImport::~CIdleImport() {
  // Rolled back before the table goes: the section is done again later.
  m_transaction.reset();
  m_table.reset();
}

// Starts a batch only from rest. Files queued while one is running do not disturb it, but need
// another call once the state is back at kNone.
void CIdleImport::FilesQueued() {
  if (m_state == kNone && !m_queue.empty()) m_state = kQueued;
}

void CIdleImport::Log(const CString& line, bool toFile) {
  m_popup.AddLogLine(line);
  if (toFile && m_ports.writeLog) m_ports.writeLog(line);
}

bool CIdleImport::Step() {
  // A modal window opened by a step runs the idle work of its own loop:
  // that call finds the step busy and does nothing.
  if (m_inStep || m_state == kNone) return false;
  // Returns true without doing any work, so the caller knows that the import is still to be
  // continued.
  if (m_ports.paused && m_ports.paused()) return true;
  m_inStep = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_inStep};
  switch (m_state) {
    case kQueued: StepQueued(); break;
    case kImporting:
      // An open table means a section is half done; without one, the next marker has to be found
      // first.
      if (m_table)
        StepSection();
      else
        StepImporting();
      break;
    case kFinishing: StepFinishing(); break;
    case kDiscarding: StepDiscarding(); break;
    default: break;
  }
  return m_state != kNone;
}

void CIdleImport::StepQueued() {
  if (m_ports.showInfo) m_ports.showInfo("Uncompressing Database Update File");
  // The mode empties a work file left by an earlier batch, so the offsets start anew and
  // m_position is set back to 1 below.
  FILE* work = std::fopen(kWorkFile, "w+b");
  if (!work) {
    if (m_ports.focusMainWindow) m_ports.focusMainWindow();
    if (m_ports.closeInfo) m_ports.closeInfo();
    // Without a work file nothing can be expanded; the next step hands the queued files to
    // deleteReceived and empties the queue.
    m_state = kDiscarding;
    msgbox::Error("Failed to open database update file");
    return;
  }
  // Entries whose file must stay for a later batch: a confirmation that
  // could not be filed, an update file that did not expand whole.
  std::vector<CString> kept;
  while (!m_queue.empty()) {
    // Copied, not referenced, because the erase below removes the element.
    const CString entry = m_queue.front();
    m_queue.erase(m_queue.begin());
    const QueueEntry e = Split(entry);
    bool done = true;
    if (e.kind == "Confirm") {
      if (m_ports.showInfo) m_ports.showInfo("Copying Confirmation File\n\nFilename: " + e.path);
      m_errors = 0;
      CString local;
      QString source = e.path.ToQString();
      const conflist::FileResult filed = conflist::FileReceivedConfirmation(source, e.remote, &local);
      // Only a confirmation filed just now is put up for review; StepFinishing shows it after the
      // updates are in.
      if (filed == conflist::FileResult::kFiled) m_reviews.push_back(local + "\t" + e.remote);
      if (filed == conflist::FileResult::kFailed) {
        // The received file is the only copy until one is filed whole.
        done = false;
      } else if (!e.remote.IsEmpty()) {
        settings::WriteProfileString(m_generic, "LastConfirm", e.remote);
      }
    } else if (e.kind == "Update") {
      if (m_ports.showInfo) m_ports.showInfo("Uncompressing Database Update File\n\nFilename: " + e.path);
      m_errors = 0;
      BitFilePtr in = OpenBitFileForRead(DiskName(e.path));
      if (!in) {
        // This file is skipped; the other received files are still taken.
        Log("Could not open update file " + e.path);
        msgbox::Error("Failed to open database update file\n\nFilename: " + e.path);
      } else {
        const long before = FileSize(work);
        // Each file is preceded by two 0xFF bytes and its remote name, which is how StepImporting
        // later tells where one file ends and the next begins.
        const std::string head = "\xFF\xFF" + e.remote.str();
        bool whole = before >= 0 && std::fwrite(head.data(), 1, head.size(), work) == head.size();
        // Preset to a write error, so a name that could not be written is reported as such
        // although LzwExpand never ran.
        LzwStatus status = LzwStatus::kWriteOutput;
        if (whole) status = LzwExpand(*in, work);
        CloseReadBitFile(std::move(in));
        whole = whole && status == LzwStatus::kOk && std::fflush(work) == 0;
        if (!whole) {
          // Nothing of a file that did not expand whole is imported: it is
          // cut off the work file and kept for the next batch.
          if (before >= 0 && ftruncate(fileno(work), before) == 0) std::fseek(work, before, SEEK_SET);
          const CString why =
              status == LzwStatus::kOk ? CString("the work file could not be written") : CString(LzwStatusText(status));
          Log("Update file " + e.remote + " not imported: " + why);
          msgbox::Error("The update file " + e.remote + " could not be expanded (" + why +
                        ").\nNothing of it was imported; it is kept for a later import.");
          done = false;
        } else {
          // One file expanded whole is enough to start the import, even if others in the batch
          // failed.
          m_state = kImporting;
        }
      }
    }
    if (done) {
      if (m_ports.deleteReceived) m_ports.deleteReceived(entry);
    } else {
      kept.push_back(entry);
    }
  }
  m_queue = std::move(kept);
  // Still kQueued means no update was expanded: go straight to the reviews if there are some,
  // otherwise rest.
  if (m_state == kQueued) m_state = m_reviews.empty() ? kNone : kFinishing;
  std::fclose(work);
  if (m_ports.closeInfo) m_ports.closeInfo();
  m_position = 1;
  m_remote = CString();
  m_cancelled = false;
}

// Handles one item per call: the end of the work file, a file name or the start of a section.
// m_position counts from 1, so the byte it names is at offset m_position - 1.
void CIdleImport::StepImporting() {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(kWorkFile, "rb"), std::fclose);
  if (!f) {
    Log("Could not open update file");
    ++m_errors;
    m_state = kFinishing;
    return;
  }
  const long size = FileSize(f.get());
  // ">=": a position past the end (a crafted or cut file) ends the batch too.
  if (size < 0 || m_position >= size - 1) {
    // Only a batch without errors records its last file as done and deletes the work file. The
    // resume keys are set back to position 1 with no table, so they do not point into a file that
    // is gone.
    if (m_errors == 0 && !m_remote.IsEmpty()) {
      settings::Batch batch;
      settings::WriteProfileString(m_generic, "LastFilename", m_remote);
      settings::WriteProfileInt(m_generic, "LastDatabase", -1);
      settings::WriteProfileString(m_generic, "LastPosition", "1");
      settings::WriteProfileString(m_generic, "ThisFilename", m_remote);
      settings::WriteProfileInt(m_generic, "LastUpdateVersion", -1);
      batch.Commit();
      // Closes the work file before it is removed.
      f.reset();
      std::remove(kWorkFile);
      m_remote = CString();
    }
    Log("Update completed successfully");
    m_state = kFinishing;
    return;
  }
  unsigned char pair[2];
  if (std::fseek(f.get(), m_position - 1, SEEK_SET) != 0 || std::fread(pair, 1, 2, f.get()) != 2) {
    Log(CString::Formatted("Invalid file format at offset %ld", m_position - 1));
    ++m_errors;
    m_state = kFinishing;
    return;
  }
  m_position += 1;
  if (pair[0] == 0xFF && pair[1] == 0xFF) {
    // Errors in one file: the files after it are not imported.
    if (m_errors != 0) {
      m_state = kFinishing;
      return;
    }
    if (!m_remote.IsEmpty()) settings::WriteProfileString(m_generic, "LastFilename", m_remote);
    CString name;
    // The 0xFF that ends the name is also the first byte of the next marker. For FF FF A B FF 05
    // the position goes from 1 to 2 at the pair and to 5 at the last 0xFF, so the next step reads
    // FF 05 as a section.
    for (int c; m_position < size && (c = std::fgetc(f.get())) != EOF;) {
      ++m_position;
      if (c == 0xFF) break;
      // A longer name is still read to its end, only not stored, so the position stays in step
      // with the file.
      if (name.GetLength() < kMaxRemoteName) name += static_cast<char>(c);
    }
    m_remote = name;
    m_popup.SetSourceFile(name);
    return;
  }
  if (pair[0] == 0xFF) {
    StartSection(f.get(), pair[1]);
    return;
  }
  Log(CString::Formatted("Invalid file format at offset %ld", m_position - 2));
  ++m_errors;
  m_state = kFinishing;
}

// Reads the optional head: six characters of version and a rebuild mark. "000012Y" gives version
// 12 and a rebuild. A line feed right after the table number means there is no head, and the
// version stays -1.
void CIdleImport::StartSection(FILE* f, int table) {
  unsigned char head[7] = {};
  const size_t got = std::fread(head, 1, 7, f);
  m_version = -1;
  m_recreate = false;
  if (got == 7 && head[0] != '\n') {
    m_recreate = std::toupper(head[6]) == 'Y';
    int version = 0;
    // Characters that are not digits are passed over, so a version padded with blanks reads the
    // same as one padded with zeros.
    for (int i = 0; i < 6; ++i) version = std::isdigit(head[i]) ? version * 10 + (head[i] - '0') : version;
    m_version = version;
    m_position += 7;
  }
  // The lines follow the head; the host ends a versioned head without a
  // line feed, a head written with one is read as well.
  long first = m_position + 1;
  if (got == 7 && head[0] != '\n') {
    const int next = std::fgetc(f);
    // The start handed on is an offset from 0. With the marker at offset 0 and a seven-byte head,
    // m_position is 9: the lines start at 9, or at 10 when a line feed stands there. Without a
    // head they start at 3, after the marker and the line feed.
    first = next == '\n' ? m_position + 1 : m_position;
  }
  if (!OpenTable(table, static_cast<uint32_t>(first), m_recreate, "Starting")) return;
  if (table == 2 || table == 4) settings::WriteProfileInt(m_generic, "Updated", 1);
  if (table == 40) settings::WriteProfileInt(m_generic, "UpdatedMajCat", 1);
}

// Starts a section for StartSection or resumes one for Continue. m_table stays set only on
// success, since Step takes a set table as a section under way.
bool CIdleImport::OpenTable(int table, uint32_t start, bool recreate, const char* verb) {
  m_table = CreateTableObject(table);
  if (!m_table) {
    msgbox::Show("Invalid Update Type");
    return false;
  }
  // A table that is rebuilt is made afresh by its import's start.
  if (!recreate && m_table->Open() != 0 && m_table->CreateTable(m_table->GetFileName()) != 0) {
    m_table.reset();
    msgbox::Show("Error Opening/Creating Database File");
    return false;
  }
  // A section that names no version (-1) is in the table's first layout,
  // which the table store knows as version 0.
  if (!m_table->BeginImport(kWorkFile, start, m_version < 0 ? 0 : m_version, recreate ? 1 : 0)) {
    CloseTable();
    return false;
  }
  // The whole section in one transaction; when none can be had the steps
  // commit their own batches.
  m_transaction = std::make_unique<CTableTransaction>(*m_table);
  // A transaction that failed to start or is not owned here is dropped, so EndSection does not
  // commit it and FinishSection has nothing to do.
  if (m_transaction->Status() != 0 || !m_transaction->Owns()) m_transaction.reset();
  m_tableNumber = table;
  m_popup.SetProgressRange(0, 10000);
  m_popup.SetCurrentDatabase(m_table->GetTableName());
  m_popup.Show();
  Log(" ", false);
  Log(CString("**** ") + verb + " " + m_table->GetTableName() + " Database ****");
  Log(" ", false);
  return true;
}

// Empties the table's error list into the log and the count. A count above 0 stops the files after
// this one and keeps the resume keys from moving on.
void CIdleImport::MoveImportErrors() {
  for (CString e = m_table->GetNextImportError(); !e.IsEmpty(); e = m_table->GetNextImportError()) {
    Log(e);
    ++m_errors;
  }
}

void CIdleImport::StepSection() {
  m_popup.SetProgressPos(m_table->GetImportProgress());
  if (!m_popup.CancelRequested()) {
    const bool more = m_table->ImportStep(m_sliceLines, m_sliceMs);
    if (more) {
      m_popup.SetProgressPos(m_table->GetImportProgress());
      MoveImportErrors();
      return;
    }
  }
  // Reached when the section has no more lines or when Cancel was pressed; the flag is read again
  // because it may have been set during the last slice.
  EndSection(m_popup.CancelRequested());
}

// Runs the rest of the section in one go so that its transaction is closed, without asking about a
// cancel. m_finishing turns away a nested call made while it runs.
void CIdleImport::FinishSection() {
  if (!m_transaction || m_finishing) return;
  m_finishing = true;
  while (m_table->ImportStep(1 << 30, 1000)) MoveImportErrors();
  EndSection(false);
  m_finishing = false;
}

// With withTable the keys name the table and the place inside its section. Without it they hold
// -1, and Continue looks for the next marker at the position. After an error nothing is written,
// so the last good position stands.
void CIdleImport::WriteResume(bool withTable) {
  if (m_errors != 0) return;
  settings::Batch batch;
  settings::WriteProfileString(m_generic, "LastPosition", CString::Formatted("%ld", m_position));
  settings::WriteProfileString(m_generic, "ThisFilename", m_remote);
  settings::WriteProfileInt(m_generic, "LastUpdateVersion", withTable ? m_version : -1);
  settings::WriteProfileInt(m_generic, "LastDatabase", withTable ? m_tableNumber : -1);
  batch.Commit();
}

void CIdleImport::EndSection(bool cancelled) {
  if (cancelled) {
    const char* question =
        m_recreate ? "WARNING: The current database file is a full update.\nIf you cancel, they system will have "
                     "missing data and will probably work inconsistently.\nAre you sure than you want to\ncancel the "
                     "database updates?"
                   : "Are you sure than you want to\ncancel the database updates?";
    if (!msgbox::AskYesNo(question)) {
      // The table and its transaction stay open, so the next step goes on with the section where
      // it stopped.
      m_popup.WithdrawCancel();
      return;
    }
  }
  MoveImportErrors();
  // Must be read while the table exists; CloseTable below destroys it.
  m_position = static_cast<long>(m_table->GetImportOffset());
  // What the section wrote is kept before the profile names the position
  // after it: a kill in between does the section once more.
  if (m_transaction) {
    const int status = m_transaction->Commit();
    m_transaction.reset();
    // Counting the failed commit as an error keeps WriteResume from saving a position after data
    // that was not stored.
    if (status != 0) {
      Log(CString::Formatted("Error %d Writing to Database", status));
      ++m_errors;
    }
  }
  WriteResume(cancelled);
  if (cancelled) {
    Log("Update canceled");
    m_cancelled = true;
    m_state = kFinishing;
  }
  // Without a cancel the state is still kImporting, so the next step looks for the marker that
  // follows.
  CloseTable();
}

void CIdleImport::CloseTable() {
  // The transaction goes first, while its table is still open. After EndSection it is already
  // committed and empty; otherwise what it holds is rolled back.
  m_transaction.reset();
  if (m_table) m_table->Close();
  m_table.reset();
  m_tableNumber = -1;
}

void CIdleImport::StepFinishing() {
  const CString errors = m_errors == 0 ? CString("without") : CString::Formatted("with %d", m_errors);
  // Built before the cancel is withdrawn, since it depends on that flag; two errors give "Update
  // Completed with 2 errors".
  const CString summary =
      (m_popup.CancelRequested() ? CString("Operator canceled update ") : CString("Update Completed ")) + errors +
      " errors";
  // The next batch starts without this one's Cancel.
  m_popup.WithdrawCancel();
  const std::vector<CString> reviews = std::move(m_reviews);
  m_reviews.clear();
  for (const CString& r : reviews) {
    const int tab = r.Find('\t');
    if (m_ports.reviewConfirmation) m_ports.reviewConfirmation(r.Left(tab), r.Mid(tab + 1));
  }
  m_popup.Close();
  if (m_ports.showCompletion) m_ports.showCompletion(summary);
  if (m_ports.reloadPricing) m_ports.reloadPricing();
  if (m_ports.showOrderList) m_ports.showOrderList();
  // At rest before the mail question, so FilesQueued can start a new batch while the question is
  // open; Step then returns true for it.
  m_state = kNone;
  if (m_ports.hasUnreadMail && m_ports.hasUnreadMail() &&
      msgbox::AskYesNo("Your have unread mail.\nWould you like to view it now?") && m_ports.launchMail)
    m_ports.launchMail();
}

void CIdleImport::StepDiscarding() {
  for (const CString& entry : m_queue)
    if (m_ports.deleteReceived) m_ports.deleteReceived(entry);
  m_queue.clear();
  m_state = kNone;
}

void CIdleImport::Continue() {
  if (m_state != kNone) return;
  m_popup.WithdrawCancel();
  m_state = kImporting;
  m_errors = 0;
  m_cancelled = false;
  m_position = ParsePosition(settings::GetProfileString(m_generic, "LastPosition", "1"));
  m_remote = settings::GetProfileString(m_generic, "ThisFilename", "Unknown");
  m_version = settings::GetProfileInt(m_generic, "LastUpdateVersion", -1);
  // A resumed section does not rebuild its table, as that would throw away the rows imported
  // before the break.
  m_recreate = false;
  m_popup.SetSourceFile(m_remote);
  const int table = settings::GetProfileInt(m_generic, "LastDatabase", -1);
  // No section was open: the state is already kImporting, so the next step reads the marker at the
  // saved position.
  if (table == -1) return;
  OpenTable(table, static_cast<uint32_t>(m_position), false, "Continuing");
}
