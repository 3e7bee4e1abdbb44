// The import of what a host session received, done while the order program
// is idle: confirmations are filed under CONFS, update files are expanded
// one after the other into the work file DBTEXT/UPDATES.TXT, and that file
// is imported section by section through each table's own import, a slice
// of lines per idle call, so that the window keeps answering. A cancelled
// or interrupted import goes on later from the position saved in the
// profile (Continue Updates); at the end come the review of the new
// confirmations, the status dialog and the reload of the pricing.
//
// The work file: 0xFF 0xFF and a remote name start each update file; 0xFF
// and a table number start each section, then a line feed, or six digits
// of the file version, 'Y' (rebuild the table) or 'N', and a line feed; the
// section's update lines follow up to the next 0xFF.
//
// A section is one record-manager transaction: a section interrupted by an
// exit or a kill leaves its table as it was before the section, and the
// saved position still names the section's start, so that Continue does it
// again. While the transaction is open (across idle calls) another writer
// of the program first has the section finished (FinishSection).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cstring.h"
#include "updatemodels.h"

class CBtrieveDB;
class CTableTransaction;

struct CIdleImportPorts {
  // The information popup over the main window, with its text; its close.
  std::function<void(const CString& text)> showInfo;
  std::function<void()> closeInfo;
  std::function<void()> focusMainWindow;
  // Deletes the local file of a queue entry (only a received one).
  std::function<void(const CString& entry)> deleteReceived;
  // The review of one newly filed confirmation (its CONFS path, its name).
  std::function<void(const CString& path, const CString& remoteName)> reviewConfirmation;
  // The modal status dialog with the import's summary.
  std::function<void(const CString& summary)> showCompletion;
  std::function<void()> reloadPricing;
  std::function<void()> showOrderList;
  std::function<bool()> hasUnreadMail;
  std::function<void()> launchMail;
  // Appends a line to order.log.
  std::function<void(const CString& line)> writeLog;
  // Whether a backup or restore runs: no step is taken meanwhile.
  std::function<bool()> paused;
};

class CIdleImport {
 public:
  enum State : int { kNone = 0, kQueued = 1, kImporting = 2, kFinishing = 3, kDiscarding = 4 };
  static constexpr const char* kWorkFile = "DBTEXT/UPDATES.TXT";
  // How long one idle call may import lines.
  static constexpr int kSliceMs = 25;

  // `generic` is the profile's Generic section; `queue` the application's
  // queue of received files ("path\tremote\tUpdate|Confirm").
  CIdleImport(CString generic, std::vector<CString>& queue, CIdleImportPorts ports);
  // An open section is rolled back: its table stays as it was before it.
  ~CIdleImport();
  CIdleImport(const CIdleImport&) = delete;
  CIdleImport& operator=(const CIdleImport&) = delete;

  int GetState() const { return m_state; }
  void SetState(int state) { m_state = state; }
  // The session queued files: the import starts at the next idle call.
  void FilesQueued();
  // One idle call's work; true while more work waits.
  bool Step();
  // Continue Updates: from the saved table, position and file name.
  void Continue();
  // Runs an open section to its end at once (its transaction is needed by
  // another writer, or the tables must be closed); nothing when none runs.
  void FinishSection();
  bool SectionInProgress() const { return m_table != nullptr; }
  int ErrorCount() const { return m_errors; }
  CUpdateDBModel& Popup() { return m_popup; }
  // The most lines and milliseconds one idle call imports.
  void SetSlice(int maxLines, int maxMs) {
    m_sliceLines = maxLines;
    m_sliceMs = maxMs;
  }
  CIdleImportPorts& Ports() { return m_ports; }

 private:
  void StepQueued();
  void StepImporting();
  void StepSection();
  void StepFinishing();
  void StepDiscarding();
  // The section header at the position: the table started, or the batch
  // ended for a bad byte.
  void StartSection(FILE* f, int table);
  // Opens the current table (made when missing) and begins its import;
  // false (said) when it cannot be.
  bool OpenTable(int table, uint32_t start, bool recreate, const char* verb);
  // The end of a section: by its end, or by a confirmed cancel.
  void EndSection(bool cancelled);
  void CloseTable();
  void Log(const CString& line, bool toFile = true);
  void MoveImportErrors();
  void WriteResume(bool withTable);

  CString m_generic;
  std::vector<CString>& m_queue;
  CIdleImportPorts m_ports;
  CUpdateDBModel m_popup;
  int m_state = kNone;
  std::vector<CString> m_reviews;  // "CONFS path\tremote name"
  std::unique_ptr<CBtrieveDB> m_table;
  std::unique_ptr<CTableTransaction> m_transaction;
  long m_position = 1;
  CString m_remote;
  int m_errors = 0;
  int m_tableNumber = -1;
  int m_version = -1;
  bool m_recreate = false;
  bool m_cancelled = false;  // the batch ended on a confirmed cancel
  bool m_finishing = false;  // inside FinishSection
  bool m_inStep = false;
  int m_sliceLines = 1 << 30;
  int m_sliceMs = kSliceMs;
};
